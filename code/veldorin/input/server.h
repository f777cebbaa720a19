#ifndef INPUT_SERVER_H
#define INPUT_SERVER_H
//------------------------------------------------------------------------------
//  Input::Server
//
//  Placeholder until the input layer is built: the singleton port with its
//  clock, the named mappings and their sinks. It runs "OnMapInput" when it
//  opens and the engine input server's frame (then flushes its events) when
//  triggered; its own mappings see no devices, so none of their buttons is
//  ever down and the mouse stays put.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector2.h"
#include "message/port.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Input
{
class Server : public Message::Port
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// runs "OnMapInput"
    virtual bool Open();
    /// drops every mapping
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// seconds; the system time source sets it every frame
    virtual void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// the per-frame input step
    virtual void Trigger();

    /// a mapping of that name must not exist yet
    void AddMapping(const nString& mappingName, const nString& deviceChannel);
    bool HasMapping(const nString& mappingName) const;
    int GetNumMappings() const { return this->mappings.Size(); }
    const nString& GetMappingNameAt(int index) const { return this->mappings[index].name; }
    const nString& GetDeviceChannelAt(int index) const { return this->mappings[index].deviceChannel; }
    /// the port receives the mapping's events
    void AttachInputSink(const nString& mappingName, int priority, Message::Port* sink);
    void RemoveInputSink(const nString& mappingName, Message::Port* sink);
    int GetNumInputSinks(const nString& mappingName) const;
    Message::Port* GetInputSinkAt(const nString& mappingName, int index) const;
    int GetInputSinkPriorityAt(const nString& mappingName, int index) const;

    bool GetButtonDown(const nString& mappingName) const;
    bool GetButtonUp(const nString& mappingName) const;
    bool GetButtonPressed(const nString& mappingName) const;
    bool GetButtonClicked(const nString& mappingName) const;
    virtual float GetSlider(const nString& mappingName) const;
    /// normalised screen coordinates
    virtual const vector2& GetMousePos() const { return this->mousePos; }

private:
    struct Sink
    {
        int priority = 0;
        Ptr<Message::Port> port;
    };
    struct Mapping
    {
        nString name;
        nString deviceChannel;
        nArray<Sink> sinks;
    };

    int FindMapping(const nString& mappingName) const;


    bool isOpen;
    double time;
    vector2 mousePos;
    nArray<Mapping> mappings;
};
}
#endif
