//------------------------------------------------------------------------------
//  The input interface: opening, enumeration, device set-up, cooperative
//  levels and focus, keyboard and mouse records from SDL events.
//------------------------------------------------------------------------------
#include "inputtest.h"

#include "platform/input/sdlrecords.h"

#include <string>

using namespace inputtest;

namespace
{
TEST(DirectInputCreate, RefusesWhatItDoesNotOffer)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    ASSERT_NE(nullptr, self);
    int outer = 0;
    // Each case spoils one argument of a good call: no instance, a version below or above
    // DIRECTINPUT_VERSION, the wide interface, or an outer object for aggregation.
    const struct
    {
        HINSTANCE instance;
        uint32_t version;
        const GUID* iid;
        void* outer;
        HRESULT expected;
    } cases[] = {
        {nullptr, DIRECTINPUT_VERSION, &IID_IDirectInput8A, nullptr, DIERR_INVALIDPARAM},
        {self, 0x0700, &IID_IDirectInput8A, nullptr, DIERR_OLDDIRECTINPUTVERSION},
        {self, 0x0900, &IID_IDirectInput8A, nullptr, DIERR_BETADIRECTINPUTVERSION},
        {self, DIRECTINPUT_VERSION, &IID_IDirectInput8W, nullptr, DIERR_NOINTERFACE},
        {self, DIRECTINPUT_VERSION, &IID_IDirectInput8A, &outer, DIERR_NOAGGREGATION},
    };
    for (const auto& c : cases)
    {
        // di starts out pointing at a local, so the null check below proves that each refused call
        // clears the out pointer.
        DirectInput8* di = reinterpret_cast<DirectInput8*>(&outer);
        EXPECT_EQ(c.expected, DirectInput8Create(c.instance, c.version, *c.iid, &di, c.outer))
            << DIResultString(c.expected);
        EXPECT_EQ(nullptr, di);
    }
    // A null out pointer gives E_POINTER rather than an invalid-parameter error.
    EXPECT_EQ(E_POINTER, DirectInput8Create(self, DIRECTINPUT_VERSION, IID_IDirectInput8A, nullptr, nullptr));
    EXPECT_EQ(nullptr, GetModuleHandle("libnosuchlibrary.so"));
}

TEST(DirectInputCreate, ResultNames)
{
    EXPECT_STREQ("DI_OK", DIResultString(DI_OK));
    EXPECT_STREQ("DI_BUFFEROVERFLOW", DIResultString(DI_BUFFEROVERFLOW));
    EXPECT_STREQ("DIERR_INPUTLOST", DIResultString(DIERR_INPUTLOST));
    EXPECT_STREQ("DIERR_ALREADYINITIALIZED", DIResultString(DIERR_ALREADYINITIALIZED));
    EXPECT_STREQ("E_HANDLE", DIResultString(E_HANDLE));
    // Codes without a name, whether negative or positive, give UNKNOWN.
    EXPECT_STREQ("UNKNOWN", DIResultString(-12345));
    EXPECT_STREQ("UNKNOWN", DIResultString(5));
}

class DirectInputTest : public InputTest
{
protected:
    // Collects the attached instances EnumDevices reports for a class or type; the callback copies
    // each one into found through ref and always continues.
    std::vector<DIDEVICEINSTANCE> Enumerate(uint32_t devType)
    {
        std::vector<DIDEVICEINSTANCE> found;
        EXPECT_EQ(DI_OK, this->di->EnumDevices(
                             devType,
                             [](const DIDEVICEINSTANCE* d, void* ref) {
                                 static_cast<std::vector<DIDEVICEINSTANCE>*>(ref)->push_back(*d);
                                 return int(DIENUM_CONTINUE);
                             },
                             &found, DIEDFL_ATTACHEDONLY));
        return found;
    }
};

