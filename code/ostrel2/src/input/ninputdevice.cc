//------------------------------------------------------------------------------
//  ninputdevice.cc
//------------------------------------------------------------------------------
#include "input/ninputdevice.h"
#include "input/ninputserver.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "util/nstring.h"

// Both server pointers must be non-null, as asserted. The export helpers below go through
// kernelServer and the event helpers through inputServer. The device number and the axis, button
// and pov counts are stored as given.
nInputDevice::nInputDevice(nKernelServer* ks, nInputServer* is, int num, int axes, int buttons, int povs) :
    kernelServer(ks),
    inputServer(is),
    devNum(num),
    numAxes(axes),
    numButtons(buttons),
    numPovs(povs)
{
    n_assert(this->kernelServer);
    n_assert(this->inputServer);
}

nInputDevice::~nInputDevice()
{
    // The device must already be out of any list when it is deleted. delete[] on a null valueStore
    // does nothing, so a device that never called AllocValueStore needs no extra check.
    n_assert2(!this->IsLinked(), "the server unlinks a device before it deletes it");
    delete[] this->valueStore;
}

const char* nInputDevice::AxisName(int axisNum)
{
    // An index from 0 to NumAxisNames-1 selects a one-letter name; for example, 3 gives "r". Any
    // other index, negative ones included, gives nullptr, so callers must check before formatting.
    static const char* const names[NumAxisNames] = {"x", "y", "z", "r", "s", "t", "u", "v", "w"};
    return (axisNum >= 0 && axisNum < NumAxisNames) ? names[axisNum] : nullptr;
}

void nInputDevice::SetAxisRange(int min, int max)
{
    // The values are stored without any check; nothing requires min to be below max.
    this->minRange = min;
    this->maxRange = max;
}

void nInputDevice::AllocValueStore(int s)
{
    // The store is allocated once per device: the assert on a null store rejects a second call.
    // The trailing () zero-fills the store, so GetValue returns 0.0f for a slot never set; s=4
    // gives four zeroes at indices 0 to 3.
    n_assert(s > 0);
    n_assert(0 == this->valueStore);
    this->numValues = s;
    this->valueStore = new float[s]();
}

float nInputDevice::GetValue(int index) const
{
    // The bound is checked only by assertion; index must lie in [0, numValues).
    n_assert2((index >= 0) && (index < this->numValues), "a value index lies within the value store");
    return this->valueStore[index];
}

void nInputDevice::SetValue(int index, float value)
{
    n_assert2((index >= 0) && (index < this->numValues), "a value index lies within the value store");
    this->valueStore[index] = value;
}

//------------------------------------------------------------------------------
//  The frame: the base takes the time and nothing else
//------------------------------------------------------------------------------
void nInputDevice::Export(nRoot* /*devDir*/)
{
}

void nInputDevice::BeginFrame(double t)
{
    // This class only records the frame time. Export, the On* hooks and EndFrame do nothing here.
    this->frameTime = t;
}

void nInputDevice::OnAxis(int /*axisNum*/, int /*value*/)
{
}

void nInputDevice::OnButton(int /*btnNum*/, bool /*pressed*/)
{
}

void nInputDevice::OnPov(int /*povNum*/, int /*value*/)
{
}

void nInputDevice::EndFrame()
{
}

//------------------------------------------------------------------------------
//  Channels
//------------------------------------------------------------------------------
void nInputDevice::BeginExport(nRoot* devDir, const char* devName)
{
    n_assert(devDir);
    // The device node devName is created under devDir, then its "channels" child is created under
    // it. The pushes and pops net out to one level, leaving the cwd at "channels", so ExportAxis
    // and ExportButton create their nenv entries there. Each call must be paired with one
    // EndExport.
    this->kernelServer->PushCwd(devDir);
    nRoot* dev = this->kernelServer->New("nroot", devName);
    this->kernelServer->PopCwd();
    this->kernelServer->PushCwd(dev);
    nRoot* devChannels = this->kernelServer->New("nroot", "channels");
    n_assert(devChannels);
    this->kernelServer->PopCwd();
    this->kernelServer->PushCwd(devChannels);
}

