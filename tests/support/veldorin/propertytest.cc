/*
 * Builds a property-test world on a temporary data tree and the null graphics device, with the
 * layers and managers chosen by Layers() and Managers(), then installs fresh physics and graphics
 * levels. Tests write resources and composites into the fixture's folders, build entities from
 * property names with MakeEntity and drive frames with FrameAt. TearDown releases the fixture's
 * levels, servers and manager before closing the world, so that the live-object count can be
 * checked as zero. It then closes and deletes the foundation server. The two recording properties
 * keep what their entity hears for the test to read afterwards.
 */
#include "support/veldorin/propertytest.h"

#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "graphics/celltreebuilder.h"
#include "kernel/nkernelserver.h"
#include "msg/movestop.h"
#include "msg/updatetransform.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/recorders.h"

VL_IMPLEMENT_CLASS(propertytest::UpdateRecorder, Game::Property)
VL_IMPLEMENT_CLASS(propertytest::StopRecorder, Game::Property)

namespace propertytest
{
bool UpdateRecorder::Accepts(Message::Msg* msg)
{
    // Only UpdateTransform messages get through, which is what lets HandleMessage cast the message
    // without a check.
    return msg->CheckId(Message::UpdateTransform::Id);
}

void UpdateRecorder::HandleMessage(Message::Msg* msg)
{
    // The base handler runs first and the matrix is stored before the hook runs, so a hook already
    // sees the new matrix as the last entry of updates.
    Game::Property::HandleMessage(msg);
    this->updates.push_back(static_cast<Message::UpdateTransform*>(msg)->transform);
    if (this->onUpdate)
    {
        this->onUpdate();
    }
}

bool StopRecorder::Accepts(Message::Msg* msg)
{
    return msg->CheckId(Message::MoveStop::Id);
}

void StopRecorder::HandleMessage(Message::Msg* msg)
{
    Game::Property::HandleMessage(msg);
    // This counts every MoveStop accepted since the property was created; nothing resets it.
    this->stops++;
}

matrix44 At(const vector3& position)
{
    matrix44 m;
    m.SetTranslation(position);
    return m;
}

}

void PropertyTest::SetUp()
{
    // the input layer, when a fixture opens it, runs "OnMapInput"
    const std::string home = datatree::MakeRenderPathHome("proc OnMapInput {} {}\n");
    // The device choice is put in the environment before the foundation server is created and
    // opened.
    setenv("OSTREL_GFX_DEVICE", "null", 1);
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Property Test");
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    // The gfx server class is chosen before Open, so the opened foundation uses the double when a
    // fixture asks for it.
    if (this->UsesGfxDouble())
    {
        recorders::UseGfxDouble(this->foundation);
    }
    ASSERT_TRUE(this->foundation->Open());
    // The capture begins only after Open; the TakeLog at the end of SetUp then empties it anyway.
    nKernelServer::Instance()->SetLogHandler(&this->capture);

    nFileServer2* fileServer = nFileServer2::Instance();
    // The data tree is fresh for each test and holds only the material table copied from the
    // source tree.
    const std::string dataDir = testenv::MakeTempDir("data");
    testenv::WriteFile(dataDir + "/tables/materials.xml",
                       testenv::ReadFile(testenv::SourceDir() + "/data/tables/materials.xml"));
    this->gfxlibDir = testenv::MakeTempDir("gfxlib");
    this->physicsDir = testenv::MakeTempDir("physics");
    this->meshDir = testenv::MakeTempDir("meshes");
    fileServer->SetAssign("data", dataDir.c_str());
    fileServer->SetAssign("gfxlib", this->gfxlibDir.c_str());
    fileServer->SetAssign("physics", this->physicsDir.c_str());
    fileServer->SetAssign("meshes", this->meshDir.c_str());
    // Shaders come straight from the source tree rather than from a copy.
    fileServer->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());

    // The layers are opened before the game features, which are the managers on top of them.
    this->world.Open(this->Layers());
    this->world.OpenGameFeatures(this->Managers());
    Application::Subsystems& subsystems = this->world.Subsystems();
    this->physicsServer = subsystems.GetPhysicsServer();
    this->graphicsServer = subsystems.GetGraphicsServer();
    this->gameServer = subsystems.GetGameServer();
    this->entityManager = subsystems.GetEntityManager();

    // Each level is made current on its server, and the fixture keeps its own reference so that
    // TearDown can detach it.
    this->physicsLevel = Physics::Level::Create();
    this->physicsServer->SetLevel(this->physicsLevel);
    this->graphicsLevel = Graphics::Level::Create();
    Graphics::CellTreeBuilder builder;
    // A box of extents 500 about the origin covers 1000 x 1000 units; the quad tree under it is 3
    // levels deep.
    builder.BuildQuadTreeCells(this->graphicsLevel, 3, bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(500.0f, 100.0f, 500.0f)));
    this->graphicsServer->SetLevel(this->graphicsLevel);
    // This drops the setup output, so a test's first TakeLog shows only its own steps, and checks
    // that output for undefined assigns.
    this->TakeLog();
}