TEST_F(DirectInputTest, EnumeratesKeyboardMouseThenJoysticks)
{
    // Joysticks that SDL already sees are counted first, so the expected totals hold whatever is
    // plugged in.
    const int before = SDL_NumJoysticks();
    VirtualJoystick pad(2, 4, 1);
    VirtualJoystick stick(3, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    ASSERT_NE(nullptr, stick.joystick);

    const std::vector<DIDEVICEINSTANCE> all = this->Enumerate(DI8DEVCLASS_ALL);
    // The keyboard comes first and the mouse second, then each joystick at 2 plus its SDL device
    // index, so the two virtual joysticks add two entries.
    ASSERT_EQ(size_t(4 + before), all.size());
    EXPECT_EQ(GUID_SysKeyboard, all[0].guidInstance);
    EXPECT_EQ(uint32_t(DI8DEVTYPE_KEYBOARD), GET_DIDEVICE_TYPE(all[0].dwDevType));
    EXPECT_EQ(GUID_SysMouse, all[1].guidInstance);
    EXPECT_EQ(uint32_t(DI8DEVTYPE_MOUSE), GET_DIDEVICE_TYPE(all[1].dwDevType));
    const DIDEVICEINSTANCE& p = all[2 + pad.DeviceIndex()];
    EXPECT_EQ(uint32_t(DI8DEVTYPE_GAMEPAD), GET_DIDEVICE_TYPE(p.dwDevType));
    EXPECT_STREQ(SDL_JoystickName(pad.joystick), p.tszProductName);
    // The flight stick is reported as a joystick and the pad as a gamepad, each with its own
    // instance GUID.
    EXPECT_EQ(uint32_t(DI8DEVTYPE_JOYSTICK), GET_DIDEVICE_TYPE(all[2 + stick.DeviceIndex()].dwDevType));
    EXPECT_NE(p.guidInstance, all[2 + stick.DeviceIndex()].guidInstance);

    // The class filters work as follows: pointer gives the mouse alone, game controllers gives
    // every joystick, a device type also filters, and DI8DEVCLASS_DEVICE matches nothing here.
    EXPECT_EQ(1u, this->Enumerate(DI8DEVCLASS_POINTER).size());
    EXPECT_EQ(GUID_SysKeyboard, this->Enumerate(DI8DEVCLASS_KEYBOARD).at(0).guidInstance);
    EXPECT_EQ(size_t(2 + before), this->Enumerate(DI8DEVCLASS_GAMECTRL).size());
    EXPECT_EQ(size_t(1), this->Enumerate(DI8DEVTYPE_MOUSE).size());
    EXPECT_TRUE(this->Enumerate(DI8DEVCLASS_DEVICE).empty());

    // A callback that returns DIENUM_STOP ends enumeration after the first device.
    int calls = 0;
    EXPECT_EQ(DI_OK, this->di->EnumDevices(
                         DI8DEVCLASS_ALL,
                         [](const DIDEVICEINSTANCE*, void* ref) {
                             ++*static_cast<int*>(ref);
                             return int(DIENUM_STOP);
                         },
                         &calls, 0));
    EXPECT_EQ(1, calls);
    // A null callback is refused, and so is 0x40 as the class.
    EXPECT_EQ(DIERR_INVALIDPARAM, this->di->EnumDevices(DI8DEVCLASS_ALL, nullptr, nullptr, 0));
    EXPECT_EQ(DIERR_INVALIDPARAM, this->di->EnumDevices(0x40, [](const DIDEVICEINSTANCE*, void*) { return 1; },
                                                         nullptr, 0));
}

TEST_F(DirectInputTest, CapabilitiesAndUnknownInstances)
{
    VirtualJoystick pad(2, 4, 1);
    const struct
    {
        GUID instance;
        uint32_t axes, buttons, povs;
    } cases[] = {
        {GUID_SysKeyboard, 0, 256, 0},
        {GUID_SysMouse, 3, 8, 0},
        {this->Instance(pad).guidInstance, 2, 4, 1},
    };
    for (const auto& c : cases)
    {
        DirectInputDevice8* d = this->Create(c.instance);
        ASSERT_NE(nullptr, d);
        DIDEVCAPS caps = {};
        // dwSize is checked first, so a zeroed structure is refused.
        EXPECT_EQ(DIERR_INVALIDPARAM, d->GetCapabilities(&caps));
        caps.dwSize = sizeof(caps);
        ASSERT_EQ(DI_OK, d->GetCapabilities(&caps));
        EXPECT_TRUE(caps.dwFlags & DIDC_ATTACHED);
        EXPECT_EQ(c.axes, caps.dwAxes);
        EXPECT_EQ(c.buttons, caps.dwButtons);
        EXPECT_EQ(c.povs, caps.dwPOVs);
    }
    GUID gone = this->Instance(pad).guidInstance;
    // The pad's GUID with Data1 moved names no registered device.
    gone.Data1 += 1000;
    // d starts non-null, pointing at the fixture, so the check below proves CreateDevice clears it
    // on failure.
    DirectInputDevice8* d = reinterpret_cast<DirectInputDevice8*>(this);
    EXPECT_EQ(DIERR_DEVICENOTREG, this->di->CreateDevice(gone, &d, nullptr));
    EXPECT_EQ(nullptr, d);
    EXPECT_EQ(E_POINTER, this->di->CreateDevice(GUID_SysMouse, nullptr, nullptr));
}

TEST_F(DirectInputTest, SetUpRulesAndTheBuffer)
{
    DirectInputDevice8* mouse = this->Create(GUID_SysMouse);
    // no format, no acquisition; a format of another kind is refused
    EXPECT_EQ(DIERR_INVALIDPARAM, mouse->Acquire());
    EXPECT_EQ(DIERR_INVALIDPARAM, mouse->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_EQ(DIERR_INVALIDPARAM, mouse->SetDataFormat(nullptr));
    ASSERT_EQ(DI_OK, mouse->SetDataFormat(&c_dfDIMouse2));
    // Only relative axis mode is accepted; the buffer size is capped at DI_MAXBUFFERSIZE and can
    // be set only for the whole device; a dead zone on the mouse as a whole is reported as not
    // found.
    EXPECT_EQ(DIERR_UNSUPPORTED, SetDword(mouse, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_ABS));
    EXPECT_EQ(DI_OK, SetDword(mouse, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_REL));
    EXPECT_EQ(DIERR_INVALIDPARAM, SetDword(mouse, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, DI_MAXBUFFERSIZE + 1));
    EXPECT_EQ(DIERR_INVALIDPARAM, SetDword(mouse, DIPROP_BUFFERSIZE, DIPH_BYOFFSET, DIMOFS_X, 16));
    EXPECT_EQ(DIERR_NOTFOUND, SetDword(mouse, DIPROP_DEADZONE, DIPH_DEVICE, 0, 100));

    // without a buffer nothing is kept
    ASSERT_EQ(DI_OK, mouse->Acquire());
    // A second Acquire answers S_FALSE, and a second Unacquire likewise answers DI_NOEFFECT.
    EXPECT_EQ(S_FALSE, mouse->Acquire());
    HRESULT hr = DI_OK;
    Read(mouse, &hr);
    EXPECT_EQ(DIERR_NOTBUFFERED, hr);
    // The buffer size and the data format are fixed while the device is acquired.
    EXPECT_EQ(DIERR_ACQUIRED, SetDword(mouse, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 4));
    EXPECT_EQ(DIERR_ACQUIRED, mouse->SetDataFormat(&c_dfDIMouse2));
    EXPECT_EQ(DI_OK, mouse->Unacquire());
    EXPECT_EQ(DI_NOEFFECT, mouse->Unacquire());
    // This leaves room for four records, which the overflow check below relies on.
    ASSERT_EQ(DI_OK, SetDword(mouse, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 4));

    // not acquired: nothing is buffered and reading says so
    Motion(1, 0);
    // This motion is never buffered; if it were, it would shift every record read below by one
    // place.
    Read(mouse, &hr);
    EXPECT_EQ(DIERR_NOTACQUIRED, hr);
    ASSERT_EQ(DI_OK, mouse->Acquire());
    // Poll has nothing to do on the mouse and says so.
    EXPECT_EQ(DI_NOEFFECT, mouse->Poll());

    // a full buffer keeps the oldest records and reports the overflow once
    for (int i = 1; i <= 6; i++)
    {
        // These are six motions, each an x record alone since a zero axis adds none, into room for
        // four records, so 5 and 6 are dropped.
        Motion(i, 0);
    }
    DIDEVICEOBJECTDATA peeked[8];
    uint32_t n = 8;
    // A peek returns the four records and the overflow flag without removing them, so the read
    // that follows sees the same sequence numbers.
    EXPECT_EQ(DI_BUFFEROVERFLOW, mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), peeked, &n, DIGDD_PEEK));
    EXPECT_EQ(4u, n);
    std::vector<DIDEVICEOBJECTDATA> records = Read(mouse, &hr);
    EXPECT_EQ(DI_BUFFEROVERFLOW, hr);
    ASSERT_EQ(4u, records.size());
    for (uint32_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(i + 1, records[i].dwData);
        EXPECT_EQ(peeked[i].dwSequence, records[i].dwSequence);
    }
    Motion(7, 0);
    records = Read(mouse, &hr);
    EXPECT_EQ(DI_OK, hr);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(7u, records[0].dwData);

    // a null buffer drops records; a wrong record size is refused
    Motion(8, 0);
    Motion(9, 0);
    n = 1;
    // A null buffer with n of 1 removes the oldest record, x 8, and reports one, which leaves only
    // 9.
    EXPECT_EQ(DI_OK, mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &n, 0));
    EXPECT_EQ(1u, n);
    records = Read(mouse);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(9u, records[0].dwData);
    n = 1;
    // 16 is not the record size, so the call is refused.
    EXPECT_EQ(DIERR_INVALIDPARAM, mouse->GetDeviceData(16, peeked, &n, 0));
}

