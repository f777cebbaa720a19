//------------------------------------------------------------------------------
//  The input pass of one frame: the four phases (begin-frame, raw events,
//  emit, end-frame) of the framework's 16 default and the game's 17
//  mappings, each with one sink, over 512 raw events of each of the window's
//  keyboard, the window's mouse and the relative mouse, in microseconds per
//  frame. The raw events stay linked from frame to frame, so the engine's
//  own work (reading devices, flushing) is not part of it.
//
//  Beside it runs a raw program of our own: the same 33 channels walk the
//  same event list with plain state records, write their events into
//  reserved vectors and hand each to one sink function; "ratio" is the
//  pass's CPU time over the raw loop's. The engine's sources read only their
//  device's events, which the input server files by device as they are
//  linked (outside the pass); each raw channel walks the whole list and
//  skips the other devices' events. "allocs/frame" counts the pass's
//  heap allocations once its event pools have grown; it must be 0.
//------------------------------------------------------------------------------
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "input/axissource.h"
#include "input/event.h"
#include "input/keysource.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "input/server.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "message/port.h"
#include "support/sidebyside.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/inputtest.h"

#include <vector>

namespace
{
const int NumRawEvents = 512;

/// the framework's default table, then the game's
const char* const MappingTable[][2] = {
    {"mousePosition", "mouse0:position"}, {"mouseLMB", "mouse0:btn0"},          {"mouseRMB", "mouse0:btn1"},
    {"mouseMMB", "mouse0:btn2"},          {"mouseWheelDown", "relmouse0:+zbtn"}, {"mouseWheelUp", "relmouse0:-zbtn"},
    {"mouseLeft", "relmouse0:-x"},        {"mouseRight", "relmouse0:+x"},       {"mouseUp", "relmouse0:-y"},
    {"mouseDown", "relmouse0:+y"},        {"textinput", "keyb0:characters"},    {"ctrl", "keyb0:ctrl"},
    {"shift", "keyb0:shift"},             {"space", "keyb0:space"},             {"tab", "keyb0:tab"},
    {"escape", "keyb0:esc"},              {"moveLeft", "keyb0:a"},              {"moveLeftAr", "keyb0:left"},
    {"moveRight", "keyb0:d"},             {"moveRightAr", "keyb0:right"},       {"moveForward", "keyb0:w"},
    {"moveForwardAr", "keyb0:up"},        {"moveBackward", "keyb0:s"},          {"moveBackwardAr", "keyb0:down"},
    {"rollLeft", "keyb0:q"},              {"rollLeftAr", "keyb0:delete"},       {"rollRight", "keyb0:e"},
    {"rollRightAr", "keyb0:next"},        {"fire", "keyb0:space"},              {"zoomIn", "keyb0:plus"},
    {"zoomOut", "keyb0:minus"},        {"exitmode", "keyb0:esc"},            {"yes", "keyb0:y"},
};

/// the keys the raw keyboard events press, mapped ones and one that is not
const char* const PressedKeys[] = {"a", "w", "space", "left", "ctrl", "e", "y", "f5"};

class CountingSink : public Message::Port
{
public:
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Input::Event::Id); }
    void HandleMessage(Message::Msg* /*msg*/) override { this->count++; }
    long count = 0;
};

//------------------------------------------------------------------------------
//  The raw program: one record per channel, plain rules
//------------------------------------------------------------------------------
struct RawEvent
{
    int type;
    int button;
    float x;
    float y;
    float value;
};

struct RawChannel
{
    enum Kind
    {
        Key,
        Characters,
        Button,
        Axis,
        Mouse,
        NoSource,
    };
    Kind kind = NoSource;
    int deviceId = 0;
    int number = 0;
    int downs = 0;
    int ups = 0;
    float sum = 0.0f;
    bool changed = false;
    float filter[5] = {};
    float x = 0.0f;
    float y = 0.0f;
    int absX = 0;
    int absY = 0;
    std::vector<RawEvent> out;
};

__attribute__((noinline)) void RawSink(const RawEvent& event, long& count)
{
    benchmark::DoNotOptimize(event.type);
    count++;
}

void RawButton(RawChannel& c, const nInputEvent* e)
{
    const int type = e->GetType();
    if (nInputEvent::ButtonDown == type || (nInputEvent::KeyDown == type && c.downs <= c.ups))
    {
        c.downs++;
        c.out.push_back({Input::Event::ButtonDown, e->GetButton(), e->GetRelXPos(), e->GetRelYPos(), 0.0f});
    }
    else if (nInputEvent::ButtonUp == type || nInputEvent::KeyUp == type)
    {
        c.ups++;
        c.out.push_back({Input::Event::ButtonUp, e->GetButton(), e->GetRelXPos(), e->GetRelYPos(), 0.0f});
        if (c.downs == c.ups)
        {
            c.out.push_back({Input::Event::ButtonClicked, e->GetButton(), e->GetRelXPos(), e->GetRelYPos(), 0.0f});
        }
    }
}

