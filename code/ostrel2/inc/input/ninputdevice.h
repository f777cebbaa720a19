#ifndef N_INPUTDEVICE_H
#define N_INPUTDEVICE_H
//------------------------------------------------------------------------------
//  nInputDevice: the base of the input device objects of the DirectInput
//  server. One object reads one device record: it describes its channels
//  under /sys/share/input/devs, takes the record's buffered axis, button and
//  hat data frame by frame and links input events into the input server.
//
//  Axes are split into half axes: axis a has the value index 2a for its
//  negative and 2a + 1 for its positive half. The value store keeps the
//  value last sent on every half-axis channel, so that a half axis can act
//  as a button (down when it leaves 0, up when it returns). Half-axis
//  buttons are numbered after the device's own buttons: numButtons + index.
//------------------------------------------------------------------------------
#include "util/nnode.h"

class nDI8Device;
class nInputServer;
class nKernelServer;
class nRoot;

class nInputDevice : public nNode
{
public:
    /// axes get names (and channels) up to this number
    enum
    {
        NumAxisNames = 9,
    };

    nInputDevice(nKernelServer* ks, nInputServer* is, int devNum, int numAxes, int numButtons, int numPovs);
    /// the node must be unlinked
    virtual ~nInputDevice();

    /// describes the device's channels under `devDir` (/sys/share/input/devs)
    virtual void Export(nRoot* devDir);
    /// the frame's time in seconds
    virtual void BeginFrame(double frameTime);
    virtual void OnAxis(int axisNum, int value);
    virtual void OnButton(int btnNum, bool pressed);
    virtual void OnPov(int povNum, int value);
    virtual void EndFrame();

    nInputDevice* GetSucc() const { return static_cast<nInputDevice*>(nNode::GetSucc()); }

    void SetDevice(nDI8Device* dev) { this->device = dev; }
    nDI8Device* GetDevice() const { return this->device; }
    void SetAxisRange(int min, int max);
    int GetMinRange() const { return this->minRange; }
    int GetMaxRange() const { return this->maxRange; }
    int GetDeviceNum() const { return this->devNum; }
    int GetNumAxes() const { return this->numAxes; }
    int GetNumButtons() const { return this->numButtons; }
    int GetNumPovs() const { return this->numPovs; }
    double GetFrameTime() const { return this->frameTime; }

    /// "x", "y", "z", "r", "s", "t", "u", "v", "w"; null beyond them
    static const char* AxisName(int axisNum);

protected:
    /// creates the axis channel `chnName` in the current working object
    virtual void ExportAxis(int devId, const char* chnName, int index);
    /// creates the button channel `chnName` in the current working object
    virtual void ExportButton(int devId, const char* chnName, int index);
    virtual void PutAxisEvent(int devId, int index, float value);
    virtual void PutButtonDownEvent(int devId, int btn);
    virtual void PutButtonUpEvent(int devId, int btn);
    /// a button down when the half axis leaves 0, a button up when it
    /// returns to 0
    virtual void PutAxisButtonEvents(int devId, int btn, float oldValue, float newValue);

    /// the four channels of an axis or a hat direction: "-name", "+name"
    /// on the value indexes `negIndex` and `negIndex` + 1, and their
    /// buttons "-namebtn", "+namebtn"
    void ExportHalfAxes(int devId, const char* name, int negIndex);
    /// creates the object's nroot `devName` under `devDir` and its
    /// "channels", which becomes the current working object; EndExport()
    /// restores the previous one
    void BeginExport(nRoot* devDir, const char* devName);
    void EndExport();

    /// one value per half-axis channel, all 0; made once
    void AllocValueStore(int s);
    float GetValue(int index) const;
    void SetValue(int index, float value);

    nKernelServer* kernelServer;
    nInputServer* inputServer;
    double frameTime = 0.0;
    nDI8Device* device = nullptr;
    int devNum;
    int minRange = 0;
    int maxRange = 10;
    int numAxes;
    int numButtons;
    int numPovs;
    int numValues = 0;
    float* valueStore = nullptr;

private:
    nInputDevice(const nInputDevice&) = delete;
    nInputDevice& operator=(const nInputDevice&) = delete;
};

#endif
