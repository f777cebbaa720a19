//------------------------------------------------------------------------------
//  nkeyboarddevice.cc
//------------------------------------------------------------------------------
#include "input/nkeyboarddevice.h"

// A keyboard device has buttons only, so axes and POVs must be zero. No value store is allocated.
nKeyboardDevice::nKeyboardDevice(nKernelServer* ks, nInputServer* is, int devNum, int axes, int buttons, int povs) :
    nInputDevice(ks, is, devNum, axes, buttons, povs)
{
    n_assert(0 == this->numAxes);
    n_assert(0 == this->numPovs);
}

// This device posts no event for a key change; it only checks that the index is non-negative.
void nKeyboardDevice::OnButton(int btnNum, bool /*pressed*/)
{
    n_assert(btnNum >= 0);
}
