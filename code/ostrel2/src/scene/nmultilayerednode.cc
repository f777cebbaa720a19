//------------------------------------------------------------------------------
//  nMultiLayeredNode
//------------------------------------------------------------------------------
#include "scene/nmultilayerednode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nMultiLayeredNode, "nshapenode")

namespace
{
/// the parameters of the second stretch factors, layer by layer
const nShaderState::Param SecondStretchParams[] = {
    nShaderState::UVStretch0, nShaderState::UVStretch1, nShaderState::UVStretch2,
    nShaderState::UVStretch3, nShaderState::UVStretch4,
};
}

nMultiLayeredNode::nMultiLayeredNode() :
    texCount(0),
    partIndex(0)
{
    // Every layer starts with a stretch of 1 in both arrays, so layers never set scale by 1.
    for (int i = 0; i < MaxLayers; i++)
    {
        this->uvStretch[i] = 1.0f;
        this->dx7uvStretch[i] = 1.0f;
    }
}

nMultiLayeredNode::~nMultiLayeredNode()
{
}

void nMultiLayeredNode::SetUVStretch(int layer, float f)
{
    // Asserts the layer lies in 0 to MaxLayers - 1 before indexing; the getters and the dx7 setter
    // do the same.
    n_assert2((layer >= 0) && (layer < MaxLayers), "a texture layer 0..5");
    this->uvStretch[layer] = f;
}

float nMultiLayeredNode::GetUVStretch(int layer) const
{
    n_assert2((layer >= 0) && (layer < MaxLayers), "a texture layer 0..5");
    return this->uvStretch[layer];
}

void nMultiLayeredNode::SetDx7UVStretch(int layer, float f)
{
    n_assert2((layer >= 0) && (layer < MaxLayers), "a texture layer 0..5");
    this->dx7uvStretch[layer] = f;
}

float nMultiLayeredNode::GetDx7UVStretch(int layer) const
{
    n_assert2((layer >= 0) && (layer < MaxLayers), "a texture layer 0..5");
    return this->dx7uvStretch[layer];
}

void nMultiLayeredNode::SetTexCount(int num)
{
    // texCount may equal MaxLayers; RenderGeometry relies on this bound to stay inside uvStretch.
    n_assert2((num >= 0) && (num <= MaxLayers), "at most 6 texture layers");
    this->texCount = num;
}

bool nMultiLayeredNode::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    // Without a bound shader nothing is set and the base class still draws the shape.
    nShader2* shader = nGfxServer2::Instance()->GetShader();
    if (shader)
    {
        // Stretches are packed four to a row: layer i goes to row i / 4, column i % 4, so layer 5
        // lands in m[1][1]; entries past texCount keep the matrix's initial values.
        if (shader->IsParameterUsed(nShaderState::MLPUVStretch))
        {
            matrix44 m;
            for (int i = 0; i < this->texCount; i++)
            {
                m.m[i / 4][i % 4] = this->uvStretch[i];
            }
            shader->SetMatrix(nShaderState::MLPUVStretch, m);
        }
        // The loop covers the five entries of SecondStretchParams, so only layers 0 to 4 of
        // dx7uvStretch ever reach the shader.
        for (int i = 0; i < int(sizeof(SecondStretchParams) / sizeof(SecondStretchParams[0])); i++)
        {
            if (shader->IsParameterUsed(SecondStretchParams[i]))
            {
                const float f = this->dx7uvStretch[i];
                // Each used parameter gets a diagonal matrix scaling all four components by f,
                // e.g. f = 2 gives 2 on the diagonal and 0 elsewhere.
                const matrix44 m(f, 0.0f, 0.0f, 0.0f, 0.0f, f, 0.0f, 0.0f, 0.0f, 0.0f, f, 0.0f, 0.0f, 0.0f, 0.0f, f);
                shader->SetMatrix(SecondStretchParams[i], m);
            }
        }
    }
    // The parameters are set on the current shader before the base class draws the shape, so this
    // draw uses them.
    return nShapeNode::RenderGeometry(sceneServer, renderContext);
}
