//------------------------------------------------------------------------------
//  ndi8server_dinput.cc: opening DirectInput, the device records and their
//  device objects, and reading the devices' buffered data each frame.
//------------------------------------------------------------------------------
#include "input/ndi8device.h"
#include "input/ndi8server.h"
#include "input/njoystickdevice.h"
#include "input/nkeyboarddevice.h"
#include "input/nrelmousedevice.h"
#include "kernel/nkernelserver.h"

using namespace platform::input;

namespace
{
/// what a buffered record's offset stands for
struct Target
{
    // Ignore records are dropped. The other kinds carry an index into the device's axes, buttons
    // or hats.
    enum Kind
    {
        Ignore,
        Axis,
        Button,
        Pov,
    };
    Kind kind;
    int index;
};

// Maps a buffered record's byte offset within its device's data format to an object index.
// Keyboard offsets are scan codes, so scan code 1 is button 0, and an offset of 0 gives -1, which
// DispatchRecord rejects.
Target RecordTarget(nDI8Device::Kind kind, uint32_t offset)
{
    switch (kind)
    {
    case nDI8Device::Keyboard:
        return {Target::Button, int(offset) - 1};
    case nDI8Device::Mouse:
        // Mouse X, Y and Z are four-byte fields at the start of the format, so dividing by 4 gives
        // axes 0, 1 and 2. Button offsets count one byte each from the first button.
        if ((DIMOFS_X == offset) || (DIMOFS_Y == offset) || (DIMOFS_Z == offset))
        {
            return {Target::Axis, int(offset / 4)};
        }
        if ((offset >= DIMOFS_BUTTON(0)) && (offset <= DIMOFS_BUTTON(7)))
        {
            return {Target::Button, int(offset - DIMOFS_BUTTON0)};
        }
        break;
    case nDI8Device::Joystick:
        // Joystick X, Y and Z map the same way to axes 0 to 2, and the Z rotation becomes axis 3.
        if ((DIJOFS_X == offset) || (DIJOFS_Y == offset) || (DIJOFS_Z == offset))
        {
            return {Target::Axis, int(offset / 4)};
        }
        if (DIJOFS_RZ == offset)
        {
            return {Target::Axis, 3};
        }
        // Hats are four-byte fields, so only aligned offsets among the first four count; hat 2
        // sits 8 bytes past hat 0.
        if ((offset >= DIJOFS_POV(0)) && (offset <= DIJOFS_POV(3)) && (0 == (offset % 4)))
        {
            return {Target::Pov, int((offset - DIJOFS_POV0) / 4)};
        }
        // Only the first 16 joystick buttons are read.
        if ((offset >= DIJOFS_BUTTON(0)) && (offset <= DIJOFS_BUTTON(15)))
        {
            return {Target::Button, int(offset - DIJOFS_BUTTON0)};
        }
        break;
    case nDI8Device::None:
        break;
    }
    // rotations, sliders, higher buttons: not read
    return {Target::Ignore, 0};
}

// Sets one DWORD property, and DirectInput needs both size fields filled. how and obj choose the
// whole device (DIPH_DEVICE with obj 0) or a single object.
HRESULT SetDwordProperty(DirectInputDevice8* d, DIPROPID prop, uint32_t how, uint32_t obj, uint32_t value)
{
    DIPROPDWORD p = {};
    p.diph.dwSize = sizeof(p);
    p.diph.dwHeaderSize = sizeof(p.diph);
    p.diph.dwObj = obj;
    p.diph.dwHow = how;
    p.dwData = value;
    return d->SetProperty(prop, &p.diph);
}

/// prints a failed set-up call; the device stays in use
void Check(HRESULT hr, const char* call, const nDI8Device* dev)
{
    if (FAILED(hr))
    {
        n_log_print("nDI8Server: %s failed on '%s' with '%s'\n", call, dev->GetInstanceName(), DIResultString(hr));
    }
}
}

