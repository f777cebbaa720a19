//------------------------------------------------------------------------------
//  input/server.cc
//------------------------------------------------------------------------------
#include "input/server.h"
#include "foundation/server.h"
#include "gui/nguiserver.h"
#include "input/axissource.h"
#include "input/buttonsource.h"
#include "input/keysource.h"
#include "input/mousesource.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

VL_IMPLEMENT_FACTORY(Input::Server, Foundation::RefCounted)

namespace Input
{
N_IMPLEMENT_SINGLETON_AS(Input::Server, 0 != Server::Singleton)

Server::Server() :
    isOpen(false),
    time(0.0),
    mousePos(0.0f, 0.0f),
    inTrigger(false),
    mappings(0, 16)
{
    N_SINGLETON_CONSTRUCT(Input::Server);
}

Server::~Server()
{
    // The server must be closed before it is destroyed.
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Input::Server);
}

bool Server::Accepts(Message::Msg* msg)
{
    n_assert(msg);
    // Input events are claimed here by id; any other message is left to the base port.
    if (msg->CheckId(Event::Id))
    {
        return true;
    }
    return Message::Port::Accepts(msg);
}

void Server::HandleMessage(Message::Msg* msg)
{
    n_assert(msg);
    if (msg->CheckId(Event::Id))
    {
        const Event* event = static_cast<const Event*>(msg);
        // Only mouse-moved events update the cached position. Every other input event is taken and
        // dropped without reaching the base port.
        if (Event::MouseMoved == event->GetType())
        {
            this->mousePos = event->GetRelMousePos();
        }
        return;
    }
    Message::Port::HandleMessage(msg);
}

//------------------------------------------------------------------------------
//  Life
//------------------------------------------------------------------------------
bool Server::Open()
{
    n_assert(!this->isOpen);
    // The low-level server is opened before the script runs, since the script maps engine states.
    // Open returns true whatever the script yields.
    nInputServer::Instance()->Open();
    // the script's own mappings of engine states; its outcome is its own
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnMapInput", result);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    // the chains hold their sinks, this server among them
    this->mappings.Clear();
    // A later Open runs the script again, and the mappings it adds replace the ones cleared here.
    this->isOpen = false;
}

void Server::Trigger()
{
    n_assert(this->isOpen);
    // Entries are erased only by the outermost Trigger. A nested call, from a sink or the
    // interface callback, must not shift the mappings under the outer RunPhase loop.
    if (!this->inTrigger)
    {
        // Walks backwards so that erasing does not skip an entry.
        for (int i = this->mappings.Size() - 1; i >= 0; i--)
        {
            if (!this->mappings[i].isvalid())
            {
                this->mappings.Erase(i);
            }
        }
    }
    // The outer call's flag is restored at the end, so a nested Trigger leaves the outer one still
    // marked.
    const bool wasInTrigger = this->inTrigger;
    this->inTrigger = true;

    nInputServer* inputServer = nInputServer::Instance();
    // The low-level server is triggered before the phases, so ProcessRawEvents finds this frame's
    // device events.
    inputServer->Trigger(this->time);
    // each phase for all mappings before the next: every sink sees its
    // begin-frame marker first and its end-frame marker last
    this->RunPhase(&Mapping::SendBeginFrame);
    this->RunPhase(&Mapping::ProcessRawEvents);
    this->RunPhase(&Mapping::EmitEvents);
    this->RunPhase(&Mapping::SendEndFrame);
    // The GUI and the interface callback run after every end-frame marker has been sent. Raw
    // events are flushed only after both of them.
    if (nGuiServer* guiServer = nGuiServer::InstanceOrNull())
    {
        guiServer->Trigger();
    }
    if (this->userInterfaceTrigger)
    {
        this->userInterfaceTrigger();
    }
    inputServer->FlushEvents();
    this->inTrigger = wasInTrigger;
}

void Server::RunPhase(void (Mapping::*phase)())
{
    // The size is read on every pass, so a mapping appended during a phase also runs in that
    // phase; null entries are passed over.
    for (int i = 0; i < this->mappings.Size(); i++)
    {
        if (this->mappings[i].isvalid())
        {
            (this->mappings[i].get()->*phase)();
        }
    }
}

