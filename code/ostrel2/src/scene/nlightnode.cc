//------------------------------------------------------------------------------
//  nLightNode
//------------------------------------------------------------------------------
#include "scene/nlightnode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nLightNode, "nabstractshadernode")

nLightNode::nLightNode()
{
}

nLightNode::~nLightNode()
{
}

bool nLightNode::HasLight() const
{
    // Always true for this class.
    return true;
}

const nLight& nLightNode::ApplyLight(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                     const matrix44& lightTransform, const vector4& shadowLightMask)
{
    // The transform is refreshed every call; range and colours are only taken from shader
    // arguments that are set, so an unset one keeps the light's earlier value.
    this->light.SetTransform(lightTransform);
    if (this->shaderParams.IsParameterValid(nShaderState::LightRange))
    {
        this->light.SetRange(this->shaderParams.GetArg(nShaderState::LightRange).GetFloat());
    }
    if (this->shaderParams.IsParameterValid(nShaderState::LightDiffuse))
    {
        this->light.SetDiffuse(this->shaderParams.GetArg(nShaderState::LightDiffuse).GetVector4());
    }
    if (this->shaderParams.IsParameterValid(nShaderState::LightSpecular))
    {
        this->light.SetSpecular(this->shaderParams.GetArg(nShaderState::LightSpecular).GetVector4());
    }
    if (this->shaderParams.IsParameterValid(nShaderState::LightAmbient))
    {
        this->light.SetAmbient(this->shaderParams.GetArg(nShaderState::LightAmbient).GetVector4());
    }
    // Once set up, the light is handed to the graphics server on each call; the returned reference
    // is to the node's own member, which the next call overwrites.
    this->light.SetShadowLightMask(shadowLightMask);
    nGfxServer2::Instance()->AddLight(this->light);
    return this->light;
}

const nLight& nLightNode::RenderLight(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                      const matrix44& lightTransform)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The light transform is set first, and InvModelLight is read from the graphics server only
    // after it.
    gfx->SetTransform(nGfxServer2::Light, lightTransform);
    nShader2* shader = gfx->GetShader();
    // Without a bound shader, or with one that ignores ModelLightPos, only the light transform is
    // set.
    if (shader && shader->IsParameterUsed(nShaderState::ModelLightPos))
    {
        // a directional light has a direction, the others a position
        const matrix44& invModelLight = gfx->GetTransform(nGfxServer2::InvModelLight);
        // Row 3 holds the matrix's translation and row 2 its Z axis; e.g. a point light sends the
        // translation, a directional light the Z axis.
        const int row = (nLight::Directional == this->light.GetType()) ? 2 : 3;
        const vector4 r = invModelLight.GetRow(row);
        shader->SetVector3(nShaderState::ModelLightPos, vector3(r.x, r.y, r.z));
    }
    return this->light;
}