//------------------------------------------------------------------------------
//  Opening and closing
//------------------------------------------------------------------------------
bool nDI8Server::InitDirectInput()
{
    // Steps: the module handle, the DirectInput interface, one record per attached device through
    // EnumDevicesCallback, then the engine's device objects. Any failure returns false, which Open
    // treats as fatal.
    HINSTANCE instance = GetModuleHandle(nullptr);
    if (!instance)
    {
        n_log_print("nDI8Server: GetModuleHandle() failed!\n");
        return false;
    }
    HRESULT hr = DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &this->di8, nullptr);
    if (FAILED(hr))
    {
        n_log_print("nDI8Server: DirectInput8Create() failed with '%s'!\n", DIResultString(hr));
        return false;
    }
    hr = this->di8->EnumDevices(DI8DEVCLASS_ALL, EnumDevicesCallback, this, DIEDFL_ATTACHEDONLY);
    if (FAILED(hr))
    {
        n_log_print("nDI8Server: EnumDevices() failed with '%s'\n", DIResultString(hr));
        n_log_print("nDI8Server: Failed to initialize DInput devices!\n");
        return false;
    }
    this->InitInputDevices();
    return true;
}

// Device objects go first, then the records they point to, whose destructors release their
// DirectInput devices. The interface goes last.
void nDI8Server::KillDirectInput()
{
    nNode* node;
    while (nullptr != (node = this->inputDevList.RemHead()))
    {
        delete static_cast<nInputDevice*>(node);
    }
    while (nullptr != (node = this->di8DevList.RemHead()))
    {
        delete static_cast<nDI8Device*>(node);
    }
    if (this->di8)
    {
        this->di8->Release();
        this->di8 = nullptr;
    }
}

// Always continues, so a device that cannot be used is skipped without ending the enumeration.
int nDI8Server::EnumDevicesCallback(const DIDEVICEINSTANCE* inst, void* self)
{
    static_cast<nDI8Server*>(self)->AddDevice(inst);
    return DIENUM_CONTINUE;
}

// Keeps only mice, keyboards, joysticks and gamepads, the last two both as joysticks. Other types
// return false before any DirectInput object is made.
bool nDI8Server::AddDevice(const DIDEVICEINSTANCE* inst)
{
    nDI8Device::Kind kind = nDI8Device::None;
    switch (GET_DIDEVICE_TYPE(inst->dwDevType))
    {
    case DI8DEVTYPE_MOUSE: kind = nDI8Device::Mouse; break;
    case DI8DEVTYPE_KEYBOARD: kind = nDI8Device::Keyboard; break;
    case DI8DEVTYPE_JOYSTICK:
    case DI8DEVTYPE_GAMEPAD: kind = nDI8Device::Joystick; break;
    default: return false;
    }

    DirectInputDevice8* device = nullptr;
    HRESULT hr = this->di8->CreateDevice(inst->guidInstance, &device, nullptr);
    if (FAILED(hr))
    {
        n_log_print("nDI8Server: CreateDevice() failed on '%s' with '%s', device skipped\n", inst->tszInstanceName,
                    DIResultString(hr));
        return false;
    }
    // The capability counts become the record's axis, button and hat counts, which later bound the
    // records it accepts.
    DIDEVCAPS caps = {};
    caps.dwSize = sizeof(caps);
    hr = device->GetCapabilities(&caps);
    if (FAILED(hr))
    {
        n_log_print("nDI8Server: GetCapabilities() failed!\n");
        device->Release();
        return false;
    }

    // From here on the record owns the device and releases it when deleted.
    nDI8Device* dev = new nDI8Device;
    dev->SetDevice(device);
    dev->SetInstanceName(inst->tszInstanceName);
    dev->SetProductName(inst->tszProductName);
    dev->SetKind(kind);
    dev->SetNumAxes(int(caps.dwAxes));
    dev->SetNumButtons(int(caps.dwButtons));
    dev->SetNumPovs(int(caps.dwPOVs));
    this->di8DevList.AddTail(dev);

    // A window handle must exist by now. Storing it means the first CheckWindowHandle sees no
    // change.
    const uint32_t window = this->GetWindowHandle();
    n_assert2(window, "/sys/env/hwnd is NULL -- perhaps nWin32WindowHandler::OpenWindow() has not been called.");
    this->hwnd = window;
    this->SetCooperativeLevel(dev, window);
    this->SetupDevice(dev);
    // The result is not checked, because ReadDevice acquires again on every read.
    device->Acquire();
    return true;
}

