#ifndef N_DI8DEVICE_H
#define N_DI8DEVICE_H
//------------------------------------------------------------------------------
//  nDI8Device: one DirectInput device of the DirectInput server, a node of
//  its device record list: the device object (owned: unacquired and
//  released with the record), its names, its kind, its axis range and the
//  numbers of axes, buttons and hats it reports.
//
//  The record also remembers which of the device's faults it has reported,
//  so that a device that keeps failing is named once, not every frame.
//------------------------------------------------------------------------------
#include "platform/input/dinput.h"
#include "util/nnode.h"
#include "util/nstring.h"

class nDI8Device : public nNode
{
public:
    enum Kind
    {
        None = 0,
        Keyboard = 1,
        Mouse = 2,
        Joystick = 3,
    };

    nDI8Device();
    /// unacquires and releases the device; the node must be unlinked
    ~nDI8Device();

    nDI8Device* GetSucc() const { return static_cast<nDI8Device*>(nNode::GetSucc()); }

    /// takes over the caller's reference
    void SetDevice(platform::input::DirectInputDevice8* dev);
    platform::input::DirectInputDevice8* GetDevice() const { return this->device; }

    void SetInstanceName(const char* name);
    const char* GetInstanceName() const { return this->instanceName.Get(); }
    void SetProductName(const char* name);
    const char* GetProductName() const { return this->productName.Get(); }

    void SetKind(Kind k) { this->kind = k; }
    Kind GetKind() const { return this->kind; }

    void SetAxisRange(int min, int max)
    {
        this->minRange = min;
        this->maxRange = max;
    }
    int GetMinRange() const { return this->minRange; }
    int GetMaxRange() const { return this->maxRange; }

    void SetNumAxes(int num);
    int GetNumAxes() const { return this->numAxes; }
    void SetNumButtons(int num);
    int GetNumButtons() const { return this->numButtons; }
    void SetNumPovs(int num);
    int GetNumPovs() const { return this->numPovs; }

    /// true the first time the device's buffer overflows
    bool FirstOverflow() { return FirstTime(this->overflowReported); }
    /// true the first time the device sends data for an object it lacks
    bool FirstStrayRecord() { return FirstTime(this->strayReported); }
    /// true once per removal; SetPresent() re-arms it
    bool FirstAbsence() { return FirstTime(this->absenceReported); }
    void SetPresent() { this->absenceReported = false; }

private:
    nDI8Device(const nDI8Device&) = delete;
    nDI8Device& operator=(const nDI8Device&) = delete;

    /// sets the flag; true when it was clear
    static bool FirstTime(bool& reported)
    {
        const bool first = !reported;
        reported = true;
        return first;
    }

    platform::input::DirectInputDevice8* device = nullptr;
    nString instanceName;
    nString productName;
    Kind kind = None;
    int minRange = 0;
    int maxRange = 0;
    int numAxes = 0;
    int numButtons = 0;
    int numPovs = 0;
    bool overflowReported = false;
    bool strayReported = false;
    bool absenceReported = false;
};

#endif
