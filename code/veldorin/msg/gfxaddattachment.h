#ifndef MSG_GFXADDATTACHMENT_H
#define MSG_GFXADDATTACHMENT_H
//------------------------------------------------------------------------------
//  Message::GfxAddAttachment: attaches a graphics entity (given, or made from
//  a resource) to a character joint.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Graphics
{
class Entity;
}

namespace Message
{
class GfxAddAttachment : public Msg
{
    VL_DECLARE_FACTORY(GfxAddAttachment)
    VL_DECLARE_MSGID
public:
    GfxAddAttachment();
    virtual ~GfxAddAttachment();

    nString jointName;
    nString gfxResName; // used when gfxEntity is null
    // not owned: the sender keeps the entity alive until the message is handled
    Graphics::Entity* gfxEntity;
    matrix44 offset; // relative to the joint
};
}
#endif