// Non-exclusive foreground access: the device delivers only while the window is in the foreground,
// other programs can still read it, and the Windows key is disabled. A failure is only logged.
void nDI8Server::SetCooperativeLevel(nDI8Device* dev, uint32_t window)
{
    const HRESULT hr = dev->GetDevice()->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY);
    if (FAILED(hr))
    {
        n_log_print("SetCooperativeLevel() failed on '%s' with '%s'\n", dev->GetInstanceName(), DIResultString(hr));
    }
}

// Every kind gets a data format and a buffer of InputBufferSize records, which ReadDevice drains
// each frame.
void nDI8Server::SetupDevice(nDI8Device* dev)
{
    DirectInputDevice8* d = dev->GetDevice();
    switch (dev->GetKind())
    {
    case nDI8Device::Keyboard:
        Check(d->SetDataFormat(&c_dfDIKeyboard), "SetDataFormat()", dev);
        Check(SetDwordProperty(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, InputBufferSize), "SetProperty(BUFFERSIZE)",
              dev);
        break;

    case nDI8Device::Mouse:
        Check(d->SetDataFormat(&c_dfDIMouse2), "SetDataFormat()", dev);
        Check(SetDwordProperty(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, InputBufferSize), "SetProperty(BUFFERSIZE)",
              dev);
        // Mouse axes report movement rather than position. The range -50..50 is stored on the
        // record and later copied to its engine device.
        Check(SetDwordProperty(d, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_REL), "SetProperty(AXISMODE)",
              dev);
        dev->SetAxisRange(-50, 50);
        break;

    case nDI8Device::Joystick:
    {
        Check(d->SetDataFormat(&c_dfDIJoystick), "SetDataFormat()", dev);
        Check(SetDwordProperty(d, DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, InputBufferSize), "SetProperty(BUFFERSIZE)",
              dev);
        Check(SetDwordProperty(d, DIPROP_AXISMODE, DIPH_DEVICE, 0, DIPROPAXISMODE_ABS), "SetProperty(AXISMODE)",
              dev);
        // DirectInput gives dead zone and saturation in hundredths of a percent of the range: 250
        // ignores the middle 2.5%, and 9999 reaches the end at 99.99%.
        Check(SetDwordProperty(d, DIPROP_DEADZONE, DIPH_DEVICE, 0, 250), "SetProperty(DEADZONE)", dev);
        Check(SetDwordProperty(d, DIPROP_SATURATION, DIPH_DEVICE, 0, 9999), "SetProperty(SATURATION)", dev);
        // The X axis range stands for every axis. If it cannot be read, the range is 0..0.
        DIPROPRANGE range = {};
        range.diph.dwSize = sizeof(range);
        range.diph.dwHeaderSize = sizeof(range.diph);
        range.diph.dwObj = DIJOFS_X;
        range.diph.dwHow = DIPH_BYOFFSET;
        if (SUCCEEDED(d->GetProperty(DIPROP_RANGE, &range.diph)))
        {
            dev->SetAxisRange(range.lMin, range.lMax);
        }
        else
        {
            dev->SetAxisRange(0, 0);
        }
        break;
    }

    case nDI8Device::None:
        break;
    }
}

// Creates one engine device per record, numbered per kind in list order: the first keyboard is 0
// and the second is 1, whatever mice lie between them. Keyboards get only buttons, and mice get no
// hats.
void nDI8Server::InitInputDevices()
{
    nKernelServer* ks = nKernelServer::Instance();
    for (nDI8Device* dev = static_cast<nDI8Device*>(this->di8DevList.GetHead()); dev; dev = dev->GetSucc())
    {
        nInputDevice* d = nullptr;
        switch (dev->GetKind())
        {
        case nDI8Device::Keyboard:
            d = new nKeyboardDevice(ks, this, this->numKeyboards++, 0, dev->GetNumButtons(), 0);
            break;
        case nDI8Device::Mouse:
            d = new nRelMouseDevice(ks, this, this->numMice++, dev->GetNumAxes(), dev->GetNumButtons(), 0);
            d->SetAxisRange(dev->GetMinRange(), dev->GetMaxRange());
            break;
        case nDI8Device::Joystick:
            d = new nJoystickDevice(ks, this, this->numJoysticks++, dev->GetNumAxes(), dev->GetNumButtons(),
                                    dev->GetNumPovs());
            d->SetAxisRange(dev->GetMinRange(), dev->GetMaxRange());
            break;
        // None records are skipped, so d is set wherever it is used below.
        case nDI8Device::None:
            continue;
        }
        d->SetDevice(dev);
        // Each device is linked to its record, which DispatchRecord matches on, and is exported
        // under /sys/share/input/devs.
        d->Export(this->refDevices.get());
        this->inputDevList.AddTail(d);
    }
}

