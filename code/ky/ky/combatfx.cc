//------------------------------------------------------------------------------
//  ky/combatfx.cc
//------------------------------------------------------------------------------
#include "ky/combatfx.h"

#include "attr/attributes.h"
#include "audio/server.h"
#include "game/entity.h"
#include "managers/factorymanager.h"
#include "vfx/graphicseffect.h"
#include "vfx/server.h"

// Returns null when the server creates no effect under the name; otherwise it returns the
// server-held effect as a raw pointer. The chain gun passes duration 0.0 and removes its flashes
// itself.
VFX::GraphicsEffect* CombatFx::PlayEffect(const nString& name, const matrix44& transform, double duration,
                                          Game::Entity* entity)
{
    VFX::Server* vfx = VFX::Server::Instance();
    Ptr<VFX::GraphicsEffect> effect = vfx->CreateEffect(name, transform);
    if (!effect.isvalid())
    {
        return 0;
    }
    effect->SetDuration(duration);
    if (entity)
    {
        // With an entity, the effect is tied to it; the chain gun passes its offset in the ship's
        // frame as the transform.
        effect->SetEntity(entity);
    }
    // the server holds it from here
    vfx->AttachEffect(effect);
    return effect.get();
}

void CombatFx::Shake(Game::Entity* entity, float range, float duration, float intensity)
{
    n_assert2(entity, "a shake follows an entity");
    VFX::Server* vfx = VFX::Server::Instance();
    // The shake gets an identity transform; its placement comes from the entity set below.
    Ptr<VFX::ShakeEffect> shake = vfx->CreateShakeEffect(matrix44(), range, duration, intensity);
    shake->SetEntity(entity);
    vfx->AttachEffect(shake);
}

void CombatFx::PlaySound(const nString& name, const vector3& position)
{
    Audio::Server::Instance()->PlaySoundEffect(name, position, vector3(0.0f, 0.0f, 0.0f), 1.0f);
}

Ptr<Game::Entity> CombatFx::MakeFromTemplate(const nString& category, const nString& templ, const char* makerClass,
                                             Game::Entity* maker, bool& reported)
{
    Ptr<Game::Entity> entity =
        Managers::FactoryManager::Instance()->CreateEntityByTemplate(category, templ, Game::Entity::LivePool);
    // the factory names the template every time; the maker only once
    if (!entity.isvalid() && !reported)
    {
        reported = true;
        n_log_print("%s: '%s' makes nothing without the template '%s' of category '%s'\n", makerClass, NameOf(maker),
                    templ.Get(), category.Get());
    }
    return entity;
}

const char* CombatFx::NameOf(const Game::Entity* entity)
{
    // Unnamed entities yield an empty string, so they never match a name such as "Player".
    return entity->HasAttr(Attr::Name) ? entity->GetAttr(Attr::Name).GetStringPtr() : "";
}

vector3 CombatFx::PositionOf(const Game::Entity* entity)
{
    // Without a transform attribute, these helpers fall back to the default vector and matrix
    // instead of reading a missing attribute.
    return entity->HasAttr(Attr::Transform) ? entity->GetMatrix44(Attr::Transform).Translation() : vector3();
}

matrix44 CombatFx::TransformOf(const Game::Entity* entity)
{
    return entity->HasAttr(Attr::Transform) ? entity->GetMatrix44(Attr::Transform) : matrix44();
}
