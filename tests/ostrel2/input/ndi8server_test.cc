//------------------------------------------------------------------------------
//  The DirectInput server over the SDL-backed devices: SDL events pushed
//  as the window's event pump would see them, SDL virtual joysticks in
//  place of hardware, and the events and channels the server's device
//  objects make of them.
//------------------------------------------------------------------------------
#include "deviceevents.h"
#include "input/ndi8server.h"
#include "input/ninputdevice.h"
#include "support/inputworld.h"
#include "support/testenv.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
/// an SDL virtual joystick, detached when it goes
class VirtualJoystick
{
public:
    VirtualJoystick(int axes, int buttons, int hats)
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        this->joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        this->id = this->joystick ? SDL_JoystickInstanceID(this->joystick) : -1;
    }
    ~VirtualJoystick() { this->Detach(); }
    void Detach()
    {
        if (this->joystick)
        {
            SDL_JoystickClose(this->joystick);
            this->joystick = nullptr;
            for (int i = 0; i < SDL_NumJoysticks(); i++)
            {
                if (SDL_JoystickGetDeviceInstanceID(i) == this->id)
                {
                    SDL_JoystickDetachVirtual(i);
                }
            }
        }
    }
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

const int RelMouse0 = nInputEvent::RelMouse;
const int Joy0 = nInputEvent::Joystick;

class DI8ServerTest : public InputWorld
{
protected:
    void SetUp() override
    {
        // keeps SDL's joysticks up across the server's life, for the
        // virtual joysticks the tests attach
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK));
        ASSERT_EQ(0, SDL_NumJoysticks()) << "the tests expect no joystick but their own";
        InputWorld::SetUp();
        this->server = static_cast<nDI8Server*>(this->input);
    }
    void TearDown() override
    {
        InputWorld::TearDown();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    const char* InputServerClass() const override { return "ndi8server"; }

    void SetWindow(int hwnd) { static_cast<nEnv*>(this->ks->New("nenv", "/sys/env/hwnd"))->SetI(hwnd); }
    /// opens the server for window 7
    void Open()
    {
        this->SetWindow(7);
        this->server->Open();
    }
    /// the frame at the next time: the events of one device
    std::string Frame(int devId)
    {
        this->time += 0.02;
        this->input->Trigger(this->time);
        const std::string events = DeviceEvents(this->input, devId);
        this->input->FlushEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return events;
    }
    nInputDevice* InputDevice(int n)
    {
        nInputDevice* d = static_cast<nInputDevice*>(this->server->GetInputDeviceList().GetHead());
        for (int i = 0; d && i < n; i++)
        {
            d = d->GetSucc();
        }
        return d;
    }
    std::string Desc(const std::string& devChannel)
    {
        nRoot* obj = this->ks->Lookup(("/sys/share/input/devs/" + devChannel).c_str());
        return obj ? static_cast<nEnv*>(obj)->GetS() : "<missing>";
    }
    int NumChannels(const char* devName)
    {
        nRoot* channels = this->ks->Lookup((std::string("/sys/share/input/devs/") + devName + "/channels").c_str());
        int n = 0;
        for (nRoot* c = channels ? channels->GetHead() : nullptr; c; c = c->GetSucc())
        {
            n++;
        }
        return n;
    }
    /// how often `text` was printed
    int Printed(const std::string& text) const
    {
        int n = 0;
        for (size_t at = this->log->text.find(text); at != std::string::npos; at = this->log->text.find(text, at + 1))
        {
            n++;
        }
        return n;
    }

    static void Push(SDL_Event e) { ASSERT_EQ(1, SDL_PushEvent(&e)); }
    static void Motion(int dx, int dy)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    static void MouseButton(int sdlButton, bool down)
    {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = uint8_t(sdlButton);
        Push(e);
    }
    static void Wheel(int notches)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        Push(e);
    }
    static void Focus(int window, bool gained)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = uint32_t(window);
        Push(e);
    }

    nDI8Server* server = nullptr;
    double time = 10.0;
};

