//------------------------------------------------------------------------------
//  audio/soundfxhandler.cc
//------------------------------------------------------------------------------
#include "audio/soundfxhandler.h"
#include "audio/server.h"
#include "msg/playsound.h"

VL_IMPLEMENT_FACTORY(Audio::SoundFxHandler, Message::Port)

namespace Audio
{
SoundFxHandler::SoundFxHandler()
{
}

SoundFxHandler::~SoundFxHandler()
{
}

bool SoundFxHandler::Accepts(Message::Msg* msg)
{
    // Only PlaySound is accepted by this port.
    return msg->CheckId(Message::PlaySound::Id);
}

void SoundFxHandler::HandleMessage(Message::Msg* msg)
{
    // The id is checked again, so any other message handed here is ignored.
    if (msg->CheckId(Message::PlaySound::Id))
    {
        // The id check above is what justifies treating the message as a PlaySound.
        Message::PlaySound* playSound = static_cast<Message::PlaySound*>(msg);
        // The server plays nothing when it has no bank or the name is missing from it.
        Server::Instance()->PlaySoundEffect(playSound->name, playSound->position, playSound->velocity,
                                            playSound->volume);
    }
}
}
