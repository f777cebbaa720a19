#ifndef PROPERTIES_POSTEFFECTPROPERTY_H
#define PROPERTIES_POSTEFFECTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PostEffectProperty
//
//  The full-screen post-processing settings as attributes of its entity,
//  written every rendered frame into the global render variables the render
//  path's shaders read ("Saturation", "Balance", "FogDistances" ...). What
//  other code set in those variables is overruled in every frame in which
//  such an entity is rendered; of several, the last one rendered wins.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class PostEffectProperty : public Game::Property
{
    VL_DECLARE_FACTORY(PostEffectProperty)
public:
    PostEffectProperty();
    virtual ~PostEffectProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// the fourteen settings
    void SetupDefaultAttributes() override;
    /// the settings into the render variables
    void OnRender() override;
};
}
#endif
