//------------------------------------------------------------------------------
//  properties/cameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/cameraproperty.h"

#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "managers/focusmanager.h"

VL_IMPLEMENT_FACTORY(Properties::CameraProperty, Game::Property)

namespace Properties
{
CameraProperty::CameraProperty()
{
}

CameraProperty::~CameraProperty()
{
}

int CameraProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void CameraProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    this->GetEntity()->SetBool(Attr::CameraFocus, true);
    this->GetEntity()->SetFloat(Attr::FieldOfView, 60.0f);
}

void CameraProperty::OnActivate()
{
    Game::Property::OnActivate();
    if (this->GetEntity()->HasAttr(Attr::CameraFocus) && this->GetEntity()->GetBool(Attr::CameraFocus))
    {
        Managers::FocusManager::Instance()->SetCameraFocusEntity(this->GetEntity());
    }
}

void CameraProperty::OnDeactivate()
{
    if (this->HasCameraFocus())
    {
        Managers::FocusManager::Instance()->SetCameraFocusEntity(0);
    }
    Game::Property::OnDeactivate();
}

void CameraProperty::OnObtainCameraFocus()
{
    this->GetEntity()->SetBool(Attr::CameraFocus, true);
}

void CameraProperty::OnLoseCameraFocus()
{
    this->GetEntity()->SetBool(Attr::CameraFocus, false);
}

bool CameraProperty::HasCameraFocus() const
{
    return this->GetEntity()->HasAttr(Attr::CameraFocus) && this->GetEntity()->GetBool(Attr::CameraFocus);
}
}
