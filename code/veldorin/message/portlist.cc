//------------------------------------------------------------------------------
//  message/portlist.cc
//------------------------------------------------------------------------------
#include "message/portlist.h"

namespace Message
{
PortList::PortList(int initialSize, int growSize) :
    ports(initialSize, growSize)
{
}

// by address: a temporary Ptr could delete a port that nobody holds yet
int PortList::Find(const Port* port) const
{
    for (int i = 0; i < this->ports.Size(); i++)
    {
        if (this->ports[i] == port)
        {
            return i;
        }
    }
    return -1;
}

void PortList::Add(Port* port)
{
    n_assert(port);
    for (int i = 0; i < this->ports.Size(); i++)
    {
        if (!this->ports[i].isvalid())
        {
            this->ports[i] = port;
            return;
        }
    }
    this->ports.Append(port);
}

bool PortList::Remove(const Port* port)
{
    const int index = this->Find(port);
    if (-1 == index)
    {
        return false;
    }
    this->ports[index] = 0;
    return true;
}

void PortList::Compact()
{
    int to = 0;
    const int numPorts = this->ports.Size();
    for (int from = 0; from < numPorts; from++)
    {
        if (this->ports[from].isvalid())
        {
            if (from != to)
            {
                this->ports[to] = this->ports[from];
            }
            to++;
        }
    }
    while (this->ports.Size() > to)
    {
        this->ports.Erase(this->ports.Size() - 1);
    }
}

void PortList::Clear()
{
    this->ports.Clear();
}

// ports added by a handler wait for the next message
void PortList::HandleMessage(Msg* msg) const
{
    const int numPorts = this->ports.Size();
    for (int i = 0; i < numPorts; i++)
    {
        if (this->ports[i].isvalid())
        {
            // a handler may remove its own port: keep it alive until it returns
            Ptr<Port> port = this->ports[i];
            if (port->Accepts(msg))
            {
                port->HandleMessage(msg);
            }
        }
    }
}

void PortList::AddMessage(Msg* msg) const
{
    const int numPorts = this->ports.Size();
    for (int i = 0; i < numPorts; i++)
    {
        if (this->ports[i].isvalid())
        {
            // held here in case the port is removed while it queues
            Ptr<Port> port = this->ports[i];
            port->AddMessage(msg);
        }
    }
}
}
