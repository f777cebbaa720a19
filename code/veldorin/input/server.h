#ifndef INPUT_SERVER_H
#define INPUT_SERVER_H
//------------------------------------------------------------------------------
//  Input::Server
//
//  The framework's input layer: the application's named mappings of engine
//  device channels and the whole input step of a frame (the engine's
//  devices, every mapping, then the engine GUI and the user-interface
//  layer). Game code asks it whether the button of a named mapping went down
//  this frame or what a mapping's slider is; user-interface code attaches
//  itself as a sink of a mapping to get its events.
//
//  A mapping is made from "device:channel" ("keyb0:space"); the engine's
//  channel description picks the source kind. "keyb0:characters" and
//  "mouse0:position" need no engine channel. The server is itself a sink of
//  "mousePosition" and keeps the last mouse position seen there.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "input/mapping.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector2.h"
#include "message/port.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <functional>

namespace Input
{
class Server : public Message::Port
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// input events
    bool Accepts(Message::Msg* msg) override;
    /// keeps the position of a mouse-moved event
    void HandleMessage(Message::Msg* msg) override;

    /// opens the engine's input server and runs "OnMapInput"
    virtual bool Open();
    /// releases every mapping
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// seconds; the system time source sets it every frame
    virtual void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// the per-frame input step
    virtual void Trigger();
    /// the user-interface layer's per-frame update, run after the engine
    /// GUI in Trigger; the application sets it while that layer is open
    void SetUserInterfaceTrigger(const std::function<void()>& update) { this->userInterfaceTrigger = update; }

    /// a mapping of that name must not exist yet; a channel not written as
    /// "device:channel" is reported and makes no mapping
    void AddMapping(const nString& mappingName, const nString& deviceChannel);
    bool HasMapping(const nString& name) const;
    Mapping* GetMapping(const nString& name) const;
    /// the mappings in the order they were added
    int GetNumMappings() const { return this->mappings.Size(); }
    Mapping* GetMappingAt(int index) const { return this->mappings[index].get(); }

    /// the sink gets the mapping's events at that priority
    Mapping* AttachInputSink(const nString& mappingName, int priority, Message::Port* sink);
    void RemoveInputSink(const nString& mappingName, Message::Port* sink);

    /// the named mapping's button; a name without mapping is fatal
    bool GetButtonDown(const nString& mappingName) const;
    bool GetButtonUp(const nString& mappingName) const;
    bool GetButtonPressed(const nString& mappingName) const;
    bool GetButtonClicked(const nString& mappingName) const;
    /// the named mapping's slider; a name without mapping falls back to
    /// the engine's input state of that name
    virtual float GetSlider(const nString& mappingName) const;
    /// window-relative, both coordinates 0..1
    virtual const vector2& GetMousePos() const { return this->mousePos; }

private:
    /// one frame phase of every mapping, in order
    void RunPhase(void (Mapping::*phase)());
    /// the first mapping of that name, or null
    Mapping* FindMapping(const nString& name) const;
    /// the named mapping's source, null when it has none; a name without
    /// mapping is fatal, naming the query
    Source* QuerySource(const nString& mappingName, const char* query) const;
    /// null when the engine does not have the channel
    Ptr<Source> CreateSource(const nString& deviceChannel) const;
    /// an integer attribute of the engine's channel description
    static int GetDeviceChannelAttribute(const nString& deviceName, const nString& channelName,
                                         const nString& attrName);

    bool isOpen;
    double time;
    vector2 mousePos;
    bool inTrigger;
    nArray<Ptr<Mapping>> mappings;
    std::function<void()> userInterfaceTrigger;
};
}
#endif
