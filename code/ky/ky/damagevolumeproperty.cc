//------------------------------------------------------------------------------
//  ky/damagevolumeproperty.cc
//------------------------------------------------------------------------------
#include "ky/damagevolumeproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "gfx2/ngfxserver2.h"
#include "ky/combatfx.h"
#include "ky/healthmsg.h"
#include "managers/envquerymanager.h"

#include <cstring>

// Runs a damage zone on its entity. Each frame adds the game frame time, and once the interval has
// passed it resets the timer and asks the environment query manager for the entities inside the
// box or sphere that VolumeTransform builds. Each ship among them gets a HealthMsg whose amount
// DamageAt computes from that ship's position. The debug render draws the same volume.
VL_IMPLEMENT_FACTORY(Properties::DamageVolumeProperty, Game::Property)

namespace Properties
{
namespace
{
/// only ships take damage from a zone
bool IsShipName(const char* name)
{
    // Matches the entity's name exactly; an entity without a name yields an empty string and never
    // matches.
    return (0 == strcmp(name, "Player")) || (0 == strcmp(name, "EnemyCh")) || (0 == strcmp(name, "EnemyRl")) ||
           (0 == strcmp(name, "EnemyChRl"));
}
}

DamageVolumeProperty::DamageVolumeProperty() :
    falloff(0),
    strength(1.0f),
    damage(-1.0f),
    shape(Box),
    offset(0.0f, 0.0f, 0.0f),
    boxSize(100.0f, 100.0f, 100.0f),
    radius(20.0f),
    elapsed(0.0),
    interval(0.1)
{
}

DamageVolumeProperty::~DamageVolumeProperty()
{
}

float DamageVolumeProperty::DamageAt(const vector3& position) const
{
    // Any nonzero falloff switches to the distance law, not only 1.
    if (0 == this->falloff)
    {
        return this->damage;
    }
    const float d = (position - (CombatFx::PositionOf(this->GetEntity()) + this->offset)).Len();
    // A target exactly at the centre gets the full damage instead of a division by zero.
    if (0.0f == d)
    {
        return this->damage;
    }
    // Example: strength 1, damage -1 and distance 4 give -0.25, while a distance of 0.5 gives -2,
    // beyond the plain damage.
    return this->strength / d * this->damage;
}

matrix44 DamageVolumeProperty::VolumeTransform() const
{
    matrix44 m;
    m.Scale((Box == this->shape) ? this->boxSize : vector3(this->radius, this->radius, this->radius));
    m.SetTranslation(CombatFx::PositionOf(this->GetEntity()) + this->offset);
    return m;
}

void DamageVolumeProperty::OnBeginFrame()
{
    Game::Property::OnBeginFrame();
    this->elapsed += Game::GameTimeSource::Instance()->GetFrameTime();
    if (this->elapsed < this->interval)
    {
        return;
    }
    // The overshoot is dropped: with an interval of 0.1 and 0.06-second frames, pulses come every
    // second frame, 0.12 seconds apart.
    this->elapsed = 0.0;
    if ((Sphere != this->shape) && (Box != this->shape))
    {
        return;
    }
    const matrix44 volume = this->VolumeTransform();
    Managers::EnvQueryManager* envQuery = Managers::EnvQueryManager::Instance();
    const nArray<Ptr<Game::Entity>> inside = (Box == this->shape)
                                                 ? envQuery->GetEntitiesInBox(this->boxSize, volume)
                                                 : envQuery->GetEntitiesInSphere(volume.Translation(), this->radius);
    for (int i = 0; i < inside.Size(); i++)
    {
        Game::Entity* target = inside[i];
        if (!IsShipName(CombatFx::NameOf(target)))
        {
            continue;
        }
        Ptr<Message::HealthMsg> msg = Message::HealthMsg::Create();
        msg->amount = this->DamageAt(CombatFx::PositionOf(target));
        target->SendAsync(msg);
    }
}

void DamageVolumeProperty::OnRenderDebug()
{
    // inside the game server's shape bracket
    nGfxServer2::Instance()->DrawShape((Box == this->shape) ? nGfxServer2::Box : nGfxServer2::Sphere,
                                       this->VolumeTransform(), vector4(1.0f, 1.0f, 0.0f, 0.5f));
}
}
