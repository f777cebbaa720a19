//------------------------------------------------------------------------------
//  nrelmousedevice.cc
//------------------------------------------------------------------------------
#include "input/nrelmousedevice.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "util/nstring.h"

// Two slots per axis hold the last negative and positive half values. Only x and y have smoothing
// filters.
nRelMouseDevice::nRelMouseDevice(nKernelServer* ks, nInputServer* is, int devNum, int axes, int buttons, int povs) :
    nInputDevice(ks, is, devNum, axes, buttons, povs)
{
    this->xFilter.SetSize(FilterSize);
    this->yFilter.SetSize(FilterSize);
    if (this->numAxes > 0)
    {
        this->AllocValueStore(2 * this->numAxes);
    }
}

int nRelMouseDevice::GetDeviceId() const
{
    // Offsetting from the relative-mouse base by devNum gives each mouse a distinct event id.
    return nInputEvent::RelMouse + this->devNum;
}

void nRelMouseDevice::Export(nRoot* devDir)
{
    nString devName;
    devName.Format("relmouse%d", this->devNum);
    this->BeginExport(devDir, devName.Get());
    const int devId = this->GetDeviceId();
    for (int axis = 0; axis < this->numAxes && AxisName(axis); axis++)
    {
        this->ExportHalfAxes(devId, AxisName(axis), 2 * axis);
    }
    nString chn;
    for (int btn = 0; btn < this->numButtons; btn++)
    {
        chn.Format("btn%d", btn);
        this->ExportButton(devId, chn.Get(), btn);
    }
    this->EndExport();
}

// The moved flags are cleared before the frame's input arrives, so EndFrame can tell which axes
// received no motion this frame.
void nRelMouseDevice::BeginFrame(double t)
{
    this->xMoved = false;
    this->yMoved = false;
    nInputDevice::BeginFrame(t);
}

// The previous half values must be read with GetValue before SetValue overwrites them; otherwise
// the half-axis buttons would never see a transition.
void nRelMouseDevice::PutHalfAxes(int axisNum, float neg, float pos)
{
    const int devId = this->GetDeviceId();
    const int negIndex = 2 * axisNum;
    const int posIndex = negIndex + 1;
    this->PutAxisEvent(devId, negIndex, neg);
    this->PutAxisEvent(devId, posIndex, pos);
    this->PutAxisButtonEvents(devId, this->numButtons + negIndex, this->GetValue(negIndex), neg);
    this->PutAxisButtonEvents(devId, this->numButtons + posIndex, this->GetValue(posIndex), pos);
    this->SetValue(negIndex, neg);
    this->SetValue(posIndex, pos);
}

void nRelMouseDevice::OnAxis(int axisNum, int value)
{
    n_assert((axisNum >= 0) && (axisNum < this->numAxes));
    // Raw motion counts are scaled down tenfold, so 25 counts become 2.5 before filtering.
    float e = float(value) * 0.1f;
    if (0 == axisNum)
    {
        this->xMoved = true;
        this->xFilter.PushValue(e);
        e = this->xFilter.GetFilteredValue();
    }
    else if (1 == axisNum)
    {
        this->yMoved = true;
        this->yFilter.PushValue(e);
        e = this->yFilter.GetFilteredValue();
    }
    else if (2 == axisNum)
    {
        // a wheel notch is a click: down and up in the same frame
        const int devId = this->GetDeviceId();
        // Wheel notches reuse the virtual buttons that axis 2's halves would have (numButtons + 4
        // and + 5). A value of zero or less picks the negative one, so with 3 real buttons a
        // downward notch clicks button 7 and an upward notch clicks button 8. The early return
        // keeps the wheel off the axis slots.
        const int btn = this->numButtons + ((value <= 0) ? 4 : 5);
        this->PutButtonDownEvent(devId, btn);
        this->PutButtonUpEvent(devId, btn);
        return;
    }
    // Inversion flips only the y axis, and does so before the value is split into halves.
    if (this->inputServer->GetInvertMouse() && (1 == axisNum))
    {
        e = -e;
    }
    const float factor = this->inputServer->GetMouseFactor();
    // The factor scales each half's magnitude. For example, e = -2.5 with factor 2 gives neg = 5
    // and pos = 0.
    const float neg = (e < 0.0f) ? factor * -e : 0.0f;
    const float pos = (e > 0.0f) ? factor * e : 0.0f;
    this->PutHalfAxes(axisNum, neg, pos);
}

void nRelMouseDevice::OnButton(int btnNum, bool pressed)
{
    n_assert((btnNum >= 0) && (btnNum < this->numButtons));
    if (pressed)
    {
        this->PutButtonDownEvent(this->GetDeviceId(), btnNum);
    }
    else
    {
        this->PutButtonUpEvent(this->GetDeviceId(), btnNum);
    }
}

// Axes beyond y (such as the wheel) are never reset here.
void nRelMouseDevice::EndFrame()
{
    // an axis that did not move is at rest: 0 on both halves, held
    // half-axis buttons go up
    if ((this->numAxes >= 1) && !this->xMoved)
    {
        this->xFilter.PushValue(0.0f);
        this->PutHalfAxes(0, 0.0f, 0.0f);
    }
    if ((this->numAxes >= 2) && !this->yMoved)
    {
        this->yFilter.PushValue(0.0f);
        this->PutHalfAxes(1, 0.0f, 0.0f);
    }
}
