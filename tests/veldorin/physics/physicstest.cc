//------------------------------------------------------------------------------
//  Support for the physics tests.
//------------------------------------------------------------------------------
#include "veldorin/physics/physicstest.h"

#include "file/nfileserver2.h"
#include "support/testenv.h"

namespace physicstest
{
// Records "<name>.Activate" in the shared log before the base hook runs, so the log shows the
// order in which the level calls the hooks. The base behaviour still runs. The other logging hooks
// below follow the same pattern.
void LoggingEntity::OnActivate()
{
    this->Record("Activate");
    Physics::Entity::OnActivate();
}

void LoggingEntity::OnDeactivate()
{
    this->Record("Deactivate");
    Physics::Entity::OnDeactivate();
}

void LoggingEntity::OnAttachedToLevel(Physics::Level* level)
{
    this->Record("Attached");
    Physics::Entity::OnAttachedToLevel(level);
}

void LoggingEntity::OnRemovedFromLevel()
{
    this->Record("Removed");
    Physics::Entity::OnRemovedFromLevel();
}

void LoggingEntity::OnStepBefore()
{
    this->Record("StepBefore");
    Physics::Entity::OnStepBefore();
}

void LoggingEntity::OnStepAfter()
{
    this->Record("StepAfter");
    Physics::Entity::OnStepAfter();
}

void LoggingEntity::OnFrameBefore()
{
    this->Record("FrameBefore");
    Physics::Entity::OnFrameBefore();
}

void LoggingEntity::OnFrameAfter()
{
    this->Record("FrameAfter");
    Physics::Entity::OnFrameAfter();
}

// Leaves nothing in the log. It runs the base hook, ignores the base result and returns
// acceptContacts instead, so a test can set that field to false to make this entity refuse
// contacts.
bool LoggingEntity::OnCollide(Physics::Shape* other)
{
    Physics::Entity::OnCollide(other);
    return this->acceptContacts;
}

// Puts a blank only between entries, so {"a.Activate", "a.Attached"} gives "a.Activate a.Attached"
// and an empty log gives "". An empty first entry leaves the text empty, so the next entry gets no
// blank in front.
std::string Join(const Log& log)
{
    std::string text;
    for (const std::string& entry : log)
    {
        text += (text.empty() ? "" : " ") + entry;
    }
    return text;
}

// Only the translation is set on a default-constructed matrix; callers use the result as a plain
// placement.
matrix44 At(const vector3& pos)
{
    matrix44 m;
    m.SetTranslation(pos);
    return m;
}
}

// StartEngine is virtual, so PhysicsGfxTest can start the gfx server before the kernel is fetched.
// Every assign is set before any server opens. The message server opens before the physics server,
// and the level is created and made current last.
void PhysicsTest::SetUp()
{
    this->StartEngine();
    this->ks = this->engine.Kernel();
    this->dataDir = testenv::MakeTempDir("data");
    // The fixture material table goes to data:tables/materials.xml before the physics server is
    // opened below, so the server opens on that table.
    testenv::WriteFile(this->dataDir + "/tables/materials.xml",
                       testenv::ReadFile(testenv::SourceDir() + "/tests/veldorin/physics/fixtures/materials.xml"));
    // Each assign points at a fresh temporary folder, so files one test writes are not seen by the
    // next.
    nFileServer2::Instance()->SetAssign("data", this->dataDir.c_str());
    this->physicsDir = testenv::MakeTempDir("physics");
    nFileServer2::Instance()->SetAssign("physics", this->physicsDir.c_str());
    this->meshDir = testenv::MakeTempDir("meshes");
    nFileServer2::Instance()->SetAssign("meshes", this->meshDir.c_str());

    this->msgServer = Message::Server::Create();
    this->msgServer->Open();
    this->server = Physics::Server::Create();
    this->server->Open();
    this->level = Physics::Level::Create();
    this->server->SetLevel(this->level);
}

// Close is called only while the server is open, because a test may already have closed it. The
// level and the physics server are released before the message server closes, and the engine stops
// last.
void PhysicsTest::TearDown()
{
    if (this->server->IsOpen())
    {
        this->server->Close();
    }
    this->level = nullptr;
    this->server = nullptr;
    this->msgServer->Close();
    this->msgServer = nullptr;
    this->engine.Stop();
}

