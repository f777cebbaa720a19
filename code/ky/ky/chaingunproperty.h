#ifndef PROPERTIES_CHAINGUNPROPERTY_H
#define PROPERTIES_CHAINGUNPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ChaingunProperty
//
//  The ship's first weapon (slot 0). While switched on by Message::FireMsg
//  the barrel spins up; at full spin two muzzle flashes show and a shot
//  leaves every 0.1 s of game time: an instant ray straight ahead whose hit
//  ricochets and costs another entity 5 health. Switched off, the barrel
//  spins down and the flashes go out. The barrel's angle goes every frame
//  into the render variable "angVel" of the ship's first graphics entity.
//
//  The graphics entity is looked up every frame, so a graphics property
//  attached after the gun (or remade) is found; an entity without one is
//  reported once and fights without the turning barrel.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "variable/nvariable.h"
#include "vfx/graphicseffect.h"

namespace Graphics
{
class Entity;
}

namespace Properties
{
class ChaingunProperty : public Game::Property
{
    VL_DECLARE_FACTORY(ChaingunProperty)
public:
    /// the spin at which the gun fires and the flashes show
    static const float FullSpin;
    /// seconds of game time between shots
    static const double ShotInterval;

    ChaingunProperty();
    /// releases the flashes
    virtual ~ChaingunProperty();

    /// Message::FireMsg only
    bool Accepts(Message::Msg* msg) override;
    /// a FireMsg for slot 0 switches the gun
    void HandleMessage(Message::Msg* msg) override;
    /// the render variable, and whether the ship is the player's
    void OnActivate() override;
    /// the flashes go out
    void OnDeactivate() override;
    /// spin, flashes and shots
    void OnBeginFrame() override;

    bool IsFiring() const { return this->firing; }
    float GetBarrelSpin() const { return this->barrelSpin; }
    float GetBarrelAngle() const { return this->barrelAngle; }
    double GetShotTimer() const { return this->shotTimer; }
    /// the left (0) or right (1) flash while shown, else null
    VFX::GraphicsEffect* GetMuzzleFlash(int index) const;
    /// the flash's place in the ship's frame
    vector3 GetMuzzleOffset(int index) const;

    /// health change sent with each hit
    float damage;

private:
    /// the ship's first graphics entity, or null
    Graphics::Entity* FindGraphicsEntity() const;
    /// writes the angle into the graphics entity's render variable
    void ShowAngle(Graphics::Entity* graphicsEntity, float angle) const;
    void ShowFlashes();
    void RemoveFlashes();
    void FireShot();

    bool firing;
    bool isPlayer;
    bool reportedNoGraphics;
    double shotTimer;
    nVariable::Handle angleVariable;
    Ptr<VFX::GraphicsEffect> muzzleFlash[2];
    float barrelAngle;
    float barrelSpin;
};
}
#endif
