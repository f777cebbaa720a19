#ifndef N_BLENDSHAPENODE_H
#define N_BLENDSHAPENODE_H
//------------------------------------------------------------------------------
//  nBlendShapeNode: a mesh that morphs between up to seven target shapes.
//
//  Each target is a mesh file; the targets load together as one mesh array,
//  target i as vertex stream i, and the vertex shader gets the number of
//  streams and one weight per stream. One group is drawn with the indices
//  and ranges of the first target, so every target needs the same vertices
//  in the same order. The weights are set by script or, every frame, by the
//  blend-shape animators the node lists.
//
//  Targets 0 to numShapes - 1 are in use: naming a target extends the
//  count, clearing the last one shrinks it. The node's resources are valid
//  only while every target in use has loaded with the drawn group; until
//  then the node draws nothing.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "mathlib/bbox.h"
#include "scene/nmaterialnode.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

class nMesh2;
class nMeshArray;

class nBlendShapeNode : public nMaterialNode
{
public:
    enum
    {
        MaxShapes = 7,
    };

    nBlendShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    bool HasGeometry() const override;
    /// the material's resources, then the targets as one mesh array
    bool LoadResources() override;
    void UnloadResources() override;
    /// the mesh array and the group's ranges of the first target; false
    /// (and nothing set) while the targets are not loaded
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// runs the blend-shape animators, hands the shader the stream count
    /// and the weights, and draws the group
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    /// nMesh2::Usage flags the targets load with
    virtual int GetMeshUsage() const;

    /// a target's mesh file; null or "" clears it. A new name invalidates
    /// the resources
    void SetMeshAt(int index, const char* name);
    /// null while the target has no name
    const char* GetMeshAt(int index) const;
    int GetNumShapes() const { return this->numShapes; }
    /// a new group invalidates the resources
    void SetGroupIndex(int i);
    int GetGroupIndex() const { return this->groupIndex; }
    void SetLocalBoxAt(int index, const bbox3& box);
    const bbox3& GetLocalBoxAt(int index) const;
    void SetWeightAt(int index, float weight);
    float GetWeightAt(int index) const;
    /// the loaded targets, null before the first load
    nMeshArray* GetMeshArray() const;

protected:
    /// one target shape
    struct Shape
    {
        Shape() : weight(0.0f) {}
        nString meshName;
        bbox3 localBox;
        float weight;
    };

    ~nBlendShapeNode() override;
    /// every target in use holds a loaded mesh with the group; reports the
    /// first that does not when asked to
    bool TargetsLoaded(bool report) const;
    /// the first target's mesh while the node can draw, else null
    nMesh2* DrawableMesh() const;

    int numShapes;
    int groupIndex;
    nFixedArray<Shape> shapes;
    nRef<nMeshArray> refMeshArray;
};

#endif
