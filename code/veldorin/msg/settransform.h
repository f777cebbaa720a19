#ifndef MSG_SETTRANSFORM_H
#define MSG_SETTRANSFORM_H
//------------------------------------------------------------------------------
//  Message::SetTransform: places the entity, physics included. It has its own
//  id, so receivers that accept only UpdateTransform do not see it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "msg/updatetransform.h"

namespace Message
{
class SetTransform : public UpdateTransform
{
    VL_DECLARE_FACTORY(SetTransform)
    VL_DECLARE_MSGID
public:
    SetTransform();
    virtual ~SetTransform();
};
}
#endif
