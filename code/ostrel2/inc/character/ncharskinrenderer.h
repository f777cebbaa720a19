#ifndef N_CHARSKINRENDERER_H
#define N_CHARSKINRENDERER_H
//------------------------------------------------------------------------------
//  nCharSkinRenderer: draws the fragments of a skinned mesh.
//
//  A vertex of a skinned mesh names up to four palette slots and their
//  weights; the skinning effect reads the slots from its "JointPalette"
//  matrix array. A fragment is one mesh group with its palette: the
//  skeleton joints whose skin matrices fill the slots, in slot order. The
//  palette is gathered into one static array shared by every renderer and
//  set with one shader call, so drawing allocates nothing.
//
//  Use: Initialize() once with the mesh; per frame Begin() with the posed
//  skeleton, Render() per fragment, End().
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "util/narray.h"

class nCharSkeleton;
class nMesh2;

class nCharSkinRenderer
{
public:
    /// the most matrices one palette uploads
    static const int maxJointPaletteSize = 72;

    nCharSkinRenderer();
    ~nCharSkinRenderer();

    /// Takes the mesh to draw from. A mesh without the weights and the
    /// joint-indices components cannot be skinned: refused with a message,
    /// and the renderer stays uninitialised.
    bool Initialize(nMesh2* srcMesh);
    bool IsInitialized() const { return this->initialized; }
    /// forgets the mesh, so Initialize() may take another one
    void Reset();
    /// null when the mesh is gone
    nMesh2* GetMesh() const { return this->mesh.get_unsafe(); }

    /// makes the mesh the vertex and index source of the gfx server
    void Begin(const nCharSkeleton* skeleton);
    /// Sets the skin matrices of the palette's joints and draws the mesh
    /// group with the current shader pass. A palette over the limit or a
    /// group the mesh lacks draws nothing (false).
    bool Render(int meshGroupIndex, const nArray<int>& jointPalette);
    void End();

private:
    nCharSkinRenderer(const nCharSkinRenderer&) = delete;
    nCharSkinRenderer& operator=(const nCharSkinRenderer&) = delete;

    bool initialized;
    bool inBegin;
    nRef<nMesh2> mesh;
    const nCharSkeleton* charSkeleton;
};

#endif
