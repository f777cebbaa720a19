/*
 * Implements the DirectInput-style interface over SDL: the interface and instance GUIDs, the
 * standard data formats, a result-name lookup and the DirectInput8 object. DirectInput8Create()
 * checks its arguments, builds an InputHub and returns a DirectInput8 that holds the hub and one
 * reference. EnumDevices() builds a DIDEVICEINSTANCE for the keyboard, the mouse and each SDL
 * joystick. CreateDevice() turns one of those instance GUIDs into a DeviceState, wraps it in a
 * DirectInputDevice8 and registers it with the hub under the hub's lock. A joystick instance is
 * recognized by two fixed marker words in Data2 and Data3, with SDL's instance id in Data1, so an
 * enumerated GUID can be matched again against SDL's current joysticks.
 */
#include "platform/input/dinput.h"

#include "platform/input/devicestate.h"
#include "platform/input/inputhub.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform
{
namespace input
{
const GUID IID_IDirectInput8A = {0x44494e38, 0x0001, 0x0041, {'o', 's', 't', 'r', 'e', 'l', 'd', 'i'}};
const GUID IID_IDirectInput8W = {0x44494e38, 0x0001, 0x0057, {'o', 's', 't', 'r', 'e', 'l', 'd', 'i'}};
const GUID GUID_SysKeyboard = {0x4b455942, 0x0000, 0x0000, {'o', 's', 't', 'r', 'e', 'l', 0, 1}};
const GUID GUID_SysMouse = {0x4d4f5553, 0x0000, 0x0000, {'o', 's', 't', 'r', 'e', 'l', 0, 2}};

// The fields are size, flags, bytes of state, axes, buttons and POVs. The byte counts add up from
// 4 bytes per axis and POV and 1 per button: mouse 3*4+4 = 16, mouse2 3*4+8 = 20, joystick
// 8*4+4*4+32 = 80.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), DIDF_RELAXIS, 256, 0, 256, 0};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), DIDF_RELAXIS, 16, 3, 4, 0};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), DIDF_RELAXIS, 20, 3, 8, 0};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), DIDF_ABSAXIS, 80, 8, 32, 4};

// Compares field by field, with Data4 compared as raw bytes.
bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// Each case label needs a distinct value, so codes that share one resolve to the name listed here:
// DI_NOEFFECT and S_FALSE give "DI_BUFFEROVERFLOW", and DIERR_OTHERAPPHASPRIO gives
// "DIERR_HANDLEEXISTS".
const char* DIResultString(HRESULT hr)
{
    switch (hr)
    {
    case DI_OK: return "DI_OK";
    case DI_BUFFEROVERFLOW: return "DI_BUFFEROVERFLOW";
    case DI_POLLEDDEVICE: return "DI_POLLEDDEVICE";
    case DI_DOWNLOADSKIPPED: return "DI_DOWNLOADSKIPPED";
    case DI_EFFECTRESTARTED: return "DI_EFFECTRESTARTED";
    case DI_TRUNCATED: return "DI_TRUNCATED";
    case DI_SETTINGSNOTSAVED: return "DI_SETTINGSNOTSAVED";
    case DI_TRUNCATEDANDRESTARTED: return "DI_TRUNCATEDANDRESTARTED";
    case DI_WRITEPROTECT: return "DI_WRITEPROTECT";
    case DIERR_UNSUPPORTED: return "DIERR_UNSUPPORTED";
    case DIERR_NOINTERFACE: return "DIERR_NOINTERFACE";
    case DIERR_GENERIC: return "DIERR_GENERIC";
    case DIERR_NOAGGREGATION: return "DIERR_NOAGGREGATION";
    case DIERR_DEVICENOTREG: return "DIERR_DEVICENOTREG";
    case DIERR_DEVICEFULL: return "DIERR_DEVICEFULL";
    case DIERR_MOREDATA: return "DIERR_MOREDATA";
    case DIERR_NOTDOWNLOADED: return "DIERR_NOTDOWNLOADED";
    case DIERR_HASEFFECTS: return "DIERR_HASEFFECTS";
    case DIERR_NOTEXCLUSIVEACQUIRED: return "DIERR_NOTEXCLUSIVEACQUIRED";
    case DIERR_INCOMPLETEEFFECT: return "DIERR_INCOMPLETEEFFECT";
    case DIERR_NOTBUFFERED: return "DIERR_NOTBUFFERED";
    case DIERR_EFFECTPLAYING: return "DIERR_EFFECTPLAYING";
    case DIERR_UNPLUGGED: return "DIERR_UNPLUGGED";
    case DIERR_REPORTFULL: return "DIERR_REPORTFULL";
    case DIERR_MAPFILEFAIL: return "DIERR_MAPFILEFAIL";
    case DIERR_NOTFOUND: return "DIERR_NOTFOUND";
    case DIERR_HANDLEEXISTS: return "DIERR_HANDLEEXISTS";
    case DIERR_NOTACQUIRED: return "DIERR_NOTACQUIRED";
    case DIERR_OUTOFMEMORY: return "DIERR_OUTOFMEMORY";
    case DIERR_NOTINITIALIZED: return "DIERR_NOTINITIALIZED";
    case DIERR_INPUTLOST: return "DIERR_INPUTLOST";
    case DIERR_INVALIDPARAM: return "DIERR_INVALIDPARAM";
    case DIERR_BADDRIVERVER: return "DIERR_BADDRIVERVER";
    case DIERR_ACQUIRED: return "DIERR_ACQUIRED";
    case DIERR_OLDDIRECTINPUTVERSION: return "DIERR_OLDDIRECTINPUTVERSION";
    case DIERR_BETADIRECTINPUTVERSION: return "DIERR_BETADIRECTINPUTVERSION";
    case DIERR_ALREADYINITIALIZED: return "DIERR_ALREADYINITIALIZED";
    case E_PENDING: return "E_PENDING";
    case E_POINTER: return "E_POINTER";
    case E_HANDLE: return "E_HANDLE";
    default: return "UNKNOWN";
    }
}

namespace
{
/// joystick instances carry SDL's instance id in Data1
const uint16_t JoystickMark2 = 0x4a4f;
const uint16_t JoystickMark3 = 0x5953;

// snprintf truncates a long name to 259 characters and always terminates the array.
void SetName(char (&dest)[260], const char* name)
{
    snprintf(dest, sizeof(dest), "%s", name);
}

DIDEVICEINSTANCE KeyboardInstance()
{
    DIDEVICEINSTANCE d = {};
    d.dwSize = sizeof(d);
    d.guidInstance = GUID_SysKeyboard;
    d.guidProduct = GUID_SysKeyboard;
    d.dwDevType = DI8DEVTYPE_KEYBOARD;
    SetName(d.tszInstanceName, "Keyboard");
    SetName(d.tszProductName, "Keyboard");
    return d;
}

DIDEVICEINSTANCE MouseInstance()
{
    DIDEVICEINSTANCE d = {};
    d.dwSize = sizeof(d);
    d.guidInstance = GUID_SysMouse;
    d.guidProduct = GUID_SysMouse;
    d.dwDevType = DI8DEVTYPE_MOUSE;
    SetName(d.tszInstanceName, "Mouse");
    SetName(d.tszProductName, "Mouse");
    return d;
}

// `index` is an SDL device index, valid from 0 to SDL_NumJoysticks() - 1. The product GUID is
// copied byte for byte in SDL's order, not converted per field, so SameProduct() in the device
// code can compare the raw bytes back.
DIDEVICEINSTANCE JoystickInstance(int index)
{
    DIDEVICEINSTANCE d = {};
    d.dwSize = sizeof(d);
    d.guidInstance.Data1 = uint32_t(SDL_JoystickGetDeviceInstanceID(index));
    d.guidInstance.Data2 = JoystickMark2;
    d.guidInstance.Data3 = JoystickMark3;
    const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
    static_assert(sizeof(product.data) == sizeof(GUID), "both GUIDs are 16 bytes");
    memcpy(&d.guidProduct.Data1, product.data, 4);
    memcpy(&d.guidProduct.Data2, product.data + 4, 2);
    memcpy(&d.guidProduct.Data3, product.data + 6, 2);
    memcpy(d.guidProduct.Data4, product.data + 8, 8);
    // SDL joysticks that SDL reports as game controllers are listed as gamepads, and every other
    // type as joysticks.
    d.dwDevType = SDL_JoystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? DI8DEVTYPE_GAMEPAD
                                                                                        : DI8DEVTYPE_JOYSTICK;
    const char* name = SDL_JoystickNameForIndex(index);
    SetName(d.tszInstanceName, name ? name : "Joystick");
    SetName(d.tszProductName, name ? name : "Joystick");
    return d;
}

/// SDL's count (negative on failure) up to a limit
uint32_t Count(int n, int limit)
{
    // For example, n = -1 gives 0, n = 5 with limit 8 gives 5, and n = 12 with limit 8 gives 8.
    return n <= 0 ? 0u : uint32_t(n < limit ? n : limit);
}

bool IsJoystickInstance(const GUID& g)
{
    // Only the two marker words are checked, not Data1. The keyboard and mouse GUIDs have zero in
    // both, so they never match.
    return g.Data2 == JoystickMark2 && g.Data3 == JoystickMark3;
}

/// whether a device type is asked for by a class or type of EnumDevices
bool Matches(uint32_t asked, uint32_t devType)
{
    // Values 0 to 4 are classes. Anything else is compared with the low byte of the type, so 0x14
    // matches joysticks but not gamepads (0x15). DI8DEVCLASS_DEVICE matches nothing, because every
    // listed device is a mouse, keyboard, joystick or gamepad.
    switch (asked)
    {
    case DI8DEVCLASS_ALL: return true;
    case DI8DEVCLASS_DEVICE: return false;
    case DI8DEVCLASS_POINTER: return devType == DI8DEVTYPE_MOUSE;
    case DI8DEVCLASS_KEYBOARD: return devType == DI8DEVTYPE_KEYBOARD;
    case DI8DEVCLASS_GAMECTRL: return devType == DI8DEVTYPE_JOYSTICK || devType == DI8DEVTYPE_GAMEPAD;
    default: return GET_DIDEVICE_TYPE(devType) == asked;
    }
}
}

//------------------------------------------------------------------------------
//  The interface
//------------------------------------------------------------------------------
DirectInput8::DirectInput8(const std::shared_ptr<InputHub>& h) :
    refCount(1),
    hub(h)
{
}

DirectInput8::~DirectInput8()
{
}

unsigned long DirectInput8::AddRef()
{
    return ++this->refCount;
}

unsigned long DirectInput8::Release()
{
    // Returns the decremented value it captured rather than reading refCount again, because the
    // object may already be deleted.
    const unsigned long n = --this->refCount;
    if (n == 0)
    {
        delete this;
    }
    return n;
}

HRESULT DirectInput8::EnumDevices(uint32_t devType, LPDIENUMDEVICESCALLBACK callback, void* ref, uint32_t flags)
{
    // DIEDFL_ATTACHEDONLY is the only accepted flag, and it changes nothing: every listed device
    // is attached.
    if (!callback || (flags & ~uint32_t(DIEDFL_ATTACHEDONLY)) != 0)
    {
        return DIERR_INVALIDPARAM;
    }
    // Class values above 4 must be a type from 0x11 to 0x18. So 0x10 is rejected, while 0x16 is
    // accepted but matches no listed device.
    if (devType > DI8DEVCLASS_GAMECTRL && (devType < DI8DEVTYPE_DEVICE || devType > DI8DEVTYPE_1STPERSON))
    {
        return DIERR_INVALIDPARAM;
    }
    // collected first: the callback may attach or remove joysticks
    std::vector<DIDEVICEINSTANCE> found;
    found.push_back(KeyboardInstance());
    found.push_back(MouseInstance());
    // Without the hub's joystick support, only the keyboard and the mouse are listed.
    if (this->hub->HasJoysticks())
    {
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; i++)
        {
            found.push_back(JoystickInstance(i));
        }
    }
    for (const DIDEVICEINSTANCE& d : found)
    {
        // Any answer other than DIENUM_STOP continues, and non-matching devices never reach the
        // callback.
        if (Matches(devType, d.dwDevType) && callback(&d, ref) == DIENUM_STOP)
        {
            break;
        }
    }
    // Succeeds even when no device matched.
    return DI_OK;
}

HRESULT DirectInput8::CreateDevice(const GUID& instance, DirectInputDevice8** device, void* outer)
{
    // *device is cleared before the other checks, so every failure after a non-null pointer leaves
    // it null.
    if (!device)
    {
        return E_POINTER;
    }
    *device = nullptr;
    if (outer)
    {
        return DIERR_NOAGGREGATION;
    }
    std::unique_ptr<DeviceState> state;
    if (instance == GUID_SysKeyboard)
    {
        // As the joystick branch shows, the three counts are axes, buttons and POVs: the keyboard
        // has 256 buttons, the mouse 3 axes and 8 buttons.
        state.reset(new DeviceState(DeviceKind::Keyboard, KeyboardInstance(), 0, 256, 0));
    }
    else if (instance == GUID_SysMouse)
    {
        state.reset(new DeviceState(DeviceKind::Mouse, MouseInstance(), 3, 8, 0));
    }
    else if (IsJoystickInstance(instance) && this->hub->HasJoysticks())
    {
        const int n = SDL_NumJoysticks();
        int index = -1;
        // Looks for the SDL index whose instance id matches Data1. A joystick removed since
        // enumeration gives no match, so the call answers DIERR_DEVICENOTREG.
        for (int i = 0; i < n && index < 0; i++)
        {
            if (uint32_t(SDL_JoystickGetDeviceInstanceID(i)) == instance.Data1)
            {
                index = i;
            }
        }
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (!joystick)
        {
            return DIERR_DEVICENOTREG;
        }
        // The SDL counts are capped at DeviceState's limits, so a joystick with more axes, buttons
        // or hats than those exposes only the first ones.
        state.reset(new DeviceState(DeviceKind::Joystick, JoystickInstance(index),
                                    Count(SDL_JoystickNumAxes(joystick), DeviceState::MaxAxes),
                                    Count(SDL_JoystickNumButtons(joystick), DeviceState::MaxButtons),
                                    Count(SDL_JoystickNumHats(joystick), DeviceState::MaxPOVs)));
        // The opened handle belongs to the state; the device object's destructor closes it.
        state->joystick = joystick;
        state->joystickId = SDL_JoystickInstanceID(joystick);
    }
    else
    {
        return DIERR_DEVICENOTREG;
    }
    // The raw pointer is taken before the unique_ptr is moved into the device. The hub then gets a
    // non-owning pointer, registered under its lock, which the destructor removes.
    DeviceState* s = state.get();
    *device = new DirectInputDevice8(this->hub, std::move(state));
    std::lock_guard<std::mutex> lock(this->hub->Lock());
    this->hub->Add(s);
    return DI_OK;
}

//------------------------------------------------------------------------------
//  Opening
//------------------------------------------------------------------------------
HINSTANCE GetModuleHandle(const char* moduleName)
{
    // RTLD_NOLOAD returns a handle only for a module already loaded and loads nothing; a null name
    // yields the main program.
    void* handle = dlopen(moduleName, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
    {
        // only looked up: the module stays loaded by whoever loaded it
        dlclose(handle);
    }
    return handle;
}

HRESULT DirectInput8Create(HINSTANCE instance, uint32_t version, const GUID& iid, DirectInput8** out, void* outer)
{
    // The checks run in this order: the output pointer is cleared first, then aggregation,
    // instance, exact version and interface. IID_IDirectInput8W is refused with DIERR_NOINTERFACE.
    if (!out)
    {
        return E_POINTER;
    }
    *out = nullptr;
    if (outer)
    {
        return DIERR_NOAGGREGATION;
    }
    if (!instance)
    {
        return DIERR_INVALIDPARAM;
    }
    if (version < DIRECTINPUT_VERSION)
    {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (version > DIRECTINPUT_VERSION)
    {
        return DIERR_BETADIRECTINPUTVERSION;
    }
    if (iid != IID_IDirectInput8A)
    {
        return DIERR_NOINTERFACE;
    }
    // A failed hub creation answers DIERR_GENERIC. Otherwise the caller receives the interface
    // holding its single reference.
    std::shared_ptr<InputHub> hub = InputHub::Create();
    if (!hub)
    {
        return DIERR_GENERIC;
    }
    *out = new DirectInput8(hub);
    return DI_OK;
}
}
}
