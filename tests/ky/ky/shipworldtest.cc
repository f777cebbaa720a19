//------------------------------------------------------------------------------
//  Support for the ship property and player input tests.
//------------------------------------------------------------------------------
#include "ky/ky/shipworldtest.h"

#include "attr/attributes.h"
#include "foundation/factory.h"
#include "game/gametimesource.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "ky/firemsg.h"
#include "ky/gameapp.h"
#include "ky/kyclasses.h"
#include "msg/cameradistance.h"
#include "msg/movedirection.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "physics/boxshape.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "script/nscriptserver.h"
#include "support/testenv.h"
#include "support/veldorin/inputtest.h"

#include <cstdio>

// Registers MessageRecorder with the class system as a Game::Property, which lets Create() build
// it for Attach.
VL_IMPLEMENT_CLASS(shipworld::MessageRecorder, Game::Property)

namespace shipworld
{
// Each component gets its own check, so a failure names the one axis that is off.
void ExpectNear(const vector3& expected, const vector3& actual, float tol)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

namespace
{
// Formats with %g, so Vector("dir", (0, 0, -1)) gives "dir=0,0,-1"; snprintf cuts anything longer
// than the buffer.
std::string Vector(const char* name, const vector3& v)
{
    char text[96];
    snprintf(text, sizeof(text), "%s=%g,%g,%g", name, v.x, v.y, v.z);
    return text;
}
}

// Only these five message types reach HandleMessage; a type added there must be added here too, or
// it is never recorded.
bool MessageRecorder::Accepts(Message::Msg* msg)
{
    return msg->CheckId(Message::MoveDirection::Id) || msg->CheckId(Message::MoveSetVelocity::Id) ||
           msg->CheckId(Message::MoveRotate::Id) || msg->CheckId(Message::FireMsg::Id) ||
           msg->CheckId(Message::CameraDistance::Id);
}

void MessageRecorder::HandleMessage(Message::Msg* msg)
{
    char text[64];
    if (msg->CheckId(Message::MoveDirection::Id))
    {
        this->words.push_back(Vector("dir", static_cast<Message::MoveDirection*>(msg)->direction));
    }
    else if (msg->CheckId(Message::MoveSetVelocity::Id))
    {
        snprintf(text, sizeof(text), "vel=%g", static_cast<Message::MoveSetVelocity*>(msg)->relVelocity);
        this->words.push_back(text);
    }
    else if (msg->CheckId(Message::MoveRotate::Id))
    {
        this->words.push_back(Vector("rot", static_cast<Message::MoveRotate*>(msg)->angles));
    }
    else if (msg->CheckId(Message::FireMsg::Id))
    {
        auto* fire = static_cast<Message::FireMsg*>(msg);
        snprintf(text, sizeof(text), "fire=%s,%d", fire->firing ? "on" : "off", fire->weaponSlot);
        this->words.push_back(text);
    }
    else if (msg->CheckId(Message::CameraDistance::Id))
    {
        snprintf(text, sizeof(text), "zoom=%g", static_cast<Message::CameraDistance*>(msg)->relativeDistanceChange);
        this->words.push_back(text);
    }
}

// Words are joined with single blanks and no leading blank, so ["dir=0,0,-1", "vel=1"] gives
// "dir=0,0,-1 vel=1"; with no words it returns an empty string, and each call starts afresh.
std::string MessageRecorder::Take()
{
    std::string text;
    for (const std::string& word : this->words)
    {
        text += (text.empty() ? "" : " ") + word;
    }
    this->words.clear();
    return text;
}
}

void ShipWorldTest::SetUp()
{
    PropertyTest::SetUp();
    // The game's classes must be registered before Attach asks the factory for them by name.
    KyClasses(Foundation::Factory::Instance());
    this->WriteComposites();
    this->WriteComposite("player", testenv::ReadFile(testenv::SourceDir() + "/export/physics/player.xml"));
    this->audioServer = Audio::Server::Create();
    this->audioServer->Open();
    this->vfxServer = VFX::Server::Create();
    ASSERT_TRUE(this->vfxServer->Open());
    this->navServer = Navigation::Server::Create();
    this->navServer->Open();
    this->focusManager = Managers::FocusManager::Create();
    this->gameServer->AddManager(this->focusManager);

    // the test's data tree maps no engine input of its own
    nString result;
    nScriptServer* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    ASSERT_TRUE(script && script->Run("proc OnMapInput {} {}", result)) << result.Get();
    // the relative mouse belongs to a window
    static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/env/hwnd"))->SetI(7);
    this->input = Input::Server::Create();
    ASSERT_TRUE(this->input->Open());
    // Each pair maps a mapping name to an engine input channel; these are added before the game's
    // own mappings.
    const char* const frameworkMappings[][2] = {
        {"mouseLMB", "mouse0:btn0"},           {"mouseRMB", "mouse0:btn1"},     {"mouseWheelDown", "relmouse0:+zbtn"},
        {"mouseWheelUp", "relmouse0:-zbtn"},   {"mouseLeft", "relmouse0:-x"},   {"mouseRight", "relmouse0:+x"},
        {"mouseUp", "relmouse0:-y"},           {"mouseDown", "relmouse0:+y"},
    };
    for (const auto& mapping : frameworkMappings)
    {
        this->input->AddMapping(mapping[0], mapping[1]);
    }
    GameApp::AddInputMappings(this->input);
    // Discards what setup logged, so each test reads only its own log lines.
    this->TakeLog();
}

