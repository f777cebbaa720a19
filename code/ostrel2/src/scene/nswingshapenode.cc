//------------------------------------------------------------------------------
//  nSwingShapeNode
//------------------------------------------------------------------------------
#include "scene/nswingshapenode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"
#include "scene/nrendercontext.h"
#include "variable/nvariableserver.h"

#include <cmath>

N_IMPLEMENT_CLASS_CMDS(nSwingShapeNode, "nshapenode")

nSwingShapeNode::nSwingShapeNode() :
    timeVarHandle(nVariable::InvalidHandle),
    windVarHandle(nVariable::InvalidHandle),
    swingAngle(n_deg2rad(45.0f)),
    swingTime(5.0f)
{
}

nSwingShapeNode::~nSwingShapeNode()
{
}

void nSwingShapeNode::SetSwingTime(float seconds)
{
    // Script input is already refused by setswingtime; this assert covers callers that set the
    // period directly.
    n_assert2(seconds > 0.0f, "the swing's period divides the phase");
    this->swingTime = seconds;
}

bool nSwingShapeNode::LoadResources()
{
    if (!nShapeNode::LoadResources())
    {
        return false;
    }
    nVariableServer* varServer = nVariableServer::Instance();
    // The handles are looked up once at load, so RenderShader only indexes the render context with
    // them; UnloadResources puts them back to InvalidHandle.
    this->timeVarHandle = varServer->GetVariableHandle("time");
    this->windVarHandle = varServer->GetVariableHandle("wind");
    return true;
}

void nSwingShapeNode::UnloadResources()
{
    this->timeVarHandle = nVariable::InvalidHandle;
    this->windVarHandle = nVariable::InvalidHandle;
    nShapeNode::UnloadResources();
}

bool nSwingShapeNode::ApplyShader(nSceneServer* sceneServer)
{
    // This calls nMaterialNode's shader step directly; if it fails, no box parameter is set.
    if (!nMaterialNode::ApplyShader(sceneServer))
    {
        return false;
    }
    nShader2* shader = nGfxServer2::Instance()->GetShader();
    n_assert2(shader, "the material node made its shader current");
    // Each box value is set only when the current shader declares it; the corners are those of
    // localBox, the node's own bounding box.
    if (shader->IsParameterUsed(nShaderState::BoxMinPos))
    {
        shader->SetVector3(nShaderState::BoxMinPos, this->localBox.minCorner);
    }
    if (shader->IsParameterUsed(nShaderState::BoxMaxPos))
    {
        shader->SetVector3(nShaderState::BoxMaxPos, this->localBox.maxCorner);
    }
    if (shader->IsParameterUsed(nShaderState::BoxCenter))
    {
        shader->SetVector3(nShaderState::BoxCenter, this->localBox.Center());
    }
    return true;
}

matrix44 nSwingShapeNode::ComputeSwing(const vector3& position, float time, const vector4& wind) const
{
    // The sum of the position's coordinates shifts the phase, so nodes at different places swing
    // out of step. Example: coordinates summing to 1.25 at time 0 with the default 5 s period give
    // phase 2π·1.25/5 = π/2.
    const float phase = 2.0f * N_PI * (position.x + position.y + position.z + time) / this->swingTime;
    // The angle runs from 0.3−0.7 = −0.4 to 0.3+0.7 = 1.0 times swingAngle. With the default 45
    // degrees it spans −18 to 45 degrees, and at phase π/2 (sin = 1) it reaches the full 45.
    const float angle = this->swingAngle * 0.7f * std::sin(phase) + this->swingAngle * 0.3f;
    // the horizontal direction across the wind: wind x (0, 1, 0)
    const vector3 axis(-wind.z, 0.0f, wind.x);
    matrix44 m;
    // still air has no axis: a rotation about a zero axis would shrink the
    // geometry by cos(angle) instead of leaving it upright
    if (axis.Len() > N_NORM_TINY)
    {
        // Without wind, m keeps its default-constructed value.
        m.Rotate(axis, angle);
    }
    return m;
}

bool nSwingShapeNode::RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    if (!nMaterialNode::RenderShader(sceneServer, renderContext))
    {
        return false;
    }
    const nVariable* timeVar = renderContext->GetVariable(this->timeVarHandle);
    const nVariable* windVar = renderContext->GetVariable(this->windVarHandle);
    // Both handles come from LoadResources, so this needs loaded resources and a context that
    // holds both variables.
    n_assert2(timeVar && windVar, "the instance's render context carries 'time' and 'wind'");
    const float time = timeVar->GetFloat();
    const nFloat4& wind4 = windVar->GetFloat4();
    const vector4 wind(wind4.x, wind4.y, wind4.z, wind4.w);

    nGfxServer2* gfx = nGfxServer2::Instance();
    // The model matrix's translation gives the node's world position, which feeds the phase above.
    const vector3 position = gfx->GetTransform(nGfxServer2::Model).Translation();
    const matrix44 swing = this->ComputeSwing(position, time, wind);

    nShader2* shader = gfx->GetShader();
    n_assert2(shader, "the material node made its shader current");
    if (shader->IsParameterUsed(nShaderState::Swing))
    {
        shader->SetMatrix(nShaderState::Swing, swing);
    }
    if (shader->IsParameterUsed(nShaderState::Wind))
    {
        // The wind is passed unchanged, w included, so the shader sees the same values used to
        // build the swing axis.
        shader->SetFloat4(nShaderState::Wind, wind4);
    }
    return true;
}
