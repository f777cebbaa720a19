#ifndef GRAPHICS_LIGHTENTITY_H
#define GRAPHICS_LIGHTENTITY_H
//------------------------------------------------------------------------------
//  Graphics::LightEntity
//
//  A light as a graphics entity: while active it owns an engine light node
//  "lights/light<n>" below the graphics root (n counts every activation of
//  the run, so names are never reused), shares it as its resource and
//  drives it from its light description. As an observer it tells which
//  boxes its light reaches: everything for a directional light, the range
//  sphere for a point or spot light.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "graphics/entity.h"
#include "kernel/nref.h"

class nLightNode;

namespace Graphics
{
class LightEntity : public Entity
{
    VL_DECLARE_FACTORY(LightEntity)
public:
    LightEntity();
    virtual ~LightEntity();

    Type GetType() const override;
    /// creates the light node and takes it as the resource
    void OnActivate() override;
    /// unloads the resource, then releases the node
    void OnDeactivate() override;
    ClipStatus GetBoxClipStatus(const bbox3& box) override;
    /// moves the light with the entity
    void SetTransform(const matrix44& m) override;
    /// the range sphere in the light's colour
    void RenderDebug() override;

    /// call UpdateLightNode() after changing an active light
    void SetLight(const nLight& l) { this->light = l; }
    nLight& GetLight() { return this->light; }
    const nLight& GetLight() const { return this->light; }
    /// copies the light description to the node
    void UpdateLightNode();

    /// the number the next light node gets
    static int GetNextLightNumber() { return lightCounter; }

private:
    nLight light;
    nRef<nLightNode> refLightNode;

    static int lightCounter;
};
}
#endif
