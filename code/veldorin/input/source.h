#ifndef INPUT_SOURCE_H
#define INPUT_SOURCE_H
//------------------------------------------------------------------------------
//  Input::Source
//
//  Turns the engine's raw events of one device channel into per-frame state
//  and into the events its mapping sends to the sinks. The base reads
//  nothing; the kinds (button, key, axis, mouse) override what they answer,
//  and a state query a kind does not answer is a fatal error.
//
//  The events of a frame stay in the source until its next BeginFrame, so
//  the state answers and the events agree for the whole frame.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/refcounted.h"
#include "input/event.h"
#include "input/eventpool.h"
#include "util/narray.h"

class nInputEvent;

namespace Input
{
class Mapping;

class Source : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Source)
public:
    Source();
    /// releases the events
    virtual ~Source();

    /// forgets the last frame's events
    virtual void BeginFrame();
    /// one raw event of the engine's list, in list order: those of the
    /// source's device and the focus changes
    virtual void OnRawEvent(const nInputEvent* /*rawEvent*/) {}
    virtual void EndFrame();
    /// hands the frame's events, if any, to the mapping
    virtual void EmitEvents(Mapping* mapping);
    /// the mapping's sink count after a sink came or went
    virtual void OnNumSinksChanged(int numSinks);

    virtual float GetSlider() const;
    virtual bool GetButtonDown() const;
    virtual bool GetButtonUp() const;
    virtual bool GetButtonPressed() const;
    virtual bool GetButtonClicked() const;
    virtual bool GetButtonDoubleClicked() const;

    /// raw events of other devices are ignored
    void SetDeviceId(int id) { this->deviceId = id; }
    int GetDeviceId() const { return this->deviceId; }
    /// appends an event produced this frame
    void AddEvent(Event* newEvent)
    {
        n_assert(newEvent != 0);
        this->events.Append(Ptr<Event>(newEvent));
    }
    const nArray<Ptr<Event>>& GetEvents() const { return this->events; }

protected:
    /// a fresh event of that type, reused from the source's pool
    Event* NewEvent(Event::Type type)
    {
        Event* event = this->eventPool.Obtain();
        event->SetType(type);
        return event;
    }

    int deviceId;
    nArray<Ptr<Event>> events;

private:
    EventPool eventPool;
};
}
#endif
