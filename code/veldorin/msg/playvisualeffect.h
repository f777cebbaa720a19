/*
 * A message that names a visual effect and carries the matrix44 to play it with; both are public
 * fields, and the class adds nothing to Msg beyond them.
 */
#ifndef MSG_PLAYVISUALEFFECT_H
#define MSG_PLAYVISUALEFFECT_H
//------------------------------------------------------------------------------
//  Message::PlayVisualEffect: starts a visual effect of the effect table.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class PlayVisualEffect : public Msg
{
    VL_DECLARE_FACTORY(PlayVisualEffect)
    VL_DECLARE_MSGID
public:
    PlayVisualEffect();
    virtual ~PlayVisualEffect();

    nString name;
    matrix44 transform;
};
}
#endif
