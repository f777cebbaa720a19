#ifndef N_SCENESERVER_H
#define N_SCENESERVER_H
//------------------------------------------------------------------------------
//  nSceneServer: the scene frame server at /sys/servers/scene.
//
//  Attaching a render context flattens its node tree into groups, one per
//  active transform node in visiting order, each with its model matrix;
//  nodes open and close their groups with BeginGroup() and EndGroup().
//
//  Placeholder until its subsystem is built: a named singleton that
//  collects the groups of the attached contexts; its frame operations draw
//  nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix44.h"
#include "util/narray.h"
#include "util/nfixedarray.h"

class nRenderContext;
class nSceneNode;

class nSceneServer : public nRoot
{
    N_DECLARE_SINGLETON(nSceneServer)
public:
    enum
    {
        /// nested groups of one tree
        MaxHierarchyDepth = 64,
    };

    /// one visited transform node of an attached context
    struct Group
    {
        /// -1 for the first group of a render context
        int parentIndex;
        nRenderContext* renderContext;
        nSceneNode* sceneNode;
        matrix44 modelTransform;
        int renderCount;
    };

    nSceneServer();

    /// starts a frame seen through the view; false when it cannot be drawn
    virtual bool BeginScene(const matrix44& viewMatrix);
    /// attaches the context's node tree
    virtual void Attach(nRenderContext* renderContext);
    /// ends the frame's attachment phase
    virtual void EndScene();
    virtual void RenderScene();
    virtual void PresentScene();
    /// opens a group for the node and lets it compute its model matrix
    virtual bool BeginGroup(nSceneNode* sceneNode, nRenderContext* renderContext);
    virtual void EndGroup();
    /// the model matrix of the group begun last
    void SetModelTransform(const matrix44& m);

    int GetNumGroups() const { return this->groupArray.Size(); }
    const Group& GetGroupAt(int index) const { return this->groupArray[index]; }

protected:
    ~nSceneServer() override;

private:
    int stackDepth;
    nFixedArray<int> groupStack;
    nArray<Group> groupArray;
};

#endif
