#ifndef N_RELMOUSEDEVICE_H
#define N_RELMOUSEDEVICE_H
//------------------------------------------------------------------------------
//  nRelMouseDevice: the mouse in relative mode, "relmouse<n>".
//
//  x and y movements are scaled by 0.1, smoothed over the last five
//  records, scaled by the input server's mouse factor (y inverted when the
//  server says so) and split into half axes. A frame in which an axis does
//  not move sends 0 on both its halves. The wheel (axis 2) is a pair of
//  buttons: each notch presses and releases -zbtn (towards the user) or
//  +zbtn (away) within the frame.
//------------------------------------------------------------------------------
#include "input/naxisfilter.h"
#include "input/ninputdevice.h"

class nRelMouseDevice : public nInputDevice
{
public:
    enum
    {
        FilterSize = 5,
    };

    nRelMouseDevice(nKernelServer* ks, nInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);

    void Export(nRoot* devDir) override;
    void BeginFrame(double frameTime) override;
    void OnAxis(int axisNum, int value) override;
    void OnButton(int btnNum, bool pressed) override;
    void EndFrame() override;

    int GetDeviceId() const;

private:
    /// sends both halves of axis `axisNum` and stores them
    void PutHalfAxes(int axisNum, float neg, float pos);

    nAxisFilter xFilter;
    nAxisFilter yFilter;
    bool xMoved = false;
    bool yMoved = false;
};

#endif
