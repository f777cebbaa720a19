//------------------------------------------------------------------------------
//  nCharSkinRenderer
//------------------------------------------------------------------------------
#include "character/ncharskinrenderer.h"
#include "character/ncharskeleton.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"

namespace
{
/// the palette of the fragment being drawn; identity until first filled
matrix44* JointPalette()
{
    // One array shared by every renderer, sized maxJointPaletteSize; Render() refuses any palette
    // larger than that, so the copy loop never overruns it.
    static matrix44 palette[nCharSkinRenderer::maxJointPaletteSize];
    return palette;
}
}

nCharSkinRenderer::nCharSkinRenderer() :
    initialized(false),
    inBegin(false),
    charSkeleton(nullptr)
{
}

nCharSkinRenderer::~nCharSkinRenderer()
{
    // Drops the renderer's reference to the mesh.
    this->mesh.invalidate();
}

bool nCharSkinRenderer::Initialize(nMesh2* srcMesh)
{
    n_assert2(!this->initialized, "a renderer takes its mesh once; Reset() first");
    n_assert2(srcMesh, "a renderer draws a mesh");
    // Skinning needs both per-vertex joint weights and joint indices; a mesh missing either is
    // refused and the renderer stays uninitialized.
    const int needed = nMesh2::Weights | nMesh2::JIndices;
    if (!srcMesh->HasAllVertexComponents(needed))
    {
        n_log_print("nCharSkinRenderer: mesh '%s' has no joint weights and indices, it cannot be skinned\n",
                    srcMesh->GetFilename().Get());
        return false;
    }
    this->mesh = srcMesh;
    // A skeleton is bound only per Begin() call, so a fresh mesh starts without one.
    this->charSkeleton = nullptr;
    this->initialized = true;
    return true;
}

void nCharSkinRenderer::Reset()
{
    n_assert2(!this->inBegin, "not while drawing");
    this->mesh.invalidate();
    this->charSkeleton = nullptr;
    this->initialized = false;
}

void nCharSkinRenderer::Begin(const nCharSkeleton* skeleton)
{
    n_assert(!this->inBegin);
    n_assert2(skeleton, "a skin is drawn in the pose of a skeleton");
    // The mesh reference is checked here because the mesh may have been released since
    // Initialize().
    n_assert2(this->mesh.isvalid(), "Initialize() with a mesh that still exists");
    this->charSkeleton = skeleton;
    this->inBegin = true;
    // The mesh is set once as both the vertex and the index source; every Render() until End()
    // draws a group of it.
    nGfxServer2::Instance()->SetMesh(this->mesh.get(), this->mesh.get());
}

bool nCharSkinRenderer::Render(int meshGroupIndex, const nArray<int>& jointPalette)
{
    n_assert(this->inBegin);
    const int paletteSize = jointPalette.Size();
    nMesh2* srcMesh = this->mesh.get();
    // Fails without drawing when the palette is too big or the group does not exist: a mesh with 3
    // groups accepts indices 0 to 2 only.
    if (paletteSize > maxJointPaletteSize || meshGroupIndex < 0 || meshGroupIndex >= srcMesh->GetNumGroups())
    {
        return false;
    }
    matrix44* palette = JointPalette();
    for (int i = 0; i < paletteSize; i++)
    {
        // Slot i receives the skin matrix of the skeleton joint numbered jointPalette[i]; a joint
        // number outside the skeleton is fatal in GetJointAt().
        palette[i] = this->charSkeleton->GetJointAt(jointPalette[i]).GetSkinMatrix();
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    nShader2* shd = gfx->GetShader();
    n_assert(shd);
    // An empty palette, or a shader that does not use the parameter, uploads nothing, so the
    // shader keeps whatever palette it held before.
    if (paletteSize > 0 && shd->IsParameterUsed(nShaderState::JointPalette))
    {
        shd->SetMatrixArray(nShaderState::JointPalette, palette, paletteSize);
    }
    const nMesh2::Group& group = srcMesh->GetGroup(meshGroupIndex);
    // Vertex and index ranges are narrowed to the group, so only that group's triangles are drawn
    // from the shared mesh.
    gfx->SetVertexRange(group.GetFirstVertex(), group.GetNumVertices());
    gfx->SetIndexRange(group.GetFirstIndex(), group.GetNumIndices());
    gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    return true;
}

void nCharSkinRenderer::End()
{
    n_assert(this->inBegin);
    // The skeleton pointer stays set after End(); only Begin() replaces it and only Reset() clears
    // it.
    this->inBegin = false;
}
