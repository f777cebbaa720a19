//------------------------------------------------------------------------------
//  properties/lightproperty.cc
//------------------------------------------------------------------------------
#include "properties/lightproperty.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "graphics/server.h"

VL_IMPLEMENT_FACTORY(Properties::LightProperty, Game::Property)

namespace Properties
{
LightProperty::LightProperty()
{
}

LightProperty::~LightProperty()
{
    // Dropping the reference here also covers a property that is destroyed without being
    // deactivated.
    this->lightEntity = 0;
}

int LightProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void LightProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetString(Attr::LightType, "Point");
    entity->SetVector4(Attr::LightColor, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    entity->SetFloat(Attr::LightRange, 10.0f);
    entity->SetVector4(Attr::LightAmbient, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    entity->SetBool(Attr::LightCastShadows, false);
}

void LightProperty::OnActivate()
{
    Game::Property::OnActivate();
    Game::Entity* entity = this->GetEntity();
    // The type string is converted by nLight::StringToType and is read only at activation, so
    // later changes to Attr::LightType have no effect until the next activation.
    this->light.SetType(nLight::StringToType(entity->GetString(Attr::LightType).Get()));
    const vector4& color = entity->GetVector4(Attr::LightColor);
    this->light.SetDiffuse(color);
    // The specular colour is the same as the diffuse colour, since only one colour attribute
    // exists.
    this->light.SetSpecular(color);
    this->light.SetCastShadows(entity->GetBool(Attr::LightCastShadows));
    const nLight::Type type = this->light.GetType();
    // A directional light keeps nLight's default range. A point light skips the ambient colour. A
    // spot light takes both the range and the ambient colour.
    if (nLight::Directional != type)
    {
        this->light.SetRange(entity->GetFloat(Attr::LightRange));
    }
    if (nLight::Point != type)
    {
        this->light.SetAmbient(entity->GetVector4(Attr::LightAmbient));
    }

    this->lightEntity = Graphics::LightEntity::Create();
    this->lightEntity->SetLight(this->light);
    // The light is placed at the entity's transform before it is attached, so it is in the right
    // place before the first OnRender.
    this->lightEntity->SetTransform(entity->GetMatrix44(Attr::Transform));
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    // Activation needs a current graphics level; without one the assertion stops the program.
    n_assert(graphicsLevel);
    graphicsLevel->AttachEntity(this->lightEntity);
}

void LightProperty::OnDeactivate()
{
    // Only a light entity that sits in a cell, and so is attached, is removed from the level.
    if (this->lightEntity->GetCell())
    {
        Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
        n_assert2(graphicsLevel, "a light in a cell leaves the current graphics level");
        graphicsLevel->RemoveEntity(this->lightEntity);
    }
    // After this the light entity is released, and GetLightEntity returns null until the next
    // activation.
    this->lightEntity = 0;
    Game::Property::OnDeactivate();
}

void LightProperty::OnRender()
{
    // Only the transform is followed every rendered frame; colour, range and shadows stay as they
    // were at activation.
    this->lightEntity->SetTransform(this->GetEntity()->GetMatrix44(Attr::Transform));
}
}
