//------------------------------------------------------------------------------
//  properties/simplecameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/simplecameraproperty.h"

#include "graphics/cameraentity.h"
#include "msg/cameraorbit.h"
#include "msg/movedirection.h"

VL_IMPLEMENT_FACTORY(Properties::SimpleCameraProperty, Properties::CameraProperty)

namespace Properties
{
// The factors scale the accumulated orbit into the rotation angles. moveSpeed scales the frame's
// summed move vector. Neither is multiplied by the frame time.
SimpleCameraProperty::SimpleCameraProperty() :
    orbitHorizontal(0.0f),
    orbitVertical(0.0f),
    horizontalFactor(0.15f),
    verticalFactor(0.15f),
    moveSpeed(20.0f)
{
}

SimpleCameraProperty::~SimpleCameraProperty()
{
}

bool SimpleCameraProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    // An unfocused camera refuses every message, including any that CameraProperty would take.
    if (!this->IsCameraFocusEntity())
    {
        return false;
    }
    return msg->CheckId(Message::CameraOrbit::Id) || msg->CheckId(Message::MoveDirection::Id);
}

void SimpleCameraProperty::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "msg");
    if (msg->CheckId(Message::CameraOrbit::Id))
    {
        Message::CameraOrbit* orbit = static_cast<Message::CameraOrbit*>(msg);
        this->orbitHorizontal += orbit->horizontalRotation;
        this->orbitVertical += orbit->verticalRotation;
    }
    else if (msg->CheckId(Message::MoveDirection::Id))
    {
        this->move += static_cast<Message::MoveDirection*>(msg)->direction;
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void SimpleCameraProperty::OnRender()
{
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    Graphics::CameraEntity* camera = GetCamera();
    matrix44 m = camera->GetTransform();
    const vector3 position = m.Translation();
    // The translation is cleared so that both rotations turn the camera about its own position,
    // not about the origin. The position is restored in the translation step below.
    m.SetTranslation(vector3());
    // The yaw is about the world up axis and negated. For example, an orbitHorizontal of 4 turns
    // the camera by -0.6.
    m.Rotate(vector3(0.0f, 1.0f, 0.0f), -(this->horizontalFactor * this->orbitHorizontal));
    vector3 xAxis = m.XAxis();
    // The x axis is flattened and normalised so that the pitch axis stays level and the turns add
    // no roll.
    xAxis.y = 0.0f;
    xAxis.Norm();
    m.Rotate(xAxis, -(this->verticalFactor * this->orbitVertical));
    // move.x strafes along the turned X axis and move.z goes along Z, while move.y is dropped. A
    // move of (0, 0, 1) shifts the camera 20 units along Z.
    m.SetTranslation(position + (m.XAxis() * this->move.x + m.ZAxis() * this->move.z) * this->moveSpeed);
    // The sums are reset so that each message counts in one frame only.
    this->orbitHorizontal = 0.0f;
    this->orbitVertical = 0.0f;
    this->move = vector3();
    camera->SetTransform(m);
    UpdateAudioListener(m);
}
}
