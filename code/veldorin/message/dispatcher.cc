//------------------------------------------------------------------------------
//  message/dispatcher.cc
//------------------------------------------------------------------------------
#include "message/dispatcher.h"

VL_IMPLEMENT_FACTORY(Message::Dispatcher, Message::Port)

namespace Message
{
// the slots come with the first port: an entity's dispatcher is made before
// the factory's replaces it, and many never get a port
Dispatcher::Dispatcher() :
    ports(0, 8),
    handleMsgLockCount(0)
{
}

Dispatcher::~Dispatcher()
{
    this->ports.Clear();
}

bool Dispatcher::Accepts(Msg* /*msg*/)
{
    return true;
}

void Dispatcher::AddMessage(Msg* msg)
{
    n_assert(msg);
    // The lock count is raised while the list forwards, so CleanupPorts leaves null slots in place
    // until the outermost forward ends.
    this->LockHandleMsg();
    this->ports.AddMessage(msg);
    this->UnlockHandleMsg();
}

void Dispatcher::HandleMessage(Msg* msg)
{
    this->LockHandleMsg();
    this->ports.HandleMessage(msg);
    this->UnlockHandleMsg();
}

void Dispatcher::CleanupPorts()
{
    if (this->handleMsgLockCount > 0)
    {
        return;
    }
    this->ports.Compact();
}

void Dispatcher::AttachPort(Port* port)
{
    // Compaction runs before an add and after a removal, in either case only when no forwarding
    // loop is active.
    this->CleanupPorts();
    this->ports.Add(port);
}

void Dispatcher::RemovePort(Port* port)
{
    // Removing a port that is not attached fails the assertion.
    if (!this->ports.Remove(port))
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
    this->CleanupPorts();
}

void Dispatcher::UnlockHandleMsg()
{
    // Unlocking more often than locking fails the assertion.
    n_assert(this->handleMsgLockCount > 0);
    this->handleMsgLockCount--;
}
}
