//------------------------------------------------------------------------------
//  input/mapping.cc
//------------------------------------------------------------------------------
#include "input/mapping.h"
#include "input/ninputserver.h"

VL_IMPLEMENT_CLASS(Input::Mapping, Foundation::RefCounted)

namespace Input
{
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
    if (!this->inputSource.isvalid())
    {
        return;
    }
    nInputServer* inputServer = nInputServer::InstanceOrNull();
    n_assert(inputServer);
    Source* source = this->inputSource.get();
    source->BeginFrame();
    // a source reads its own device's events and the focus changes; the
    // others are passed over here, most of a frame's events for most sources
    const int deviceId = source->GetDeviceId();
    for (nInputEvent* rawEvent = inputServer->FirstEvent(); rawEvent; rawEvent = rawEvent->GetSucc())
    {
        const nInputEvent::Type type = rawEvent->GetType();
        if (rawEvent->GetDeviceId() == deviceId || nInputEvent::FocusGained == type || nInputEvent::FocusLost == type)
        {
            source->OnRawEvent(rawEvent);
        }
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
    for (int i = 0; i < events.Size(); i++)
    {
        events[i]->SetMapping(this);
    }
    n_assert(this->inputChain != 0);
    this->inputChain->Dispatch(events);
}
}
