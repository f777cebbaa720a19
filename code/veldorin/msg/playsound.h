#ifndef MSG_PLAYSOUND_H
#define MSG_PLAYSOUND_H
//------------------------------------------------------------------------------
//  Message::PlaySound: plays a sound effect of the sound table.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class PlaySound : public Msg
{
    VL_DECLARE_FACTORY(PlaySound)
    VL_DECLARE_MSGID
public:
    PlaySound();
    virtual ~PlaySound();

    nString name;
    vector3 position;
    vector3 velocity;
    float volume; // factor on the sound's own volume
};
}
#endif
