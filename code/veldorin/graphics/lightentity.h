#ifndef GRAPHICS_LIGHTENTITY_H
#define GRAPHICS_LIGHTENTITY_H
//------------------------------------------------------------------------------
//  Graphics::LightEntity
//
//  Placeholder until the graphics layer is built: a graphics entity that
//  stands for a light and lights nothing.
//------------------------------------------------------------------------------
#include "graphics/entity.h"

namespace Graphics
{
class LightEntity : public Entity
{
    VL_DECLARE_FACTORY(LightEntity)
public:
    LightEntity();
    virtual ~LightEntity();
};
}
#endif
