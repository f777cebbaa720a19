#ifndef PROPERTIES_LIGHTPROPERTY_H
#define PROPERTIES_LIGHTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::LightProperty
//
//  Gives its entity a light: when activated, a light entity built from the
//  entity's light attributes joins the current graphics level, and every
//  rendered frame it is moved to Attr::Transform. The light attributes are
//  read only at activation.
//
//  A point light takes its range from LightRange and keeps no ambient
//  colour; a directional light takes LightAmbient and keeps the default
//  range. A spot light, which the graphics layer fences and draws like a
//  point light of its range, takes both.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "gfx2/nlight.h"
#include "graphics/lightentity.h"

namespace Properties
{
class LightProperty : public Game::Property
{
    VL_DECLARE_FACTORY(LightProperty)
public:
    LightProperty();
    virtual ~LightProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// a white point light of range 10 without ambient or shadows
    void SetupDefaultAttributes() override;
    /// builds the light entity and attaches it to the current graphics level
    void OnActivate() override;
    /// the light entity leaves the level and is released
    void OnDeactivate() override;
    /// the light follows Attr::Transform
    void OnRender() override;

    /// null while inactive
    Graphics::LightEntity* GetLightEntity() const { return this->lightEntity.isvalid() ? this->lightEntity.get() : 0; }

private:
    Ptr<Graphics::LightEntity> lightEntity;
    nLight light;
};
}
#endif
