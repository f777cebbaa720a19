//------------------------------------------------------------------------------
//  properties/graphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/graphicsproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "graphics/server.h"
#include "msg/gfxsetvisible.h"
#include "msg/updatetransform.h"
#include "physics/entity.h"
#include "properties/abstractphysicsproperty.h"
#include "util/physicsgfxutil.h"
#include "util/segmentedgfxutil.h"

// Creates and drives the graphics entities that draw a game entity, using the resource named by
// GetGraphicsResource. On activation it builds entities from the physics entity when an enabled
// physics property has one; otherwise it builds a segmented set at Attr::Transform, and
// madeForBodies records which way was taken. UpdateTransform messages then move the entities,
// preferring the physics entity over the message's transform. GfxSetVisible toggles them all, and
// deactivation takes them out of the graphics level and forgets them.
VL_IMPLEMENT_FACTORY(Properties::GraphicsProperty, Properties::AbstractGraphicsProperty)

namespace Properties
{
GraphicsProperty::GraphicsProperty() :
    graphicsEntities(0, 16),
    madeForBodies(false)
{
}

GraphicsProperty::~GraphicsProperty()
{
    n_assert(this->graphicsEntities.Size() == 0);
}

bool GraphicsProperty::Accepts(Message::Msg* msg)
{
    n_assert(msg);
    // Both messages are accepted even before activation; with an empty entity array, handling them
    // changes nothing.
    if (msg->CheckId(Message::UpdateTransform::Id) || msg->CheckId(Message::GfxSetVisible::Id))
    {
        return true;
    }
    return AbstractGraphicsProperty::Accepts(msg);
}

void GraphicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // force is false, so an enabled physics entity overrides the transform carried by the
        // message.
        this->UpdateTransform(static_cast<Message::UpdateTransform*>(msg)->transform, false);
    }
    else if (msg->CheckId(Message::GfxSetVisible::Id))
    {
        const bool visible = static_cast<Message::GfxSetVisible*>(msg)->visible;
        for (int i = 0; i < this->graphicsEntities.Size(); i++)
        {
            this->graphicsEntities[i]->SetVisible(visible);
        }
    }
    else
    {
        AbstractGraphicsProperty::HandleMessage(msg);
    }
}

void GraphicsProperty::SetupDefaultAttributes()
{
    AbstractGraphicsProperty::SetupDefaultAttributes();
    this->GetEntity()->SetString(Attr::Graphics, "");
}

void GraphicsProperty::OnActivate()
{
    AbstractGraphicsProperty::OnActivate();
    this->SetupGraphicsEntity();
}

void GraphicsProperty::OnDeactivate()
{
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        Graphics::Entity* entity = this->graphicsEntities[i];
        if (entity->GetCell())
        {
            n_assert2(graphicsLevel, "an entity in a cell leaves the current graphics level");
            graphicsLevel->RemoveEntity(entity);
        }
    }
    this->graphicsEntities.Clear();
    // Reset so that the next activation decides again between entities built from the physics
    // entity and segmented entities.
    this->madeForBodies = false;
    AbstractGraphicsProperty::OnDeactivate();
}

AbstractPhysicsProperty* GraphicsProperty::FindPhysicsProperty() const
{
    return static_cast<AbstractPhysicsProperty*>(this->GetEntity()->FindProperty(&AbstractPhysicsProperty::RTTI));
}

void GraphicsProperty::SetupGraphicsEntity()
{
    const nString resourceName = this->GetGraphicsResource();
    if (resourceName.IsEmpty())
    {
        n_log_print("Properties::GraphicsProperty: entity '%s' names no graphics resource, it is not drawn\n",
                    this->GetEntity()->HasAttr(Attr::Name) ? this->GetEntity()->GetString(Attr::Name).Get() : "");
        return;
    }
    AbstractPhysicsProperty* physicsProperty = this->FindPhysicsProperty();
    Physics::Entity* physicsEntity = physicsProperty ? physicsProperty->GetPhysicsEntity() : 0;
    // Building from the physics entity needs one at activation time. A physics property enabled
    // later leaves the segmented entities in place, and UpdateTransform then moves them all to the
    // physics entity's transform.
    if (physicsProperty && physicsProperty->IsEnabled() && physicsEntity)
    {
        this->graphicsEntities = PhysicsGfxUtil::CreateGraphicsEntities(physicsEntity);
        n_assert(this->graphicsEntities.Size() > 0);
        PhysicsGfxUtil::SetupGraphicsEntities(resourceName, physicsEntity, this->graphicsEntities);
        this->madeForBodies = true;
    }
    else
    {
        SegmentedGfxUtil segmentedGfxUtil;
        // Without a usable physics entity, the entities are built at Attr::Transform.
        this->graphicsEntities = segmentedGfxUtil.CreateGraphicsEntities(
            resourceName, this->GetEntity()->GetMatrix44(Attr::Transform), true);
    }
    const int ownerId = this->GetEntity()->GetUniqueId();
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        this->graphicsEntities[i]->SetOwnerEntityId(ownerId);
    }
}

void GraphicsProperty::UpdateTransform(const matrix44& transform, bool force)
{
    AbstractPhysicsProperty* physicsProperty = this->FindPhysicsProperty();
    // force skips the physics checks and applies the given transform. Without force, an entity
    // with a physics property ignores the message while physics is disabled, when there is no
    // physics entity, or when nothing was built; a disabled physics property therefore leaves the
    // graphics where they are.
    if (!force && physicsProperty)
    {
        Physics::Entity* physicsEntity = physicsProperty->GetPhysicsEntity();
        if (!physicsProperty->IsEnabled() || !physicsEntity || (0 == this->graphicsEntities.Size()))
        {
            return;
        }
        if (this->madeForBodies)
        {
            PhysicsGfxUtil::UpdateGraphicsEntities(physicsEntity, this->graphicsEntities);
            return;
        }
        // made before the physics was enabled: no body knows these entities
        const matrix44 bodyTransform = physicsEntity->GetTransform();
        for (int i = 0; i < this->graphicsEntities.Size(); i++)
        {
            this->graphicsEntities[i]->SetTransform(bodyTransform);
        }
        return;
    }
    // Reached with force, or when the entity has no physics property; every graphics entity gets
    // the same transform.
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        this->graphicsEntities[i]->SetTransform(transform);
    }
}
}
