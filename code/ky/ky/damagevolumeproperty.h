#ifndef PROPERTIES_DAMAGEVOLUMEPROPERTY_H
#define PROPERTIES_DAMAGEVOLUMEPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::DamageVolumeProperty
//
//  Turns its entity into a damaging zone: every interval of game time the
//  player and the enemy ships touching a box or sphere around the entity
//  get a Message::HealthMsg, optionally weaker with distance. The volume
//  ignores the entity's rotation. The level manager sets the fields.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"

namespace Properties
{
class DamageVolumeProperty : public Game::Property
{
    VL_DECLARE_FACTORY(DamageVolumeProperty)
public:
    enum Shape
    {
        Sphere = 0,
        Box = 1,
    };

    DamageVolumeProperty();
    virtual ~DamageVolumeProperty();

    /// the pulse
    void OnBeginFrame() override;
    /// the volume in yellow
    void OnRenderDebug() override;

    /// the health change a target at the world position receives per pulse
    float DamageAt(const vector3& position) const;
    /// the volume's place and size: the identity scaled by the size, at the
    /// entity's position plus the offset
    matrix44 VolumeTransform() const;

    /// 1: the damage weakens with distance
    int falloff;
    /// numerator of the distance fall-off
    float strength;
    /// health change per pulse
    float damage;
    /// Shape; any other value damages nothing
    int shape;
    vector3 offset;
    vector3 boxSize;
    float radius;
    /// game time since the last pulse
    double elapsed;
    double interval;
};
}
#endif
