/*
 * Provides a gtest fixture and helpers for running the DirectInput-style interface against SDL
 * instead of real hardware. VirtualJoystick attaches and opens an SDL virtual joystick. InputTest
 * creates the interface in SetUp, and every device made through Create is recorded so that
 * TearDown can release it. A typical test attaches a joystick, finds its enumerated instance with
 * Instance, opens it with Open, changes SDL state or pushes events, and then drains the records
 * with Read. TearDown releases the devices before the interface and then flushes SDL's queue, so
 * events a test leaves behind do not reach the next test.
 */
#ifndef TESTS_PLATFORM_INPUT_INPUTTEST_H
#define TESTS_PLATFORM_INPUT_INPUTTEST_H
//------------------------------------------------------------------------------
//  An open input interface, devices set up the way the engine sets them up
//  (standard format, a buffer of 512, acquired), SDL events pushed into
//  SDL's queue, and SDL virtual joysticks in place of hardware.
//------------------------------------------------------------------------------
#include "platform/input/dinput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace inputtest
{
using namespace platform::input;

/// an SDL virtual joystick, detached when it goes
class VirtualJoystick
{
public:
    VirtualJoystick(int axes, int buttons, int hats, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER)
    {
        // SDL_JoystickAttachVirtual returns the new device index, or a negative value on failure;
        // in that case joystick stays null and id stays -1, so tests check joystick before using
        // it.
        this->index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        this->joystick = this->index >= 0 ? SDL_JoystickOpen(this->index) : nullptr;
        // The instance ID stays fixed for as long as the joystick is attached, while device
        // indices shift when other joysticks come and go; that is why DeviceIndex searches by this
        // ID.
        this->id = this->joystick ? SDL_JoystickInstanceID(this->joystick) : -1;
    }
    ~VirtualJoystick() { this->Detach(); }
    void Detach()
    {
        // This guard lets an explicit Detach be followed by the destructor without a second close
        // or detach.
        if (this->joystick)
        {
            SDL_JoystickClose(this->joystick);
            this->joystick = nullptr;
            // Detaches by the current device index rather than the stored index, which may be
            // stale; the lookup still works after the close because the device stays attached
            // until this call.
            SDL_JoystickDetachVirtual(this->DeviceIndex());
        }
    }
    /// the current device index (other joysticks may come and go)
    int DeviceIndex() const
    {
        // Scans every attached device and compares instance IDs; the result is -1 once the
        // joystick is no longer listed.
        for (int i = 0; i < SDL_NumJoysticks(); i++)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) == this->id)
            {
                return i;
            }
        }
        return -1;
    }
    // This is the device index at attach time only; use DeviceIndex for the current one.
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(DI_OK, DirectInput8Create(GetModuleHandle(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                            &this->di, nullptr));
    }
    void TearDown() override
    {
        // Devices are released before the interface that created them.
        for (DirectInputDevice8* d : this->devices)
        {
            d->Release();
        }
        this->di->Release();
        // Pushed events that no device consumed would otherwise stay in SDL's queue for the next
        // test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    DirectInputDevice8* Create(const GUID& instance)
    {
        DirectInputDevice8* d = nullptr;
        // EXPECT rather than ASSERT, so a failed creation returns null and the caller decides
        // whether to stop.
        EXPECT_EQ(DI_OK, this->di->CreateDevice(instance, &d, nullptr));
        if (d)
        {
            // Only non-null devices are recorded, so TearDown never releases a null pointer.
            this->devices.push_back(d);
        }
        return d;
    }
    /// the enumerated instance of a virtual joystick: joysticks come in
    /// SDL's order
    DIDEVICEINSTANCE Instance(const VirtualJoystick& j)
    {
        struct Found
        {
            int wanted;
            int seen;
            DIDEVICEINSTANCE instance;
        } found = {j.DeviceIndex(), 0, {}};
        this->di->EnumDevices(
            DI8DEVCLASS_GAMECTRL,
            [](const DIDEVICEINSTANCE* d, void* ref) {
                Found* f = static_cast<Found*>(ref);
                if (f->seen++ == f->wanted)
                {
                    f->instance = *d;
                    return int(DIENUM_STOP);
                }
                return int(DIENUM_CONTINUE);
            },
            &found, DIEDFL_ATTACHEDONLY);
        return found.instance;
    }
    // how is DIPH_DEVICE, where obj must be 0 (the joystick tests show 3 being refused), or
    // DIPH_BYOFFSET, where obj is a data-format offset.
    static HRESULT SetDword(DirectInputDevice8* d, DIPROPID prop, uint32_t how, uint32_t obj, uint32_t value)
    {
        DIPROPDWORD p = {};
        // dwSize covers the whole property structure and dwHeaderSize only the header; the
        // joystick tests show that a size mismatch is refused.
        p.diph.dwSize = sizeof(p);
        p.diph.dwHeaderSize = sizeof(p.diph);
        p.diph.dwHow = how;
        p.diph.dwObj = obj;
        p.dwData = value;
        return d->SetProperty(prop, &p.diph);
    }
    static HRESULT GetRange(DirectInputDevice8* d, uint32_t offset, int32_t* min, int32_t* max)
    {
        DIPROPRANGE r = {};
        r.diph.dwSize = sizeof(r);
        r.diph.dwHeaderSize = sizeof(r.diph);
        r.diph.dwHow = DIPH_BYOFFSET;
        r.diph.dwObj = offset;
        // The outputs are written even when the call fails; they then keep the zeros from
        // value-initialisation.
        const HRESULT hr = d->GetProperty(DIPROP_RANGE, &r.diph);
        *min = r.lMin;
        *max = r.lMax;
        return hr;
    }
    /// a device with its format, a buffer of 512 records, acquired
    DirectInputDevice8* Open(const GUID& instance, const DIDATAFORMAT* format)
    {
        DirectInputDevice8* d = this->Create(instance);
        if (d)
        {
            EXPECT_EQ(DI_OK, d->SetDataFormat(format));
            // The format is set before the buffer size and before Acquire, in the order the engine
            // uses.
            EXPECT_EQ(DI_OK, SetDword(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, 512));
            EXPECT_EQ(DI_OK, d->Acquire());
        }
        return d;
    }
    /// every buffered record; the result of the read in *hr
    static std::vector<DIDEVICEOBJECTDATA> Read(DirectInputDevice8* d, HRESULT* hr = nullptr)
    {
        // 1024 slots is twice the 512-record buffer that Open sets, so a single call drains
        // everything such a device can hold.
        std::vector<DIDEVICEOBJECTDATA> records(1024);
        uint32_t n = uint32_t(records.size());
        // On entry n is the capacity; on return it is the number of records taken. Flags 0 removes
        // the records it returns.
        const HRESULT result = d->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &n, 0);
        if (hr)
        {
            *hr = result;
        }
        // On failure the vector comes back empty, whatever n holds.
        records.resize(SUCCEEDED(result) ? n : 0);
        return records;
    }
    static DIDEVICEOBJECTDATA Rec(uint32_t offset, uint32_t data)
    {
        DIDEVICEOBJECTDATA r = {};
        r.dwOfs = offset;
        r.dwData = data;
        return r;
    }

    // SDL_PushEvent returns 1 when the event is queued; an ASSERT in a void helper records the
    // failure and returns from the helper only.
    static void Push(SDL_Event e) { ASSERT_EQ(1, SDL_PushEvent(&e)); }
    static void Key(SDL_Scancode sc, bool down, bool repeat = false)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        // A nonzero repeat marks an auto-repeated key-down.
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Motion(int dx, int dy)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        // Only the relative motion is set; the absolute position stays zero.
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    static void Focus(uint32_t window, bool gained)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = window;
        Push(e);
    }

    DirectInput8* di = nullptr;
    std::vector<DirectInputDevice8*> devices;
};
}
#endif
