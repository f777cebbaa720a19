//------------------------------------------------------------------------------
//  input/server.cc
//------------------------------------------------------------------------------
#include "input/server.h"
#include "foundation/server.h"
#include "input/ninputserver.h"
#include "script/nscriptserver.h"

VL_IMPLEMENT_FACTORY(Input::Server, Foundation::RefCounted)

namespace Input
{
N_IMPLEMENT_SINGLETON_AS(Input::Server, 0 != Server::Singleton)

Server::Server() :
    isOpen(false),
    time(0.0)
{
    N_SINGLETON_CONSTRUCT(Input::Server);
}

Server::~Server()
{
    N_SINGLETON_DESTRUCT(Input::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    // the engine's devices; the graphics layer opened the window they read
    if (nInputServer* input = nInputServer::InstanceOrNull())
    {
        input->Open();
    }
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnMapInput", result);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    // the mappings hold their sinks, this server among them
    this->mappings.Clear();
    this->isOpen = false;
}

void Server::Trigger()
{
    n_assert(this->isOpen);
    // the engine's input frame over what the window linked; nothing else
    // reads the events yet, so the frame's list is flushed right after it
    if (nInputServer* input = nInputServer::InstanceOrNull())
    {
        input->Trigger(this->time);
        input->FlushEvents();
    }
}

int Server::FindMapping(const nString& mappingName) const
{
    for (int i = 0; i < this->mappings.Size(); i++)
    {
        if (this->mappings[i].name == mappingName)
        {
            return i;
        }
    }
    return -1;
}

bool Server::HasMapping(const nString& mappingName) const
{
    n_assert(mappingName.IsValid());
    return -1 != this->FindMapping(mappingName);
}

void Server::AddMapping(const nString& mappingName, const nString& deviceChannel)
{
    n_assert(mappingName.IsValid());
    n_assert(deviceChannel.IsValid());
    n_assert(!this->HasMapping(mappingName));
    Mapping mapping;
    mapping.name = mappingName;
    mapping.deviceChannel = deviceChannel;
    this->mappings.Append(mapping);
}

void Server::AttachInputSink(const nString& mappingName, int priority, Message::Port* sink)
{
    n_assert(mappingName.IsValid());
    n_assert(sink);
    n_assert(this->HasMapping(mappingName));
    Sink entry;
    entry.priority = priority;
    entry.port = sink;
    this->mappings[this->FindMapping(mappingName)].sinks.Append(entry);
}

void Server::RemoveInputSink(const nString& mappingName, Message::Port* sink)
{
    n_assert(sink);
    n_assert(mappingName.IsValid());
    n_assert(this->HasMapping(mappingName));
    nArray<Sink>& sinks = this->mappings[this->FindMapping(mappingName)].sinks;
    for (int i = 0; i < sinks.Size(); i++)
    {
        if (sinks[i].port.get() == sink)
        {
            sinks.Erase(i);
            return;
        }
    }
}

int Server::GetNumInputSinks(const nString& mappingName) const
{
    n_assert(this->HasMapping(mappingName));
    return this->mappings[this->FindMapping(mappingName)].sinks.Size();
}

Message::Port* Server::GetInputSinkAt(const nString& mappingName, int index) const
{
    n_assert(this->HasMapping(mappingName));
    return this->mappings[this->FindMapping(mappingName)].sinks[index].port;
}

int Server::GetInputSinkPriorityAt(const nString& mappingName, int index) const
{
    n_assert(this->HasMapping(mappingName));
    return this->mappings[this->FindMapping(mappingName)].sinks[index].priority;
}

bool Server::GetButtonDown(const nString& /*mappingName*/) const
{
    return false;
}

bool Server::GetButtonUp(const nString& /*mappingName*/) const
{
    return false;
}

bool Server::GetButtonPressed(const nString& /*mappingName*/) const
{
    return false;
}

bool Server::GetButtonClicked(const nString& /*mappingName*/) const
{
    return false;
}

float Server::GetSlider(const nString& /*mappingName*/) const
{
    return 0.0f;
}
}
