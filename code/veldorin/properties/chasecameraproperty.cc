//------------------------------------------------------------------------------
//  properties/chasecameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/chasecameraproperty.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "game/inputtimesource.h"
#include "graphics/cameraentity.h"
#include "managers/focusmanager.h"
#include "mathlib/nmath.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "physics/entity.h"
#include "physics/server.h"
#include "properties/abstractphysicsproperty.h"

// Each render, while its entity holds the camera focus, places the graphics camera from the
// entity's transform, the distance and Attr::CameraOffset. It also handles the orbit, reset and
// distance messages that change the angles and the distance. OnRender first drains the pending
// messages, then calls UpdateCamera, then the camera property's shake, so a message of this frame
// already moves this frame's camera. Activation resets the angles and the distance from the
// entity's attributes, and obtaining the focus seeds the position and look-at loops from where the
// camera stands. DoCollideCheck and FindClosestCameraCollision serve derived cameras; UpdateCamera
// does not call them.
VL_IMPLEMENT_FACTORY(Properties::ChaseCameraProperty, Properties::CameraProperty)

namespace Properties
{
ChaseCameraProperty::ChaseCameraProperty() :
    cameraDistance(0.0f)
{
}

ChaseCameraProperty::~ChaseCameraProperty()
{
}

vector3& ChaseCameraProperty::Lag()
{
    // A function-local static: one lag vector for the whole process, created on first use at -z.
    // UpdateCamera both reads and rewrites it.
    static vector3 lag(0.0f, 0.0f, -1.0f);
    return lag;
}

bool ChaseCameraProperty::Accepts(Message::Msg* msg)
{
    n_assert(msg);
    return msg->CheckId(Message::CameraOrbit::Id) || msg->CheckId(Message::CameraReset::Id) ||
           msg->CheckId(Message::CameraDistance::Id);
}

void ChaseCameraProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg);
    if (msg->CheckId(Message::CameraOrbit::Id))
    {
        Message::CameraOrbit* orbit = static_cast<Message::CameraOrbit*>(msg);
        this->HandleCameraOrbit(orbit->horizontalRotation, orbit->verticalRotation);
    }
    else if (msg->CheckId(Message::CameraReset::Id))
    {
        this->HandleCameraReset();
    }
    else if (msg->CheckId(Message::CameraDistance::Id))
    {
        this->HandleCameraDistanceChange(static_cast<Message::CameraDistance*>(msg)->relativeDistanceChange);
    }
}

void ChaseCameraProperty::SetupDefaultAttributes()
{
    CameraProperty::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetFloat(Attr::CameraDistance, 3.5f);
    entity->SetFloat(Attr::CameraMinDistance, 1.5f);
    entity->SetFloat(Attr::CameraMaxDistance, 10.0f);
    entity->SetFloat(Attr::CameraDistanceStep, 1.0f);
    entity->SetVector3(Attr::CameraOffset, vector3(0.0f, 1.5f, 0.0f));
    entity->SetFloat(Attr::CameraLowStop, -30.0f);
    entity->SetFloat(Attr::CameraHighStop, 30.0f);
    entity->SetFloat(Attr::CameraAngularVelocity, 6.0f);
    entity->SetFloat(Attr::CameraLinearGain, -10.0f);
    entity->SetFloat(Attr::CameraAngularGain, -15.0f);
    // The default tilt is stored in radians (-20 degrees, about -0.349). The low and high stops
    // stay in degrees and are converted in HandleCameraOrbit.
    entity->SetFloat(Attr::CameraDefaultTheta, n_deg2rad(-20.0f));
}

void ChaseCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    // Without this reset the distance would stay at the constructor's 0 until a CameraReset
    // message arrives.
    this->HandleCameraReset();
}

void ChaseCameraProperty::OnObtainCameraFocus()
{
    const double now = Game::InputTimeSource::Instance()->GetTime();
    const matrix44& camera = GetCamera()->GetTransform();
    const vector3 position = camera.Translation();
    const vector3 zAxis = camera.ZAxis();
    Game::Entity* entity = this->GetEntity();
    // Both loops restart at the current input time from the camera's present position. The look-at
    // goal lies ten units along the camera's -z axis, and the gains are the entity's linear and
    // angular gain attributes.
    this->cameraPos.Reset(now, 0.0001f, entity->GetFloat(Attr::CameraLinearGain), position);
    this->cameraLookat.Reset(now, 0.0001f, entity->GetFloat(Attr::CameraAngularGain), position - zAxis * 10.0f);
    CameraProperty::OnObtainCameraFocus();
}

void ChaseCameraProperty::OnRender()
{
    // messages of this frame move the camera before it is placed
    this->HandlePendingMessages();
    if (this->IsCameraFocusEntity())
    {
        this->UpdateCamera();
    }
    CameraProperty::OnRender();
}

void ChaseCameraProperty::HandleCameraReset()
{
    Game::Entity* entity = this->GetEntity();
    // The azimuth comes from the entity's z axis. Theta is then overwritten with the default tilt,
    // so any pitch of the entity is dropped.
    this->cameraAngles.Set(entity->GetMatrix44(Attr::Transform).ZAxis());
    this->cameraAngles.theta = entity->GetFloat(Attr::CameraDefaultTheta);
    this->cameraDistance = entity->GetFloat(Attr::CameraDistance);
}