TEST_F(DirectInputTest, KeyboardRecordsFromSdlKeys)
{
    DirectInputDevice8* keyboard = this->Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    Key(SDL_SCANCODE_A, true);
    // The second press of A, made with the third argument true, adds no record, and neither does
    // the unknown scancode, so five events give three records.
    Key(SDL_SCANCODE_A, true, true);
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_UNKNOWN, true);
    const std::vector<DIDEVICEOBJECTDATA> records = Read(keyboard);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(uint32_t(DIK_A), records[0].dwOfs);
    // A press gives 0x80 in dwData and a release gives 0.
    EXPECT_EQ(0x80u, records[0].dwData);
    EXPECT_EQ(uint32_t(DIK_UP), records[1].dwOfs);
    EXPECT_EQ(uint32_t(DIK_A), records[2].dwOfs);
    EXPECT_EQ(0u, records[2].dwData);
    EXPECT_LT(records[0].dwSequence, records[1].dwSequence);
    EXPECT_LT(records[1].dwSequence, records[2].dwSequence);

    const struct
    {
        SDL_Scancode scancode;
        uint32_t offset;
    } keys[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1},      {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_Q, DIK_Q},           {SDL_SCANCODE_Z, DIK_Z},      {SDL_SCANCODE_M, DIK_M},
        {SDL_SCANCODE_F1, DIK_F1},         {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, DIK_F11},
        {SDL_SCANCODE_SPACE, DIK_SPACE},   {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_DELETE, DIK_DELETE}, {SDL_SCANCODE_LGUI, DIK_LWIN}, {SDL_SCANCODE_MUTE, 0},
    };
    // Each scancode maps to its own offset, and mute maps to 0.
    for (const auto& k : keys)
    {
        EXPECT_EQ(k.offset, KeyOffsetFromScancode(k.scancode)) << SDL_GetScancodeName(k.scancode);
    }
}