TEST_F(DI8ServerTest, DevicesAndTheirChannels)
{
    VirtualJoystick pad(2, 4, 1);
    ASSERT_NE(nullptr, pad.joystick);
    this->Open();

    // keyboard, mouse, joystick, in the order of enumeration
    ASSERT_NE(nullptr, InputDevice(2));
    EXPECT_EQ(nullptr, InputDevice(3));
    EXPECT_EQ(0, InputDevice(0)->GetNumAxes());
    EXPECT_EQ(256, InputDevice(0)->GetNumButtons());
    EXPECT_EQ(-50, InputDevice(1)->GetMinRange());
    EXPECT_EQ(50, InputDevice(1)->GetMaxRange());
    EXPECT_EQ(0, InputDevice(2)->GetMinRange());
    EXPECT_EQ(65535, InputDevice(2)->GetMaxRange());

    // the keyboard exports nothing of its own
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/input/devs/keyb1"));
    const struct
    {
        const char* channel;
        const char* desc;
    } channels[] = {
        {"relmouse0/channels/-x", "devid=2097152 type=4 axis=0"},
        {"relmouse0/channels/+x", "devid=2097152 type=4 axis=1"},
        {"relmouse0/channels/-xbtn", "devid=2097152 type=5 btn=8"},
        {"relmouse0/channels/+ybtn", "devid=2097152 type=5 btn=11"},
        {"relmouse0/channels/-z", "devid=2097152 type=4 axis=4"},
        {"relmouse0/channels/+zbtn", "devid=2097152 type=5 btn=13"},
        {"relmouse0/channels/btn0", "devid=2097152 type=5 btn=0"},
        {"relmouse0/channels/btn7", "devid=2097152 type=5 btn=7"},
        {"joy0/channels/-x", "devid=262144 type=4 axis=0"},
        {"joy0/channels/+y", "devid=262144 type=4 axis=3"},
        {"joy0/channels/+ybtn", "devid=262144 type=5 btn=7"},
        {"joy0/channels/btn3", "devid=262144 type=5 btn=3"},
        {"joy0/channels/-a", "devid=262144 type=4 axis=4"},
        {"joy0/channels/+a", "devid=262144 type=4 axis=5"},
        {"joy0/channels/-b", "devid=262144 type=4 axis=6"},
        {"joy0/channels/+bbtn", "devid=262144 type=5 btn=11"},
    };
    for (const auto& c : channels)
    {
        EXPECT_EQ(c.desc, Desc(c.channel)) << c.channel;
    }
    // 3 axes x 4 and 8 buttons; 2 axes x 4, 4 buttons and one hat x 8
    EXPECT_EQ(20, NumChannels("relmouse0"));
    EXPECT_EQ(20, NumChannels("joy0"));
    EXPECT_EQ("<missing>", Desc("joy0/channels/-c"));
    EXPECT_EQ("<missing>", Desc("joy0/channels/-z"));

    // a mapping can name them
    this->input->BeginMap();
    EXPECT_TRUE(this->input->Map("relmouse0:+x", "right"));
    EXPECT_TRUE(this->input->Map("joy0:btn3.down", "fire"));
    this->input->EndMap();
    Motion(20, 0);
    SDL_JoystickSetVirtualButton(pad.joystick, 3, 1);
    Frame(RelMouse0);
    EXPECT_FLOAT_EQ(0.4f, this->input->GetSlider("right"));
    EXPECT_TRUE(this->input->GetButton("fire"));
}

