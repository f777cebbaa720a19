#ifndef VFX_EFFECTHANDLER_H
#define VFX_EFFECTHANDLER_H
//------------------------------------------------------------------------------
//  VFX::EffectHandler
//
//  The port through which other parts play effects by message:
//  Message::PlayVisualEffect (a template of the effect table at a
//  transform) and Message::PlayShakeEffect. The VFX server registers it for
//  broadcasts while open and handles its queue once per frame.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/port.h"

namespace VFX
{
class EffectHandler : public Message::Port
{
    VL_DECLARE_FACTORY(EffectHandler)
public:
    EffectHandler();
    virtual ~EffectHandler();

    bool Accepts(Message::Msg* msg) override;
    /// a template name the bank lacks plays nothing
    void HandleMessage(Message::Msg* msg) override;
};
}
#endif
