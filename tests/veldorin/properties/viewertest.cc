//------------------------------------------------------------------------------
//  viewertest.cc
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "game/inputtimesource.h"
#include "game/systemtimesource.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "input/server.h"
#include "vfx/server.h"

VL_IMPLEMENT_CLASS(viewertest::EnvQueryDouble, Managers::EnvQueryManager)

int ViewerTest::Layers() const
{
    typedef Application::Subsystems S;
    return PropertyTest::Layers() | S::InputLayer | S::AudioLayer | S::VfxLayer;
}

int ViewerTest::Managers() const
{
    return PropertyTest::Managers() | Application::Subsystems::FocusManagerBit;
}

void ViewerTest::SetUp()
{
    PropertyTest::SetUp();
    this->focusManager = this->world.Subsystems().GetFocusManager();
    this->envQuery = viewertest::EnvQueryDouble::Create();
    this->gameServer->AddManager(this->envQuery);

    Input::Server* input = Input::Server::Instance();
    const char* const mappings[][2] = {
        {"mouse0:position", "mousePosition"}, {"mouse0:btn0", "mouseLMB"},     {"mouse0:btn1", "mouseRMB"},
        {"mouse0:btn2", "mouseMMB"},          {"keyb0:ctrl", "ctrl"},          {"keyb0:pgup", "mouseWheelUp"},
        {"keyb0:pgdown", "mouseWheelDown"},   {"keyb0:left", "mouseLeft"},     {"keyb0:right", "mouseRight"},
        {"keyb0:up", "mouseUp"},              {"keyb0:down", "mouseDown"},
    };
    for (const auto& m : mappings)
    {
        input->AddMapping(m[1], m[0]);
    }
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
    this->TakeLog();
}

void ViewerTest::TearDown()
{
    if (this->focusManager.isvalid())
    {
        this->focusManager->SetFocusEntity(0);
        this->focusManager->OnFrame();
        this->focusManager = 0;
    }
    if (this->envQuery.isvalid())
    {
        this->gameServer->RemoveManager(this->envQuery);
        this->envQuery = 0;
    }
    PropertyTest::TearDown();
}

void ViewerTest::Frame(double frameTime)
{
    this->time += frameTime;
    Game::InputTimeSource::Instance()->UpdateTime(frameTime);
    Game::SystemTimeSource::Instance()->UpdateTime(frameTime);
    Input::Server* input = Input::Server::Instance();
    input->SetTime(this->time);
    input->Trigger();
    VFX::Server::Instance()->SetTime(this->time);
    VFX::Server::Instance()->HandlePendingMessages();
    VFX::Server::Instance()->OnFrame();
    this->focusManager->OnFrame();
    this->FrameAt(this->time);
}

void ViewerTest::Key(nInputEvent::Type type, const char* keyName)
{
    nInputServer* engine = nInputServer::Instance();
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
    event->SetKey(button);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 800.0f), int(y * 600.0f));
    engine->LinkEvent(event);
}

Graphics::CameraEntity* ViewerTest::Camera() const
{
    return this->graphicsServer->GetCamera();
}
