//------------------------------------------------------------------------------
//  Joysticks: SDL virtual joysticks as device objects, their properties,
//  records from polling, removal while acquired and replugging.
//------------------------------------------------------------------------------
#include "inputtest.h"

#include "platform/input/sdlrecords.h"

using namespace inputtest;

namespace
{
class JoystickTest : public InputTest
{
protected:
    // Like Open, but the GUID comes from Instance, so the device is the enumerated joystick at j's
    // current SDL index, and the joystick format c_dfDIJoystick is used.
    DirectInputDevice8* OpenJoystick(const VirtualJoystick& j)
    {
        DirectInputDevice8* d = this->Create(this->Instance(j).guidInstance);
        if (d)
        {
            EXPECT_EQ(DI_OK, d->SetDataFormat(&c_dfDIJoystick));
            EXPECT_EQ(DI_OK, SetDword(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 512));
            EXPECT_EQ(DI_OK, d->Acquire());
        }
        return d;
    }
    /// the last record at an offset, or ~0
    static uint32_t Last(const std::vector<DIDEVICEOBJECTDATA>& r, uint32_t offset)
    {
        // ~0u stands for "no record at this offset"; a test uses it to show that an axis which did
        // not change produced no record.
        uint32_t value = ~0u;
        for (const DIDEVICEOBJECTDATA& d : r)
        {
            // Later records overwrite earlier ones, so the result is the newest value at that
            // offset.
            if (d.dwOfs == offset)
            {
                value = d.dwData;
            }
        }
        return value;
    }
};

TEST_F(JoystickTest, AxisProperties)
{
    VirtualJoystick pad(2, 4, 1);
    DirectInputDevice8* d = this->Create(this->Instance(pad).guidInstance);
    ASSERT_NE(nullptr, d);
    int32_t min = 0;
    int32_t max = 0;
    // by offset needs the format; an axis the device lacks is not found
    EXPECT_EQ(DIERR_NOTFOUND, GetRange(d, DIJOFS_X, &min, &max));
    ASSERT_EQ(DI_OK, d->SetDataFormat(&c_dfDIJoystick));
    // The pad has 2 axes, X and Y. Their default range is 0..65535, and the missing Z and RZ
    // offsets are not found.
    ASSERT_EQ(DI_OK, GetRange(d, DIJOFS_Y, &min, &max));
    EXPECT_EQ(0, min);
    EXPECT_EQ(65535, max);
    EXPECT_EQ(DIERR_NOTFOUND, GetRange(d, DIJOFS_Z, &min, &max));
    EXPECT_EQ(DIERR_NOTFOUND, GetRange(d, DIJOFS_RZ, &min, &max));

    DIPROPRANGE range = {};
    range.diph.dwSize = sizeof(range);
    range.diph.dwHeaderSize = sizeof(range.diph);
    range.diph.dwHow = DIPH_BYOFFSET;
    range.diph.dwObj = DIJOFS_X;
    range.lMin = -100;
    range.lMax = 100;
    // The range is set on X only; Y keeps its default minimum of 0, as the next check shows.
    ASSERT_EQ(DI_OK, d->SetProperty(DIPROP_RANGE, &range.diph));
    ASSERT_EQ(DI_OK, GetRange(d, DIJOFS_X, &min, &max));
    EXPECT_EQ(-100, min);
    EXPECT_EQ(100, max);
    ASSERT_EQ(DI_OK, GetRange(d, DIJOFS_Y, &min, &max));
    EXPECT_EQ(0, min);
    range.lMin = 5;
    range.lMax = 5;
    // A range whose minimum equals its maximum (5..5) is refused.
    EXPECT_EQ(DIERR_INVALIDPARAM, d->SetProperty(DIPROP_RANGE, &range.diph));
    range.diph.dwSize = sizeof(DIPROPDWORD);
    // dwSize now describes a DIPROPDWORD while the property is DIPROP_RANGE, so the call is
    // refused.
    EXPECT_EQ(DIERR_INVALIDPARAM, d->SetProperty(DIPROP_RANGE, &range.diph));

    // Dead zone and saturation are accepted up to 9999 and refused at 10001; a device-wide setting
    // with a nonzero obj is refused.
    EXPECT_EQ(DI_OK, SetDword(d, DIPROP_DEADZONE, DIPH_DEVICE, 0, 250));
    EXPECT_EQ(DI_OK, SetDword(d, DIPROP_SATURATION, DIPH_DEVICE, 0, 9999));
    EXPECT_EQ(DIERR_INVALIDPARAM, SetDword(d, DIPROP_SATURATION, DIPH_DEVICE, 0, 10001));
    EXPECT_EQ(DIERR_INVALIDPARAM, SetDword(d, DIPROP_DEADZONE, DIPH_DEVICE, 3, 250));
    DIPROPDWORD dz = {};
    dz.diph.dwSize = sizeof(dz);
    dz.diph.dwHeaderSize = sizeof(dz.diph);
    dz.diph.dwHow = DIPH_BYOFFSET;
    dz.diph.dwObj = DIJOFS_Y;
    // A dead zone set for the whole device is read back per axis: Y reports 250.
    ASSERT_EQ(DI_OK, d->GetProperty(DIPROP_DEADZONE, &dz.diph));
    EXPECT_EQ(250u, dz.dwData);
    // Joystick axes refuse relative mode.
    EXPECT_EQ(DIERR_UNSUPPORTED, SetDword(d, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_REL));
}

TEST_F(JoystickTest, AxisValuesInRange)
{
    const struct
    {
        int16_t value;
        int32_t min, max;
        uint32_t deadZone, saturation;
        int32_t expected;
    } cases[] = {
        {-32768, 0, 65535, 0, 10000, 0},
        {32767, 0, 65535, 0, 10000, 65535},
        {0, 0, 65535, 0, 10000, 32768},
        // inside the dead zone: the centre; beyond the saturation: the end
        {400, 0, 65535, 250, 9999, 32768},
        {-32767, 0, 65535, 250, 9999, 0},
        {32767, -100, 100, 0, 10000, 100},
        // halfway between dead zone and saturation is half the half range
        {16384, -1000, 1000, 2000, 8000, 500},
        {-16384, 0, 1000, 0, 10000, 250},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(c.expected, AxisValueInRange(c.value, c.min, c.max, c.deadZone, c.saturation), 1)
            << c.value << " in " << c.min << ".." << c.max;
    }
    // POV values are hundredths of a degree clockwise from up: right-up is 45° (4500) and left is
    // 270° (27000).
    EXPECT_EQ(4500u, PovFromHat(SDL_HAT_RIGHTUP));
    EXPECT_EQ(27000u, PovFromHat(SDL_HAT_LEFT));
    EXPECT_EQ(DI_POVCENTERED, PovFromHat(SDL_HAT_CENTERED));
    // Axis index 3 maps to RZ, and index 8 has no offset.
    EXPECT_EQ(int(DIJOFS_RZ), JoystickAxisOffset(3));
    EXPECT_EQ(-1, JoystickAxisOffset(8));
}

TEST_F(JoystickTest, PollingReportsAxesHatsAndButtons)
{
    VirtualJoystick pad(2, 4, 1);
    DirectInputDevice8* d = this->OpenJoystick(pad);
    ASSERT_NE(nullptr, d);
    // Setting SDL state records nothing by itself; records appear only after Poll.
    SDL_JoystickSetVirtualAxis(pad.joystick, 0, -32768);
    SDL_JoystickSetVirtualAxis(pad.joystick, 1, 32767);
    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualButton(pad.joystick, 2, 1);
    EXPECT_EQ(DI_OK, d->Poll());
    std::vector<DIDEVICEOBJECTDATA> r = Read(d);
    // -32768 gives 0 in the default range, 32767 gives 65535, and a pressed button is 0x80.
    EXPECT_EQ(0u, Last(r, DIJOFS_X));
    EXPECT_EQ(65535u, Last(r, DIJOFS_Y));
    EXPECT_EQ(4500u, Last(r, DIJOFS_POV(0)));
    EXPECT_EQ(0x80u, Last(r, DIJOFS_BUTTON(2)));

    SDL_JoystickSetVirtualAxis(pad.joystick, 0, 0);
    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(pad.joystick, 2, 0);
    d->Poll();
    r = Read(d);
    EXPECT_EQ(32768u, Last(r, DIJOFS_X));
    // Y was not touched between the two polls, so the second poll recorded nothing for it.
    EXPECT_EQ(~0u, Last(r, DIJOFS_Y));
    EXPECT_EQ(DI_POVCENTERED, Last(r, DIJOFS_POV(0)));
    EXPECT_EQ(0u, Last(r, DIJOFS_BUTTON(2)));

    // polling an object that is not acquired reads nothing
    d->Unacquire();
    EXPECT_EQ(DIERR_NOTACQUIRED, d->Poll());
}

TEST_F(JoystickTest, RemovedWhileAcquiredThenPluggedAgain)
{
    VirtualJoystick pad(2, 4, 1);
    DirectInputDevice8* d = this->OpenJoystick(pad);
    ASSERT_NE(nullptr, d);
    SDL_JoystickSetVirtualAxis(pad.joystick, 0, -32768);
    SDL_JoystickSetVirtualButton(pad.joystick, 1, 1);
    d->Poll();
    // Drains the first poll's records so the next Read holds only what the removal produced.
    Read(d);
    pad.Detach();

    // still acquired until what it sent on its way out is read: centred
    EXPECT_EQ(S_FALSE, d->Acquire());
    EXPECT_EQ(DIERR_INPUTLOST, d->Poll());
    HRESULT hr = DIERR_GENERIC;
    // The read after the loss succeeds and returns release records: X back at the centre 32768 and
    // button 1 released.
    const std::vector<DIDEVICEOBJECTDATA> r = Read(d, &hr);
    EXPECT_EQ(DI_OK, hr);
    EXPECT_EQ(32768u, Last(r, DIJOFS_X));
    EXPECT_EQ(0u, Last(r, DIJOFS_BUTTON(1)));
    // Once those records are read, the device is no longer acquired: Acquire reports it unplugged,
    // a read fails with DIERR_NOTACQUIRED, and the capabilities drop the attached flag.
    EXPECT_EQ(DIERR_UNPLUGGED, d->Acquire());
    Read(d, &hr);
    EXPECT_EQ(DIERR_NOTACQUIRED, hr);
    DIDEVCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(DI_OK, d->GetCapabilities(&caps));
    EXPECT_FALSE(caps.dwFlags & DIDC_ATTACHED);

    // the same product attached again is taken up
    VirtualJoystick again(2, 4, 1);
    ASSERT_NE(nullptr, again.joystick);
    // A new virtual joystick with the same counts of axes, buttons and hats lets the old device
    // object acquire again, and it reads button 3 from the new joystick.
    ASSERT_EQ(DI_OK, d->Acquire());
    SDL_JoystickSetVirtualButton(again.joystick, 3, 1);
    d->Poll();
    EXPECT_EQ(0x80u, Last(Read(d), DIJOFS_BUTTON(3)));
}
}
