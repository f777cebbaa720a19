#ifndef TESTS_VELDORIN_PHYSICS_PHYSICSTEST_H
#define TESTS_VELDORIN_PHYSICS_PHYSICSTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the physics tests: a fixture with a kernel, the message
//  server, an open physics server on the fixture material table and a
//  current level; helpers that build bodies and static shapes; an entity
//  double that logs its hooks and may refuse contacts; a port that keeps
//  the collision sounds.
//
//  Fixture materials (tests/veldorin/physics/fixtures/materials.xml): Metal
//  (density 2), Wood (0.5), Rubber (1.25); Metal/Metal sounds "Clank".
//  The assigns "physics" and "meshes" name empty temporary folders that
//  the tests fill; the composite files of fixtures/composites/ are copied
//  into "physics" on request.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "message/port.h"
#include "message/server.h"
#include "msg/playsound.h"
#include "physics/boxshape.h"
#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/level.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/sphereshape.h"

#include "support/ostrel2/engineworld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest
{
typedef std::vector<std::string> Log;

/// logs every hook as "<name>.<Hook>"; refuses contacts when told to
class LoggingEntity : public Physics::Entity
{
public:
    LoggingEntity(const char* n, Log* l) : name(n), log(l) {}

    void OnActivate() override;
    void OnDeactivate() override;
    void OnAttachedToLevel(Physics::Level* level) override;
    void OnRemovedFromLevel() override;
    void OnStepBefore() override;
    void OnStepAfter() override;
    void OnFrameBefore() override;
    void OnFrameAfter() override;
    bool OnCollide(Physics::Shape* other) override;

    std::string name;
    Log* log;
    bool acceptContacts = true;

private:
    void Record(const char* hook) { this->log->push_back(this->name + "." + hook); }
};

/// keeps every collision sound broadcast while it is registered
class SoundPort : public Message::Port
{
public:
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Message::PlaySound::Id); }
    int Count() const { return this->msgQueue.Size(); }
    Message::PlaySound* At(int i) const { return static_cast<Message::PlaySound*>(this->msgQueue[i].get()); }
};

/// the log joined with blanks
std::string Join(const Log& log);
/// a transform placed at the position
matrix44 At(const vector3& pos);
}

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// the engine under the physics: a kernel with no server of the table
    virtual void StartEngine() { this->engine.Start({}); }

    /// the fixture material of that name
    static int Material(const char* name);
    /// an entity with one body holding the shapes, placed at the position,
    /// attached to the level and enabled unless told otherwise
    Ptr<Physics::Entity> AddBody(const std::vector<Ptr<Physics::Shape>>& shapes, const matrix44& transform,
                                 bool enabled = true, Physics::Entity* entity = nullptr);
    /// the same with one sphere of the radius at the body's origin
    Ptr<Physics::Entity> AddSphereBody(const vector3& pos, float radius, const char* material = "Metal");
    /// a static box or sphere of the level
    Ptr<Physics::Shape> AddStaticBox(const vector3& pos, const vector3& size, const char* material = "Metal");
    Ptr<Physics::Shape> AddStaticSphere(const vector3& pos, float radius, const char* material = "Metal");
    /// the first body of the entity
    static Physics::RigidBody* Body(Physics::Entity* entity);
    /// one frame up to the server time t
    void FrameAt(double t);
    /// "physics:NAME.xml" with that text
    void WriteComposite(const char* name, const std::string& text);
    /// fixtures/composites/NAME.xml as "physics:NAME.xml"
    void CopyComposite(const char* name);
    /// the file "meshes:NAME" with those bytes
    void WriteMesh(const char* name, const std::string& bytes);
    /// geoms in the level's static and dynamic spaces
    int NumGeoms() const;

    /// the hooks of logging entities; outlives the level that calls them
    physicstest::Log log;
    engineworld::World engine;
    nKernelServer* ks = nullptr;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    std::string dataDir;
    std::string physicsDir;
    std::string meshDir;
};

/// the physics over the engine world's gfx server (display closed)
class PhysicsGfxTest : public PhysicsTest
{
protected:
    void StartEngine() override { this->engine.Start({nServerTable::Gfx}); }
};

#endif
