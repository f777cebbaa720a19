//------------------------------------------------------------------------------
//  properties/videocameraproperty2.cc
//------------------------------------------------------------------------------
#include "properties/videocameraproperty2.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "graphics/cameraentity.h"
#include "graphics/server.h"
#include "input/ninputserver.h"
#include "managers/focusmanager.h"
#include "mathlib/nmath.h"
#include "properties/videocameraproperty.h"

// The factory parent is CameraProperty, not VideoCameraProperty. This class reuses only that
// class's static helpers, not its state or overrides.
VL_IMPLEMENT_FACTORY(Properties::VideoCameraProperty2, Properties::CameraProperty)

namespace Properties
{
VideoCameraProperty2::VideoCameraProperty2()
{
}

VideoCameraProperty2::~VideoCameraProperty2()
{
}

bool VideoCameraProperty2::Accepts(Message::Msg* msg)
{
    // This uses the same acceptance rule as VideoCameraProperty, Message::UpdateTransform only,
    // through its static helper.
    return VideoCameraProperty::HandlesUpdateTransform(msg);
}

void VideoCameraProperty2::HandleMessage(Message::Msg* msg)
{
    VideoCameraProperty::HandleUpdateTransform(msg);
}

void VideoCameraProperty2::SetupDefaultAttributes()
{
    CameraProperty::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    // These defaults (aspect 1.33, near plane 0.1, far plane 1000) are what OnObtainCameraFocus
    // reads when the entity sets no values of its own.
    entity->SetFloat(Attr::FilmAspectRatio, 1.33f);
    entity->SetFloat(Attr::NearClipPlane, 0.1f);
    entity->SetFloat(Attr::FarClipPlane, 1000.0f);
}

void VideoCameraProperty2::OnActivate()
{
    CameraProperty::OnActivate();
    Graphics::CameraEntity* camera = Graphics::Server::Instance()->GetCamera();
    const matrix44& transform = this->GetEntity()->GetMatrix44(Attr::Transform);
    // The graphics server may have no camera yet. In that case only the camera placement is
    // skipped; the control below is still set up from the transform.
    if (camera)
    {
        camera->SetTransform(transform);
    }
    this->cameraControl.SetDefaultEyePos(transform.Translation());
    // The centre of interest lies 10 units along the transform's -z axis. For example, an entity
    // at (0,0,0) with z axis (0,0,1) looks at (0,0,-10).
    this->cameraControl.SetDefaultCenterOfInterest(transform.Translation() - transform.ZAxis() * 10.0f);
    this->cameraControl.SetDefaultUpVec(vector3(0.0f, 1.0f, 0.0f));
    this->cameraControl.Reset();
}

void VideoCameraProperty2::OnObtainCameraFocus()
{
    Game::Entity* entity = this->GetEntity();
    // The focus flag is set here directly. The base class's OnObtainCameraFocus is not called.
    entity->SetBool(Attr::CameraFocus, true);
    Graphics::CameraEntity* camera = GetCamera();
    nCamera2 projection = camera->GetCamera();
    projection.SetAngleOfView(n_deg2rad(entity->GetFloat(Attr::FieldOfView)));
    projection.SetAspectRatio(entity->GetFloat(Attr::FilmAspectRatio));
    projection.SetNearPlane(entity->GetFloat(Attr::NearClipPlane));
    projection.SetFarPlane(entity->GetFloat(Attr::FarClipPlane));
    // without a matrix of its own the camera keeps the perspective of the
    // attributes above
    if (entity->HasAttr(Attr::ProjectionMatrix))
    {
        const matrix44& m = entity->GetMatrix44(Attr::ProjectionMatrix);
        // One matrix serves as both the projection and the shadow projection, so shadows are cast
        // through the same frustum as the view.
        projection.SetProjectionMatrix(m);
        projection.SetShadowProjectionMatrix(m);
        projection.SetType(nCamera2::ProjectionMatrix);
    }
    else
    {
        projection.SetType(nCamera2::Perspective);
    }
    // The shadow offset is set in both branches, after the type has been chosen.
    projection.SetShadowOffset(0.00007f);
    camera->SetCamera(projection);
}

void VideoCameraProperty2::OnRender()
{
    if (Managers::FocusManager::Instance()->GetInputFocusEntity() == this->GetEntity())
    {
        if (nInputServer::Instance()->GetButton("ctrlPressed"))
        {
            VideoCameraProperty::ReadViewerInput(this->cameraControl);
        }
        // Update sits outside the control-key check, so it runs on every frame the entity has the
        // input focus.
        this->cameraControl.Update();
    }
    if (this->IsCameraFocusEntity() && !VideoCameraProperty::HasAnimPath(this->GetEntity()))
    {
        // Only the transform is written per frame. The projection is set once, in
        // OnObtainCameraFocus, unlike VideoCameraProperty, which rebuilds it every frame.
        GetCamera()->SetTransform(this->cameraControl.GetViewMatrix());
    }
    CameraProperty::OnRender();
}
}
