#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
//------------------------------------------------------------------------------
//  nDI8Server: the input server over the system's input devices at
//  /sys/servers/input.
//
//  Open() opens DirectInput, makes a device record (nDI8Device) per
//  keyboard, mouse and joystick and wraps each in an input device object
//  (nKeyboardDevice, nRelMouseDevice "relmouse<n>", nJoystickDevice
//  "joy<n>") that exports its channels under /sys/share/input/devs. Every
//  Trigger() reads the records' buffered data, hands it to the device
//  objects, which link input events, and then runs the input server's
//  frame. The window's keyboard and mouse (keyb0, mouse0) deliver through
//  the window handler as before.
//
//  The devices are cooperative with the window published in /sys/env/hwnd:
//  they deliver only while it has the focus, and follow it when it changes.
//------------------------------------------------------------------------------
#include "input/ninputserver.h"
#include "kernel/nautoref.h"
#include "util/nlist.h"

#include <cstdint>

class nDI8Device;
class nInputDevice;

namespace platform
{
namespace input
{
class DirectInput8;
struct DIDEVICEINSTANCE;
struct DIDEVICEOBJECTDATA;
}
}

class nDI8Server : public nInputServer
{
public:
    enum
    {
        /// records per device and frame; the device buffers no more
        InputBufferSize = 512,
    };

    nDI8Server();

    /// opens the devices; failing to open DirectInput is fatal
    void Open() override;
    /// reads the devices, then the input server's frame
    void Trigger(double time) override;

    /// the device objects (nInputDevice), in the order of the records
    const nList& GetInputDeviceList() const { return this->inputDevList; }

protected:
    ~nDI8Server() override;

private:
    bool InitDirectInput();
    void KillDirectInput();
    static int EnumDevicesCallback(const platform::input::DIDEVICEINSTANCE* inst, void* self);
    /// a device record for an enumerated device; false when skipped
    bool AddDevice(const platform::input::DIDEVICEINSTANCE* inst);
    /// the data format and properties the device's kind needs
    void SetupDevice(nDI8Device* dev);
    void SetCooperativeLevel(nDI8Device* dev, uint32_t hwnd);
    void InitInputDevices();

    /// the handle in /sys/env/hwnd, 0 when there is none
    uint32_t GetWindowHandle();
    /// a new window: every device cooperates with it from now on
    void CheckWindowHandle();
    void ReadDevice(nDI8Device* dev);
    /// one record to every device object of the record's device
    void DispatchRecord(nDI8Device* dev, const platform::input::DIDEVICEOBJECTDATA& record);

    nAutoRef<nRoot> refDevices;
    nAutoRef<nRoot> refHwnd;
    platform::input::DirectInput8* di8;
    nList di8DevList;
    nList inputDevList;
    /// the window the cooperative levels were last set for
    uint32_t hwnd;
    int numKeyboards;
    int numMice;
    int numJoysticks;
};

#endif