void ShipWorldTest::TearDown()
{
    // When SetUp stopped before the focus manager existed, the servers are not closed here and
    // only the base teardown runs.
    if (this->focusManager.isvalid())
    {
        // The focus is cleared and the manager given one frame before the entities go; the
        // entities go before the servers they use are closed.
        this->focusManager->SetFocusEntity(nullptr);
        this->focusManager->OnFrame();
        this->entityManager->RemoveAllEntities();
        this->gameServer->RemoveManager(this->focusManager);
        this->focusManager = nullptr;
        this->input->Close();
        this->input = nullptr;
        this->navServer->Close();
        this->navServer = nullptr;
        this->vfxServer->Close();
        this->vfxServer = nullptr;
        this->audioServer->Close();
        this->audioServer = nullptr;
    }
    PropertyTest::TearDown();
}

// A name such as "HealthProperty" becomes "Properties::HealthProperty" for the factory; the two
// recorder names are built directly because the factory does not create them here.
Ptr<Game::Entity> ShipWorldTest::Attach(const std::vector<std::string>& properties, const matrix44& transform)
{
    Ptr<Game::Entity> entity = this->MakeEntity({});
    for (const std::string& name : properties)
    {
        if (name == "MessageRecorder")
        {
            entity->AttachProperty(shipworld::MessageRecorder::Create());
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
    // Every entity gets the "box" composite written in SetUp, and its transform is set before it
    // is attached.
    entity->SetString(Attr::Physics, "box");
    entity->SetMatrix44(Attr::Transform, transform);
    this->entityManager->AttachEntity(entity);
    return entity;
}

Ptr<Physics::Composite> ShipWorldTest::BoxComposite(const vector3& size)
{
    Ptr<Physics::RigidBody> body = this->physicsServer->CreateRigidBody();
    body->BeginShapes(1);
    body->AddShape(
        this->physicsServer->CreateBoxShape(matrix44(), Physics::MaterialTable::StringToMaterialType("Metal"), size));
    body->EndShapes();
    Ptr<Physics::Composite> composite = this->physicsServer->CreateComposite();
    composite->BeginBodies(1);
    composite->AddBody(body);
    composite->EndBodies();
    return composite;
}

shipworld::MessageRecorder* ShipWorldTest::Recorder(Game::Entity* entity)
{
    return Find<shipworld::MessageRecorder>(entity);
}

void ShipWorldTest::KeyDown(const char* key)
{
    // The event is only linked here; it takes effect at the next Frame's input step.
    inputtest::LinkRawEvent(nInputEvent::KeyDown, nInputEvent::Keyboard, nKeyFromName(key));
}

void ShipWorldTest::KeyUp(const char* key)
{
    inputtest::LinkRawEvent(nInputEvent::KeyUp, nInputEvent::Keyboard, nKeyFromName(key));
}

void ShipWorldTest::MouseButton(nInputEvent::Type type, int button)
{
    nInputEvent* event = inputtest::LinkRawEvent(type, nInputEvent::Mouse, button);
    // Button events always sit at the same point, relative (0.5, 0.5) and absolute (400, 300).
    event->SetRelPos(0.5f, 0.5f);
    event->SetAbsPos(400, 300);
}

void ShipWorldTest::MouseAxis(int axis, float value)
{
    inputtest::LinkRawEvent(nInputEvent::AxisMove, nInputEvent::RelMouse, axis)->SetAxisValue(value);
}

void ShipWorldTest::Frame(double dt)
{
    // Input is triggered first so that events linked since the last frame count in this frame;
    // then the game clock moves on by dt, and the entities and physics run at the new time.
    this->input->Trigger();
    this->focusManager->OnFrame();
    Game::GameTimeSource::Instance()->UpdateTime(dt);
    this->FrameAt(Game::GameTimeSource::Instance()->GetTime());
}
