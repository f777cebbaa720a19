#ifndef PLATFORM_INPUT_DINPUT_H
#define PLATFORM_INPUT_DINPUT_H
//------------------------------------------------------------------------------
//  The input devices: DirectInput-style device objects over SDL.
//
//  An interface (DirectInput8) enumerates one keyboard, one mouse and then
//  SDL's joysticks, and creates device objects (DirectInputDevice8) for
//  them. A device object reports what its device does as buffered records
//  (DIDEVICEOBJECTDATA): the offset of the object that changed in the
//  device's data format, and its new value or, for relative mouse axes, the
//  movement. Records wait in the object's buffer (DIPROP_BUFFERSIZE records)
//  until GetDeviceData() reads them; once the buffer is full, further
//  records are dropped and the next read answers DI_BUFFEROVERFLOW, once.
//
//  Where the input comes from:
//  - keyboard and mouse: SDL's keyboard and mouse events, seen through an
//    event watch as SDL queues them (so the window's message pump still
//    gets every event). Keys report DIK_ scan codes (0x80 pressed), the
//    mouse relative x, y and wheel (120 a notch, positive away from the
//    user) and buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons;
//  - joysticks: SDL's joysticks (SDL_JoystickAttachVirtual() makes one
//    without hardware), updated by Poll(). SDL's axes fill x, y, z, z
//    rotation, x rotation, y rotation and the two sliders in that order;
//    hats report the POV angle in hundredths of a degree clockwise from
//    north, 0xFFFFFFFF centred;
//  - PostDeviceData(): records from whoever holds a device object (hosts
//    with input of their own, tests), under the same rules.
//
//  Only an acquired object buffers input. Under a foreground cooperative
//  level it is acquired only while its window has the keyboard focus and
//  loses the acquisition when the focus goes (the next read answers
//  DIERR_INPUTLOST). The focus is SDL's for SDL windows; a window SDL does
//  not know (a headless one) counts as focused until SDL focus events say
//  otherwise. A removed joystick still hands out what it buffered before it
//  went (SDL centres its axes, hats and buttons on the way out); then it is
//  unacquired and Acquire() answers DIERR_UNPLUGGED until a joystick of the
//  same product is attached again.
//
//  Objects are reference counted: the creator owns one reference and gives
//  it back with Release(). Calls are safe from any thread.
//------------------------------------------------------------------------------
#include <atomic>
#include <cstdint>
#include <memory>

