//------------------------------------------------------------------------------
//  input/mapping.cc
//------------------------------------------------------------------------------
#include "input/mapping.h"
#include "input/ninputserver.h"

VL_IMPLEMENT_CLASS(Input::Mapping, Foundation::RefCounted)

namespace Input
{
// The chain lives as long as the mapping; the destructor asserts it is still there.
Mapping::Mapping() :
    inputChain(Chain::Create())
{
}

Mapping::~Mapping()
{
    n_assert(this->inputChain != 0);
    this->inputChain = 0;
    this->name.Clear();
    this->inputSource = 0;
}

void Mapping::SetName(const nString& n)
{
    n_assert(n.IsValid());
    this->name = n;
}

void Mapping::SetInputSource(Source* source)
{
    n_assert(source != 0);
    this->inputSource = source;
    // The source learns the current count at once. A character source set on a mapping that
    // already has sinks mutes the key sources right away.
    source->OnNumSinksChanged(this->inputChain->GetNumSinks());
}

Source* Mapping::GetInputSource() const
{
    n_assert(this->inputSource != 0);
    return this->inputSource;
}

void Mapping::AttachInputSink(int priority, Message::Port* sink)
{
    n_assert(this->inputChain != 0);
    n_assert(sink);
    this->inputChain->AddSink(priority, sink);
    // The count passed on includes sinks still waiting in the chain, so a sink added during a
    // dispatch is reported at once.
    if (this->inputSource.isvalid())
    {
        this->inputSource->OnNumSinksChanged(this->inputChain->GetNumSinks());
    }
}

void Mapping::RemoveInputSink(Message::Port* sink)
{
    n_assert(this->inputChain != 0);
    n_assert(sink);
    this->inputChain->RemoveSink(sink);
    if (this->inputSource.isvalid())
    {
        this->inputSource->OnNumSinksChanged(this->inputChain->GetNumSinks());
    }
}

void Mapping::SendBeginFrame()
{
    this->inputChain->SendBeginFrame();
}

void Mapping::ProcessRawEvents()
{
    // A mapping without a source reads nothing, but its chain still sends the frame markers.
    if (!this->inputSource.isvalid())
    {
        return;
    }
    nInputServer* inputServer = nInputServer::InstanceOrNull();
    n_assert(inputServer);
    Source* source = this->inputSource.get();
    // BeginFrame comes before the device's raw events and EndFrame after all of them; the mouse
    // source, for one, emits its event in EndFrame.
    source->BeginFrame();
    // a source reads its own device's events and the focus changes: the
    // server files them apart, so the other devices' events cost nothing
    const nInputEventIndex::Events& rawEvents = inputServer->GetDeviceEvents(source->GetDeviceId());
    for (size_t i = 0; i < rawEvents.size(); i++)
    {
        source->OnRawEvent(rawEvents[i]);
    }
    source->EndFrame();
}

void Mapping::EmitEvents()
{
    if (this->inputSource.isvalid())
    {
        this->inputSource->EmitEvents(this);
    }
}

void Mapping::SendEndFrame()
{
    this->inputChain->SendEndFrame();
}

void Mapping::DispatchEvents(const nArray<Ptr<Event>>& events)
{
    // Every event is marked before the chain runs, so each sink can ask which mapping sent it.
    // Markers do not pass through here, so they carry no mapping.
    for (int i = 0; i < events.Size(); i++)
    {
        events[i]->SetMapping(this);
    }
    n_assert(this->inputChain != 0);
    this->inputChain->Dispatch(events);
}
}
