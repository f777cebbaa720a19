//------------------------------------------------------------------------------
//  message/server.cc
//------------------------------------------------------------------------------
#include "message/server.h"

VL_IMPLEMENT_FACTORY(Message::Server, Foundation::RefCounted)

namespace Message
{
Server* Server::Singleton = 0;

Server::Server() :
    isOpen(false),
    portArray(1024, 1024),
    broadcastLockCount(0)
{
    n_assert(0 == Singleton);
    Singleton = this;
}

Server::~Server()
{
    n_assert(!this->isOpen);
    n_assert(0 != Singleton);
    this->portArray.Clear();
    Singleton = 0;
}

Server* Server::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

void Server::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
}

// by address: a temporary Ptr could delete a port that nobody holds yet
int Server::FindPortIndex(const Port* port) const
{
    for (int i = 0; i < this->portArray.Size(); i++)
    {
        if (this->portArray[i] == port)
        {
            return i;
        }
    }
    return -1;
}

void Server::CleanupPorts()
{
    if (this->broadcastLockCount > 0)
    {
        return;
    }
    int to = 0;
    const int numPorts = this->portArray.Size();
    for (int from = 0; from < numPorts; from++)
    {
        if (this->portArray[from].isvalid())
        {
            if (from != to)
            {
                this->portArray[to] = this->portArray[from];
            }
            to++;
        }
    }
    while (this->portArray.Size() > to)
    {
        this->portArray.Erase(this->portArray.Size() - 1);
    }
}

void Server::RegisterPort(Port* port)
{
    n_assert(port);
    if (-1 != this->FindPortIndex(port))
    {
        n_assert_failed("0 == this->portArray.Find(port)", __FILE__, __LINE__);
    }
    this->CleanupPorts();
    for (int i = 0; i < this->portArray.Size(); i++)
    {
        if (!this->portArray[i].isvalid())
        {
            this->portArray[i] = port;
            return;
        }
    }
    this->portArray.Append(port);
}

void Server::UnregisterPort(Port* port)
{
    n_assert(port);
    const int index = this->FindPortIndex(port);
    if (-1 == index)
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
    this->portArray[index] = 0;
    this->CleanupPorts();
}

void Server::SendSync(Port* port, Msg* msg)
{
    n_assert(port);
    if (port->Accepts(msg))
    {
        port->HandleMessage(msg);
    }
}

void Server::SendAsync(Port* port, Msg* msg)
{
    n_assert(port);
    port->AddMessage(msg);
}

void Server::BroadcastSync(Msg* msg)
{
    const int numPorts = this->portArray.Size();
    this->broadcastLockCount++;
    for (int i = 0; i < numPorts; i++)
    {
        if (this->portArray[i].isvalid())
        {
            // a handler may unregister its own port: keep it alive until it returns
            Ptr<Port> port = this->portArray[i];
            if (port->Accepts(msg))
            {
                port->HandleMessage(msg);
            }
        }
    }
    n_assert(this->broadcastLockCount > 0);
    this->broadcastLockCount--;
}

void Server::BroadcastAsync(Msg* msg)
{
    const int numPorts = this->portArray.Size();
    this->broadcastLockCount++;
    for (int i = 0; i < numPorts; i++)
    {
        if (this->portArray[i].isvalid())
        {
            Ptr<Port> port = this->portArray[i];
            port->AddMessage(msg);
        }
    }
    n_assert(this->broadcastLockCount > 0);
    this->broadcastLockCount--;
}
}