namespace platform
{
namespace input
{
typedef int32_t HRESULT;
/// a window id (platform/window), 0 for none
typedef uint32_t HWND;
typedef void* HINSTANCE;

// results: success is zero or positive
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT DI_OK = S_OK;
/// the call changed nothing (already acquired, not acquired, not polled)
constexpr HRESULT DI_NOEFFECT = S_FALSE;
/// records were dropped because the buffer was full
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;
constexpr HRESULT DI_POLLEDDEVICE = 2;
constexpr HRESULT DI_DOWNLOADSKIPPED = 3;
constexpr HRESULT DI_EFFECTRESTARTED = 4;
constexpr HRESULT DI_TRUNCATED = 8;
constexpr HRESULT DI_SETTINGSNOTSAVED = 11;
constexpr HRESULT DI_TRUNCATEDANDRESTARTED = 12;
constexpr HRESULT DI_WRITEPROTECT = 19;

constexpr HRESULT E_PENDING = -100;
constexpr HRESULT E_POINTER = -101;
constexpr HRESULT E_HANDLE = -102;
constexpr HRESULT DIERR_UNSUPPORTED = -1;
constexpr HRESULT DIERR_NOINTERFACE = -2;
constexpr HRESULT DIERR_GENERIC = -3;
constexpr HRESULT DIERR_NOAGGREGATION = -4;
constexpr HRESULT DIERR_DEVICENOTREG = -5;
constexpr HRESULT DIERR_DEVICEFULL = -6;
constexpr HRESULT DIERR_MOREDATA = -7;
constexpr HRESULT DIERR_NOTDOWNLOADED = -8;
constexpr HRESULT DIERR_HASEFFECTS = -9;
constexpr HRESULT DIERR_NOTEXCLUSIVEACQUIRED = -10;
constexpr HRESULT DIERR_INCOMPLETEEFFECT = -11;
constexpr HRESULT DIERR_NOTBUFFERED = -12;
constexpr HRESULT DIERR_EFFECTPLAYING = -13;
constexpr HRESULT DIERR_UNPLUGGED = -14;
constexpr HRESULT DIERR_REPORTFULL = -15;
constexpr HRESULT DIERR_MAPFILEFAIL = -16;
constexpr HRESULT DIERR_NOTFOUND = -17;
constexpr HRESULT DIERR_HANDLEEXISTS = -18;
constexpr HRESULT DIERR_NOTACQUIRED = -19;
constexpr HRESULT DIERR_OUTOFMEMORY = -20;
constexpr HRESULT DIERR_NOTINITIALIZED = -21;
constexpr HRESULT DIERR_INPUTLOST = -22;
constexpr HRESULT DIERR_INVALIDPARAM = -23;
constexpr HRESULT DIERR_BADDRIVERVER = -24;
constexpr HRESULT DIERR_ACQUIRED = -25;
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = -26;
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = -27;
constexpr HRESULT DIERR_ALREADYINITIALIZED = -28;
/// a foreground device while its window lacks the focus: someone else
/// holds the input (the code of DIERR_HANDLEEXISTS)
constexpr HRESULT DIERR_OTHERAPPHASPRIO = DIERR_HANDLEEXISTS;

inline bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}

inline bool FAILED(HRESULT hr)
{
    return hr < 0;
}

/// The symbolic name of a result ("DIERR_INPUTLOST"); "UNKNOWN" for codes
/// without one. Codes that share a value go by the first name above.
const char* DIResultString(HRESULT hr);

constexpr uint32_t DIRECTINPUT_VERSION = 0x0800;

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b)
{
    return !(a == b);
}

/// the interfaces DirectInput8Create() knows: only the 8-bit-text one is
/// offered
extern const GUID IID_IDirectInput8A;
extern const GUID IID_IDirectInput8W;
/// the instances of the system keyboard and mouse
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;

// device classes (EnumDevices) and types (the low byte of dwDevType)
enum : uint32_t
{
    DI8DEVCLASS_ALL = 0,
    DI8DEVCLASS_DEVICE = 1,
    DI8DEVCLASS_POINTER = 2,
    DI8DEVCLASS_KEYBOARD = 3,
    DI8DEVCLASS_GAMECTRL = 4,

    DI8DEVTYPE_DEVICE = 0x11,
    DI8DEVTYPE_MOUSE = 0x12,
    DI8DEVTYPE_KEYBOARD = 0x13,
    DI8DEVTYPE_JOYSTICK = 0x14,
    DI8DEVTYPE_GAMEPAD = 0x15,
    DI8DEVTYPE_DRIVING = 0x16,
    DI8DEVTYPE_FLIGHT = 0x17,
    DI8DEVTYPE_1STPERSON = 0x18,
};

inline uint32_t GET_DIDEVICE_TYPE(uint32_t devType)
{
    return devType & 0xff;
}

// EnumDevices flags and callback answers
enum : uint32_t
{
    DIEDFL_ALLDEVICES = 0,
    DIEDFL_ATTACHEDONLY = 1,
};
enum : int
{
    DIENUM_STOP = 0,
    DIENUM_CONTINUE = 1,
};

// cooperative levels
enum : uint32_t
{
    DISCL_EXCLUSIVE = 0x01,
    DISCL_NONEXCLUSIVE = 0x02,
    DISCL_FOREGROUND = 0x04,
    DISCL_BACKGROUND = 0x08,
    DISCL_NOWINKEY = 0x10,
};

// capabilities (DIDEVCAPS::dwFlags)
enum : uint32_t
{
    DIDC_ATTACHED = 0x01,
    DIDC_POLLEDDEVICE = 0x02,
};

// data format flags and GetDeviceData() flags
enum : uint32_t
{
    DIDF_ABSAXIS = 1,
    DIDF_RELAXIS = 2,

    DIGDD_PEEK = 1,
};

