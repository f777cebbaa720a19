#ifndef N_SKINSHAPENODE_H
#define N_SKINSHAPENODE_H
//------------------------------------------------------------------------------
//  nSkinShapeNode: a shape node that draws a skinned mesh in the pose of a
//  character skeleton.
//
//  The mesh comes cut into fragments: each fragment is one mesh group drawn
//  with its own joint palette, the skeleton joints whose skin matrices fill
//  the effect's "JointPalette" slots (a vertex's joint index names a slot,
//  not a joint). A palette holds at most 72 joints. Before drawing, the
//  node runs its skin animator, which poses the render context's character
//  and hands the skeleton back through SetCharSkeleton().
//
//  Definitions the node cannot draw (a palette over 72 joints, a fragment
//  or palette index outside the arrays, a fragment group the mesh lacks, a
//  mesh without joint weights and indices, an animator path that names no
//  skin animator) are reported once; the node then draws nothing.
//------------------------------------------------------------------------------
#include "character/ncharskinrenderer.h"
#include "kernel/nautoref.h"
#include "scene/nshapenode.h"

class nCharSkeleton;

class nSkinShapeNode : public nShapeNode
{
public:
    nSkinShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// takes the node's mesh into the renderer, once
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// poses the character through the skin animator, then draws every
    /// fragment with its palette
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    /// the bones as lines from each joint's parent, red at the first joints
    /// to blue at the last, then the shape node's lines
    void RenderDebug(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix) override;

    /// a path relative to this node
    void SetSkinAnimator(const char* path);
    /// null while none is set
    const char* GetSkinAnimator() const;
    /// the skeleton to draw, set by the skin animator every frame
    void SetCharSkeleton(const nCharSkeleton* charSkeleton);
    const nCharSkeleton* GetCharSkeleton() const { return this->charSkeleton; }

    /// num fragments, each drawing group 0 with an empty palette
    void BeginFragments(int num);
    void EndFragments() {}
    int GetNumFragments() const { return this->fragments.Size(); }
    void SetFragGroupIndex(int fragIndex, int groupIndex);
    int GetFragGroupIndex(int fragIndex) const;
    /// a palette of num joints (0 each until SetJointIndices() fills them)
    void BeginJointPalette(int fragIndex, int num);
    /// Writes eight joint indices from palette entry first on; values past
    /// the palette's end are ignored.
    void SetJointIndices(int fragIndex, int first, int j0, int j1, int j2, int j3, int j4, int j5, int j6, int j7);
    void EndJointPalette(int fragIndex);
    int GetJointPaletteSize(int fragIndex) const;
    int GetJointIndex(int fragIndex, int paletteIndex) const;

    /// saved with the node; nothing reads it
    void SetChar3VariationFlag() { this->char3VariationFlag = true; }
    bool GetChar3VariationFlag() const { return this->char3VariationFlag; }

    /// a fragment index of the array; otherwise a message, and the node
    /// draws nothing until the fragments are defined again
    bool CheckFragIndex(const char* cmd, int fragIndex);

protected:
    ~nSkinShapeNode() override;

    /// one mesh group and the joints of its palette slots
    struct Fragment
    {
        Fragment() : meshGroupIndex(0), jointPalette(0, 0) {}
        int meshGroupIndex;
        nArray<int> jointPalette;
    };

    /// runs the animator for the context; charSkeleton is null after it
    /// when it could not pose anything
    void Pose(nRenderContext* renderContext);
    /// every fragment's group is one of the mesh's
    bool CheckFragments(nMesh2* mesh) const;
    /// a message about a definition the node cannot draw
    void RefuseDefinition(const char* what);

    nAutoRef<nRoot> skinAnimator;
    const nCharSkeleton* charSkeleton;
    nArray<Fragment> fragments;
    nCharSkinRenderer renderer;
    bool char3VariationFlag;
    /// a definition command was refused
    bool definitionRefused;
    /// the mesh the renderer refused, so it is reported once
    nRef<nMesh2> refusedMesh;
    bool animatorReported;
};

#endif
