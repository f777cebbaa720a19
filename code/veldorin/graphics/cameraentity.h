#ifndef GRAPHICS_CAMERAENTITY_H
#define GRAPHICS_CAMERAENTITY_H
//------------------------------------------------------------------------------
//  Graphics::CameraEntity
//
//  Placeholder until the graphics layer is built: a graphics entity whose
//  view is the inverse of its transform.
//------------------------------------------------------------------------------
#include "graphics/entity.h"

namespace Graphics
{
class CameraEntity : public Entity
{
    VL_DECLARE_FACTORY(CameraEntity)
public:
    CameraEntity();
    virtual ~CameraEntity();

    void SetTransform(const matrix44& m) override;
    const matrix44& GetView() const { return this->view; }

private:
    matrix44 view;
};
}
#endif