// properties, and how their header names the object
enum DIPROPID : uint32_t
{
    DIPROP_BUFFERSIZE = 1,
    DIPROP_AXISMODE = 2,
    DIPROP_RANGE = 4,
    DIPROP_DEADZONE = 5,
    DIPROP_SATURATION = 6,
};
enum : uint32_t
{
    DIPH_DEVICE = 0,
    DIPH_BYOFFSET = 1,
    DIPH_BYID = 2,

    DIPROPAXISMODE_ABS = 0,
    DIPROPAXISMODE_REL = 1,
};
/// the largest buffer a device object takes
constexpr uint32_t DI_MAXBUFFERSIZE = 65536;

// offsets of the standard formats
enum : uint32_t
{
    DIMOFS_X = 0,
    DIMOFS_Y = 4,
    DIMOFS_Z = 8,
    DIMOFS_BUTTON0 = 12,

    DIJOFS_X = 0,
    DIJOFS_Y = 4,
    DIJOFS_Z = 8,
    DIJOFS_RX = 12,
    DIJOFS_RY = 16,
    DIJOFS_RZ = 20,
    DIJOFS_SLIDER0 = 24,
    DIJOFS_POV0 = 32,
    DIJOFS_BUTTON0 = 48,
};

inline uint32_t DIJOFS_SLIDER(uint32_t n)
{
    return DIJOFS_SLIDER0 + 4 * n;
}
inline uint32_t DIJOFS_POV(uint32_t n)
{
    return DIJOFS_POV0 + 4 * n;
}
inline uint32_t DIJOFS_BUTTON(uint32_t n)
{
    return DIJOFS_BUTTON0 + n;
}
inline uint32_t DIMOFS_BUTTON(uint32_t n)
{
    return DIMOFS_BUTTON0 + n;
}

/// POV value of a centred hat
constexpr uint32_t DI_POVCENTERED = 0xFFFFFFFFu;

// keyboard offsets: the key's scan code
enum : uint32_t
{
    DIK_ESCAPE = 0x01,
    DIK_1 = 0x02, // to DIK_9 = 0x0A
    DIK_0 = 0x0B,
    DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D,
    DIK_BACK = 0x0E,
    DIK_TAB = 0x0F,
    DIK_Q = 0x10,
    DIK_W = 0x11,
    DIK_E = 0x12,
    DIK_R = 0x13,
    DIK_T = 0x14,
    DIK_Y = 0x15,
    DIK_U = 0x16,
    DIK_I = 0x17,
    DIK_O = 0x18,
    DIK_P = 0x19,
    DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_A = 0x1E,
    DIK_S = 0x1F,
    DIK_D = 0x20,
    DIK_F = 0x21,
    DIK_G = 0x22,
    DIK_H = 0x23,
    DIK_J = 0x24,
    DIK_K = 0x25,
    DIK_L = 0x26,
    DIK_SEMICOLON = 0x27,
    DIK_APOSTROPHE = 0x28,
    DIK_GRAVE = 0x29,
    DIK_LSHIFT = 0x2A,
    DIK_BACKSLASH = 0x2B,
    DIK_Z = 0x2C,
    DIK_X = 0x2D,
    DIK_C = 0x2E,
    DIK_V = 0x2F,
    DIK_B = 0x30,
    DIK_N = 0x31,
    DIK_M = 0x32,
    DIK_COMMA = 0x33,
    DIK_PERIOD = 0x34,
    DIK_SLASH = 0x35,
    DIK_RSHIFT = 0x36,
    DIK_MULTIPLY = 0x37,
    DIK_LMENU = 0x38,
    DIK_SPACE = 0x39,
    DIK_CAPITAL = 0x3A,
    DIK_F1 = 0x3B, // to DIK_F10 = 0x44
    DIK_NUMLOCK = 0x45,
    DIK_SCROLL = 0x46,
    DIK_NUMPAD7 = 0x47,
    DIK_NUMPAD8 = 0x48,
    DIK_NUMPAD9 = 0x49,
    DIK_SUBTRACT = 0x4A,
    DIK_NUMPAD4 = 0x4B,
    DIK_NUMPAD5 = 0x4C,
    DIK_NUMPAD6 = 0x4D,
    DIK_ADD = 0x4E,
    DIK_NUMPAD1 = 0x4F,
    DIK_NUMPAD2 = 0x50,
    DIK_NUMPAD3 = 0x51,
    DIK_NUMPAD0 = 0x52,
    DIK_DECIMAL = 0x53,
    DIK_OEM_102 = 0x56,
    DIK_F11 = 0x57,
    DIK_F12 = 0x58,
    DIK_F13 = 0x64,
    DIK_F14 = 0x65,
    DIK_F15 = 0x66,
    DIK_NUMPADEQUALS = 0x8D,
    DIK_NUMPADENTER = 0x9C,
    DIK_RCONTROL = 0x9D,
    DIK_DIVIDE = 0xB5,
    DIK_SYSRQ = 0xB7,
    DIK_RMENU = 0xB8,
    DIK_PAUSE = 0xC5,
    DIK_HOME = 0xC7,
    DIK_UP = 0xC8,
    DIK_PRIOR = 0xC9,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_END = 0xCF,
    DIK_DOWN = 0xD0,
    DIK_NEXT = 0xD1,
    DIK_INSERT = 0xD2,
    DIK_DELETE = 0xD3,
    DIK_LWIN = 0xDB,
    DIK_RWIN = 0xDC,
    DIK_APPS = 0xDD,
};

