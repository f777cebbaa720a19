//------------------------------------------------------------------------------
//  vfx/graphicseffect.cc
//------------------------------------------------------------------------------
#include "vfx/graphicseffect.h"
#include "graphics/level.h"
#include "graphics/server.h"

VL_IMPLEMENT_CLASS(VFX::GraphicsEffect, VFX::Effect)

namespace VFX
{
namespace
{
/// the graphics layer's current level, or null
Graphics::Level* CurrentLevel()
{
    // Without a graphics server there is no level, and the effect's entity then stays unattached.
    return Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
}
}

GraphicsEffect::GraphicsEffect()
{
}

GraphicsEffect::~GraphicsEffect()
{
    // By the time Effect's destructor runs, only Effect::OnDeactivate is reachable, so the
    // graphics entity must be taken out of its level here.
    if (this->IsWaiting() || this->IsPlaying())
    {
        GraphicsEffect::OnDeactivate();
    }
}

Graphics::Entity* GraphicsEffect::GetGraphicsEntity() const
{
    return this->graphicsEntity.isvalid() ? this->graphicsEntity.get() : 0;
}

void GraphicsEffect::OnActivate()
{
    // Bank templates always have a resource, because AddEffect skips empty files, but hand-made
    // effects must set one before activation.
    n_assert(this->GetResourceName().IsValid());
    Effect::OnActivate();
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(this->resourceName);
    // The local transform is used here, and the entity's transform takes over at the next OnFrame,
    // so one activated by OnStart shows unparented until then.
    this->graphicsEntity->SetTransform(this->GetLocalTransform());
    if (Graphics::Level* level = CurrentLevel())
    {
        level->AttachEntity(this->graphicsEntity);
    }
}

void GraphicsEffect::OnDeactivate()
{
    if (this->graphicsEntity.isvalid())
    {
        // an entity made while no level was current was never attached
        Graphics::Level* level = CurrentLevel();
        // IsActive tells whether the entity is in a level and must be removed.
        if (level && this->graphicsEntity->IsActive())
        {
            level->RemoveEntity(this->graphicsEntity);
        }
        this->graphicsEntity = 0;
    }
    Effect::OnDeactivate();
}

void GraphicsEffect::OnFrame()
{
    Effect::OnFrame();
    if (this->IsPlaying())
    {
        // The graphics entity exists whenever the effect is playing, because OnActivate created
        // it.
        this->graphicsEntity->SetTransform(this->GetTransform());
    }
}
}
