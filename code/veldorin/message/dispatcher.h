#ifndef MESSAGE_DISPATCHER_H
#define MESSAGE_DISPATCHER_H
//------------------------------------------------------------------------------
//  Message::Dispatcher
//
//  A port that forwards every message to the ports attached to it; each
//  game entity owns one with its properties attached. While it forwards,
//  removed ports only leave a null slot, so the forwarding loop's indices
//  stay valid; the slots are compacted once no loop runs.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/port.h"
#include "message/portlist.h"

namespace Message
{
class Dispatcher : public Port
{
    VL_DECLARE_FACTORY(Dispatcher)
public:
    Dispatcher();
    virtual ~Dispatcher();

    /// accepts everything: each attached port decides for itself
    bool Accepts(Msg* msg) override;
    /// queues the message at every attached port that accepts it
    void AddMessage(Msg* msg) override;
    /// handles the message at every attached port that accepts it
    void HandleMessage(Msg* msg) override;
    /// drops the null slots, unless a forwarding loop runs
    virtual void CleanupPorts();

    void AttachPort(Port* port);
    void RemovePort(Port* port);
    int GetNumPorts() const { return this->ports.Size(); }

    void LockHandleMsg() { this->handleMsgLockCount++; }
    void UnlockHandleMsg();
    bool IsHandleMsgLocked() const { return this->handleMsgLockCount > 0; }

protected:
    PortList ports;
    int handleMsgLockCount;
};
}
#endif