int PropertyTest::Layers() const
{
    typedef Application::Subsystems S;
    return S::MessageLayer | S::PhysicsLayer | S::GraphicsLayer;
}

int PropertyTest::Managers() const
{
    typedef Application::Subsystems S;
    return S::TimeManagerBit | S::EntityManagerBit | S::FactoryManagerBit;
}

void PropertyTest::TearDown()
{
    // If SetUp never created the foundation server, there is nothing to undo.
    if (!this->foundation)
    {
        return;
    }
    // When the world failed to open, only the foundation server is shut down.
    if (this->world.IsOpen())
    {
        // Entities go first, while both levels are still current, so their properties can leave
        // the levels.
        this->entityManager->RemoveAllEntities();
        this->physicsServer->SetLevel(nullptr);
        this->graphicsServer->SetLevel(nullptr);
        this->physicsLevel = nullptr;
        this->graphicsLevel = nullptr;
        // Every fixture reference is cleared before Close; otherwise the count checked below would
        // include the objects it still holds.
        this->entityManager = nullptr;
        this->gameServer = nullptr;
        this->graphicsServer = nullptr;
        this->physicsServer = nullptr;
        this->world.Close();
        EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    }
    // Teardown output is checked for undefined assigns as well.
    this->TakeLog();
    this->foundation->Close();
    // The kernel stops writing to the capture member before the fixture that owns it goes away.
    nKernelServer::Instance()->SetLogHandler(nullptr);
    delete this->foundation;
    this->foundation = nullptr;
}

void PropertyTest::WriteResource(const std::string& name, const std::string& body)
{
    // Each resource is a transform node with a unit local box from the origin, followed by the
    // given script lines.
    ASSERT_TRUE(testenv::WriteFile(this->gfxlibDir + "/" + name + ".o2",
                                   datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n" + body)));
}

void PropertyTest::WriteComposite(const std::string& name, const std::string& xml)
{
    ASSERT_TRUE(testenv::WriteFile(this->physicsDir + "/" + name + ".xml", xml));
}

void PropertyTest::WriteComposites()
{
    const std::string header = "<?xml version=\"1.0\"?>\n";
    const std::string box = "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Metal\"/>";
    // "box" is one body with no model node; "linked" puts "b" and "c" 2 units from "a" along z and
    // x.
    this->WriteComposite("box", header +
                                    "<Composite numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\" numShapes=\"0\">\n"
                                    "  <RigidBody name=\"box\" numShapes=\"1\">" +
                                    box + "</RigidBody>\n</Composite>\n");
    this->WriteComposite("linked", header +
                                       "<Composite numBodies=\"3\" numJoints=\"0\" numMeshes=\"0\" numShapes=\"0\">\n"
                                       "  <RigidBody name=\"a\" numShapes=\"1\" model=\"a_node\" shadow=\"a_shadow\">" +
                                       box +
                                       "</RigidBody>\n"
                                       "  <RigidBody name=\"b\" numShapes=\"1\" pos=\"0 0 2\">" +
                                       box +
                                       "</RigidBody>\n"
                                       "  <RigidBody name=\"c\" numShapes=\"1\" pos=\"2 0 0\" model=\"c_node\">" +
                                       box + "</RigidBody>\n</Composite>\n");
    // This resource holds the three nodes that the "linked" bodies name as their model and shadow
    // nodes.
    this->WriteResource("test/linked", "new ntransformnode a_node\n"
                                       "new ntransformnode a_shadow\n"
                                       "new ntransformnode c_node\n");
}

Ptr<Game::Entity> PropertyTest::MakeEntity(const std::vector<std::string>& properties)
{
    Ptr<Game::Entity> entity = Game::Entity::Create();
    for (const std::string& name : properties)
    {
        // The two recording names are built directly; every other name gets the "Properties::"
        // prefix and is created by the factory.
        if (name == "UpdateRecorder")
        {
            entity->AttachProperty(propertytest::UpdateRecorder::Create());
            continue;
        }
        if (name == "StopRecorder")
        {
            entity->AttachProperty(propertytest::StopRecorder::Create());
            continue;
        }
        const nString className = nString("Properties::") + name.c_str();
        entity->AttachProperty(static_cast<Game::Property*>(Foundation::Factory::Instance()->Create(className)));
    }
    return entity;
}

void PropertyTest::FrameAt(double time)
{
    // Physics time is set before the frame, so the properties see that time during the entity
    // manager's frame.
    this->physicsServer->SetTime(time);
    this->entityManager->OnFrame();
}

int PropertyTest::NumInCells(Graphics::Entity::Type type) const
{
    // The count covers the root cell and every cell below it.
    return this->graphicsLevel->GetRootCell()->GetNumEntitiesInHierarchy(type);
}

std::string PropertyTest::TakeLog()
{
    std::string text = this->capture.text;
    this->capture.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the properties world's log";
    return text;
}
