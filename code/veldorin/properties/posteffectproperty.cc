//------------------------------------------------------------------------------
//  properties/posteffectproperty.cc
//------------------------------------------------------------------------------
#include "properties/posteffectproperty.h"

#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "variable/nvariableserver.h"

VL_IMPLEMENT_FACTORY(Properties::PostEffectProperty, Game::Property)

namespace Properties
{
PostEffectProperty::PostEffectProperty()
{
}

PostEffectProperty::~PostEffectProperty()
{
}

int PostEffectProperty::GetActiveEntityPools() const
{
    // A pooled or otherwise inactive entity does not drive the render variables.
    return Game::Entity::LivePool;
}

void PostEffectProperty::SetupDefaultAttributes()
{
    // The base defaults come first. These values only seed the attributes; whatever the entity
    // holds at render time is what OnRender sends.
    Game::Property::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetFloat(Attr::Saturation, 1.0f);
    entity->SetVector4(Attr::Luminance, vector4(0.299f, 0.587f, 0.114f, 0.0f));
    entity->SetVector4(Attr::Balance, vector4(1.3f, 1.092f, 0.923f, 0.0f));
    entity->SetFloat(Attr::BrightPassThreshold, 0.2f);
    entity->SetFloat(Attr::BrightPassOffset, 2.2f);
    entity->SetFloat(Attr::BloomScale, 0.3f);
    entity->SetVector4(Attr::FogColor, vector4(0.065f, 0.104f, 0.12f, 1.0f));
    entity->SetFloat(Attr::FogNearDist, 0.0f);
    entity->SetFloat(Attr::FogFarDist, 200.0f);
    entity->SetFloat(Attr::FocusDist, 0.0f);
    entity->SetFloat(Attr::FocusLength, 180.0f);
    entity->SetFloat(Attr::NoiseIntensity, 0.02f);
    entity->SetFloat(Attr::NoiseScale, 11.86f);
    entity->SetFloat(Attr::NoiseFrequency, 20.22f);
}

void PostEffectProperty::OnRender()
{
    // The attributes are read afresh each rendered frame, so a change to an attribute shows in the
    // next frame without further calls.
    const Game::Entity* entity = this->GetEntity();
    nVariableServer* vars = nVariableServer::Instance();
    // Each variable name is the link to the shaders. Renaming a string here, or the variable on
    // the shader side, silently cuts that setting off.
    vars->SetFloatVariable("Saturation", entity->GetFloat(Attr::Saturation));
    vars->SetVectorVariable("Luminance", entity->GetVector4(Attr::Luminance));
    vars->SetVectorVariable("Balance", entity->GetVector4(Attr::Balance));
    // The three bright-pass and bloom attributes go out under names with an "Hdr" prefix that the
    // attributes lack.
    vars->SetFloatVariable("HdrBrightPassThreshold", entity->GetFloat(Attr::BrightPassThreshold));
    vars->SetFloatVariable("HdrBrightPassOffset", entity->GetFloat(Attr::BrightPassOffset));
    vars->SetFloatVariable("HdrBloomScale", entity->GetFloat(Attr::BloomScale));
    vars->SetVectorVariable("FogColor", entity->GetVector4(Attr::FogColor));
    // The two distances are packed into x and y, with z and w zero. With the defaults this gives
    // (0, 200, 0, 0).
    vars->SetVectorVariable(
        "FogDistances", vector4(entity->GetFloat(Attr::FogNearDist), entity->GetFloat(Attr::FogFarDist), 0.0f, 0.0f));
    // Packed the same way as the fog distances. The defaults give (0, 180, 0, 0).
    vars->SetVectorVariable(
        "CameraFocus", vector4(entity->GetFloat(Attr::FocusDist), entity->GetFloat(Attr::FocusLength), 0.0f, 0.0f));
    vars->SetFloatVariable("NoiseIntensity", entity->GetFloat(Attr::NoiseIntensity));
    vars->SetFloatVariable("NoiseScale", entity->GetFloat(Attr::NoiseScale));
    vars->SetFloatVariable("NoiseFrequency", entity->GetFloat(Attr::NoiseFrequency));
}
}
