//------------------------------------------------------------------------------
//  graphics/cameraentity.cc
//------------------------------------------------------------------------------
#include "graphics/cameraentity.h"

VL_IMPLEMENT_FACTORY(Graphics::CameraEntity, Graphics::Entity)

namespace Graphics
{
CameraEntity::CameraEntity()
{
}

CameraEntity::~CameraEntity()
{
}

void CameraEntity::SetTransform(const matrix44& m)
{
    Entity::SetTransform(m);
    this->view = m;
    this->view.invert();
}
}
