//------------------------------------------------------------------------------
//  viewertest.cc
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "game/inputtimesource.h"
#include "game/systemtimesource.h"
#include "input/ninputserver.h"
#include "input/buttonsource.h"
#include "input/nkey.h"
#include "input/server.h"
#include "vfx/server.h"

// Class registration that goes with VL_DECLARE_CLASS in the header, naming
// Managers::EnvQueryManager as the base; SetUp builds its double through the Create() of this
// class.
VL_IMPLEMENT_CLASS(viewertest::EnvQueryDouble, Managers::EnvQueryManager)

int ViewerTest::Layers() const
{
    typedef Application::Subsystems S;
    // The bits are OR-ed onto the base set, so a layer that PropertyTest already asks for stays
    // set and is not doubled.
    return PropertyTest::Layers() | S::InputLayer | S::AudioLayer | S::VfxLayer;
}

int ViewerTest::Managers() const
{
    // SetUp reads the focus manager from the world's subsystems, so it depends on this bit being
    // requested here.
    return PropertyTest::Managers() | Application::Subsystems::FocusManagerBit;
}

void ViewerTest::SetUp()
{
    // The base SetUp goes first, because the world and the game server used below come from it.
    PropertyTest::SetUp();
    this->focusManager = this->world.Subsystems().GetFocusManager();
    this->envQuery = viewertest::EnvQueryDouble::Create();
    // The double joins the game server like any manager, so a test can set its hit and point
    // fields directly; TearDown takes it out again.
    this->gameServer->AddManager(this->envQuery);

    Input::Server* input = Input::Server::Instance();
    // Each pair is {input source, mapping name}, and AddMapping takes the name first, which is why
    // the loop passes m[1] before m[0].
    const char* const mappings[][2] = {
        {"mouse0:position", "mousePosition"}, {"mouse0:btn0", "mouseLMB"},         {"mouse0:btn1", "mouseRMB"},
        {"mouse0:btn2", "mouseMMB"},          {"relmouse0:+zbtn", "mouseWheelDown"}, {"relmouse0:-zbtn", "mouseWheelUp"},
        {"relmouse0:-x", "mouseLeft"},        {"relmouse0:+x", "mouseRight"},       {"relmouse0:-y", "mouseUp"},
        {"relmouse0:+y", "mouseDown"},        {"keyb0:ctrl", "ctrl"},
    };
    for (const auto& m : mappings)
    {
        input->AddMapping(m[1], m[0]);
    }
    // as the application does: the server keeps the mouse position
    input->AttachInputSink("mousePosition", 0, input);
    // Engine-level input states are declared inside one BeginMap/EndMap block; each pair is {input
    // expression, state name}, the order that Map takes.
    nInputServer* engine = nInputServer::Instance();
    engine->BeginMap();
    const char* const states[][2] = {
        {"keyb0:home.down", "vwrReset"},    {"keyb0:a.pressed", "lmbPressed"},  {"keyb0:b.pressed", "mmbPressed"},
        {"keyb0:c.pressed", "rmbPressed"},  {"keyb0:ctrl.pressed", "ctrlPressed"}, {"keyb0:left.pressed", "vwrLeft"},
        {"keyb0:right.pressed", "vwrRight"}, {"keyb0:up.pressed", "vwrUp"},     {"keyb0:down.pressed", "vwrDown"},
    };
    for (const auto& s : states)
    {
        engine->Map(s[0], s[1]);
    }
    engine->EndMap();
    // The log written while the world and mappings were built is taken and dropped, so a test's
    // own TakeLog holds only what that test produced.
    this->TakeLog();
}

void ViewerTest::TearDown()
{
    // Each part is released only if SetUp got as far as setting it.
    if (this->focusManager.isvalid())
    {
        this->focusManager->SetFocusEntity(0);
        // One more OnFrame with no focus entity runs before the reference is dropped and before
        // the base TearDown closes the world.
        this->focusManager->OnFrame();
        this->focusManager = 0;
    }
    if (this->envQuery.isvalid())
    {
        this->gameServer->RemoveManager(this->envQuery);
        this->envQuery = 0;
    }
    // The base TearDown comes last, after the manager added here is removed from the game server.
    PropertyTest::TearDown();
}

