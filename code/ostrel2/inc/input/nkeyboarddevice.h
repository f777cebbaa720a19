#ifndef N_KEYBOARDDEVICE_H
#define N_KEYBOARDDEVICE_H
//------------------------------------------------------------------------------
//  nKeyboardDevice: the DirectInput keyboard, inert. Keyboard events come
//  from the window handler (keyb0), which also knows the characters; the
//  device's key records are taken and dropped.
//------------------------------------------------------------------------------
#include "input/ninputdevice.h"

class nKeyboardDevice : public nInputDevice
{
public:
    nKeyboardDevice(nKernelServer* ks, nInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);

    void OnButton(int btnNum, bool pressed) override;
};

#endif
