#ifndef PROPERTIES_HEALTHPROPERTY_H
#define PROPERTIES_HEALTHPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::HealthProperty
//
//  Gives an entity an integer health that every Message::HealthMsg changes
//  (with a short camera shake), lets the player regenerate slowly, and when
//  the health is used up makes the entity die as its name calls for: enemy
//  ships explode, are deleted and count as a kill; large ships explode
//  longer; the player's ship explodes, vanishes and hands the view to the
//  entity "WorldCamera" while the game time stands still. Other names take
//  damage but never die.
//
//  The player's death relies on the level's "WorldCamera": without it, or
//  without its camera or input property, that part of the hand-over is
//  reported and skipped (the player dies once).
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "mathlib/matrix.h"

namespace Properties
{
class HealthProperty : public Game::Property
{
    VL_DECLARE_FACTORY(HealthProperty)
public:
    HealthProperty();
    virtual ~HealthProperty();

    /// Message::HealthMsg only
    bool Accepts(Message::Msg* msg) override;
    /// applies the change and shakes the camera near the entity
    void HandleMessage(Message::Msg* msg) override;
    /// messages, regeneration, death
    void OnBeginFrame() override;

    /// not limited above or below (within an int)
    int health;
    /// cleared once, when the entity dies
    bool alive;
    /// game time collected towards the next regeneration step
    double regenTimer;
    /// seconds of game time per regenerated point
    double regenInterval;

private:
    void Regenerate();
    /// explodes, deletes the entity and counts the kill
    void ExplodeShip(const char* effectName, double duration);
    void KillPlayer();
    /// "WorldCamera" looks at the wreck and takes the input
    void HandOverToWorldCamera(const matrix44& wreck);
};
}
#endif
