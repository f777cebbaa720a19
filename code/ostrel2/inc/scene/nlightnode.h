#ifndef N_LIGHTNODE_H
#define N_LIGHTNODE_H
//------------------------------------------------------------------------------
//  nLightNode: the shader node that is a light. Its position and direction
//  come from its group's model matrix, its range and colours from its
//  shader arguments (LightRange, LightDiffuse, LightSpecular, LightAmbient),
//  its type and shadow switch from its own settings.
//
//  Placeholder until its subsystem is built: settings, ApplyLight and
//  RenderLight; no commands, no persisted form.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "scene/nabstractshadernode.h"

class nLightNode : public nAbstractShaderNode
{
public:
    nLightNode();

    bool HasLight() const override;
    /// the light placed by the transform, with the node's range and colours
    /// and the mask, appended to the gfx server's lights
    const nLight& ApplyLight(nSceneServer* sceneServer, nRenderContext* renderContext,
                             const matrix44& lightTransform, const vector4& shadowLightMask) override;
    /// the gfx server's Light transform, and the light in the current
    /// shader's model space
    const nLight& RenderLight(nSceneServer* sceneServer, nRenderContext* renderContext,
                              const matrix44& lightTransform) override;

    void SetType(nLight::Type t) { this->light.SetType(t); }
    nLight::Type GetType() const { return this->light.GetType(); }
    void SetCastShadows(bool b) { this->light.SetCastShadows(b); }
    bool GetCastShadows() const { return this->light.GetCastShadows(); }
    const nLight& GetLight() const { return this->light; }

protected:
    ~nLightNode() override;

    nLight light;
};

#endif