void ViewerTest::Frame(double frameTime)
{
    // The clock accumulates: three default frames of 0.02 leave time at 0.06, and that absolute
    // value is what the input and VFX servers and FrameAt receive.
    this->time += frameTime;
    Game::InputTimeSource::Instance()->UpdateTime(frameTime);
    Game::SystemTimeSource::Instance()->UpdateTime(frameTime);
    Input::Server* input = Input::Server::Instance();
    input->SetTime(this->time);
    // SetTime comes before Trigger, so the input step runs at this frame's time.
    input->Trigger();
    VFX::Server::Instance()->SetTime(this->time);
    VFX::Server::Instance()->HandlePendingMessages();
    VFX::Server::Instance()->OnFrame();
    // The focus manager runs after the input and effects steps and before the entity passes in
    // FrameAt.
    this->focusManager->OnFrame();
    this->FrameAt(this->time);
}

void ViewerTest::Key(nInputEvent::Type type, const char* keyName)
{
    nInputServer* engine = nInputServer::Instance();
    // The event is only queued by LinkEvent; nothing reacts to it until the next Frame.
    nInputEvent* event = engine->NewEvent();
    event->SetType(type);
    event->SetDeviceId(nInputEvent::Keyboard);
    event->SetKey(nKeyFromName(keyName));
    engine->LinkEvent(event);
}

void ViewerTest::MouseButton(nInputEvent::Type type, int button, float x, float y)
{
    nInputServer* engine = nInputServer::Instance();
    nInputEvent* event = engine->NewEvent();
    event->SetType(type);
    event->SetDeviceId(nInputEvent::Mouse);
    // The button index goes in the key field; button 0 feeds "mouse0:btn0", which SetUp maps to
    // "mouseLMB".
    event->SetKey(button);
    event->SetRelPos(x, y);
    // Absolute position assumes an 800 by 600 window: the defaults 0.5, 0.5 give pixel 400, 300.
    event->SetAbsPos(int(x * 800.0f), int(y * 600.0f));
    engine->LinkEvent(event);
}

void ViewerTest::MouseAxis(int axis, float value)
{
    nInputServer* engine = nInputServer::Instance();
    nInputEvent* event = engine->NewEvent();
    event->SetType(nInputEvent::AxisMove);
    event->SetDeviceId(nInputEvent::RelMouse);
    // The axis index goes in the key field; the relmouse0 axis mappings made in SetUp turn it into
    // "mouseLeft", "mouseRight", "mouseUp" or "mouseDown".
    event->SetKey(axis);
    event->SetAxisValue(value);
    engine->LinkEvent(event);
}

void ViewerTest::WheelNotch(const char* mappingName)
{
    Input::Mapping* mapping = Input::Server::Instance()->GetMapping(mappingName);
    // The mapping must exist and its source must be a button source, as the two wheel mappings
    // from SetUp are; reading the button from it keeps the notch on whatever button those mappings
    // resolved to.
    const int button = static_cast<Input::ButtonSource*>(mapping->GetInputSource())->GetButton();
    nInputServer* engine = nInputServer::Instance();
    // A notch is a down followed by an up on the relative mouse, both queued for the same frame.
    for (nInputEvent::Type type : {nInputEvent::ButtonDown, nInputEvent::ButtonUp})
    {
        nInputEvent* event = engine->NewEvent();
        event->SetType(type);
        event->SetDeviceId(nInputEvent::RelMouse);
        event->SetKey(button);
        engine->LinkEvent(event);
    }
}

Graphics::CameraEntity* ViewerTest::Camera() const
{
    return this->graphicsServer->GetCamera();
}
