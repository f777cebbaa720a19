#ifndef N_LIGHTNODE_H
#define N_LIGHTNODE_H
//------------------------------------------------------------------------------
//  nLightNode: the shader node that is a light. Its position and direction
//  come from its group's model matrix, its range and colours from its
//  shader arguments (LightRange, LightDiffuse, LightSpecular, LightAmbient),
//  its type and shadow switch from its own settings.
//
//  The scene server files every attached light node as a light; while
//  drawing it asks the node to hand its light to the gfx server
//  (ApplyLight) and to place the light for the shape being drawn
//  (RenderLight). A light argument the node lacks keeps the light's
//  previous value (at first the light's default).
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "scene/nabstractshadernode.h"

class nLightNode : public nAbstractShaderNode
{
public:
    nLightNode();

    bool SaveCmds(nPersistServer* ps) override;
    bool HasLight() const override;
    /// the light placed by the transform, with the node's range, colours
    /// and the mask, appended to the gfx server's lights
    const nLight& ApplyLight(nSceneServer* sceneServer, nRenderContext* renderContext,
                             const matrix44& lightTransform, const vector4& shadowLightMask) override;
    /// the gfx server's Light transform, and "ModelLightPos" of the current
    /// shader: the light in the model space of the shape being drawn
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
