//------------------------------------------------------------------------------
//  message/port.cc
//------------------------------------------------------------------------------
#include "message/port.h"

VL_IMPLEMENT_CLASS(Message::Port, Foundation::RefCounted)

namespace Message
{
Port::Port() :
    // room comes with the first queued message and then stays
    msgQueue(0, 8)
{
    this->msgQueue.SetFlags(nArray<Ptr<Msg>>::DoubleGrowth);
}

Port::~Port()
{
    this->msgQueue.Clear();
}

bool Port::Accepts(Msg* /*msg*/)
{
    return false;
}

void Port::AddMessage(Msg* msg)
{
    n_assert(msg);
    if (this->Accepts(msg))
    {
        this->msgQueue.Append(msg);
    }
}

void Port::HandlePendingMessages()
{
    // a handler may drop the last other reference to this port
    Ptr<Port> keepAlive(this);

    // Messages queued by the handlers below wait for the next pass. Only the
    // handled ones are removed: clearing the whole queue would lose them.
    const int numMessages = this->msgQueue.Size();
    for (int i = 0; i < numMessages; i++)
    {
        this->HandleMessage(this->msgQueue[i]);
    }
    if (numMessages == this->msgQueue.Size())
    {
        this->msgQueue.Clear();
    }
    else if (numMessages > 0)
    {
        this->msgQueue.Move(numMessages, 0);
    }
}

void Port::HandleMessage(Msg* /*msg*/)
{
}
}
