//------------------------------------------------------------------------------
//  properties/cameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/cameraproperty.h"

#include "attr/propertyattributes.h"
#include "audio/server.h"
#include "game/entity.h"
#include "graphics/server.h"
#include "managers/focusmanager.h"
#include "mathlib/matrix33.h"
#include "mathlib/nmath.h"

// Keeps the camera focus in step with the entity's activation and its Attr::CameraFocus attribute:
// activation hands the entity to the focus manager when the attribute is set, deactivation takes
// it back, and the manager's OnObtainCameraFocus and OnLoseCameraFocus calls write the attribute.
// Each render, only the focused entity runs the shake on the graphics server's camera and copies
// the shaken transform to the audio listener, so a derived property must place the camera before
// it calls OnRender here.
VL_IMPLEMENT_FACTORY(Properties::CameraProperty, Game::Property)

namespace Properties
{
CameraProperty::CameraProperty()
{
    // Shake strength: 0.5 of displacement on x and y, 0.25 on z, and five degrees (about 0.087
    // rad) of rotation about each axis.
    const float fiveDegrees = n_deg2rad(5.0f);
    this->cameraShake.SetDisplaceIntensity(vector3(0.5f, 0.5f, 0.25f));
    this->cameraShake.SetRotateIntensity(vector3(fiveDegrees, fiveDegrees, fiveDegrees));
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
    // The base activates first; a true attribute, for instance one read back from a saved world,
    // claims the focus again.
    if (this->HasCameraFocus())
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
    Graphics::CameraEntity* camera = GetCamera();
    nCamera2 projection = camera->GetCamera();
    // Attr::FieldOfView is kept in degrees; the default 60 becomes about 1.047 radians here.
    projection.SetAngleOfView(n_deg2rad(this->GetEntity()->GetFloat(Attr::FieldOfView)));
    camera->SetCamera(projection);
}

void CameraProperty::OnLoseCameraFocus()
{
    this->GetEntity()->SetBool(Attr::CameraFocus, false);
}

bool CameraProperty::HasCameraFocus() const
{
    // An entity without the attribute reports no focus instead of reading a missing value.
    return this->GetEntity()->HasAttr(Attr::CameraFocus) && this->GetEntity()->GetBool(Attr::CameraFocus);
}

bool CameraProperty::IsCameraFocusEntity() const
{
    return Managers::FocusManager::Instance()->GetCameraFocusEntity() == this->GetEntity();
}

Graphics::CameraEntity* CameraProperty::GetCamera()
{
    Graphics::CameraEntity* camera = Graphics::Server::Instance()->GetCamera();
    n_assert2(camera != 0, "camera != 0");
    return camera;
}

void CameraProperty::UpdateAudioListener(const matrix44& transform)
{
    Audio::Listener* listener = Audio::Server::Instance()->GetListener();
    n_assert2(listener, "listener");
    listener->SetTransform(transform);
}

void CameraProperty::OnRender()
{
    if (this->IsCameraFocusEntity())
    {
        Graphics::CameraEntity* camera = GetCamera();
        const matrix44& m = camera->GetTransform();
        this->cameraShake.SetTransform(m);
        // The shake receives the rotation as the upper-left 3x3 of the camera transform, copied
        // element by element.
        this->cameraShake.SetRotation(
            matrix33(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]));
        this->cameraShake.Update();
        camera->SetTransform(this->cameraShake.GetShakeTransform());
        // The listener gets the shaken transform, read back from the camera after SetTransform.
        UpdateAudioListener(camera->GetTransform());
    }
    Game::Property::OnRender();
}
}