/// A device as EnumDevices() reports it. Joysticks carry SDL's joystick
/// GUID as the product.
struct DIDEVICEINSTANCE
{
    uint32_t dwSize;
    GUID guidInstance;
    GUID guidProduct;
    uint32_t dwDevType;
    char tszInstanceName[260];
    char tszProductName[260];
};

struct DIDEVCAPS
{
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwDevType;
    uint32_t dwAxes;
    uint32_t dwButtons;
    uint32_t dwPOVs;
};

/// The layout of a device's state; only the standard layouts below exist.
struct DIDATAFORMAT
{
    uint32_t dwSize;
    /// DIDF_ABSAXIS or DIDF_RELAXIS: the axis mode it starts with
    uint32_t dwFlags;
    /// bytes of the state; every offset lies below
    uint32_t dwDataSize;
    uint32_t dwNumAxes;
    uint32_t dwNumButtons;
    uint32_t dwNumPOVs;
};

/// 256 keys, the offset is the DIK_ code
extern const DIDATAFORMAT c_dfDIKeyboard;
/// x, y, wheel and 4 buttons
extern const DIDATAFORMAT c_dfDIMouse;
/// x, y, wheel and 8 buttons
extern const DIDATAFORMAT c_dfDIMouse2;
/// 8 axes (x, y, z, the three rotations, two sliders), 4 POVs, 32 buttons
extern const DIDATAFORMAT c_dfDIJoystick;

/// One buffered record: 20 bytes.
struct DIDEVICEOBJECTDATA
{
    uint32_t dwOfs;
    /// axes: the value, or the movement for relative axes (two's
    /// complement); buttons and keys: 0x80 while pressed; POVs: the angle
    uint32_t dwData;
    /// milliseconds (SDL's clock)
    uint32_t dwTimeStamp;
    /// increases with time; records of one event share it
    uint32_t dwSequence;
    uint32_t uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "a record is 20 bytes");

struct DIPROPHEADER
{
    uint32_t dwSize;
    uint32_t dwHeaderSize;
    /// 0 for DIPH_DEVICE, the object's offset for DIPH_BYOFFSET
    uint32_t dwObj;
    uint32_t dwHow;
};

struct DIPROPDWORD
{
    DIPROPHEADER diph;
    uint32_t dwData;
};

struct DIPROPRANGE
{
    DIPROPHEADER diph;
    int32_t lMin;
    int32_t lMax;
};

class DeviceState;
class DirectInput8;
class InputHub;

enum class DeviceKind
{
    Keyboard,
    Mouse,
    Joystick,
};

/// A keyboard, mouse or joystick.
class DirectInputDevice8
{
public:
    unsigned long AddRef();
    unsigned long Release();

