#ifndef MESSAGE_MSG_H
#define MESSAGE_MSG_H
//------------------------------------------------------------------------------
//  Message::Msg
//
//  Base of every message class. A class is identified by the address of its
//  own static Id byte, so a receiver recognises a message with one pointer
//  compare; a derived message class has its own Id and is a different
//  message to every receiver. A message may sit in several queues at once:
//  receivers read it and never change it.
//------------------------------------------------------------------------------
#include "foundation/refcounted.h"

namespace Message
{
class Port;

/// one byte per message class; only its address matters
typedef char MsgId;

class Msg : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(Msg)
public:
    virtual ~Msg() = 0;

    static MsgId Id;
    virtual const MsgId* GetId() const;
    bool CheckId(const MsgId& id) const { return this->GetId() == &id; }

    /// handled by the port before the call returns (when the port accepts it)
    virtual void SendSync(Port* port);
    /// handled at once by every registered port that accepts it
    virtual void BroadcastSync();
    /// queued at the port (when it accepts it)
    virtual void SendAsync(Port* port);
    /// queued at every registered port that accepts it
    virtual void BroadcastAsync();
};
}

//------------------------------------------------------------------------------
//  Message classes put VL_DECLARE_MSGID in the class body and
//  VL_IMPLEMENT_MSGID(type) in their .cc at global scope.
//------------------------------------------------------------------------------
#define VL_DECLARE_MSGID \
public: \
    static Message::MsgId Id; \
    const Message::MsgId* GetId() const override; \
private:

#define VL_IMPLEMENT_MSGID(type) \
    Message::MsgId type::Id = 0; \
    const Message::MsgId* type::GetId() const { return &type::Id; }
#endif
