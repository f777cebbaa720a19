//------------------------------------------------------------------------------
//  message/dispatcher.cc
//------------------------------------------------------------------------------
#include "message/dispatcher.h"

VL_IMPLEMENT_FACTORY(Message::Dispatcher, Message::Port)

namespace Message
{
Dispatcher::Dispatcher() :
    portArray(8, 8),
    handleMsgLockCount(0)
{
}

Dispatcher::~Dispatcher()
{
    this->portArray.Clear();
}

bool Dispatcher::Accepts(Msg* /*msg*/)
{
    return true;
}

void Dispatcher::AddMessage(Msg* msg)
{
    n_assert(msg);
    const int numPorts = this->portArray.Size();
    this->LockHandleMsg();
    for (int i = 0; i < numPorts; i++)
    {
        if (this->portArray[i].isvalid())
        {
            // held here in case the port is removed while it queues
            Ptr<Port> port = this->portArray[i];
            port->AddMessage(msg);
        }
    }
    this->UnlockHandleMsg();
}

void Dispatcher::HandleMessage(Msg* msg)
{
    const int numPorts = this->portArray.Size();
    this->LockHandleMsg();
    for (int i = 0; i < numPorts; i++)
    {
        if (this->portArray[i].isvalid())
        {
            // a handler may remove its own port: keep it alive until it returns
            Ptr<Port> port = this->portArray[i];
            if (port->Accepts(msg))
            {
                port->HandleMessage(msg);
            }
        }
    }
    this->UnlockHandleMsg();
}

void Dispatcher::CleanupPorts()
{
    if (this->handleMsgLockCount > 0)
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

void Dispatcher::AttachPort(Port* port)
{
    this->CleanupPorts();
    n_assert(port);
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

void Dispatcher::RemovePort(Port* port)
{
    const int index = this->FindPortIndex(port);
    if (index == -1)
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
    this->portArray[index] = 0;
    this->CleanupPorts();
}

// by address: a temporary Ptr could delete a port that nobody holds yet
int Dispatcher::FindPortIndex(const Port* port) const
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

void Dispatcher::UnlockHandleMsg()
{
    n_assert(this->handleMsgLockCount > 0);
    this->handleMsgLockCount--;
}
}
