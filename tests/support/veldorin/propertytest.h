#ifndef TESTS_SUPPORT_VELDORIN_PROPERTYTEST_H
#define TESTS_SUPPORT_VELDORIN_PROPERTYTEST_H
//------------------------------------------------------------------------------
//  The standard properties' tests: a foundation server on a small data tree
//  (the test render path, the game's material table), the
//  message, physics and graphics layers on the null device, the game server
//  with the time, entity and factory managers, a current physics level and
//  a current graphics level of 1000 x 1000 units (cell tree of depth 3).
//  "gfxlib:" and "physics:" are fresh folders the tests write into; the
//  kernel log is captured.
//
//  Two composites the tests share: "box" (one body of a unit box, no model
//  node named) and "linked" (bodies "a" at the origin naming the model node
//  "a_node" and the shadow node "a_shadow", "b" at (0, 0, 2) naming none,
//  "c" at (2, 0, 0) naming "c_node"), with the resource "test/linked" that
//  holds the three nodes.
//
//  A recording property logs every Message::UpdateTransform its entity
//  hears, so a test sees what reached the entity and when; another counts
//  the stops it hears. A fixture that reads the engine's calls asks for
//  the gfx double (support/ostrel2/ntestgfxserver.h) with UsesGfxDouble().
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/server.h"
#include "game/entity.h"
#include "game/property.h"
#include "game/server.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "managers/entitymanager.h"
#include "mathlib/matrix.h"
#include "message/server.h"
#include "physics/level.h"
#include "physics/server.h"
#include "support/capturelog.h"
#include "support/veldorin/testworld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace propertytest
{
/// notes the matrix of every UpdateTransform; runs a hook after noting it
class UpdateRecorder : public Game::Property
{
    VL_DECLARE_CLASS(UpdateRecorder)
public:
    virtual ~UpdateRecorder() {}
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;

    std::vector<matrix44> updates;
    std::function<void()> onUpdate;
};

/// counts the Message::MoveStop its entity hears
class StopRecorder : public Game::Property
{
    VL_DECLARE_CLASS(StopRecorder)
public:
    virtual ~StopRecorder() {}
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;

    int stops = 0;
};

/// an identity transform moved to the position
matrix44 At(const vector3& position);
}

class PropertyTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the layers and managers the world opens; a fixture may add some
    virtual int Layers() const;
    virtual int Managers() const;
    /// whether the engine's gfx server is the gfx double
    virtual bool UsesGfxDouble() const { return false; }

    /// "gfxlib:<name>.o2": a transform node running the script lines
    void WriteResource(const std::string& name, const std::string& body = "");
    /// "physics:<name>.xml"
    void WriteComposite(const std::string& name, const std::string& xml);
    /// the composites "box" and "linked" and the resource "test/linked"
    void WriteComposites();
    /// an entity with the properties created by their factory names
    /// ("PhysicsProperty" is "Properties::PhysicsProperty"), not attached;
    /// "UpdateRecorder" and "StopRecorder" add the recording properties
    Ptr<Game::Entity> MakeEntity(const std::vector<std::string>& properties);
    /// the entity's first property of that class
    template <class TYPE> static TYPE* Find(Game::Entity* entity)
    {
        return static_cast<TYPE*>(entity->FindProperty(&TYPE::RTTI));
    }
    /// one entity manager frame with the physics advanced to the time
    void FrameAt(double time);
    /// the graphics entities of the type in the current level's cells
    int NumInCells(Graphics::Entity::Type type = Graphics::Entity::Shape) const;
    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();

    testenv::CaptureLog capture;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    std::string gfxlibDir;
    std::string physicsDir;
    std::string meshDir;

    Ptr<Physics::Server> physicsServer;
    Ptr<Graphics::Server> graphicsServer;
    Ptr<Game::Server> gameServer;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Physics::Level> physicsLevel;
    Ptr<Graphics::Level> graphicsLevel;
};

#endif
