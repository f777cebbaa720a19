#ifndef N_JOYSTICKDEVICE_H
#define N_JOYSTICKDEVICE_H
//------------------------------------------------------------------------------
//  nJoystickDevice: a joystick or gamepad, "joy<n>".
//
//  An axis value maps its range to -1..1 with a small dead zone around the
//  centre; the first four axes are smoothed over the last three values.
//  Each half axis carries the square of its side (finer control near the
//  centre). The first four axes report every frame, so a held stick keeps
//  reporting. Hats become four half axes each (left, right, up, down) that
//  are 0 or 1; the hat channels follow the axes' in the value store.
//------------------------------------------------------------------------------
#include "input/naxisfilter.h"
#include "input/ninputdevice.h"

class nJoystickDevice : public nInputDevice
{
public:
    enum
    {
        FilterSize = 3,
        /// the axes that are smoothed and report every frame
        NumFilteredAxes = 4,
        /// hats that get channels; a further hat still has values
        NumExportedPovs = 3,
    };

    nJoystickDevice(nKernelServer* ks, nInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);

    void Export(nRoot* devDir) override;
    void OnAxis(int axisNum, int value) override;
    void OnButton(int btnNum, bool pressed) override;
    void OnPov(int povNum, int value) override;
    void EndFrame() override;

    int GetDeviceId() const;

private:
    /// sends the half axes of axis `axisNum` at position c (-1..1)
    void PutHalfAxes(int axisNum, float c);

    nAxisFilter filters[NumFilteredAxes];
};

#endif