//------------------------------------------------------------------------------
//  Mappings and sinks
//------------------------------------------------------------------------------
void Server::AddMapping(const nString& mappingName, const nString& deviceChannel)
{
    n_assert(mappingName.IsValid());
    n_assert(deviceChannel.IsValid());
    // Mapping names must be unique; a duplicate trips the assertion.
    n_assert(!this->HasMapping(mappingName));
    nArray<nString> tokens;
    // Exactly two tokens are required, as in "mouse0:position". Anything else is logged, and no
    // mapping is added.
    if (2 != deviceChannel.Tokenize(":", tokens))
    {
        n_log_message("Input::Server::AddMapping(): device channel '%s' of mapping '%s' is not 'device:channel'!\n",
                      deviceChannel.Get(), mappingName.Get());
        return;
    }
    Ptr<Mapping> mapping = Mapping::Create();
    mapping->SetName(mappingName);
    Ptr<Source> source = this->CreateSource(deviceChannel);
    // A channel with no source still gets a mapping. Its sinks get only the markers, and queries
    // on it answer false or 0.
    if (source.isvalid())
    {
        mapping->SetInputSource(source);
    }
    // The order of appending is the order in which the mappings run in each phase.
    this->mappings.Append(mapping);
}

Mapping* Server::FindMapping(const nString& name) const
{
    for (int i = 0; i < this->mappings.Size(); i++)
    {
        if (this->mappings[i].isvalid() && this->mappings[i]->GetName() == name)
        {
            // The first mapping with the name is returned. The server's array keeps the reference;
            // the caller gets a plain pointer.
            return this->mappings[i];
        }
    }
    return 0;
}

bool Server::HasMapping(const nString& name) const
{
    n_assert(name.IsValid());
    return 0 != this->FindMapping(name);
}

Mapping* Server::GetMapping(const nString& name) const
{
    n_assert(name.IsValid());
    // Unlike FindMapping, which returns 0, an unknown name trips the assertion here.
    n_assert(this->HasMapping(name));
    return this->FindMapping(name);
}

Mapping* Server::AttachInputSink(const nString& mappingName, int priority, Message::Port* sink)
{
    n_assert(mappingName.IsValid());
    n_assert(sink);
    n_assert(this->HasMapping(mappingName));
    Mapping* mapping = this->FindMapping(mappingName);
    mapping->AttachInputSink(priority, sink);
    // The mapping is returned so the caller can reach it later without another lookup.
    return mapping;
}

void Server::RemoveInputSink(const nString& mappingName, Message::Port* sink)
{
    n_assert(sink);
    n_assert(mappingName.IsValid());
    n_assert(this->HasMapping(mappingName));
    this->FindMapping(mappingName)->RemoveInputSink(sink);
}

//------------------------------------------------------------------------------
//  Sources from device channels
//------------------------------------------------------------------------------
Ptr<Source> Server::CreateSource(const nString& deviceChannel) const
{
    nArray<nString> tokens;
    // The two-token form was already checked by AddMapping; here it is only asserted.
    deviceChannel.Tokenize(":", tokens);
    n_assert(tokens.Size() == 2);
    const nString& deviceName = tokens[0];
    const nString& channelName = tokens[1];

    // The character and mouse-position channels are built directly, with no lookup in the kernel
    // namespace.
    if (deviceName == "keyb0" && channelName == "characters")
    {
        Ptr<KeySource> keySource = KeySource::Create();
        keySource->SetCharacterSource(true);
        keySource->SetDeviceId(nInputEvent::Keyboard);
        return keySource.get();
    }
    if (deviceName == "mouse0" && channelName == "position")
    {
        Ptr<MouseSource> mouseSource = MouseSource::Create();
        mouseSource->SetDeviceId(nInputEvent::Mouse);
        return mouseSource.get();
    }

    n_assert(deviceName.IsValid());
    n_assert(channelName.IsValid());
    nKernelServer* kernelServer = nKernelServer::Instance();
    nString path;
    path.Format("/sys/share/input/devs/%s", deviceName.Get());
    nRoot* deviceNode = kernelServer->Lookup(path.Get());
    // An unknown device yields an empty pointer, and AddMapping then leaves the mapping without a
    // source.
    if (!deviceNode)
    {
        return Ptr<Source>();
    }
    path.Format("channels/%s", channelName.Get());
    // The channel path is relative to the device node. The working directory is pushed for the
    // lookup and popped right after it.
    kernelServer->PushCwd(deviceNode);
    nRoot* channelNode = kernelServer->Lookup(path.Get());
    kernelServer->PopCwd();
    if (!channelNode)
    {
        return Ptr<Source>();
    }

    Ptr<Source> source;
    // The channel's type attribute picks the kind of source. The key, axis and button attributes
    // then set what that source listens to.
    const int type = GetDeviceChannelAttribute(deviceName, channelName, "type");
    switch (type)
    {
    case nInputEvent::KeyDown:
    case nInputEvent::KeyUp:
    {
        Ptr<KeySource> keySource = KeySource::Create();
        keySource->SetKey(GetDeviceChannelAttribute(deviceName, channelName, "key"));
        source = keySource.get();
        break;
    }
    case nInputEvent::AxisMove:
    {
        Ptr<AxisSource> axisSource = AxisSource::Create();
        axisSource->SetAxis(GetDeviceChannelAttribute(deviceName, channelName, "axis"));
        source = axisSource.get();
        break;
    }
    case nInputEvent::ButtonDown:
    case nInputEvent::ButtonUp:
    {
        Ptr<ButtonSource> buttonSource = ButtonSource::Create();
        buttonSource->SetButton(GetDeviceChannelAttribute(deviceName, channelName, "btn"));
        source = buttonSource.get();
        break;
    }
    // Any other channel type ends the program.
    default: n_fatal_error("Unhandled nInputType of devicechannel '%s'!", deviceChannel.Get());
    }
    // All three kinds get their device id from the channel's devid attribute.
    source->SetDeviceId(GetDeviceChannelAttribute(deviceName, channelName, "devid"));
    return source;
}

