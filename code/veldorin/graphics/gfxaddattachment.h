#ifndef GRAPHICS_GFXADDATTACHMENT_H
#define GRAPHICS_GFXADDATTACHMENT_H
//------------------------------------------------------------------------------
//  Message::GfxAddAttachment: attaches a graphics entity (given, or made from
//  a resource) to a character joint. It holds a reference to the given
//  entity, so a message handled frames later never finds it gone; that is
//  why it lives with the graphics layer and not with the other messages.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "mathlib/matrix.h"
#include "message/msg.h"
#include "util/nstring.h"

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
    Ptr<Graphics::Entity> gfxEntity;
    matrix44 offset; // relative to the joint
};
}
#endif