TEST_F(DirectInputTest, MouseRecordsFromSdlMotionButtonsAndWheel)
{
    DirectInputDevice8* mouse = this->Open(GUID_SysMouse, &c_dfDIMouse2);
    // The motion 20, -5 gives an X record and then a Y record; the motion 0, 3 gives a Y record
    // alone.
    Motion(20, -5);
    Motion(0, 3);
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    // A wheel step of 1 becomes 120 on Z; with the flipped direction the same event gives -120.
    e.wheel.y = 1;
    Push(e);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(e);
    // X2 goes to button 4, past button 3; the release of the left button comes last as button 0
    // with data 0.
    const uint8_t buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X2};
    for (uint8_t b : buttons)
    {
        SDL_Event be = {};
        be.type = SDL_MOUSEBUTTONDOWN;
        be.button.button = b;
        Push(be);
    }
    SDL_Event up = {};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    Push(up);

    const std::vector<DIDEVICEOBJECTDATA> r = Read(mouse);
    ASSERT_EQ(10u, r.size());
    const struct
    {
        uint32_t offset;
        int32_t data;
    } expected[] = {
        {DIMOFS_X, 20},   {DIMOFS_Y, -5},   {DIMOFS_Y, 3},    {DIMOFS_Z, 120},  {DIMOFS_Z, -120},
        {DIMOFS_BUTTON(0), 0x80}, {DIMOFS_BUTTON(1), 0x80}, {DIMOFS_BUTTON(2), 0x80}, {DIMOFS_BUTTON(4), 0x80},
        {DIMOFS_BUTTON(0), 0},
    };
    for (size_t i = 0; i < r.size(); i++)
    {
        EXPECT_EQ(expected[i].offset, r[i].dwOfs) << i;
        EXPECT_EQ(expected[i].data, int32_t(r[i].dwData)) << i;
    }
    // one motion, one moment
    EXPECT_EQ(r[0].dwSequence, r[1].dwSequence);
    // The next motion gets a later sequence number.
    EXPECT_LT(r[1].dwSequence, r[2].dwSequence);

    // the four-button format has no room for the side buttons
    DirectInputDevice8* small = this->Open(GUID_SysMouse, &c_dfDIMouse);
    SDL_Event side = {};
    side.type = SDL_MOUSEBUTTONDOWN;
    side.button.button = SDL_BUTTON_X2;
    Push(side);
    EXPECT_TRUE(Read(small).empty());
    EXPECT_EQ(1u, Read(mouse).size());
}