void nInputDevice::EndExport()
{
    // Pops the single level that BeginExport left pushed.
    this->kernelServer->PopCwd();
}

void nInputDevice::ExportAxis(int devId, const char* chnName, int index)
{
    n_assert(chnName);
    nString desc;
    // The channel value is a text description that the server's ParseEvent reads back attribute by
    // attribute. For example, devId 2 and index 1 give "devid=2 type=<AxisMove value> axis=1".
    desc.Format("devid=%d type=%d axis=%d", devId, int(nInputEvent::AxisMove), index);
    static_cast<nEnv*>(this->kernelServer->New("nenv", chnName))->SetS(desc.Get());
}

void nInputDevice::ExportButton(int devId, const char* chnName, int index)
{
    n_assert(chnName);
    nString desc;
    // The format is the same, with type ButtonDown and "btn=". nInputMapping::Matches lets a
    // ButtonDown pattern match presses, releases and double clicks of that button.
    desc.Format("devid=%d type=%d btn=%d", devId, int(nInputEvent::ButtonDown), index);
    static_cast<nEnv*>(this->kernelServer->New("nenv", chnName))->SetS(desc.Get());
}

void nInputDevice::ExportHalfAxes(int devId, const char* name, int negIndex)
{
    // One axis becomes four channels: "-name" and "+name" as axes negIndex and negIndex+1, and
    // "-namebtn" and "+namebtn" as buttons numbered after the device's numButtons. For example,
    // name "x", negIndex 0 and numButtons 8 give axes 0 and 1 and buttons 8 and 9.
    nString chn;
    chn.Format("-%s", name);
    this->ExportAxis(devId, chn.Get(), negIndex);
    chn.Format("+%s", name);
    this->ExportAxis(devId, chn.Get(), negIndex + 1);
    chn.Format("-%sbtn", name);
    this->ExportButton(devId, chn.Get(), this->numButtons + negIndex);
    chn.Format("+%sbtn", name);
    this->ExportButton(devId, chn.Get(), this->numButtons + negIndex + 1);
}

//------------------------------------------------------------------------------
//  Events
//------------------------------------------------------------------------------
void nInputDevice::PutAxisEvent(int devId, int index, float value)
{
    // The event comes from the server's reusable pool. LinkEvent appends it to the frame's list
    // and also files it in the event index.
    nInputEvent* e = this->inputServer->NewEvent();
    e->SetType(nInputEvent::AxisMove);
    e->SetDeviceId(devId);
    e->SetAxis(index);
    e->SetAxisValue(value);
    this->inputServer->LinkEvent(e);
}

void nInputDevice::PutButtonDownEvent(int devId, int btn)
{
    nInputEvent* e = this->inputServer->NewEvent();
    e->SetType(nInputEvent::ButtonDown);
    e->SetDeviceId(devId);
    e->SetButton(btn);
    this->inputServer->LinkEvent(e);
}

void nInputDevice::PutButtonUpEvent(int devId, int btn)
{
    nInputEvent* e = this->inputServer->NewEvent();
    e->SetType(nInputEvent::ButtonUp);
    e->SetDeviceId(devId);
    e->SetButton(btn);
    this->inputServer->LinkEvent(e);
}

void nInputDevice::PutAxisButtonEvents(int devId, int btn, float oldValue, float newValue)
{
    // This turns a half-axis value into button edges. Down fires only when the old value is
    // exactly zero and the new one is positive. Up fires when a positive value drops to zero or
    // below. For example, 0→0.3 gives down, 0.3→0.7 gives nothing, and 0.7→0 gives up; a negative
    // old value never leads to a down.
    if ((newValue > 0.0f) && (oldValue == 0.0f))
    {
        this->PutButtonDownEvent(devId, btn);
    }
    else if ((newValue <= 0.0f) && (oldValue > 0.0f))
    {
        this->PutButtonUpEvent(devId, btn);
    }
}
