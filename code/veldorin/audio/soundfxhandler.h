#ifndef AUDIO_SOUNDFXHANDLER_H
#define AUDIO_SOUNDFXHANDLER_H
//------------------------------------------------------------------------------
//  Audio::SoundFxHandler
//
//  The port through which any code plays a one-shot sound effect by
//  sending Message::PlaySound. The audio server registers it for
//  broadcasts while open; queued messages play in the server's OnFrame,
//  synchronous ones at once.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/port.h"

namespace Audio
{
class SoundFxHandler : public Message::Port
{
    VL_DECLARE_FACTORY(SoundFxHandler)
public:
    SoundFxHandler();
    virtual ~SoundFxHandler();

    /// Message::PlaySound only
    bool Accepts(Message::Msg* msg) override;
    /// plays the message's sound effect
    void HandleMessage(Message::Msg* msg) override;
};
}
#endif
