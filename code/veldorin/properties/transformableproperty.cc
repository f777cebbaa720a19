//------------------------------------------------------------------------------
//  properties/transformableproperty.cc
//------------------------------------------------------------------------------
#include "properties/transformableproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"

VL_IMPLEMENT_FACTORY(Properties::TransformableProperty, Game::Property)

namespace Properties
{
TransformableProperty::TransformableProperty()
{
}

TransformableProperty::~TransformableProperty()
{
}

bool TransformableProperty::Accepts(Message::Msg* msg)
{
    n_assert(msg != 0);
    // A SetTransform is accepted here even though it is handled only by being turned into an
    // UpdateTransform.
    if (msg->CheckId(Message::UpdateTransform::Id) || msg->CheckId(Message::SetTransform::Id))
    {
        return true;
    }
    return Game::Property::Accepts(msg);
}

void TransformableProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg != 0);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        const Message::UpdateTransform* update = static_cast<Message::UpdateTransform*>(msg);
        // An update only stores the matrix. It is not forwarded again, which keeps it from echoing
        // back to this property.
        this->GetEntity()->SetMatrix44(Attr::Transform, update->transform);
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // every property of the entity hears of the move, this one included
        Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
        update->transform = static_cast<Message::SetTransform*>(msg)->transform;
        // Sent synchronously, so Attr::Transform already holds the new matrix when HandleMessage
        // returns.
        this->GetEntity()->SendSync(update);
    }
    else
    {
        Game::Property::HandleMessage(msg);
    }
}

void TransformableProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    // The starting transform is the identity, which stays in place until a transform message
    // arrives.
    this->GetEntity()->SetMatrix44(Attr::Transform, matrix44());
}
}
