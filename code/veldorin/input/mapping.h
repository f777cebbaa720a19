#ifndef INPUT_MAPPING_H
#define INPUT_MAPPING_H
//------------------------------------------------------------------------------
//  Input::Mapping
//
//  A named engine device channel: its source turns the channel's raw events
//  into state and events, its chain hands the events to the sinks. The
//  input server runs each of the four frame phases for all mappings before
//  the next, so every sink sees its begin-frame marker first and its
//  end-frame marker last. A channel the engine does not have leaves the
//  mapping without a source; its sinks still get the markers.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/refcounted.h"
#include "input/chain.h"
#include "input/source.h"
#include "util/nstring.h"

namespace Message
{
class Port;
}

namespace Input
{
class Mapping : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Mapping)
public:
    Mapping();
    virtual ~Mapping();

    void SetName(const nString& n);
    const nString& GetName() const { return this->name; }
    /// tells the new source the sink count
    void SetInputSource(Source* source);
    Source* GetInputSource() const;
    bool HasInputSource() const { return this->inputSource.isvalid(); }
    Chain* GetInputChain() const { return this->inputChain.get(); }

    void AttachInputSink(int priority, Message::Port* sink);
    void RemoveInputSink(Message::Port* sink);

    /// the frame's phases, in this order
    void SendBeginFrame();
    void ProcessRawEvents();
    void EmitEvents();
    void SendEndFrame();

    /// marks the events with this mapping and sends them through the chain
    void DispatchEvents(const nArray<Ptr<Event>>& events);

private:
    Ptr<Chain> inputChain;
    Ptr<Source> inputSource;
    nString name;
};
}
#endif
