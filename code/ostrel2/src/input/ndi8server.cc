//------------------------------------------------------------------------------
//  ndi8server.cc: the server's life and its frame. Opening DirectInput and
//  reading the devices are in ndi8server_dinput.cc.
//------------------------------------------------------------------------------
#include "input/ndi8server.h"
#include "input/ndi8device.h"
#include "input/ninputdevice.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDI8Server, "ninputserver")

nDI8Server::nDI8Server() :
    refDevices("/sys/share/input/devs"),
    refHwnd("/sys/env/hwnd"),
    di8(nullptr),
    hwnd(0),
    numKeyboards(0),
    numMice(0),
    numJoysticks(0)
{
}

// KillDirectInput empties both lists; the asserts check that it did.
nDI8Server::~nDI8Server()
{
    this->KillDirectInput();
    n_assert2(this->di8DevList.IsEmpty(), "every device record goes with DirectInput");
    n_assert2(this->inputDevList.IsEmpty(), "every device object goes with DirectInput");
}

// May run only once, and a DirectInput failure here ends the program.
void nDI8Server::Open()
{
    n_assert2(nullptr == this->di8, "the input server is opened once");
    nInputServer::Open();
    if (!this->InitDirectInput())
    {
        n_fatal_error("nDI8Server: Could not initialize DirectInput8!\n");
    }
}

// Reads the integer stored at /sys/env/hwnd. Returns 0 when that entry is missing, is not an nenv
// or does not hold an integer.
uint32_t nDI8Server::GetWindowHandle()
{
    nRoot* obj = this->refHwnd.isvalid();
    if (obj && obj->IsA("nenv"))
    {
        nEnv* env = static_cast<nEnv*>(obj);
        if (nArg::Int == env->GetType())
        {
            return uint32_t(env->GetI());
        }
    }
    return 0;
}

// When the window changes, each device is unacquired so its cooperative level can be set for the
// new window. ReadDevice acquires it again on its next read.
void nDI8Server::CheckWindowHandle()
{
    const uint32_t current = this->GetWindowHandle();
    if (current == this->hwnd)
    {
        return;
    }
    this->hwnd = current;
    for (nDI8Device* dev = static_cast<nDI8Device*>(this->di8DevList.GetHead()); dev; dev = dev->GetSucc())
    {
        dev->GetDevice()->Unacquire();
        this->SetCooperativeLevel(dev, current);
    }
}

void nDI8Server::Trigger(double time)
{
    // a long pause (a debugger, a loading screen) or a frozen clock would
    // throw the smoothed axes: both become one short frame
    double frameTime = time - this->GetTime();
    // Example: a previous time of 10.0 and a time of 15.0 give 5.0, which is above 2.0, so the
    // frame counts as 0.0001 s.
    if ((frameTime <= 0.0001) || (frameTime > 2.0))
    {
        frameTime = 0.0001;
    }
    // Every input device opens its frame before any record is read and closes it after all are
    // read, so this frame's records land between BeginFrame and EndFrame. Without DirectInput only
    // the base server runs.
    if (this->di8)
    {
        this->CheckWindowHandle();
        nInputDevice* first = static_cast<nInputDevice*>(this->inputDevList.GetHead());
        for (nInputDevice* d = first; d; d = d->GetSucc())
        {
            d->BeginFrame(frameTime);
        }
        for (nDI8Device* dev = static_cast<nDI8Device*>(this->di8DevList.GetHead()); dev; dev = dev->GetSucc())
        {
            this->ReadDevice(dev);
        }
        for (nInputDevice* d = first; d; d = d->GetSucc())
        {
            d->EndFrame();
        }
    }
    nInputServer::Trigger(time);
}
