//------------------------------------------------------------------------------
//  inputtest.cc
//------------------------------------------------------------------------------
#include "support/veldorin/inputtest.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "support/veldorin/datatree.h"

#include <cstdio>

// Registers Sink with the class system under Message::Port, so Sink::Create() works.
VL_IMPLEMENT_CLASS(inputtest::Sink, Message::Port)

namespace inputtest
{
// %g keeps values short: an axis value of 0.5 gives "axis=0.5", and a relative move of (0.25,
// 0.75) gives "move=0.25,0.75". Any type not listed becomes "?". The char buffer is copied into
// the returned std::string.
std::string Word(const Input::Event* event)
{
    char text[64];
    switch (event->GetType())
    {
    case Input::Event::AxisMoved: snprintf(text, sizeof(text), "axis=%g", event->GetAxisValue()); return text;
    case Input::Event::MouseMoved:
        snprintf(text, sizeof(text), "move=%g,%g", event->GetRelMousePos().x, event->GetRelMousePos().y);
        return text;
    case Input::Event::ButtonDown: return "down";
    case Input::Event::ButtonUp: return "up";
    case Input::Event::ButtonClicked: return "click";
    case Input::Event::ButtonDoubleClicked: return "dbl";
    case Input::Event::ButtonPressed: return "pressed";
    case Input::Event::Character: snprintf(text, sizeof(text), "char=%d", event->GetCharacter()); return text;
    case Input::Event::BeginFrame: return "begin";
    case Input::Event::EndFrame: return "end";
    default: return "?";
    }
}

// The cast relies on Accepts letting through only Input::Event messages. A word is added first,
// then onEvent sees the event, so a callback that reads words already finds its own word.
void Sink::HandleMessage(Message::Msg* msg)
{
    Input::Event* event = static_cast<Input::Event*>(msg);
    this->words += (this->words.empty() ? "" : " ") + Word(event);
    if (this->onEvent)
    {
        this->onEvent(event);
    }
}

// Splits on single blanks and drops "begin" and "end" unless withMarkers is set; words is cleared
// either way. For example, "begin down end begin up end" gives "down up", or the whole string with
// markers. An empty record gives "".
std::string Sink::Take(bool withMarkers)
{
    std::string taken;
    size_t start = 0;
    while (start < this->words.size())
    {
        size_t end = this->words.find(' ', start);
        if (end == std::string::npos)
        {
            end = this->words.size();
        }
        const std::string word = this->words.substr(start, end - start);
        if (withMarkers || (word != "begin" && word != "end"))
        {
            taken += (taken.empty() ? "" : " ") + word;
        }
        start = end + 1;
    }
    this->words.clear();
    return taken;
}

// The home tree's OnMapInput is what maps "thrust". The handle node is made before Input::Server
// opens, because the relative mouse and the joysticks belong to a window.
void InputTest::SetUp()
{
    const std::string home = datatree::MakeHome(
        "proc OnStartup {} {}\n"
        "proc OnShutdown {} {}\n"
        "proc OnMapInput {} {\n"
        "    puts \"OnMapInput ran\"\n"
        "    /sys/servers/input.beginmap\n"
        "    /sys/servers/input.map \"relmouse0:+z\" \"thrust\"\n"
        "    /sys/servers/input.endmap\n"
        "}\n");
    // The "home" assign is set before Open so Open reads this start-up script.
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Kryvane Episode I - 1.0.0");
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    ASSERT_TRUE(this->foundation->Open());
    nKernelServer::Instance()->SetLogHandler(&this->capture);
    // the window's handle, as the graphics layer leaves it: the devices of
    // the relative mouse and the joysticks belong to a window
    static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/env/hwnd"))->SetI(7);
    this->input = Input::Server::Create();
    ASSERT_TRUE(this->input->Open());
}

// The input server is closed only if it opened, and it is dropped before the foundation closes.
// The log handler is cleared before the foundation closes, so Close's output is not captured.
void InputTest::TearDown()
{
    if (this->input.isvalid() && this->input->IsOpen())
    {
        this->input->Close();
    }
    this->input = nullptr;
    if (this->foundation)
    {
        nKernelServer::Instance()->SetLogHandler(nullptr);
        this->foundation->Close();
        delete this->foundation;
        this->foundation = nullptr;
    }
}

// The mapping has to exist before a sink can be attached to its name. The caller's Ptr is what
// keeps reading the sink's words possible.
Ptr<Sink> InputTest::Listen(const char* mappingName, const char* deviceChannel)
{
    this->input->AddMapping(mappingName, deviceChannel);
    Ptr<Sink> sink = Sink::Create();
    this->input->AttachInputSink(mappingName, 0, sink);
    return sink;
}

// The event comes from the engine's own pool and is linked at once. Callers set further fields on
// the returned pointer, and those fields count as long as they are set before the next Frame().
nInputEvent* LinkRawEvent(nInputEvent::Type type, int deviceId, int key)
{
    nInputServer* engine = nInputServer::Instance();
    nInputEvent* event = engine->NewEvent();
    event->SetType(type);
    event->SetDeviceId(deviceId);
    event->SetKey(key);
    engine->LinkEvent(event);
    return event;
}

nInputEvent* InputTest::Link(nInputEvent::Type type, int deviceId, int key)
{
    return LinkRawEvent(type, deviceId, key);
}

void InputTest::KeyDown(const char* keyName)
{
    this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, nKeyFromName(keyName));
}

void InputTest::KeyUp(const char* keyName)
{
    this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, nKeyFromName(keyName));
}

void InputTest::Char(int c)
{
    this->Link(nInputEvent::Char, nInputEvent::Keyboard, c);
}

void InputTest::MouseButton(nInputEvent::Type type, int button, float x, float y)
{
    nInputEvent* event = this->Link(type, nInputEvent::Mouse, button);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 800.0f), int(y * 600.0f));
}

// Here the absolute position is passed explicitly, unlike MouseButton. The key is 0, since a move
// has no button.
void InputTest::MouseMove(float x, float y, int absX, int absY)
{
    nInputEvent* event = this->Link(nInputEvent::MouseMove, nInputEvent::Mouse, 0);
    event->SetRelPos(x, y);
    event->SetAbsPos(absX, absY);
}

void InputTest::Axis(int deviceId, int axis, float value)
{
    // The event's key field carries the axis index.
    this->Link(nInputEvent::AxisMove, deviceId, axis)->SetAxisValue(value);
}

void InputTest::Focus(bool gained)
{
    // as the window handler reports it: the engine links the focus event
    if (gained)
    {
        nInputServer::Instance()->ObtainFocus();
    }
    else
    {
        nInputServer::Instance()->LoseFocus();
    }
}

// Raw events linked since the last call are turned into Input::Events and delivered to sinks only
// by this Trigger.
void InputTest::Frame()
{
    this->input->Trigger();
}

// Unlike the graphics and loader fixtures, this clears the capture without any undefined-assign
// check.
std::string InputTest::TakeLog()
{
    std::string text = this->capture.text;
    this->capture.text.clear();
    return text;
}
}