TEST_F(DI8ServerTest, MouseRecordsBecomeHalfAxesAndButtons)
{
    this->Open();
    // +20 on x: +x carries 20 x 0.1 over five filter values, +xbtn goes
    // down; y did not move
    Motion(20, 0);
    EXPECT_EQ("a0=0 a1=0.4 d9 a2=0 a3=0", Frame(RelMouse0));
    // the next frame without movement resets both and releases +xbtn
    EXPECT_EQ("a0=0 a1=0 u9 a2=0 a3=0", Frame(RelMouse0));

    // buttons: left is 0, right 1, middle 2
    MouseButton(SDL_BUTTON_LEFT, true);
    MouseButton(SDL_BUTTON_RIGHT, true);
    MouseButton(SDL_BUTTON_LEFT, false);
    EXPECT_EQ("d0 d1 u0 a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));

    // a wheel notch is a click on +zbtn (away) or -zbtn (towards), no axis
    Wheel(1);
    EXPECT_EQ("d13 u13 a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));
    Wheel(-1);
    EXPECT_EQ("d12 u12 a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));

    // inverted: moving down lands on -y; moving right is unaffected
    this->input->SetInvertMouse(true);
    Motion(20, 20);
    EXPECT_EQ("a0=0 a1=0.4 d9 a2=0.4 a3=0 d10", Frame(RelMouse0));

    // keys reach the inert keyboard device: no events (keyb0 comes from
    // the window handler)
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Push(key);
    Frame(RelMouse0);
    this->time += 0.02;
    Push(key);
    this->input->Trigger(this->time);
    for (nInputEvent* e = this->input->FirstEvent(); e; e = e->GetSucc())
    {
        EXPECT_EQ(RelMouse0, e->GetDeviceId());
    }
    this->input->FlushEvents();
}

TEST_F(DI8ServerTest, JoystickAxesHatsAndButtonsFromAVirtualJoystick)
{
    VirtualJoystick pad(2, 4, 1);
    ASSERT_NE(nullptr, pad.joystick);
    this->Open();
    ASSERT_NE(nullptr, this->ks->Lookup("/sys/share/input/devs/joy0"));

    // near the centre is quiet
    SDL_JoystickSetVirtualAxis(pad.joystick, 0, 100);
    EXPECT_EQ(std::string::npos, Frame(Joy0).find_first_not_of("a0123=0 "));
    // fully left in one record: 1/9 from the record, 4/9 at the end of the
    // frame, 1 at the end of the next
    SDL_JoystickSetVirtualAxis(pad.joystick, 0, -32768);
    EXPECT_EQ("a0=0.1111 a1=0 d4 a0=0.4444 a1=0 a2=0 a3=0", Frame(Joy0));
    EXPECT_EQ("a0=1 a1=0 a2=0 a3=0", Frame(Joy0));

    // north-east: 1 on +a and -b with their buttons down; centred: up
    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_RIGHTUP);
    EXPECT_EQ("a4=0 a5=1 a6=1 a7=0 d9 d10 a0=1 a1=0 a2=0 a3=0", Frame(Joy0));
    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(pad.joystick, 2, 1);
    EXPECT_EQ("d2 a4=0 a5=0 a6=0 a7=0 u9 u10 a0=1 a1=0 a2=0 a3=0", Frame(Joy0));
}

TEST_F(DI8ServerTest, FrameTimeIsClampedForLongAndEmptyFrames)
{
    this->Open();
    nInputDevice* mouse = InputDevice(1);
    ASSERT_NE(nullptr, mouse);
    const struct
    {
        double time;
        double frameTime;
    } frames[] = {
        {10.0, 0.0001}, // the first frame: ten seconds since 0
        {10.5, 0.5},    {13.5, 0.0001}, {13.5, 0.0001}, {15.5, 2.0}, {15.50005, 0.0001}, {15.60005, 0.1},
    };
    for (const auto& f : frames)
    {
        this->input->Trigger(f.time);
        this->input->FlushEvents();
        EXPECT_NEAR(f.frameTime, mouse->GetFrameTime(), 1e-9) << f.time;
    }
}

TEST_F(DI8ServerTest, DevicesFollowTheFocusAndANewWindow)
{
    this->Open();
    // another window has the focus: nothing is delivered
    Focus(8, true);
    Motion(20, 0);
    MouseButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ("a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));

    // the focus comes back: the devices are acquired again in the next
    // frame and deliver from then on
    Focus(7, true);
    EXPECT_EQ("a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));
    Motion(20, 0);
    EXPECT_EQ("a0=0 a1=0.4 d9 a2=0 a3=0", Frame(RelMouse0));

    // the window handler opens a new window with the focus: the devices
    // cooperate with it from the next frame on
    Focus(9, true);
    EXPECT_EQ("a0=0 a1=0 u9 a2=0 a3=0", Frame(RelMouse0));
    SetWindow(9);
    Frame(RelMouse0);
    MouseButton(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ("d1 a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));
}

TEST_F(DI8ServerTest, OverflowKeepsTheFirstRecordsAndIsReportedOnce)
{
    this->Open();
    const std::string report = "'Mouse' sent more than 512 records in one frame";
    for (int round = 0; round < 2; round++)
    {
        for (int i = 0; i < 300; i++)
        {
            MouseButton(SDL_BUTTON_LEFT, true);
            MouseButton(SDL_BUTTON_LEFT, false);
        }
        this->time += 0.02;
        this->input->Trigger(this->time);
        int downs = 0;
        int ups = 0;
        for (nInputEvent* e = this->input->FirstEvent(); e; e = e->GetSucc())
        {
            downs += (e->GetType() == nInputEvent::ButtonDown) ? 1 : 0;
            ups += (e->GetType() == nInputEvent::ButtonUp) ? 1 : 0;
        }
        this->input->FlushEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EXPECT_EQ(256, downs);
        EXPECT_EQ(256, ups);
        EXPECT_EQ(1, Printed(report));
    }
    // the next frame is back to normal
    MouseButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ("d0 a0=0 a1=0 a2=0 a3=0", Frame(RelMouse0));
}

TEST_F(DI8ServerTest, DataBeyondTheDeviceIsDroppedAndReportedOnce)
{
    VirtualJoystick pad(2, 4, 1);
    ASSERT_NE(nullptr, pad.joystick);
    this->Open();
    Frame(Joy0);
    // a button and a hat the joystick does not have, between real ones
    for (int round = 0; round < 2; round++)
    {
        SDL_Event e = {};
        e.type = SDL_JOYBUTTONDOWN;
        e.jbutton.which = pad.id;
        e.jbutton.button = 1;
        Push(e);
        e.jbutton.button = 10;
        Push(e);
        e = {};
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = pad.id;
        e.jhat.hat = 2;
        e.jhat.value = SDL_HAT_UP;
        Push(e);
        e.jhat.hat = 0;
        Push(e);
        // up on hat 0 presses -bbtn the first time only
        EXPECT_EQ(round == 0 ? "d1 a4=0 a5=0 a6=1 a7=0 d10 a0=0 a1=0 a2=0 a3=0"
                             : "d1 a4=0 a5=0 a6=1 a7=0 a0=0 a1=0 a2=0 a3=0",
                  Frame(Joy0));
    }
    EXPECT_EQ(1, Printed("nDI8Server: '"));
    EXPECT_EQ(1, Printed("beyond what it has (2 axes, 4 buttons, 1 hats); such data is dropped"));
}

TEST_F(DI8ServerTest, JoystickRemovedWhileAcquired)
{
    VirtualJoystick pad(2, 4, 1);
    ASSERT_NE(nullptr, pad.joystick);
    this->Open();
    SDL_JoystickSetVirtualAxis(pad.joystick, 0, -32768);
    SDL_JoystickSetVirtualButton(pad.joystick, 1, 1);
    Frame(Joy0);
    Frame(Joy0);
    pad.Detach();

    // what it sent on its way out: centred, released; the filter eases
    // the stick back
    EXPECT_EQ("a0=0.4444 a1=0 u1 a0=0.1111 a1=0 a2=0 a3=0", Frame(Joy0));
    EXPECT_EQ("a0=0 a1=0 u4 a2=0 a3=0", Frame(Joy0));
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ("a0=0 a1=0 a2=0 a3=0", Frame(Joy0));
    }
    EXPECT_EQ(1, Printed("was unplugged; it delivers again once it is plugged back in"));

    // plugged in again: it delivers, and a later removal is reported again
    VirtualJoystick again(2, 4, 1);
    ASSERT_NE(nullptr, again.joystick);
    Frame(Joy0);
    SDL_JoystickSetVirtualButton(again.joystick, 3, 1);
    EXPECT_EQ("d3 a0=0 a1=0 a2=0 a3=0", Frame(Joy0));
    again.Detach();
    Frame(Joy0);
    Frame(Joy0);
    EXPECT_EQ(2, Printed("was unplugged"));
}

TEST_F(DI8ServerTest, OpeningWithoutAWindowIsAnAssertion)
{
    EXPECT_OSTREL_FATAL(this->server->Open(), "/sys/env/hwnd is NULL");
}
}