// An unknown name reports a non-fatal failure that names the material, and then returns -1, so the
// test keeps running with -1.
int PhysicsTest::Material(const char* name)
{
    const int t = Physics::MaterialTable::StringToMaterialType(name);
    EXPECT_NE(-1, t) << name;
    return t;
}

// Builds exactly one rigid body holding all the shapes and wraps it in a composite of one body. A
// caller-supplied entity, such as a LoggingEntity, is used in place of a new one. The transform is
// set before AttachEntity, and SetEnabled runs only after it, while the entity is in the level.
Ptr<Physics::Entity> PhysicsTest::AddBody(const std::vector<Ptr<Physics::Shape>>& shapes, const matrix44& transform,
                                          bool enabled, Physics::Entity* entity)
{
    Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
    body->BeginShapes(int(shapes.size()));
    for (const Ptr<Physics::Shape>& shape : shapes)
    {
        body->AddShape(shape);
    }
    body->EndShapes();
    Ptr<Physics::Composite> composite = this->server->CreateComposite();
    composite->BeginBodies(1);
    composite->AddBody(body);
    composite->EndBodies();

    Ptr<Physics::Entity> result = entity ? entity : Physics::Entity::Create();
    result->SetComposite(composite);
    result->SetTransform(transform);
    this->level->AttachEntity(result);
    result->SetEnabled(enabled);
    return result;
}

Ptr<Physics::Entity> PhysicsTest::AddSphereBody(const vector3& pos, float radius, const char* material)
{
    // The sphere sits at the body's own origin (an untranslated local matrix), and the body is
    // placed at pos.
    Ptr<Physics::Shape> sphere = this->server->CreateSphereShape(matrix44(), Material(material), radius);
    return this->AddBody({sphere}, physicstest::At(pos));
}

Ptr<Physics::Shape> PhysicsTest::AddStaticBox(const vector3& pos, const vector3& size, const char* material)
{
    // The transform here is the world placement. The shape joins the level directly, with no body
    // or entity, so its contacts carry entity id 0 and body id 0.
    Ptr<Physics::Shape> box = this->server->CreateBoxShape(physicstest::At(pos), Material(material), size);
    this->level->AttachShape(box);
    return box;
}

Ptr<Physics::Shape> PhysicsTest::AddStaticSphere(const vector3& pos, float radius, const char* material)
{
    Ptr<Physics::Shape> sphere = this->server->CreateSphereShape(physicstest::At(pos), Material(material), radius);
    this->level->AttachShape(sphere);
    return sphere;
}

// Expects an entity that has a composite; entities made by AddBody have exactly one body.
Physics::RigidBody* PhysicsTest::Body(Physics::Entity* entity)
{
    return entity->GetComposite()->GetFirstBody();
}

// The time is absolute, so a frame loop passes 0.02, 0.04 and so on, not a step length.
void PhysicsTest::FrameAt(double t)
{
    this->server->SetTime(t);
    this->server->Trigger();
}

// A fatal assertion inside this void helper returns only from the helper; the calling test keeps
// going.
void PhysicsTest::WriteComposite(const char* name, const std::string& text)
{
    ASSERT_TRUE(testenv::WriteFile(this->physicsDir + "/" + name + ".xml", text));
}

// An empty read counts as a missing fixture and is reported with its name.
void PhysicsTest::CopyComposite(const char* name)
{
    const std::string text =
        testenv::ReadFile(testenv::SourceDir() + "/tests/veldorin/physics/fixtures/composites/" + name + ".xml");
    ASSERT_FALSE(text.empty()) << name;
    this->WriteComposite(name, text);
}

// Unlike WriteComposite, no extension is added to the name.
void PhysicsTest::WriteMesh(const char* name, const std::string& bytes)
{
    ASSERT_TRUE(testenv::WriteFile(this->meshDir + "/" + name, bytes));
}

// Sums the geoms of both spaces, the same sum query_test uses to check that temporary query shapes
// are gone.
int PhysicsTest::NumGeoms() const
{
    return dSpaceGetNumGeoms(this->level->GetOdeStaticSpaceId()) +
           dSpaceGetNumGeoms(this->level->GetOdeDynamicSpaceId());
}
