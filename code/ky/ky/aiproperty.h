#ifndef PROPERTIES_AIPROPERTY_H
#define PROPERTIES_AIPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::AIProperty
//
//  Flies an enemy ship through its own Physics::SpaceshipEntity, without
//  movement messages. Every frame before the physics step it turns the ship
//  toward the entity "Player" (unless the player is within a cone of about
//  18 degrees ahead), closes in while the player is farther than the
//  approach distance, adds a drift that a random pick renews every 1 to
//  2.5 s of game time, and every 1 to 5 s picks which weapon fires (none,
//  the chain gun or the rockets) through Message::FireMsg to its own
//  entity. Turning and thrust gather in accumulators that decay by 0.9 a
//  frame. The roll gain switches a random roll on or off ("Guard" flies
//  without it).
//
//  Without a player the ship neither turns nor closes in: it drifts and
//  keeps its firing decisions. An entity without Attr::Physics has no ship
//  physics: it is reported and stays put.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "ky/spaceshipentity.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "msg/updatetransform.h"
#include "properties/abstractphysicsproperty.h"

namespace Properties
{
class AIProperty : public AbstractPhysicsProperty
{
    VL_DECLARE_FACTORY(AIProperty)
public:
    /// the drift directions in the ship's frame; the last is standing still
    static constexpr int NumWanderDirections = 5;

    AIProperty();
    virtual ~AIProperty();

    /// the velocity attributes of a flying body (the AI reads none)
    void SetupDefaultAttributes() override;
    /// the behaviour, before the physics step
    void OnMoveBefore() override;
    /// transform and velocity back into the entity after the step
    void OnMoveAfter() override;
    Physics::Entity* GetPhysicsEntity() const override;
    void EnablePhysics() override;
    void DisablePhysics() override;

    /// x: pitch gain, y: yaw gain, z: random roll on (non-zero) or off
    void SetTurnGains(const vector3& gains) { this->turnGains = gains; }
    const vector3& GetTurnGains() const { return this->turnGains; }
    /// the accumulators, in the ship's frame
    const vector3& GetSteer() const { return this->steer; }
    const vector3& GetTurn() const { return this->turn; }
    int GetWanderIndex() const { return this->wanderIndex; }
    double GetWanderDuration() const { return this->wanderDuration; }
    /// the last firing decision (0 none, 1 chain gun, 2 rockets), -1 before
    int GetFireMode() const { return this->fireMode; }
    double GetFireDuration() const { return this->fireDuration; }
    float GetApproachDistance() const { return this->approachDistance; }
    float GetSpeedFactor() const { return this->speedFactor; }

private:
    /// desired velocity zero, the entity at rest
    void Stop();
    /// turns the ship toward the player at the position
    void AimAt(const vector3& playerPosition, const matrix44& own);
    /// a random roll now and then, unless the roll gain is zero
    void RandomRoll();
    /// a new drift once the current one ran its time
    void ChooseWander();
    /// a new firing decision once the current one ran its time
    void ChooseFireMode();
    void SendFire(bool firing, int weaponSlot);

    Ptr<Physics::SpaceshipEntity> physicsEntity;
    /// reused after every step while no receiver keeps it
    Ptr<Message::UpdateTransform> updateMsg;
    vector3 wanderDirections[NumWanderDirections];
    double wanderMinTime;
    double wanderMaxTime;
    double wanderTimer;
    double wanderDuration;
    int wanderIndex;
    double fireMinTime;
    double fireMaxTime;
    double fireTimer;
    double fireDuration;
    int fireMode;
    vector3 steer;
    float speedFactor;
    vector3 turn;
    float approachDistance;
    vector3 turnGains;
};
}
#endif