void RawEvents(RawChannel& c, const nInputEvent* e)
{
    if (e->GetDeviceId() != c.deviceId)
    {
        return;
    }
    const int type = e->GetType();
    switch (c.kind)
    {
    case RawChannel::Key:
    case RawChannel::Characters:
        if (nInputEvent::Char == type)
        {
            c.out.push_back({Input::Event::Character, 0, 0.0f, 0.0f, float(e->GetChar())});
        }
        else if (RawChannel::Key == c.kind && e->GetKey() == c.number)
        {
            RawButton(c, e);
        }
        break;
    case RawChannel::Button:
        if (e->GetButton() == c.number)
        {
            RawButton(c, e);
        }
        break;
    case RawChannel::Axis:
        if (nInputEvent::AxisMove == type && e->GetAxis() == c.number && e->GetAxisValue() != c.sum)
        {
            c.sum += e->GetAxisValue();
            c.changed = true;
        }
        break;
    case RawChannel::Mouse:
        if (nInputEvent::MouseMove == type && (e->GetRelXPos() != c.x || e->GetRelYPos() != c.y))
        {
            c.x = e->GetRelXPos();
            c.y = e->GetRelYPos();
            c.absX = e->GetAbsXPos();
            c.absY = e->GetAbsYPos();
            c.changed = true;
        }
        break;
    default: break;
    }
}

void RawFrame(std::vector<RawChannel>& channels, const nInputServer* engine, long& count)
{
    for (size_t i = 0; i < channels.size(); i++)
    {
        RawSink({Input::Event::BeginFrame, 0, 0.0f, 0.0f, 0.0f}, count);
    }
    for (RawChannel& c : channels)
    {
        c.out.clear();
        c.changed = false;
        c.sum = 0.0f;
        // pairs of the last frame are forgotten
        const int paired = c.downs < c.ups ? c.downs : c.ups;
        c.downs -= paired;
        c.ups -= paired;
        for (const nInputEvent* e = engine->FirstEvent(); e; e = e->GetSucc())
        {
            RawEvents(c, e);
        }
        if (RawChannel::Axis == c.kind)
        {
            for (int i = 4; i > 0; i--)
            {
                c.filter[i] = c.filter[i - 1];
            }
            c.filter[0] = c.changed ? c.sum : 0.0f;
            if (c.changed)
            {
                const float average =
                    (c.filter[0] + c.filter[1] + c.filter[2] + c.filter[3] + c.filter[4]) * 0.2f;
                c.out.push_back({Input::Event::AxisMoved, 0, 0.0f, 0.0f, average});
            }
        }
        else if (RawChannel::Mouse == c.kind && c.changed)
        {
            c.out.push_back({Input::Event::MouseMoved, 0, c.x, c.y, 0.0f});
        }
        else if (c.downs > c.ups)
        {
            c.out.push_back({Input::Event::ButtonPressed, 0, 0.0f, 0.0f, 0.0f});
        }
    }
    for (RawChannel& c : channels)
    {
        for (const RawEvent& event : c.out)
        {
            RawSink(event, count);
        }
    }
    for (size_t i = 0; i < channels.size(); i++)
    {
        RawSink({Input::Event::EndFrame, 0, 0.0f, 0.0f, 0.0f}, count);
    }
}

//------------------------------------------------------------------------------
//  The world: a foundation server, the input layer, the raw events
//------------------------------------------------------------------------------
struct World
{
    World()
    {
        testenv::EnsureHome();
        const std::string home =
            datatree::MakeHome("proc OnStartup {} {}\nproc OnShutdown {} {}\nproc OnMapInput {} {}\n");
        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Input Bench");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        // the window the relative mouse belongs to
        static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/env/hwnd"))->SetI(7);
        this->input = Input::Server::Create();
        this->input->Open();
        for (const auto& mapping : MappingTable)
        {
            this->input->AddMapping(mapping[0], mapping[1]);
            // a sink on the characters would mute every key
            if (nString("textinput") != mapping[0])
            {
                this->input->AttachInputSink(mapping[0], 0, this->sink);
            }
        }
        this->LinkRawEvents();
        this->MakeRawChannels();
    }

    ~World()
    {
        nInputServer::Instance()->FlushEvents();
        this->input->Close();
        this->input = nullptr;
        this->sink = nullptr;
        this->foundation->Close();
        delete this->foundation;
    }

