#ifndef N_INPUTSERVER_H
#define N_INPUTSERVER_H
//------------------------------------------------------------------------------
//  nInputServer: the engine's input hub at /sys/servers/input.
//
//  Producers (the window's message handler, the device servers) link raw
//  events into one list per frame. Trigger() lets an open console take the
//  keys it wants, turns the rest into input states and script commands
//  through the mappings, runs up to MaxScripts of those commands and records
//  the window mouse position. The events stay readable for the rest of the
//  frame; whoever owns the frame flushes them when every reader is done.
//
//  The device tree under /sys/share/input/devs describes every channel a
//  mapping can name; the server exports the window's keyboard "keyb0" and
//  mouse "mouse0" itself. Mappings are (re)made in map blocks:
//  BeginMap(), Map() per wanted pair, EndMap() drops the pairs not named
//  again. Event strings read "[text&]device:channel[.modifier]".
//------------------------------------------------------------------------------
#include "input/ninputevent.h"
#include "input/ninputeventindex.h"
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector2.h"
#include "util/nhashlist.h"
#include "util/nlist.h"
#include "util/nstring.h"

class nInputMapping;
class nInputState;
class nScriptServer;

class nInputServer : public nRoot
{
    N_DECLARE_SINGLETON(nInputServer)
public:
    enum
    {
        /// mapped script commands run per frame; further ones are dropped
        MaxScripts = 16,
        /// the longest event string Map() takes, terminator included
        MaxEventString = 128,
        /// the longest mapping name, terminator included
        MaxMappingName = 512,
    };

    nInputServer();

    /// the base has nothing to open; device servers open their devices
    virtual void Open();
    /// the per-frame update with the frame's time in seconds
    virtual void Trigger(double time);

    /// a new unlinked event (type NoType, values 0) for the caller to fill
    nInputEvent* NewEvent();
    /// appends the event; the list owns it from now on
    void LinkEvent(nInputEvent* e);
    void UnlinkEvent(nInputEvent* e);
    nInputEvent* FirstEvent() const;
    nInputEvent* NextEvent(const nInputEvent* e) const;
    /// the linked events of one device and the focus changes, in list
    /// order: what a reader of that device needs of the list
    const nInputEventIndex::Events& GetDeviceEvents(int deviceId) const { return this->eventIndex.Get(deviceId); }
    /// empties the queue (its events are kept for NewEvent to reuse)
    void FlushEvents();

    /// the window gained the focus: mappings still held go up
    void ObtainFocus();
    /// the window lost the focus: held mappings go up
    void LoseFocus();

    /// the relative position of the last window mouse move
    const vector2& GetMousePos() const { return this->mousePos; }
    double GetTime() const { return this->curTime; }

    void StartLogging();
    void StopLogging();
    bool IsLogging() const { return this->isLogging; }

    /// read by the relative mouse device
    void SetMouseFactor(float f);
    float GetMouseFactor() const { return this->mouseFactor; }
    void SetInvertMouse(bool b);
    bool GetInvertMouse() const { return this->mouseInvert; }

    /// marks every mapping stale
    void BeginMap();
    /// creates or refreshes the mapping of the pair; false when the event
    /// string names no channel or a string is unusable
    bool Map(const char* eventString, const char* stateString);
    /// deletes the mappings not mapped again since BeginMap()
    void EndMap();

    /// the named state's values as the last Trigger() left them; false and
    /// 0 for a state that does not exist
    bool GetButton(const char* stateName) const;
    float GetSlider(const char* stateName) const;
    /// the state of that name, or null
    nInputState* FindState(const char* stateName) const;
    /// the mapping of that name ("<event string>_<state string>"), or null
    nInputMapping* FindMapping(const char* mappingName) const;

    /// seconds; they apply to mappings created afterwards
    void SetLongPressedTime(float t) { this->longPressedTime = double(t); }
    float GetLongPressedTime() const { return float(this->longPressedTime); }
    void SetDoubleClickTime(float t) { this->doubleClickTime = double(t); }
    float GetDoubleClickTime() const { return float(this->doubleClickTime); }

protected:
    ~nInputServer() override;

private:
    void ExportDevice(const char* devName, const char* instName, const char* prodName);
    void ExportKeyboard();
    void ExportMouse();
    /// the pattern event of "device:channel", or null with the reason printed
    nInputEvent* ParseEvent(const char* devChannel);
    /// the state of that name, made when missing
    nInputState* ObtainState(const char* stateName);
    /// deletes the state when no mapping is bound to it any more
    void ReleaseState(nInputState* state);
    void BindState(nInputMapping* mapping, const char* stateName);
    void DeleteMapping(nInputMapping* mapping);

    void LogEvents() const;
    void UpdateMappings();
    void FireMappings();
    void RunScripts();
    void UpdateMousePos();

    nAutoRef<nScriptServer> refScriptServer;
    /// the console, which takes the keys it wants first
    nAutoRef<nRoot> refConServer;
    nRef<nRoot> refStates;
    nRef<nRoot> refInput;

    nList events;
    /// the same events by device
    nInputEventIndex eventIndex;
    /// flushed events, reused by NewEvent
    nList freeEvents;
    bool isLogging = false;
    bool in_begin_map = false;
    nHashList mappings;
    nHashList states;

    /// the commands queued this frame
    nString scripts[MaxScripts];
    int numScripts = 0;

    double curTime = 0.0;
    double longPressedTime = 1.0;
    double doubleClickTime = 0.5;
    float mouseFactor = 1.0f;
    bool mouseInvert = false;
    vector2 mousePos;
};

#endif
