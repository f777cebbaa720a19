#ifndef MSG_UPDATETRANSFORM_H
#define MSG_UPDATETRANSFORM_H
//------------------------------------------------------------------------------
//  Message::UpdateTransform: reports an entity's new transform to the properties that reflect it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "message/msg.h"

namespace Message
{
class UpdateTransform : public Msg
{
    VL_DECLARE_FACTORY(UpdateTransform)
    VL_DECLARE_MSGID
public:
    UpdateTransform();
    virtual ~UpdateTransform();

    matrix44 transform; // the new transform
};
}
#endif
