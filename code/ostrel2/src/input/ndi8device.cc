//------------------------------------------------------------------------------
//  ndi8device.cc
//------------------------------------------------------------------------------
#include "input/ndi8device.h"

nDI8Device::nDI8Device()
{
}

// Passing null to SetDevice unacquires and releases the held DirectInput device.
nDI8Device::~nDI8Device()
{
    this->SetDevice(nullptr);
}

// The record owns the device it holds. The old one is unacquired and released before the new one
// is stored.
void nDI8Device::SetDevice(platform::input::DirectInputDevice8* dev)
{
    if (this->device)
    {
        this->device->Unacquire();
        this->device->Release();
    }
    this->device = dev;
}

void nDI8Device::SetInstanceName(const char* name)
{
    n_assert(name);
    this->instanceName = name;
}

void nDI8Device::SetProductName(const char* name)
{
    n_assert(name);
    this->productName = name;
}

// These counts bound the indices DispatchRecord accepts from a device's buffered data.
void nDI8Device::SetNumAxes(int num)
{
    n_assert(num >= 0);
    this->numAxes = num;
}

void nDI8Device::SetNumButtons(int num)
{
    n_assert(num >= 0);
    this->numButtons = num;
}

void nDI8Device::SetNumPovs(int num)
{
    n_assert(num >= 0);
    this->numPovs = num;
}
