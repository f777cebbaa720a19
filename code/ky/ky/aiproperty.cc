//------------------------------------------------------------------------------
//  ky/aiproperty.cc
//------------------------------------------------------------------------------
#include "ky/aiproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "ky/firemsg.h"
#include "ky/randomfraction.h"
#include "ky/shipbody.h"
#include "managers/entitymanager.h"
#include "physics/rigidbody.h"

#include <cmath>
#include <ode/ode.h>

VL_IMPLEMENT_FACTORY(Properties::AIProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
namespace
{
/// the player counts as ahead while the normalised direction's z is at or
/// below this (a cone of about 18.2 degrees)
const float AheadCone = -0.95f;
/// the accumulators' decay per frame
const float Decay = 0.9f;

float SignOf(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

/// a fresh draw scaled to [0, 10] and shifted by -5, truncated toward zero
int RollDraw()
{
    return int(RandomFraction::Next() * 10.0 - 5.0);
}
}

//------------------------------------------------------------------------------
AIProperty::AIProperty() :
    wanderMinTime(1.0),
    wanderMaxTime(2.5),
    wanderTimer(0.0),
    wanderDuration(0.0),
    wanderIndex(0),
    fireMinTime(1.0),
    fireMaxTime(5.0),
    fireTimer(0.0),
    fireDuration(0.0),
    fireMode(-1),
    steer(0.0f, 0.0f, 0.0f),
    speedFactor(2.0f),
    turn(0.0f, 0.0f, 0.0f),
    approachDistance(50.0f),
    turnGains(1.0f, 1.0f, 1.0f)
{
    this->wanderDirections[0] = vector3(1.0f, 0.0f, 0.0f);
    this->wanderDirections[1] = vector3(-1.0f, 0.0f, 0.0f);
    this->wanderDirections[2] = vector3(0.0f, 1.0f, 0.0f);
    this->wanderDirections[3] = vector3(0.0f, -1.0f, 0.0f);
    this->wanderDirections[4] = vector3(0.0f, 0.0f, 0.0f);
}

//------------------------------------------------------------------------------
AIProperty::~AIProperty()
{
    this->physicsEntity = nullptr;
}

//------------------------------------------------------------------------------
void AIProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    ShipBody::SetupFlyingDefaults(this->GetEntity());
}

//------------------------------------------------------------------------------
Physics::Entity* AIProperty::GetPhysicsEntity() const
{
    // none while the row names no composite
    return this->physicsEntity.isvalid() ? this->physicsEntity.get() : nullptr;
}

//------------------------------------------------------------------------------
void AIProperty::EnablePhysics()
{
    n_assert2(!this->IsEnabled(), "the AI's ship physics is enabled once");
    Game::Entity* entity = this->GetEntity();
    if (!entity->HasAttr(Attr::Physics) || entity->GetString(Attr::Physics).IsEmpty())
    {
        n_log_print("Properties::AIProperty: entity '%s' names no composite (Attr::Physics), it has no ship "
                    "physics!\n",
                    entity->HasAttr(Attr::Name) ? entity->GetString(Attr::Name).Get() : "");
        return;
    }
    this->physicsEntity = ShipBody::Attach(entity);
    this->Stop();
    AbstractPhysicsProperty::EnablePhysics();
}

//------------------------------------------------------------------------------
void AIProperty::DisablePhysics()
{
    n_assert2(this->IsEnabled(), "only enabled AI ship physics is disabled");
    this->Stop();
    ShipBody::Detach(this->physicsEntity);
    this->physicsEntity = nullptr;
    AbstractPhysicsProperty::DisablePhysics();
}

//------------------------------------------------------------------------------
void AIProperty::Stop()
{
    ShipBody::Stop(this->GetEntity(), this->physicsEntity);
}

//------------------------------------------------------------------------------
/**
    The timers run on game time and stand still while it is paused; aiming,
    closing in and drifting act every frame.
*/
void AIProperty::OnMoveBefore()
{
    // a message may remove the entity, and with it this property
    Ptr<AIProperty> keepAlive(this);
    this->HandlePendingMessages();
    if (!this->IsEnabled() || !this->IsActive())
    {
        return;
    }
    Game::Entity* entity = this->GetEntity();
    const matrix44 own = entity->GetMatrix44(Attr::Transform);
    Ptr<Game::Entity> player = Managers::EntityManager::Instance()->GetEntityByName("Player", true);

    const double frameTime = Game::GameTimeSource::Instance()->GetFrameTime();
    this->wanderTimer += frameTime;
    this->fireTimer += frameTime;

    if (player.isvalid())
    {
        this->AimAt(player->GetMatrix44(Attr::Transform).Translation(), own);
    }
    this->ChooseWander();
    if (player.isvalid())
    {
        const vector3 playerPosition = player->GetMatrix44(Attr::Transform).Translation();
        if ((playerPosition - own.Translation()).Len() > this->approachDistance)
        {
            matrix44 toShip = own;
            toShip.InvertAffine();
            vector3 local = toShip.TransformPoint(playerPosition);
            local.Norm();
            this->steer += local;
        }
    }
    this->steer += this->wanderDirections[this->wanderIndex];
    this->ChooseFireMode();

    this->physicsEntity->SetDesiredVelocity(own.TransformDirection(this->steer * this->speedFactor));
    this->steer *= Decay;
    this->turn *= Decay;
}

//------------------------------------------------------------------------------
/**
    Turns toward the player; the |z| terms keep a ship turning when the
    player is straight behind it.
*/
void AIProperty::AimAt(const vector3& playerPosition, const matrix44& own)
{
    matrix44 toShip = own;
    toShip.InvertAffine();
    vector3 l = toShip.TransformPoint(playerPosition);
    l.Norm();
    if (l.z > AheadCone)
    {
        const float behind = std::fabs(l.z);
        this->turn.x += (l.y + 0.5f * SignOf(l.y) * behind) * this->turnGains.x;
        this->turn.y -= (l.x + 0.5f * SignOf(l.x) * behind) * this->turnGains.y;
    }
    this->RandomRoll();

    Physics::RigidBody* body = this->physicsEntity->GetBaseBody();
    if (body)
    {
        dBodyEnable(body->GetOdeBodyId());
        body->SetAngularVelocity(own.TransformDirection(this->turn));
    }
}

//------------------------------------------------------------------------------
/**
    Each way about one chance in ten per frame.
*/
void AIProperty::RandomRoll()
{
    if (0.0f == this->turnGains.z)
    {
        return;
    }
    if (-2 == RollDraw())
    {
        this->turn.z += 1.0f;
    }
    if (3 == RollDraw())
    {
        this->turn.z -= 1.0f;
    }
}

//------------------------------------------------------------------------------
/**
    The duration is scaled by the direction's length, so standing still
    (the zero direction) lasts no longer than one frame.
*/
void AIProperty::ChooseWander()
{
    if (this->wanderTimer < this->wanderDuration)
    {
        return;
    }
    this->wanderDuration =
        this->wanderMinTime + RandomFraction::Next() * (this->wanderMaxTime - this->wanderMinTime);
    this->wanderTimer = 0.0;
    this->wanderIndex = RandomFraction::NextIndex(NumWanderDirections);
    this->wanderDuration *= this->wanderDirections[this->wanderIndex].Len();
}

//------------------------------------------------------------------------------
/**
    Every decision sets both weapons, the one switched off first, so at
    most one of them fires.
*/
void AIProperty::ChooseFireMode()
{
    if (this->fireTimer < this->fireDuration)
    {
        return;
    }
    this->fireMode = RandomFraction::NextIndex(3);
    this->fireTimer = 0.0;
    this->fireDuration = this->fireMinTime + RandomFraction::Next() * (this->fireMaxTime - this->fireMinTime);
    switch (this->fireMode)
    {
    case 0:
        this->SendFire(false, 0);
        this->SendFire(false, 1);
        break;
    case 1:
        this->SendFire(false, 1);
        this->SendFire(true, 0);
        break;
    default:
        this->SendFire(false, 0);
        this->SendFire(true, 1);
        break;
    }
}

//------------------------------------------------------------------------------
void AIProperty::SendFire(bool firing, int weaponSlot)
{
    Ptr<Message::FireMsg> msg = Message::FireMsg::Create();
    msg->firing = firing;
    msg->weaponSlot = weaponSlot;
    this->GetEntity()->SendAsync(msg);
}

//------------------------------------------------------------------------------
void AIProperty::OnMoveAfter()
{
    if (!this->IsEnabled())
    {
        return;
    }
    // a receiver of the update may remove the entity, and with it this
    // property and its ship: both stay alive until the end
    Ptr<AIProperty> keepAlive(this);
    Ptr<Physics::SpaceshipEntity> ship = this->physicsEntity;
    ShipBody::WriteBack(this, ship, this->updateMsg);
}
}
