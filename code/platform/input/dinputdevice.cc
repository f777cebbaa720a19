/*
 * Implements the device object. Each DirectInputDevice8 owns one DeviceState, which CreateDevice()
 * registers with the shared InputHub and the destructor removes. Every method reads or changes
 * that state only while holding the hub's lock. A caller sets the data format, buffer size, axis
 * properties and cooperative level while unacquired, then calls Acquire(), then Poll() for
 * joysticks and GetDeviceData() to drain records. Buffered records are delivered into the state by
 * the hub or by PostDeviceData(). A joystick object whose SDL joystick went away can be
 * reattached: Acquire() runs Replug(), which finds a free joystick of the same product and swaps
 * the handle in. Replug() and Poll() make their SDL calls outside the lock.
 */
#include "platform/input/devicestate.h"
#include "platform/input/dinput.h"
#include "platform/input/inputhub.h"

#include <SDL.h>

#include <cstring>

namespace platform
{
namespace input
{
namespace
{
typedef std::lock_guard<std::mutex> Guard;

bool SameProduct(const GUID& product, const SDL_JoystickGUID& sdl)
{
    // Compares against the byte layout that JoystickInstance() copied into the product GUID, so an
    // enumerated product matches its own SDL GUID.
    return memcmp(&product.Data1, sdl.data, 4) == 0 && memcmp(&product.Data2, sdl.data + 4, 2) == 0 &&
           memcmp(&product.Data3, sdl.data + 6, 2) == 0 && memcmp(product.Data4, sdl.data + 8, 8) == 0;
}

/// the header of a property of the given size, naming the device or an
/// object by offset
bool ValidHeader(const DIPROPHEADER* header, uint32_t size)
{
    // dwSize must equal the property structure exactly, 20 bytes for DIPROPDWORD and 24 for
    // DIPROPRANGE. DIPH_BYID is never accepted, and DIPH_DEVICE needs dwObj 0.
    return header && header->dwSize == size && header->dwHeaderSize == sizeof(DIPROPHEADER) &&
           (header->dwHow == DIPH_BYOFFSET || (header->dwHow == DIPH_DEVICE && header->dwObj == 0));
}

/// the joystick axes a header names: all of them, or the one at its
/// offset; false when it names no axis the device has
bool AxesOf(const DeviceState& s, const DIPROPHEADER* header, uint32_t* first, uint32_t* end)
{
    // Yields the half-open range [first, end). DIPH_DEVICE covers every axis even before a data
    // format is set, but finding an axis by offset needs a format.
    if (s.kind != DeviceKind::Joystick)
    {
        return false;
    }
    if (header->dwHow == DIPH_DEVICE)
    {
        *first = 0;
        *end = s.numAxes;
        return s.numAxes > 0;
    }
    if (!s.format)
    {
        return false;
    }
    const int axis = s.AxisAtOffset(header->dwObj);
    if (axis < 0)
    {
        return false;
    }
    *first = uint32_t(axis);
    *end = uint32_t(axis) + 1;
    return true;
}
}

DirectInputDevice8::DirectInputDevice8(const std::shared_ptr<InputHub>& h, std::unique_ptr<DeviceState> s) :
    refCount(1),
    hub(h),
    state(std::move(s))
{
}

DirectInputDevice8::~DirectInputDevice8()
{
    {
        // Unregisters before closing the joystick so the hub delivers nothing more into this
        // state. The close happens after the lock is released, and the state itself goes with the
        // unique_ptr afterwards.
        Guard lock(this->hub->Lock());
        this->hub->Remove(this->state.get());
    }
    if (this->state->joystick)
    {
        SDL_JoystickClose(static_cast<SDL_Joystick*>(this->state->joystick));
    }
}

unsigned long DirectInputDevice8::AddRef()
{
    return ++this->refCount;
}

unsigned long DirectInputDevice8::Release()
{
    const unsigned long n = --this->refCount;
    if (n == 0)
    {
        delete this;
    }
    return n;
}

HRESULT DirectInputDevice8::GetCapabilities(DIDEVCAPS* caps)
{
    if (!caps)
    {
        return E_POINTER;
    }
    // Any other dwSize is rejected, so callers must fill it in first.
    if (caps->dwSize != sizeof(DIDEVCAPS))
    {
        return DIERR_INVALIDPARAM;
    }
    Guard lock(this->hub->Lock());
    const DeviceState& s = *this->state;
    // For example, a removed joystick reports only DIDC_POLLEDDEVICE, and a keyboard reports only
    // DIDC_ATTACHED.
    caps->dwFlags = (s.unplugged ? 0u : uint32_t(DIDC_ATTACHED)) |
                    (s.kind == DeviceKind::Joystick ? uint32_t(DIDC_POLLEDDEVICE) : 0u);
    caps->dwDevType = s.info.dwDevType;
    caps->dwAxes = s.numAxes;
    caps->dwButtons = s.numButtons;
    caps->dwPOVs = s.numPOVs;
    return DI_OK;
}

HRESULT DirectInputDevice8::GetDeviceInfo(DIDEVICEINSTANCE* info)
{
    if (!info)
    {
        return E_POINTER;
    }
    if (info->dwSize != sizeof(DIDEVICEINSTANCE))
    {
        return DIERR_INVALIDPARAM;
    }
    Guard lock(this->hub->Lock());
    *info = this->state->info;
    return DI_OK;
}

HRESULT DirectInputDevice8::SetDataFormat(const DIDATAFORMAT* format)
{
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    if (s.acquired)
    {
        return DIERR_ACQUIRED;
    }
    bool fits = false;
    switch (s.kind)
    {
    // The match is by address: only the exported format constants are accepted, and a copy with
    // the same contents is refused.
    case DeviceKind::Keyboard: fits = (format == &c_dfDIKeyboard); break;
    case DeviceKind::Mouse: fits = (format == &c_dfDIMouse || format == &c_dfDIMouse2); break;
    case DeviceKind::Joystick: fits = (format == &c_dfDIJoystick); break;
    }
    if (!fits)
    {
        return DIERR_INVALIDPARAM;
    }
    s.format = format;
    // The axis mode follows the format, so both mouse formats start relative and the joystick
    // format absolute.
    s.axisMode = (format->dwFlags & DIDF_RELAXIS) ? DIPROPAXISMODE_REL : DIPROPAXISMODE_ABS;
    return DI_OK;
}

HRESULT DirectInputDevice8::SetProperty(DIPROPID property, const DIPROPHEADER* header)
{
    if (!header)
    {
        return E_POINTER;
    }
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    switch (property)
    {
    case DIPROP_BUFFERSIZE:
    {
        // The checks run as header (device-wide only), then size limit, then acquisition. A size
        // of 0 makes later GetDeviceData() calls answer DIERR_NOTBUFFERED.
        if (!ValidHeader(header, sizeof(DIPROPDWORD)) || header->dwHow != DIPH_DEVICE)
        {
            return DIERR_INVALIDPARAM;
        }
        const uint32_t size = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (size > DI_MAXBUFFERSIZE)
        {
            return DIERR_INVALIDPARAM;
        }
        if (s.acquired)
        {
            return DIERR_ACQUIRED;
        }
        s.buffer.SetCapacity(size);
        return DI_OK;
    }
    case DIPROP_AXISMODE:
    {
        if (!ValidHeader(header, sizeof(DIPROPDWORD)) || header->dwHow != DIPH_DEVICE)
        {
            return DIERR_INVALIDPARAM;
        }
        const uint32_t mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL)
        {
            return DIERR_INVALIDPARAM;
        }
        if (s.acquired)
        {
            return DIERR_ACQUIRED;
        }
        // mice move relatively and joysticks report positions, nothing else
        return mode == s.axisMode ? DI_OK : DIERR_UNSUPPORTED;
    }
    case DIPROP_DEADZONE:
    case DIPROP_SATURATION:
    {
        uint32_t first = 0;
        uint32_t end = 0;
        // A bad value on an axis the device lacks answers DIERR_NOTFOUND, not DIERR_INVALIDPARAM,
        // because axis lookup comes first. DIPH_DEVICE writes the value to every axis.
        if (!ValidHeader(header, sizeof(DIPROPDWORD)))
        {
            return DIERR_INVALIDPARAM;
        }
        if (!AxesOf(s, header, &first, &end))
        {
            return DIERR_NOTFOUND;
        }
        const uint32_t value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (value > 10000)
        {
            return DIERR_INVALIDPARAM;
        }
        for (uint32_t i = first; i < end; i++)
        {
            (property == DIPROP_DEADZONE ? s.axes[i].deadZone : s.axes[i].saturation) = value;
        }
        return DI_OK;
    }
    case DIPROP_RANGE:
    {
        uint32_t first = 0;
        uint32_t end = 0;
        if (!ValidHeader(header, sizeof(DIPROPRANGE)))
        {
            return DIERR_INVALIDPARAM;
        }
        if (!AxesOf(s, header, &first, &end))
        {
            return DIERR_NOTFOUND;
        }
        const DIPROPRANGE* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // Equal bounds are refused as well as reversed ones.
        if (range->lMin >= range->lMax)
        {
            return DIERR_INVALIDPARAM;
        }
        for (uint32_t i = first; i < end; i++)
        {
            s.axes[i].min = range->lMin;
            s.axes[i].max = range->lMax;
        }
        return DI_OK;
    }
    }
    // Any other property id, and properties the switch does not list, answer DIERR_UNSUPPORTED.
    return DIERR_UNSUPPORTED;
}

HRESULT DirectInputDevice8::GetProperty(DIPROPID property, DIPROPHEADER* header)
{
    if (!header)
    {
        return E_POINTER;
    }
    Guard lock(this->hub->Lock());
    const DeviceState& s = *this->state;
    switch (property)
    {
    case DIPROP_BUFFERSIZE:
    case DIPROP_AXISMODE:
        if (!ValidHeader(header, sizeof(DIPROPDWORD)) || header->dwHow != DIPH_DEVICE)
        {
            return DIERR_INVALIDPARAM;
        }
        // For example, a mouse with c_dfDIMouse set reports DIPROPAXISMODE_REL here. A device
        // without a format reports whatever axisMode DeviceState started with.
        reinterpret_cast<DIPROPDWORD*>(header)->dwData =
            property == DIPROP_BUFFERSIZE ? s.buffer.Capacity() : s.axisMode;
        return DI_OK;
    case DIPROP_DEADZONE:
    case DIPROP_SATURATION:
    {
        uint32_t first = 0;
        uint32_t end = 0;
        // Reading axis properties needs one axis named by offset. DIPH_DEVICE is refused here,
        // although SetProperty() accepts it.
        if (!ValidHeader(header, sizeof(DIPROPDWORD)) || header->dwHow != DIPH_BYOFFSET)
        {
            return DIERR_INVALIDPARAM;
        }
        if (!AxesOf(s, header, &first, &end))
        {
            return DIERR_NOTFOUND;
        }
        reinterpret_cast<DIPROPDWORD*>(header)->dwData =
            property == DIPROP_DEADZONE ? s.axes[first].deadZone : s.axes[first].saturation;
        return DI_OK;
    }
    case DIPROP_RANGE:
    {
        uint32_t first = 0;
        uint32_t end = 0;
        if (!ValidHeader(header, sizeof(DIPROPRANGE)) || header->dwHow != DIPH_BYOFFSET)
        {
            return DIERR_INVALIDPARAM;
        }
        if (!AxesOf(s, header, &first, &end))
        {
            return DIERR_NOTFOUND;
        }
        DIPROPRANGE* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = s.axes[first].min;
        range->lMax = s.axes[first].max;
        return DI_OK;
    }
    }
    return DIERR_UNSUPPORTED;
}

HRESULT DirectInputDevice8::SetCooperativeLevel(HWND window, uint32_t flags)
{
    const uint32_t known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    // Each pair must have exactly one flag set. For example, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE
    // | DISCL_FOREGROUND fails oneAccess. DISCL_NOWINKEY is accepted and only stored.
    const bool oneAccess = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool oneFocus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if ((flags & ~known) != 0 || !oneAccess || !oneFocus)
    {
        return DIERR_INVALIDPARAM;
    }
    if ((flags & DISCL_FOREGROUND) && window == 0)
    {
        return E_HANDLE;
    }
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    // This refusal comes before the acquisition check, so it applies whether or not the device is
    // acquired.
    if (s.kind == DeviceKind::Keyboard && (flags & DISCL_EXCLUSIVE) && (flags & DISCL_BACKGROUND))
    {
        // the keyboard cannot be taken from every other program
        return DIERR_UNSUPPORTED;
    }
    if (s.acquired)
    {
        return DIERR_ACQUIRED;
    }
    s.window = window;
    s.cooperativeLevel = flags;
    return DI_OK;
}

void DirectInputDevice8::Replug()
{
    GUID product;
    {
        Guard lock(this->hub->Lock());
        // Runs only for an unplugged, unacquired object when the hub has joystick support;
        // otherwise it returns without changing anything.
        if (!this->state->unplugged || this->state->acquired || !this->hub->HasJoysticks())
        {
            return;
        }
        // Only the product is copied out. The lock is then released for UpdateJoysticks() and the
        // SDL enumeration and is retaken only for short checks.
        product = this->state->info.guidProduct;
    }
    // SDL notices attached joysticks when it updates them
    this->hub->UpdateJoysticks();
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; i++)
    {
        const int32_t id = SDL_JoystickGetDeviceInstanceID(i);
        bool free = false;
        {
            Guard lock(this->hub->Lock());
            // Skips any instance id the hub reports as in use, so one SDL joystick is not taken by
            // a second device object.
            free = !this->hub->JoystickInUse(id);
        }
        if (!free || !SameProduct(product, SDL_JoystickGetDeviceGUID(i)))
        {
            continue;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick)
        {
            continue;
        }
        // The handle is swapped under the lock and the old one is closed outside it. Updating
        // Data1 makes GetDeviceInfo() report the new instance, and lost is cleared.
        void* old = nullptr;
        {
            Guard lock(this->hub->Lock());
            DeviceState& s = *this->state;
            old = s.joystick;
            s.joystick = joystick;
            s.joystickId = id;
            s.info.guidInstance.Data1 = uint32_t(id);
            s.unplugged = false;
            s.lost = false;
        }
        if (old)
        {
            SDL_JoystickClose(static_cast<SDL_Joystick*>(old));
        }
        // Takes the first free joystick of the product that SDL opens and stops there.
        return;
    }
}

