#ifndef PROPERTIES_TRANSFORMABLEPROPERTY_H
#define PROPERTIES_TRANSFORMABLEPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::TransformableProperty
//
//  Gives an entity a world transform. Attr::Transform follows every
//  Message::UpdateTransform; a Message::SetTransform (the request to move)
//  becomes one synchronous UpdateTransform to the own entity, so every
//  property that reflects the transform moves within the sender's call.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class TransformableProperty : public Game::Property
{
    VL_DECLARE_FACTORY(TransformableProperty)
public:
    TransformableProperty();
    virtual ~TransformableProperty();

    /// UpdateTransform and SetTransform
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// Attr::Transform: identity
    void SetupDefaultAttributes() override;
};
}
#endif
