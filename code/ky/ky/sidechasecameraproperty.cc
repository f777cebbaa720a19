//------------------------------------------------------------------------------
//  ky/sidechasecameraproperty.cc
//------------------------------------------------------------------------------
#include "ky/sidechasecameraproperty.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "graphics/cameraentity.h"
#include "mathlib/nmath.h"

VL_IMPLEMENT_FACTORY(Properties::SideChaseCameraProperty, Properties::CameraProperty)

namespace Properties
{
SideChaseCameraProperty::SideChaseCameraProperty()
{
}

SideChaseCameraProperty::~SideChaseCameraProperty()
{
}

void SideChaseCameraProperty::SetupDefaultAttributes()
{
    // The chase camera's defaults come first, so the two values set below override its distances.
    ChaseCameraProperty::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetFloat(Attr::CameraDistance, 15.0f);
    entity->SetFloat(Attr::CameraMaxDistance, 15.0f);
}

void SideChaseCameraProperty::UpdateCamera()
{
    Graphics::CameraEntity* camera = GetCamera();
    const float shipZ = this->GetEntity()->GetMatrix44(Attr::Transform).Translation().z;
    const float d = this->cameraDistance;
    // With distance 15, the dead zone is 50 and the camera stands at x = 95; its z stays put until
    // the ship's z is more than 50 away, then it is clamped to the edge of the zone.
    const float deadZone = 3.0f * d + 5.0f;
    const float z = n_clamp(camera->GetTransform().Translation().z, shipZ - deadZone, shipZ + deadZone);

    // looking along -x with +y up
    matrix44 m;
    m.LookAt(vector3(-1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    // The height y is always 0, so the camera only ever slides along z.
    m.SetTranslation(vector3(5.0f * d + 20.0f, 0.0f, z));
    camera->SetTransform(m);
}
}
