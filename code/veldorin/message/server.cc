//------------------------------------------------------------------------------
//  message/server.cc
//------------------------------------------------------------------------------
#include "message/server.h"

// Lets the factory create Server, with Foundation::RefCounted as its parent class.
VL_IMPLEMENT_FACTORY(Message::Server, Foundation::RefCounted)

namespace Message
{
VL_IMPLEMENT_SINGLETON(Message::Server)

Server::Server() :
    isOpen(false),
    ports(1024, 1024),
    broadcastLockCount(0)
{
    N_SINGLETON_CONSTRUCT(Message::Server);
}

Server::~Server()
{
    // Close must run before destruction, because the destructor asserts that the server is no
    // longer open.
    n_assert(!this->isOpen);
    this->ports.Clear();
    N_SINGLETON_DESTRUCT(Message::Server);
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

// Compaction is skipped while any broadcast runs, because it may squeeze the slot array and
// renumber the slots that the broadcast's loop is indexing; the freed slots wait for the next call
// made outside a broadcast.
void Server::CleanupPorts()
{
    if (this->broadcastLockCount > 0)
    {
        return;
    }
    this->ports.Compact();
}

void Server::RegisterPort(Port* port)
{
    n_assert(port);
    if (this->ports.Contains(port))
    {
        n_assert_failed("0 == this->portArray.Find(port)", __FILE__, __LINE__);
    }
    // Outside a broadcast this compaction leaves no freed slot, so Add appends; inside one, Add
    // may refill a slot freed during that broadcast.
    this->CleanupPorts();
    this->ports.Add(port);
}

void Server::UnregisterPort(Port* port)
{
    n_assert(port);
    if (!this->ports.Remove(port))
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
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
    // A counter rather than a flag, so a broadcast started from a handler keeps compaction off
    // until the outermost one returns.
    this->broadcastLockCount++;
    this->ports.HandleMessage(msg);
    n_assert(this->broadcastLockCount > 0);
    this->broadcastLockCount--;
}

void Server::BroadcastAsync(Msg* msg)
{
    this->broadcastLockCount++;
    this->ports.AddMessage(msg);
    n_assert(this->broadcastLockCount > 0);
    this->broadcastLockCount--;
}
}
