//------------------------------------------------------------------------------
//  vfx/effecthandler.cc
//------------------------------------------------------------------------------
#include "vfx/effecthandler.h"
#include "msg/playshakeeffect.h"
#include "msg/playvisualeffect.h"
#include "vfx/server.h"

VL_IMPLEMENT_FACTORY(VFX::EffectHandler, Message::Port)

namespace VFX
{
EffectHandler::EffectHandler()
{
}

EffectHandler::~EffectHandler()
{
}

bool EffectHandler::Accepts(Message::Msg* msg)
{
    // Only these two message kinds ever reach HandleMessage through this port.
    return msg->CheckId(Message::PlayVisualEffect::Id) || msg->CheckId(Message::PlayShakeEffect::Id);
}

void EffectHandler::HandleMessage(Message::Msg* msg)
{
    Server* server = Server::Instance();
    if (msg->CheckId(Message::PlayVisualEffect::Id))
    {
        Message::PlayVisualEffect* play = static_cast<Message::PlayVisualEffect*>(msg);
        // CreateEffect gives null without an effect bank or for an unknown name; the Ptr keeps the
        // new effect alive until AttachEffect stores it.
        Ptr<Effect> effect = server->CreateEffect(play->name, play->transform);
        if (effect.isvalid())
        {
            server->AttachEffect(effect);
        }
    }
    else if (msg->CheckId(Message::PlayShakeEffect::Id))
    {
        Message::PlayShakeEffect* shake = static_cast<Message::PlayShakeEffect*>(msg);
        Ptr<Effect> effect = server->CreateShakeEffect(shake->transform, shake->range, shake->duration,
                                                       shake->intensity);
        // A shake effect needs no bank, and the server's CreateShakeEffect always makes one, so it
        // is attached without a check.
        server->AttachEffect(effect);
    }
}
}
