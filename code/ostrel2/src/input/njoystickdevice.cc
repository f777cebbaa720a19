//------------------------------------------------------------------------------
//  njoystickdevice.cc
//------------------------------------------------------------------------------
#include "input/njoystickdevice.h"
#include "input/ninputevent.h"
#include "kernel/nkernelserver.h"
#include "util/nstring.h"

// Each axis takes two value slots (negative half, positive half) and each POV takes four (left,
// right, up, down), so 3 axes and 1 POV give 2 * (3 + 2 * 1) = 10 slots: axes in 0..5 and the POV
// in 6..9. With no axes and no POVs, no value store is allocated.
nJoystickDevice::nJoystickDevice(nKernelServer* ks, nInputServer* is, int devNum, int axes, int buttons, int povs) :
    nInputDevice(ks, is, devNum, axes, buttons, povs)
{
    // Every smoothing filter gets the same window length, including those for axes this device
    // does not have.
    for (nAxisFilter& f : this->filters)
    {
        f.SetSize(FilterSize);
    }
    const int s = 2 * (this->numAxes + 2 * this->numPovs);
    if (s > 0)
    {
        this->AllocValueStore(s);
    }
}

int nJoystickDevice::GetDeviceId() const
{
    // Offsetting the joystick base id by devNum gives each joystick its own id, which tags every
    // event it posts.
    return nInputEvent::Joystick + this->devNum;
}

void nJoystickDevice::Export(nRoot* devDir)
{
    nString devName;
    devName.Format("joy%d", this->devNum);
    this->BeginExport(devDir, devName.Get());
    const int devId = this->GetDeviceId();
    // Export stops at the first axis that has no name, even if numAxes is larger; those later axes
    // still post events but get no channel.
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
    // Only the first NumExportedPovs POVs get channels. Horizontal names sit at slot b and
    // vertical names at b + 2, the same layout OnPov writes.
    static const char* const horiNames[NumExportedPovs] = {"a", "c", "e"};
    static const char* const vertNames[NumExportedPovs] = {"b", "d", "f"};
    for (int pov = 0; pov < this->numPovs && pov < NumExportedPovs; pov++)
    {
        const int b = 2 * (this->numAxes + 2 * pov);
        this->ExportHalfAxes(devId, horiNames[pov], b);
        this->ExportHalfAxes(devId, vertNames[pov], b + 2);
    }
    this->EndExport();
}

// Splits a signed value in -1..1 into two non-negative halves and squares them, which gives finer
// control near the centre. For example, c = -0.5 gives neg = 0.25 and pos = 0. Half-axis buttons
// are numbered after the real buttons. Each is compared against the stored previous value before
// the store is overwritten; reversing that order would hide every transition.
void nJoystickDevice::PutHalfAxes(int axisNum, float c)
{
    const int negAxisIndex = 2 * axisNum;
    const int posAxisIndex = negAxisIndex + 1;
    n_assert(negAxisIndex < this->numValues);
    n_assert(posAxisIndex < this->numValues);
    const float neg = (c < 0.0f) ? c * c : 0.0f;
    const float pos = (c > 0.0f) ? c * c : 0.0f;
    const int devId = this->GetDeviceId();
    this->PutAxisEvent(devId, negAxisIndex, neg);
    this->PutAxisEvent(devId, posAxisIndex, pos);
    this->PutAxisButtonEvents(devId, this->numButtons + negAxisIndex, this->valueStore[negAxisIndex], neg);
    this->PutAxisButtonEvents(devId, this->numButtons + posAxisIndex, this->valueStore[posAxisIndex], pos);
    this->valueStore[negAxisIndex] = neg;
    this->valueStore[posAxisIndex] = pos;
}