TEST_F(DirectInputTest, PostedRecordsReachEveryAcquiredObjectOfTheDevice)
{
    DirectInputDevice8* a = this->Open(GUID_SysMouse, &c_dfDIMouse2);
    DirectInputDevice8* b = this->Open(GUID_SysMouse, &c_dfDIMouse2);
    DirectInputDevice8* keyboard = this->Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    // Button 7 is the last one the eight-button format has, and button 8 is past it.
    const DIDEVICEOBJECTDATA good[] = {Rec(DIMOFS_X, 5), Rec(DIMOFS_BUTTON(7), 0x80)};
    EXPECT_EQ(DI_OK, a->PostDeviceData(good, 2));
    // an offset between objects or past the format posts nothing
    const DIDEVICEOBJECTDATA bad[] = {Rec(DIMOFS_Y, 1), Rec(2, 1)};
    // One bad record refuses the whole array: even its valid Y record is not delivered, since each
    // read below finds only the two good records.
    EXPECT_EQ(DIERR_INVALIDPARAM, a->PostDeviceData(bad, 2));
    const DIDEVICEOBJECTDATA past[] = {Rec(DIMOFS_BUTTON(8), 0x80)};
    EXPECT_EQ(DIERR_INVALIDPARAM, a->PostDeviceData(past, 1));
    for (DirectInputDevice8* d : {a, b})
    {
        const std::vector<DIDEVICEOBJECTDATA> r = Read(d);
        ASSERT_EQ(2u, r.size());
        EXPECT_EQ(5u, r[0].dwData);
        EXPECT_EQ(uint32_t(DIMOFS_BUTTON(7)), r[1].dwOfs);
        EXPECT_LT(r[0].dwSequence, r[1].dwSequence);
    }
    // The keyboard object sees none of the posted mouse records.
    EXPECT_TRUE(Read(keyboard).empty());
}