void ChaseCameraProperty::HandleCameraOrbit(float horizontal, float vertical)
{
    Game::Entity* entity = this->GetEntity();
    const float angularVelocity = entity->GetFloat(Attr::CameraAngularVelocity);
    const float frameTime = float(Game::InputTimeSource::Instance()->GetFrameTime());
    const float lowStop = n_deg2rad(entity->GetFloat(Attr::CameraLowStop));
    const float highStop = n_deg2rad(entity->GetFloat(Attr::CameraHighStop));
    // Rates scale with frame time: horizontal 1 at angular velocity 6 and a 0.016 s frame adds
    // 0.096 rad to rho. Rho is unbounded; theta is clamped to the stops, by default ±30 degrees
    // (±0.524 rad).
    this->cameraAngles.rho += horizontal * angularVelocity * frameTime;
    this->cameraAngles.theta = n_clamp(this->cameraAngles.theta + vertical * angularVelocity * frameTime, lowStop,
                                       highStop);
}

void ChaseCameraProperty::HandleCameraDistanceChange(float value)
{
    Game::Entity* entity = this->GetEntity();
    // For example, at 2.0 with step 1 a value of -1 gives 1.0, which is clamped up to the 1.5
    // minimum; +1 from 9.5 gives 10.5, which is clamped down to 10.
    this->cameraDistance = n_clamp(this->cameraDistance + value * entity->GetFloat(Attr::CameraDistanceStep),
                                   entity->GetFloat(Attr::CameraMinDistance),
                                   entity->GetFloat(Attr::CameraMaxDistance));
}

void ChaseCameraProperty::UpdateCamera()
{
    Graphics::CameraEntity* camera = GetCamera();
    Game::Entity* entity = this->GetEntity();
    const matrix44& transform = entity->GetMatrix44(Attr::Transform);
    const float d = this->cameraDistance;
    const vector3 offset = entity->GetVector3(Attr::CameraOffset);

    matrix44 m;
    // m starts from the origin, so LookAt aims it at the offset point shifted 10 units along -z.
    // The translation below is in the entity's local frame, because m is multiplied before the
    // entity's transform.
    m.LookAt(vector3(offset.x, offset.y, offset.z - 10.0f), vector3(0.0f, 1.0f, 0.0f));
    // Both parts grow with the distance: at d = 3.5 the camera sits 5.25 up and 17.5 along local
    // z.
    m.Translate(vector3(0.0f, 1.5f * d, 5.0f * d));
    m = m * transform;
    vector3& lag = Lag();
    // This shift is applied in world space. With a steady heading Z, the update below settles
    // where lag = 0.9(lag - Z), that is lag = -9Z. The shift then tends to 1.6·d·Z, which is 5.6
    // units at d = 3.5. After a turn, the gap to the new fixed point shrinks by a factor of 0.9
    // per call.
    m.Translate((transform.ZAxis() + lag) * (-0.2f * d));
    camera->SetTransform(m);
    lag = (lag - transform.ZAxis()) * 0.9f;
}

vector3 ChaseCameraProperty::DoCollideCheck(const vector3& lookAtPoint, const vector3& cameraPosition)
{
    const vector3 up(0.0f, 1.0f, 0.0f);
    matrix44 m;
    m.SetTranslation(lookAtPoint);
    m.LookAt(cameraPosition, up);

    Physics::FilterSet excludeSet;
    // Only the entity's own enabled body is excluded, so other entities still stop the camera.
    // Without a physics property, nothing is excluded.
    AbstractPhysicsProperty* physicsProperty =
        static_cast<AbstractPhysicsProperty*>(this->GetEntity()->FindProperty(&AbstractPhysicsProperty::RTTI));
    if (physicsProperty && physicsProperty->IsEnabled() && physicsProperty->GetPhysicsEntity())
    {
        excludeSet.AddEntityId(physicsProperty->GetPhysicsEntity()->GetUniqueId());
    }
    float distance = 0.0f;
    // m only lends its x axis to the side rays. A miss leaves distance at the full length, so the
    // result is the requested camera position.
    FindClosestCameraCollision(lookAtPoint, cameraPosition, up, m, 0.25f, excludeSet, distance);
    vector3 direction = cameraPosition - lookAtPoint;
    direction.Norm();
    return lookAtPoint + direction * distance;
}

bool ChaseCameraProperty::FindClosestCameraCollision(const vector3& from, const vector3& to, const vector3& up,
                                                     const matrix44& m, float radius,
                                                     const Physics::FilterSet& excludeSet, float& distance)
{
    const vector3 v = to - from;
    distance = v.Len();
    // Each ray starts one radius off the line and keeps the full vector v. Contacts are measured
    // from the unshifted start: a hit 2.1 units along a 5-unit line yields 2.1 and true.
    const vector3 offsets[4] = {up * radius, up * -radius, m.XAxis() * radius, m.XAxis() * -radius};
    Physics::Server* physicsServer = Physics::Server::Instance();
    bool found = false;
    for (int i = 0; i < 4; i++)
    {
        if (!physicsServer->RayCheck(from + offsets[i], v, excludeSet))
        {
            continue;
        }
        const nArray<Physics::ContactPoint>& contacts = physicsServer->GetContactPoints();
        for (int c = 0; c < contacts.Size(); c++)
        {
            const float contactDistance = vector3::Distance(from, contacts[c].position);
            if (contactDistance < distance)
            {
                distance = contactDistance;
                found = true;
            }
        }
    }
    return found;
}
}
