//------------------------------------------------------------------------------
//  ky/upsidechasecameraproperty.cc
//------------------------------------------------------------------------------
#include "ky/upsidechasecameraproperty.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "graphics/cameraentity.h"

VL_IMPLEMENT_FACTORY(Properties::UpSideChaseCameraProperty, Properties::CameraProperty)

namespace Properties
{
UpSideChaseCameraProperty::UpSideChaseCameraProperty()
{
}

UpSideChaseCameraProperty::~UpSideChaseCameraProperty()
{
}

void UpSideChaseCameraProperty::SetupDefaultAttributes()
{
    // The chase camera's defaults are set first, so the two values below replace its distance and
    // maximum distance.
    ChaseCameraProperty::SetupDefaultAttributes();
    Game::Entity* entity = this->GetEntity();
    entity->SetFloat(Attr::CameraDistance, 11.0f);
    entity->SetFloat(Attr::CameraMaxDistance, 15.0f);
}

void UpSideChaseCameraProperty::UpdateCamera()
{
    Graphics::CameraEntity* camera = GetCamera();
    // The distance is the chase camera's zoom state, which drives both the tilt and the offset.
    const float d = this->cameraDistance;

    // looking straight down with -z as screen up, tilted forward by the zoom
    matrix44 m;
    m.LookAt(vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, 0.0f, -1.0f));
    // At the default distance of 11, the tilt is 1.1 radians and the offset is (0, 70, 60). At the
    // maximum of 15, they are 1.5 radians and (0, 90, 80).
    m.RotateX(0.1f * d);
    m.Translate(vector3(0.0f, 15.0f + 5.0f * d, 5.0f + 5.0f * d));
    // The local placement is combined with the entity's transform, so the offset and the tilt
    // follow the ship's position and heading.
    camera->SetTransform(m * this->GetEntity()->GetMatrix44(Attr::Transform));
}
}
