//------------------------------------------------------------------------------
//  properties/videocameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/videocameraproperty.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "graphics/cameraentity.h"
#include "input/ninputserver.h"
#include "managers/focusmanager.h"
#include "mathlib/nmath.h"
#include "msg/updatetransform.h"

// Registered with CameraProperty as its factory parent, so the factory creates it as a kind of
// camera property.
VL_IMPLEMENT_FACTORY(Properties::VideoCameraProperty, Properties::CameraProperty)

namespace Properties
{
VideoCameraProperty::VideoCameraProperty()
{
}

VideoCameraProperty::~VideoCameraProperty()
{
}

bool VideoCameraProperty::Accepts(Message::Msg* msg)
{
    // Only Message::UpdateTransform is accepted, so HandleMessage can hand every message it gets
    // straight to the update handler without checking its id again.
    return HandlesUpdateTransform(msg);
}

bool VideoCameraProperty::HandlesUpdateTransform(Message::Msg* msg)
{
    n_assert(msg);
    return msg->CheckId(Message::UpdateTransform::Id);
}

void VideoCameraProperty::HandleMessage(Message::Msg* msg)
{
    HandleUpdateTransform(msg);
}

void VideoCameraProperty::HandleUpdateTransform(Message::Msg* msg)
{
    n_assert(msg->CheckId(Message::UpdateTransform::Id));
    // The cast is valid only because of the id check above. The message's transform goes to the
    // camera from GetCamera() and is not stored in Attr::Transform.
    GetCamera()->SetTransform(static_cast<Message::UpdateTransform*>(msg)->transform);
}

void VideoCameraProperty::SetupDefaultAttributes()
{
    // The base defaults come first, so the two values here add to them and can override them: the
    // centre of interest defaults to the origin and the up vector to +y.
    CameraProperty::SetupDefaultAttributes();
    this->GetEntity()->SetVector3(Attr::VideoCameraCenterOfInterest, vector3(0.0f, 0.0f, 0.0f));
    this->GetEntity()->SetVector3(Attr::VideoCameraDefaultUpVec, vector3(0.0f, 1.0f, 0.0f));
}

void VideoCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    Game::Entity* entity = this->GetEntity();
    // The control's defaults are read from the attributes once, at activation. Later changes to
    // Attr::Transform or the two vector attributes do not reach the control until the next
    // activation.
    this->cameraControl.SetDefaultEyePos(entity->GetMatrix44(Attr::Transform).Translation());
    this->cameraControl.SetDefaultCenterOfInterest(entity->GetVector3(Attr::VideoCameraCenterOfInterest));
    this->cameraControl.SetDefaultUpVec(entity->GetVector3(Attr::VideoCameraDefaultUpVec));
    // Reset comes after all three defaults are set, so it sees the eye position, the centre and
    // the up vector together.
    this->cameraControl.Reset();
}

bool VideoCameraProperty::IsInputFocusEntity() const
{
    return Managers::FocusManager::Instance()->GetInputFocusEntity() == this->GetEntity();
}

bool VideoCameraProperty::HasAnimPath(Game::Entity* entity)
{
    return entity->HasAttr(Attr::AnimPath) && entity->GetString(Attr::AnimPath).IsValid();
}

void VideoCameraProperty::ReadViewerInput(nOrbitCameraControl& control)
{
    const nInputServer* input = nInputServer::Instance();
    // Each button state becomes 0 or 1, while the four sliders are passed on as they are read.
    control.SetResetButton(input->GetButton("vwrReset") ? 1 : 0);
    control.SetOrbitButton(input->GetButton("lmbPressed") ? 1 : 0);
    control.SetPanButton(input->GetButton("mmbPressed") ? 1 : 0);
    control.SetZoomButton(input->GetButton("rmbPressed") ? 1 : 0);
    control.SetLeftSlider(input->GetSlider("vwrLeft"));
    control.SetRightSlider(input->GetSlider("vwrRight"));
    control.SetUpSlider(input->GetSlider("vwrUp"));
    control.SetDownSlider(input->GetSlider("vwrDown"));
}

void VideoCameraProperty::OnRender()
{
    // Input is read and the control stepped only while this entity has the input focus. Otherwise
    // the control keeps the view it last computed.
    if (this->IsInputFocusEntity())
    {
        ReadViewerInput(this->cameraControl);
        this->cameraControl.Update();
    }
    // An entity with an animation path is moved through UpdateTransform instead. Writing the
    // control's view here as well would overwrite that transform every frame.
    if (this->IsCameraFocusEntity() && !HasAnimPath(this->GetEntity()))
    {
        Graphics::CameraEntity* camera = GetCamera();
        nCamera2 projection = camera->GetCamera();
        projection.SetType(nCamera2::Perspective);
        // Only the field of view comes from an attribute, given in degrees: 60 becomes about 1.047
        // radians.
        projection.SetAngleOfView(n_deg2rad(this->GetEntity()->GetFloat(Attr::FieldOfView)));
        // The aspect ratio is fixed at 4:3 and the clip planes at 0.1 to 10000. They replace
        // whatever projection the camera held, every rendered frame.
        projection.SetAspectRatio(1.3333334f);
        projection.SetNearPlane(0.1f);
        projection.SetFarPlane(10000.0f);
        camera->SetCamera(projection);
        camera->SetTransform(this->cameraControl.GetViewMatrix());
    }
    // The base render runs last, after this frame's camera transform and projection are set.
    CameraProperty::OnRender();
}
}