HRESULT DirectInputDevice8::Acquire()
{
    if (this->state->kind == DeviceKind::Joystick)
    {
        // Runs before the lock is taken, because Replug() takes the same non-recursive std::mutex
        // itself.
        this->Replug();
    }
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    // The checks run in this order: no format, already acquired (S_FALSE), unplugged, then
    // foreground focus. So an acquired but unplugged object still answers S_FALSE.
    if (!s.format)
    {
        return DIERR_INVALIDPARAM;
    }
    if (s.acquired)
    {
        return S_FALSE;
    }
    if (s.unplugged)
    {
        return DIERR_UNPLUGGED;
    }
    if ((s.cooperativeLevel & DISCL_FOREGROUND) && !this->hub->HasFocus(s.window))
    {
        return DIERR_OTHERAPPHASPRIO;
    }
    s.acquired = true;
    s.lost = false;
    // Clearing the buffer means no record from before the acquisition is read.
    s.buffer.Clear();
    return DI_OK;
}

HRESULT DirectInputDevice8::Unacquire()
{
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    if (!s.acquired)
    {
        return DI_NOEFFECT;
    }
    s.acquired = false;
    // Clearing the buffer here leaves lost as it was.
    s.buffer.Clear();
    return DI_OK;
}

HRESULT DirectInputDevice8::Poll()
{
    {
        Guard lock(this->hub->Lock());
        const DeviceState& s = *this->state;
        if (!s.acquired)
        {
            // Unlike GetDeviceData(), this leaves lost set, so repeated polls keep answering
            // DIERR_INPUTLOST.
            return s.lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
        }
        if (s.unplugged)
        {
            return DIERR_INPUTLOST;
        }
        if (s.kind != DeviceKind::Joystick)
        {
            return DI_NOEFFECT;
        }
    }
    // Called after the lock is released.
    this->hub->UpdateJoysticks();
    return DI_OK;
}