TEST_F(DirectInputTest, CooperativeLevels)
{
    DirectInputDevice8* keyboard = this->Create(GUID_SysKeyboard);
    const struct
    {
        HWND window;
        uint32_t flags;
        HRESULT expected;
    } cases[] = {
        {7, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
        {0, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {0, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {7, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {7, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {7, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {7, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
        {7, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
    };
    // Here 7 serves as a window, and zero is accepted only with background. Setting both exclusive
    // and nonexclusive is refused, as is setting both foreground and background, setting neither
    // of those two, or setting bit 0x100. Exclusive with background is unsupported.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, keyboard->SetCooperativeLevel(c.window, c.flags)) << c.flags;
    }
    ASSERT_EQ(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
    ASSERT_EQ(DI_OK, keyboard->Acquire());
    // The level cannot change while the device is acquired.
    EXPECT_EQ(DIERR_ACQUIRED, keyboard->SetCooperativeLevel(7, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
}

TEST_F(DirectInputTest, ForegroundDevicesFollowTheFocus)
{
    const HWND window = 0x40000123;
    DirectInputDevice8* fore = this->Create(GUID_SysKeyboard);
    DirectInputDevice8* back = this->Create(GUID_SysKeyboard);
    // One keyboard object sits in the foreground and one in the background of the same window.
    ASSERT_EQ(DI_OK, fore->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
    ASSERT_EQ(DI_OK, back->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    for (DirectInputDevice8* d : {fore, back})
    {
        ASSERT_EQ(DI_OK, d->SetDataFormat(&c_dfDIKeyboard));
        // Each object gets a buffer of 16 records, so both can still be read after the focus
        // changes.
        ASSERT_EQ(DI_OK, SetDword(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 16));
        // a window no window system knows has the focus until told otherwise
        ASSERT_EQ(DI_OK, d->Acquire());
    }
    Key(SDL_SCANCODE_A, true);
    // The focus moves to another window between the presses of A and B.
    Focus(window + 1, true);
    Key(SDL_SCANCODE_B, true);

    // the focus went elsewhere: the buffered input is gone, once reported
    HRESULT hr = DI_OK;
    EXPECT_TRUE(Read(fore, &hr).empty());
    EXPECT_EQ(DIERR_INPUTLOST, hr);
    // The loss is reported once; after that, reads answer not acquired and Acquire is refused
    // while another window has the focus, while the background object keeps both keys.
    Read(fore, &hr);
    EXPECT_EQ(DIERR_NOTACQUIRED, hr);
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, fore->Acquire());
    EXPECT_EQ(2u, Read(back).size());

    Focus(window, true);
    // With the focus back, Acquire succeeds and only keys pressed after it are read: C, not A or
    // B.
    ASSERT_EQ(DI_OK, fore->Acquire());
    Key(SDL_SCANCODE_C, true);
    const std::vector<DIDEVICEOBJECTDATA> r = Read(fore);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(uint32_t(DIK_C), r[0].dwOfs);

    // losing it to nobody counts too
    Focus(window, false);
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, fore->Acquire());
}
}