// The same nodes are looked up again, but here a missing node trips an assertion instead of
// returning null.
int Server::GetDeviceChannelAttribute(const nString& deviceName, const nString& channelName,
                                      const nString& attrName)
{
    nKernelServer* kernelServer = nKernelServer::Instance();
    nString path;
    path.Format("/sys/share/input/devs/%s", deviceName.Get());
    nRoot* deviceNode = kernelServer->Lookup(path.Get());
    n_assert(deviceNode);
    path.Format("channels/%s", channelName.Get());
    kernelServer->PushCwd(deviceNode);
    nRoot* channelNode = kernelServer->Lookup(path.Get());
    kernelServer->PopCwd();
    n_assert(channelNode);
    n_assert2(channelNode->IsA("nenv"), "a device channel is described by a string");
    const nString channelDesciption = static_cast<nEnv*>(channelNode)->GetS();
    n_assert(channelDesciption.IsValid());

    nArray<nString> tokens;
    // The description is space-separated name=value pairs. Example: for "key=5 devid=2" and the
    // attribute "devid", the second pair matches and 2 is returned.
    channelDesciption.Tokenize(" ", tokens);
    bool found = false;
    int value = 0;
    for (int i = 0; i < tokens.Size(); i++)
    {
        nArray<nString> attrTokens;
        tokens[i].Tokenize("=", attrTokens);
        // Every token must be exactly one name=value pair.
        n_assert(attrTokens.Size() == 2);
        if (attrTokens[0] == attrName)
        {
            // the last of several counts
            value = attrTokens[1].AsInt();
            found = true;
        }
    }
    n_assert(found);
    return value;
}

//------------------------------------------------------------------------------
//  Queries
//------------------------------------------------------------------------------
Source* Server::QuerySource(const nString& mappingName, const char* query) const
{
    n_assert(mappingName.IsValid());
    n_assert(this->isOpen);
    Mapping* mapping = this->FindMapping(mappingName);
    // Querying an unknown mapping is fatal. A mapping without a source gives null, and the button
    // queries then answer false.
    if (!mapping)
    {
        n_fatal_error("Server::%s: mapping '%s' does not exist!", query, mappingName.Get());
    }
    return mapping->HasInputSource() ? mapping->GetInputSource() : 0;
}

bool Server::GetButtonDown(const nString& mappingName) const
{
    Source* source = this->QuerySource(mappingName, "GetButtonDown");
    // Each of the four button queries works the same way: the fatal check on the name, then false
    // without a source.
    return source && source->GetButtonDown();
}

bool Server::GetButtonUp(const nString& mappingName) const
{
    Source* source = this->QuerySource(mappingName, "GetButtonUp");
    return source && source->GetButtonUp();
}

bool Server::GetButtonPressed(const nString& mappingName) const
{
    Source* source = this->QuerySource(mappingName, "GetButtonPressed");
    return source && source->GetButtonPressed();
}

bool Server::GetButtonClicked(const nString& mappingName) const
{
    Source* source = this->QuerySource(mappingName, "GetButtonClicked");
    return source && source->GetButtonClicked();
}

float Server::GetSlider(const nString& mappingName) const
{
    n_assert(mappingName.IsValid());
    n_assert(this->isOpen);
    Mapping* mapping = this->FindMapping(mappingName);
    if (!mapping)
    {
        n_log_message("Server::GetSlider: fallback to ostrel input for mapping '%s'!", mappingName.Get());
        return nInputServer::Instance()->GetSlider(mappingName.Get());
    }
    return mapping->HasInputSource() ? mapping->GetInputSource()->GetSlider() : 0.0f;
}
}
