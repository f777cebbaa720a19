#ifndef MESSAGE_SERVER_H
#define MESSAGE_SERVER_H
//------------------------------------------------------------------------------
//  Message::Server
//
//  Delivers messages to ports and keeps the registry of ports that receive
//  broadcasts. Unregistering during a broadcast only nulls the port's slot,
//  so the running broadcast keeps its indices; null slots are compacted by
//  the next registration or unregistration outside a broadcast.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "message/msg.h"
#include "message/port.h"
#include "message/portlist.h"

namespace Message
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();


    void Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// a port is registered at most once
    void RegisterPort(Port* port);
    void UnregisterPort(Port* port);
    /// number of slots, null slots of a running broadcast included
    int GetNumPortSlots() const { return this->ports.Size(); }

    void SendSync(Port* port, Msg* msg);
    void SendAsync(Port* port, Msg* msg);
    void BroadcastSync(Msg* msg);
    void BroadcastAsync(Msg* msg);

private:
    void CleanupPorts();


    bool isOpen;
    PortList ports;
    int broadcastLockCount;
};
}
#endif