void nJoystickDevice::OnAxis(int axisNum, int value)
{
    n_assert((axisNum >= 0) && (axisNum < this->numAxes));
    float c = 0.0f;
    // a device whose range could not be read reports its axes centred
    if (this->maxRange > this->minRange)
    {
        // Maps minRange..maxRange onto -1..1 in double precision. For example, with range
        // 0..65535, the value 49151 gives 0.75 * 2 - 1 = 0.5.
        c = float((double(value) - double(this->minRange)) / (double(this->maxRange) - double(this->minRange)) *
                      2.0 -
                  1.0);
    }
    // Dead zone: readings within 0.01 of centre count as exactly centred, so they post 0 and
    // release the half-axis buttons.
    if ((c > -0.01f) && (c < 0.01f))
    {
        c = 0.0f;
    }
    // Only axes below NumFilteredAxes are smoothed; higher axes pass their raw scaled value
    // through.
    if (axisNum < NumFilteredAxes)
    {
        this->filters[axisNum].PushValue(c);
        c = this->filters[axisNum].GetFilteredValue();
    }
    this->PutHalfAxes(axisNum, c);
}

void nJoystickDevice::OnButton(int btnNum, bool pressed)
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

void nJoystickDevice::OnPov(int povNum, int value)
{
    n_assert((povNum >= 0) && (povNum < this->numPovs));
    // hundredths of a degree clockwise from north; the low 16 bits all set
    // mean centred
    const unsigned int r = unsigned(value);
    float left = 0.0f;
    float right = 0.0f;
    float up = 0.0f;
    float down = 0.0f;
    // The eight sectors are each 4500 hundredths (45 degrees) wide and centred on a compass
    // direction. For example, 9000 gives right only, 4500 gives up and right, and 34000 wraps
    // round to up.
    if ((r & 0xffff) != 0xffff)
    {
        if ((r > 33750) || (r <= 2250))
        {
            up = 1.0f;
        }
        else if (r <= 6750)
        {
            up = right = 1.0f;
        }
        else if (r <= 11250)
        {
            right = 1.0f;
        }
        else if (r <= 15750)
        {
            down = right = 1.0f;
        }
        else if (r <= 20250)
        {
            down = 1.0f;
        }
        else if (r <= 24750)
        {
            down = left = 1.0f;
        }
        else if (r <= 29250)
        {
            left = 1.0f;
        }
        else
        {
            up = left = 1.0f;
        }
    }
    // The slot layout matches the constructor and Export: horizontal negative, horizontal
    // positive, vertical negative, vertical positive.
    const int horiNegAxisIndex = 2 * (this->numAxes + 2 * povNum);
    const int horiPosAxisIndex = horiNegAxisIndex + 1;
    const int vertNegAxisIndex = horiNegAxisIndex + 2;
    const int vertPosAxisIndex = horiNegAxisIndex + 3;
    n_assert(horiNegAxisIndex < this->numValues);
    n_assert(horiPosAxisIndex < this->numValues);
    n_assert(vertNegAxisIndex < this->numValues);
    n_assert(vertPosAxisIndex < this->numValues);
    // The order left, right, up, down maps "up" to the vertical negative slot and "down" to the
    // vertical positive one.
    const float values[4] = {left, right, up, down};
    const int devId = this->GetDeviceId();
    // All four axis events are posted first; the button transitions for the four slots follow in a
    // second pass.
    for (int i = 0; i < 4; i++)
    {
        this->PutAxisEvent(devId, horiNegAxisIndex + i, values[i]);
    }
    for (int i = 0; i < 4; i++)
    {
        // A reference lets the old value feed the transition check and then be replaced in the
        // same step.
        float& stored = this->valueStore[horiNegAxisIndex + i];
        this->PutAxisButtonEvents(devId, this->numButtons + horiNegAxisIndex + i, stored, values[i]);
        stored = values[i];
    }
}

// Pushing the newest sample again moves the filter average towards a held position, so a stick
// held still settles on its true value instead of staying at a smoothed intermediate. Axes beyond
// NumFilteredAxes are not re-sent.
void nJoystickDevice::EndFrame()
{
    // a held stick sends no records: its last position reports every frame
    for (int axis = 0; axis < this->numAxes && axis < NumFilteredAxes; axis++)
    {
        nAxisFilter& f = this->filters[axis];
        f.PushValue(f.GetNewestValue());
        this->PutHalfAxes(axis, f.GetFilteredValue());
    }
}
