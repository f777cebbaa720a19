#ifndef MESSAGE_PORT_H
#define MESSAGE_PORT_H
//------------------------------------------------------------------------------
//  Message::Port
//
//  A receiver of messages. Subclasses say which messages they accept and how
//  they handle them; asynchronous messages wait in the port's queue until
//  the owner calls HandlePendingMessages at a point of its choosing.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/refcounted.h"
#include "message/msg.h"
#include "util/narray.h"

namespace Message
{
class Port : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Port)
public:
    Port();
    virtual ~Port();

    /// the subclass's test of the message's id; the base accepts nothing
    virtual bool Accepts(Msg* msg);
    /// queues the message when the port accepts it
    virtual void AddMessage(Msg* msg);
    /// handles the queued messages oldest first
    virtual void HandlePendingMessages();
    /// the subclass's handler; the base does nothing
    virtual void HandleMessage(Msg* msg);

    int GetNumPendingMessages() const { return this->msgQueue.Size(); }

protected:
    nArray<Ptr<Msg>> msgQueue;
};
}
#endif
