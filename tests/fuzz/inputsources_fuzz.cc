//------------------------------------------------------------------------------
//  The input sources over any sequence of raw events and frames: every kind
//  (button, key, characters, axis, mouse) on one mapping each, a sink that
//  comes and goes on the characters (muting the keys) and one that leaves
//  in the middle of a frame. Whatever the sequence, no assertion fails, the
//  markers frame every mapping's events, the button answers agree with
//  each other, and once the mappings are gone no event is left alive (the
//  links between a release and its click must not keep them) and the mute
//  counter is back at 0.
//
//  Each record is three bytes: an operation (the raw event types 0 to 9, a
//  frame, or the text sink toggled), a device and a number.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "foundation/refcounted.h"
#include "input/axissource.h"
#include "input/buttonsource.h"
#include "input/directinput8package.h"
#include "input/keysource.h"
#include "input/mapping.h"
#include "input/mousesource.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "input/nkey.h"

#include <cstdint>
#include <cstdlib>

namespace
{
/// checks that every event of a frame lies between its markers
class CheckingSink : public Message::Port
{
public:
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Input::Event::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        const Input::Event* event = static_cast<Input::Event*>(msg);
        if (Input::Event::BeginFrame == event->GetType())
        {
            this->inFrame = true;
        }
        else if (Input::Event::EndFrame == event->GetType())
        {
            this->inFrame = false;
        }
        else if (!this->inFrame || nullptr == event->GetMapping())
        {
            abort();
        }
        if (this->leaveAfter > 0 && 0 == --this->leaveAfter)
        {
            this->mapping->RemoveInputSink(this);
        }
    }
    bool inFrame = false;
    int leaveAfter = 0;
    Input::Mapping* mapping = nullptr;
};

nInputServer* Engine()
{
    static nInputServer* engine = [] {
        nKernelServer* ks = fuzzenv::Kernel();
        ks->AddPackage(DirectInput8Package);
        return static_cast<nInputServer*>(ks->New("ninputserver", "/sys/servers/input"));
    }();
    return engine;
}

Ptr<Input::Mapping> MakeMapping(Input::Source* source, int deviceId)
{
    Ptr<Input::Mapping> mapping = Input::Mapping::Create();
    mapping->SetName("m");
    source->SetDeviceId(deviceId);
    mapping->SetInputSource(source);
    return mapping;
}

void Frame(Ptr<Input::Mapping>* mappings, int num)
{
    for (int i = 0; i < num; i++)
    {
        mappings[i]->SendBeginFrame();
    }
    for (int i = 0; i < num; i++)
    {
        mappings[i]->ProcessRawEvents();
    }
    for (int i = 0; i < num; i++)
    {
        mappings[i]->EmitEvents();
    }
    for (int i = 0; i < num; i++)
    {
        mappings[i]->SendEndFrame();
    }
    Engine()->FlushEvents();
    for (int i = 0; i < num; i++)
    {
        Input::Source* source = mappings[i]->GetInputSource();
        if (source->IsA(&Input::ButtonSource::RTTI))
        {
            // a click ends a press: its release came in the same frame
            if (source->GetButtonClicked() && !source->GetButtonUp())
            {
                abort();
            }
        }
        else if (source->IsA(&Input::AxisSource::RTTI))
        {
            source->GetSlider();
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nInputServer* engine = Engine();
    const int liveBefore = Foundation::RefCounted::GetNumLiveObjects();
    {
        const int space = N_KEY_SPACE;
        Ptr<Input::ButtonSource> window = Input::ButtonSource::Create();
        window->SetButton(0);
        Ptr<Input::ButtonSource> wheel = Input::ButtonSource::Create();
        wheel->SetButton(13);
        Ptr<Input::KeySource> key = Input::KeySource::Create();
        key->SetKey(space);
        Ptr<Input::KeySource> characters = Input::KeySource::Create();
        characters->SetCharacterSource(true);
        Ptr<Input::AxisSource> axis = Input::AxisSource::Create();
        axis->SetAxis(1);
        Ptr<Input::MouseSource> mouse = Input::MouseSource::Create();
        Ptr<Input::Mapping> mappings[] = {
            MakeMapping(window, nInputEvent::Mouse),    MakeMapping(wheel, nInputEvent::RelMouse),
            MakeMapping(key, nInputEvent::Keyboard),    MakeMapping(characters, nInputEvent::Keyboard),
            MakeMapping(axis, nInputEvent::RelMouse),   MakeMapping(mouse, nInputEvent::Mouse),
        };
        const int numMappings = int(sizeof(mappings) / sizeof(mappings[0]));
        Ptr<CheckingSink> sinks[numMappings];
        for (int i = 0; i < numMappings; i++)
        {
            sinks[i] = new CheckingSink;
            sinks[i]->mapping = mappings[i];
            // the characters' own sink is the text field below
            if (3 != i)
            {
                mappings[i]->AttachInputSink(i, sinks[i]);
            }
        }
        Ptr<CheckingSink> textField = new CheckingSink;
        textField->mapping = mappings[3];
        bool textFieldOn = false;

        const int devices[] = {nInputEvent::Keyboard, nInputEvent::Mouse, nInputEvent::RelMouse, 0};
        for (size_t at = 0; at + 3 <= size; at += 3)
        {
            const int op = data[at] % 12;
            const int device = devices[data[at + 1] % 4];
            const int number = data[at + 2] % 16;
            if (op < 10)
            {
                nInputEvent* e = engine->NewEvent();
                e->SetType(nInputEvent::Type(op));
                e->SetDeviceId(device);
                e->SetKey((number == 15) ? space : number);
                e->SetAxisValue(float(int(data[at + 2]) - 128));
                e->SetRelPos(float(data[at + 2]) / 255.0f, float(data[at + 1]) / 255.0f);
                e->SetAbsPos(data[at + 2], data[at + 1]);
                engine->LinkEvent(e);
            }
            else if (10 == op)
            {
                // a sink that leaves in the middle of the next frame
                sinks[0]->leaveAfter = (data[at + 1] & 1) ? 1 + data[at + 2] % 4 : 0;
                Frame(mappings, numMappings);
                if (0 == sinks[0]->leaveAfter && !mappings[0]->GetInputChain()->GetNumSinks())
                {
                    mappings[0]->AttachInputSink(0, sinks[0]);
                }
            }
            else
            {
                if (textFieldOn)
                {
                    mappings[3]->RemoveInputSink(textField);
                }
                else
                {
                    mappings[3]->AttachInputSink(5, textField);
                }
                textFieldOn = !textFieldOn;
                if (Input::KeySource::GetMuteKeyButtons() != (textFieldOn ? 1 : 0))
                {
                    abort();
                }
            }
        }
        Frame(mappings, numMappings);
    }
    if (0 != Input::KeySource::GetMuteKeyButtons())
    {
        abort();
    }
    if (Foundation::RefCounted::GetNumLiveObjects() != liveBefore)
    {
        abort();
    }
    return 0;
}
