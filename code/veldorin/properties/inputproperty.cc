//------------------------------------------------------------------------------
//  properties/inputproperty.cc
//------------------------------------------------------------------------------
#include "properties/inputproperty.h"

#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "managers/focusmanager.h"

// The property is registered with the factory under Game::Property, so it can be created by its
// class name.
VL_IMPLEMENT_FACTORY(Properties::InputProperty, Game::Property)

namespace Properties
{
InputProperty::InputProperty()
{
}

InputProperty::~InputProperty()
{
}

int InputProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void InputProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    // The focus starts off, so only an entity whose attribute was set beforehand, such as one
    // loaded from a save, asks for it in OnActivate.
    this->GetEntity()->SetBool(Attr::InputFocus, false);
}

void InputProperty::OnActivate()
{
    Game::Property::OnActivate();
    // Each call hands the focus manager this entity, so when several activated entities carry the
    // attribute, each call replaces the one before it.
    if (this->GetEntity()->GetBool(Attr::InputFocus))
    {
        Managers::FocusManager::Instance()->SetInputFocusEntity(this->GetEntity());
    }
}

void InputProperty::OnDeactivate()
{
    // The focus is cleared only when this entity holds it, so deactivating an entity without the
    // focus leaves another entity's focus untouched.
    if (this->HasInputFocus())
    {
        Managers::FocusManager::Instance()->SetInputFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void InputProperty::OnBeginFrame()
{
}

void InputProperty::OnObtainInputFocus()
{
    // The focus manager's callbacks are the only writers here besides the defaults, and
    // HasInputFocus reads this attribute rather than asking the manager.
    this->GetEntity()->SetBool(Attr::InputFocus, true);
}

void InputProperty::OnLoseInputFocus()
{
    this->GetEntity()->SetBool(Attr::InputFocus, false);
}

bool InputProperty::HasInputFocus() const
{
    return this->GetEntity()->GetBool(Attr::InputFocus);
}
}