    HRESULT GetCapabilities(DIDEVCAPS* caps);
    HRESULT GetDeviceInfo(DIDEVICEINSTANCE* info);
    /// one of the standard formats that fits the device; not while acquired
    HRESULT SetDataFormat(const DIDATAFORMAT* format);
    /// DIPROP_BUFFERSIZE (device, up to DI_MAXBUFFERSIZE, not while
    /// acquired), DIPROP_AXISMODE (device; the format's mode only),
    /// DIPROP_DEADZONE and DIPROP_SATURATION (joystick axes, 0..10000),
    /// DIPROP_RANGE (joystick axes, lMin < lMax); axis properties name one
    /// axis by offset or every axis with DIPH_DEVICE
    HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header);
    HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header);
    /// exactly one of exclusive and non-exclusive and one of foreground and
    /// background; a foreground level needs a window; not while acquired.
    /// Exclusive access is granted but not enforced.
    HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
    /// DI_OK, S_FALSE when already acquired, DIERR_OTHERAPPHASPRIO for a
    /// foreground device whose window lacks the focus, DIERR_UNPLUGGED,
    /// DIERR_INVALIDPARAM without a data format
    HRESULT Acquire();
    HRESULT Unacquire();
    /// joysticks: reads SDL's joysticks; keyboard and mouse: DI_NOEFFECT
    HRESULT Poll();
    /// Moves up to *count records (the oldest first) into `data` (null
    /// drops them) and sets *count to the number moved; DIGDD_PEEK leaves
    /// them buffered. DI_BUFFEROVERFLOW once after records were dropped.
    HRESULT GetDeviceData(uint32_t recordSize, DIDEVICEOBJECTDATA* data, uint32_t* count, uint32_t flags);
    /// Records that reach every acquired object of this device as its own
    /// input would (time stamps kept, sequence numbers given here);
    /// DIERR_INVALIDPARAM, with nothing posted, when an offset is not an
    /// object of this object's data format.
    HRESULT PostDeviceData(const DIDEVICEOBJECTDATA* data, uint32_t count);

private:
    friend class DirectInput8;

    DirectInputDevice8(const std::shared_ptr<InputHub>& hub, std::unique_ptr<DeviceState> state);
    ~DirectInputDevice8();
    DirectInputDevice8(const DirectInputDevice8&) = delete;
    DirectInputDevice8& operator=(const DirectInputDevice8&) = delete;

    /// after the joystick was removed: takes another SDL joystick of the
    /// same product when one is attached
    void Replug();

    std::atomic<unsigned long> refCount;
    std::shared_ptr<InputHub> hub;
    /// guarded by the hub's lock
    std::unique_ptr<DeviceState> state;
};

typedef int (*LPDIENUMDEVICESCALLBACK)(const DIDEVICEINSTANCE* device, void* ref);

/// The interface: enumerates and creates devices.
class DirectInput8
{
public:
    unsigned long AddRef();
    unsigned long Release();

    /// Calls `callback` for every device of the class (DI8DEVCLASS_*) or
    /// type (DI8DEVTYPE_*): the keyboard, the mouse, then SDL's joysticks
    /// in SDL's order (game controllers as gamepads, the others as
    /// joysticks), until it answers DIENUM_STOP.
    HRESULT EnumDevices(uint32_t devType, LPDIENUMDEVICESCALLBACK callback, void* ref, uint32_t flags);
    /// a device object of an enumerated instance; DIERR_DEVICENOTREG for
    /// an instance that is not attached
    HRESULT CreateDevice(const GUID& instance, DirectInputDevice8** device, void* outer);

private:
    friend HRESULT DirectInput8Create(HINSTANCE instance, uint32_t version, const GUID& iid, DirectInput8** out,
                                      void* outer);

    explicit DirectInput8(const std::shared_ptr<InputHub>& hub);
    ~DirectInput8();
    DirectInput8(const DirectInput8&) = delete;
    DirectInput8& operator=(const DirectInput8&) = delete;

    std::atomic<unsigned long> refCount;
    std::shared_ptr<InputHub> hub;
};

/// The handle of the program (a null name) or of a loaded library; null
/// when there is none.
HINSTANCE GetModuleHandle(const char* moduleName);

/// Opens the input devices: version DIRECTINPUT_VERSION, interface
/// IID_IDirectInput8A, no aggregation. Starts SDL's joystick support (a
/// system without it still has the keyboard and the mouse).
HRESULT DirectInput8Create(HINSTANCE instance, uint32_t version, const GUID& iid, DirectInput8** out, void* outer);
}
}
#endif
