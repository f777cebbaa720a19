//------------------------------------------------------------------------------
//  message/msg.cc
//------------------------------------------------------------------------------
#include "message/msg.h"

#include "message/port.h"
#include "message/server.h"

VL_IMPLEMENT_RTTI(Message::Msg, Foundation::RefCounted)
VL_IMPLEMENT_MSGID(Message::Msg)

namespace Message
{
// A pure virtual destructor still needs a body, since every derived destructor calls it.
Msg::~Msg()
{
}

// Each send goes through the message server singleton; only the targeted sends require a non-null
// port.
void Msg::SendSync(Port* port)
{
    n_assert(port);
    Server::Instance()->SendSync(port, this);
}

void Msg::BroadcastSync()
{
    Server::Instance()->BroadcastSync(this);
}

void Msg::SendAsync(Port* port)
{
    n_assert(port);
    Server::Instance()->SendAsync(port, this);
}

void Msg::BroadcastAsync()
{
    Server::Instance()->BroadcastAsync(this);
}
}
