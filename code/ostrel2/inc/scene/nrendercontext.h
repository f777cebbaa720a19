#ifndef N_RENDERCONTEXT_H
#define N_RENDERCONTEXT_H
//------------------------------------------------------------------------------
//  nRenderContext: everything that differs between two instances of one
//  scene node tree: the world transform and box, the variables that drive
//  animators, per-instance data nodes keep, shader overrides, visibility
//  flags and the lights that light the instance.
//
//  A plain value: copies are deep (variables, overrides) and reference the
//  same root node. The application creates one per instance, announces it
//  to the tree with RenderContextCreated() and attaches it every frame.
//------------------------------------------------------------------------------
#include "gfx2/nshaderparams.h"
#include "kernel/nref.h"
#include "mathlib/bbox.h"
#include "mathlib/matrix44.h"
#include "util/narray.h"
#include "variable/nvariablecontext.h"

class nSceneNode;

class nRenderContext
{
public:
    enum Flag
    {
        /// the instance's shapes are drawn
        ShapeVisible = (1 << 0),
        /// the instance's shadow casters are drawn
        ShadowVisible = (1 << 1),
        /// the occlusion test hid it; cleared when attached
        Occluded = (1 << 2),
        /// a light instance may cast shadows
        CastShadows = (1 << 3),
        /// takes part in occlusion tests
        DoOcclusionQuery = (1 << 4),
    };

    nRenderContext();
    nRenderContext(const nRenderContext& rhs);
    nRenderContext& operator=(const nRenderContext& rhs);
    ~nRenderContext();

    void SetFrameId(uint id) { this->frameId = id; }
    uint GetFrameId() const { return this->frameId; }
    void SetFlag(Flag f) { this->flags |= f; }
    void ClearFlag(Flag f) { this->flags &= ~f; }
    bool GetFlag(Flag f) const { return 0 != (this->flags & f); }
    int GetFlags() const { return this->flags; }
    void SetSceneGroupIndex(int i) { this->sceneGroupIndex = i; }
    int GetSceneGroupIndex() const { return this->sceneGroupIndex; }
    void SetSceneLightIndex(int i) { this->sceneLightIndex = i; }
    int GetSceneLightIndex() const { return this->sceneLightIndex; }
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    void SetGlobalBox(const bbox3& b) { this->globalBox = b; }
    const bbox3& GetGlobalBox() const { return this->globalBox; }
    /// requires a node
    void SetRootNode(nSceneNode* node);
    /// null while none is set
    nSceneNode* GetRootNode() const { return this->rootNode.get_unsafe(); }
    void SetShadowIntensity(float i) { this->shadowIntensity = i; }
    float GetShadowIntensity() const { return this->shadowIntensity; }

    /// variables the application provides, looked up by handle
    void AddVariable(const nVariable& var) { this->varContext.AddVariable(var); }
    /// the first variable of that handle, null when none
    nVariable* GetVariable(nVariable::Handle h) const { return this->varContext.GetVariable(h); }
    nVariableContext& GetVariableContext() { return this->varContext; }

    /// per-instance data of nodes; the index to reach it again
    int AddLocalVar(const nVariable& var);
    nVariable& GetLocalVar(int index) const { return this->localVarArray[index]; }
    int GetNumLocalVars() const { return this->localVarArray.Size(); }
    /// the first local variable of that handle, null when none
    nVariable* FindLocalVar(nVariable::Handle h) const;

    /// the light instances that light this one; refilled every frame
    void ClearLinks() { this->linkArray.Clear(); }
    /// requires a link
    void AddLink(nRenderContext* link);
    int GetNumLinks() const { return this->linkArray.Size(); }
    nRenderContext* GetLinkAt(int index) const { return this->linkArray[index]; }

    /// applied after the node's own shader arguments, so they win
    nShaderParams& GetShaderOverrides() { return this->shaderOverrides; }
    const nShaderParams& GetShaderOverrides() const { return this->shaderOverrides; }

private:
    nVariableContext varContext;
    uint frameId;
    int flags;
    int sceneGroupIndex;
    int sceneLightIndex;
    matrix44 transform;
    bbox3 globalBox;
    nRef<nSceneNode> rootNode;
    float shadowIntensity;
    nArray<nRenderContext*> linkArray;
    nArray<nVariable> localVarArray;
    nShaderParams shaderOverrides;
};

#endif