//------------------------------------------------------------------------------
//  The frame
//------------------------------------------------------------------------------
void nDI8Server::ReadDevice(nDI8Device* dev)
{
    DirectInputDevice8* d = dev->GetDevice();
    // Acquire runs every frame, restoring access lost to another window or to CheckWindowHandle.
    // S_FALSE means access was already held.
    HRESULT hr = d->Acquire();
    if (DIERR_UNPLUGGED == hr)
    {
        // The log line appears only when FirstAbsence returns true. SetPresent is called once the
        // device answers again.
        if (dev->FirstAbsence())
        {
            n_log_print("nDI8Server: '%s' was unplugged; it delivers again once it is plugged back in\n",
                        dev->GetInstanceName());
        }
        return;
    }
    // another window has the focus, or the device cannot start: next frame
    if ((DI_OK != hr) && (S_FALSE != hr))
    {
        return;
    }
    dev->SetPresent();
    // Poll fetches fresh data for devices that need polling.
    d->Poll();

    DIDEVICEOBJECTDATA records[InputBufferSize];
    // numRecords goes in as the buffer's capacity and comes back as the number of records read.
    uint32_t numRecords = InputBufferSize;
    hr = d->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &numRecords, 0);
    if (FAILED(hr))
    {
        return;
    }
    // DI_BUFFEROVERFLOW is a success code, so the kept records are still dispatched. The log
    // appears only when FirstOverflow returns true.
    if ((DI_BUFFEROVERFLOW == hr) && dev->FirstOverflow())
    {
        n_log_print("nDI8Server: '%s' sent more than %d records in one frame; the first %d were kept\n",
                    dev->GetInstanceName(), int(InputBufferSize), int(InputBufferSize));
    }
    for (uint32_t i = 0; i < numRecords; i++)
    {
        this->DispatchRecord(dev, records[i]);
    }
}

void nDI8Server::DispatchRecord(nDI8Device* dev, const DIDEVICEOBJECTDATA& record)
{
    // Records outside the device's counted objects are dropped. Example: a joystick with 3 axes
    // that sends Z rotation maps to axis 3, which is not below 3.
    const Target t = RecordTarget(dev->GetKind(), record.dwOfs);
    bool within = true;
    switch (t.kind)
    {
    case Target::Ignore: return;
    case Target::Axis: within = (t.index < dev->GetNumAxes()); break;
    case Target::Button: within = (t.index >= 0) && (t.index < dev->GetNumButtons()); break;
    case Target::Pov: within = (t.index < dev->GetNumPovs()); break;
    }
    if (!within)
    {
        // a device that counts fewer objects than it reports (a z rotation
        // without a z axis, say)
        if (dev->FirstStrayRecord())
        {
            n_log_print("nDI8Server: '%s' sent data at offset %u, beyond what it has (%d axes, %d buttons, %d hats); "
                        "such data is dropped\n",
                        dev->GetInstanceName(), unsigned(record.dwOfs), dev->GetNumAxes(), dev->GetNumButtons(),
                        dev->GetNumPovs());
        }
        return;
    }
    // Every engine device linked to this record receives the value.
    for (nInputDevice* d = static_cast<nInputDevice*>(this->inputDevList.GetHead()); d; d = d->GetSucc())
    {
        if (d->GetDevice() != dev)
        {
            continue;
        }
        switch (t.kind)
        {
        // Axis data is read as signed, so movement in the negative direction arrives negative. A
        // button is down when bit 0x80 is set, and a centred hat reported as -1 stays -1.
        case Target::Axis: d->OnAxis(t.index, int(int32_t(record.dwData))); break;
        case Target::Button: d->OnButton(t.index, 0 != (record.dwData & 0x80)); break;
        case Target::Pov: d->OnPov(t.index, int(int32_t(record.dwData))); break;
        case Target::Ignore: break;
        }
    }
}