HRESULT DirectInputDevice8::GetDeviceData(uint32_t recordSize, DIDEVICEOBJECTDATA* data, uint32_t* count,
                                          uint32_t flags)
{
    if (!count || recordSize != sizeof(DIDEVICEOBJECTDATA) || (flags & ~uint32_t(DIGDD_PEEK)) != 0)
    {
        return DIERR_INVALIDPARAM;
    }
    Guard lock(this->hub->Lock());
    DeviceState& s = *this->state;
    // The unbuffered check comes before the acquisition check. A lost acquisition is reported once
    // and then cleared, so the next call answers DIERR_NOTACQUIRED.
    if (s.buffer.Capacity() == 0)
    {
        *count = 0;
        return DIERR_NOTBUFFERED;
    }
    if (!s.acquired)
    {
        *count = 0;
        if (s.lost)
        {
            s.lost = false;
            return DIERR_INPUTLOST;
        }
        return DIERR_NOTACQUIRED;
    }
    const bool peek = (flags & DIGDD_PEEK) != 0;
    bool overflowed = false;
    *count = s.buffer.Read(data, *count, peek, &overflowed);
    // A removed joystick stays acquired until a non-peek read empties its buffer, and only then
    // becomes unacquired.
    if (s.unplugged && !peek && s.buffer.Count() == 0)
    {
        // everything it sent before it went is out: now it is gone
        s.acquired = false;
    }
    return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT DirectInputDevice8::PostDeviceData(const DIDEVICEOBJECTDATA* data, uint32_t count)
{
    // A null pointer with a count of 0 succeeds and posts nothing.
    if (!data && count > 0)
    {
        return E_POINTER;
    }
    Guard lock(this->hub->Lock());
    const DeviceState& s = *this->state;
    // Every offset is checked before any record is delivered, so one bad offset posts nothing at
    // all.
    for (uint32_t i = 0; i < count; i++)
    {
        if (!s.FormatHasOffset(data[i].dwOfs))
        {
            return DIERR_INVALIDPARAM;
        }
    }
    for (uint32_t i = 0; i < count; i++)
    {
        DIDEVICEOBJECTDATA record = data[i];
        // The caller's sequence number is replaced with a fresh one per record. The record goes
        // through the hub by kind and joystick id, not straight into this object's buffer.
        record.dwSequence = this->hub->NextSequence();
        this->hub->Deliver(s.kind, s.joystickId, record);
    }
    return DI_OK;
}
}
}