    void LinkRawEvents()
    {
        const int numKeys = int(sizeof(PressedKeys) / sizeof(PressedKeys[0]));
        for (int i = 0; i < NumRawEvents; i++)
        {
            const int key = nKeyFromName(PressedKeys[(i / 3) % numKeys]);
            const nInputEvent::Type types[] = {nInputEvent::KeyDown, nInputEvent::Char, nInputEvent::KeyUp};
            inputtest::LinkRawEvent(types[i % 3], nInputEvent::Keyboard, (i % 3 == 1) ? 'a' + i % 26 : key);
        }
        for (int i = 0; i < NumRawEvents; i++)
        {
            const nInputEvent::Type types[] = {nInputEvent::MouseMove, nInputEvent::ButtonDown, nInputEvent::ButtonUp,
                                               nInputEvent::MouseMove};
            nInputEvent* e = inputtest::LinkRawEvent(types[i % 4], nInputEvent::Mouse, (i / 4) % 3);
            e->SetRelPos(float(i % 100) * 0.01f, float(i % 37) / 37.0f);
            e->SetAbsPos((i % 100) * 8, (i % 37) * 16);
        }
        const int wheelButton = this->Button("mouseWheelDown");
        for (int i = 0; i < NumRawEvents; i++)
        {
            if (i % 8 == 6)
            {
                inputtest::LinkRawEvent(nInputEvent::ButtonDown, nInputEvent::RelMouse, wheelButton);
            }
            else if (i % 8 == 7)
            {
                inputtest::LinkRawEvent(nInputEvent::ButtonUp, nInputEvent::RelMouse, wheelButton);
            }
            else
            {
                inputtest::LinkRawEvent(nInputEvent::AxisMove, nInputEvent::RelMouse, i % 4)->SetAxisValue(float(i % 5));
            }
        }
    }

    int Button(const char* mappingName) const
    {
        Input::Source* source = this->input->GetMapping(mappingName)->GetInputSource();
        return static_cast<Input::ButtonSource*>(source)->GetButton();
    }

    /// the raw program's records of the same channels
    void MakeRawChannels()
    {
        for (int i = 0; i < this->input->GetNumMappings(); i++)
        {
            Input::Mapping* mapping = this->input->GetMappingAt(i);
            RawChannel c;
            if (mapping->HasInputSource())
            {
                Input::Source* source = mapping->GetInputSource();
                c.deviceId = source->GetDeviceId();
                if (source->IsA(&Input::KeySource::RTTI))
                {
                    Input::KeySource* key = static_cast<Input::KeySource*>(source);
                    c.kind = key->IsCharacterSource() ? RawChannel::Characters : RawChannel::Key;
                    c.number = key->GetKey();
                }
                else if (source->IsA(&Input::ButtonSource::RTTI))
                {
                    c.kind = RawChannel::Button;
                    c.number = static_cast<Input::ButtonSource*>(source)->GetButton();
                }
                else if (source->IsA(&Input::AxisSource::RTTI))
                {
                    c.kind = RawChannel::Axis;
                    c.number = static_cast<Input::AxisSource*>(source)->GetAxis();
                }
                else
                {
                    c.kind = RawChannel::Mouse;
                }
            }
            c.out.reserve(4 * NumRawEvents);
            this->rawChannels.push_back(c);
        }
    }

    /// the input server's steps between the engine's trigger and the
    /// engine GUI
    void Pass()
    {
        const int n = this->input->GetNumMappings();
        for (int i = 0; i < n; i++)
        {
            this->input->GetMappingAt(i)->SendBeginFrame();
        }
        for (int i = 0; i < n; i++)
        {
            this->input->GetMappingAt(i)->ProcessRawEvents();
        }
        for (int i = 0; i < n; i++)
        {
            this->input->GetMappingAt(i)->EmitEvents();
        }
        for (int i = 0; i < n; i++)
        {
            this->input->GetMappingAt(i)->SendEndFrame();
        }
    }

    void Raw() { RawFrame(this->rawChannels, nInputServer::Instance(), this->rawCount); }

    Foundation::Server* foundation = nullptr;
    Ptr<Input::Server> input;
    Ptr<CountingSink> sink = new CountingSink;
    std::vector<RawChannel> rawChannels;
    long rawCount = 0;
};
}

static void BM_InputPass(benchmark::State& state)
{
    World world;
    // the first frames grow the event pools to the frame's needs
    for (int i = 0; i < 3; i++)
    {
        world.Pass();
    }
    const long before = heapcount::Allocations().load();
    for (auto _ : state)
    {
        world.Pass();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(heapcount::Allocations().load() - before) / double(state.iterations()));
    world.sink->count = 0;
    world.Pass();
    state.counters["events/frame"] = double(world.sink->count);
    sidebyside::Report(
        state, [&world]() { world.Pass(); }, [&world]() { world.Raw(); }, 20);
}
BENCHMARK(BM_InputPass)->Unit(benchmark::kMicrosecond);
