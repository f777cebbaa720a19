//------------------------------------------------------------------------------
//  nSkinShapeNode
//------------------------------------------------------------------------------
#include "scene/nskinshapenode.h"
#include "character/ncharskeleton.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nskinanimator.h"

// Draws a skinned mesh as a list of fragments, each pairing one mesh group with a palette of
// skeleton joint indices. A definition starts with BeginFragments, which sizes the list; group and
// palette commands for each fragment follow, and any bad argument refuses the whole definition, so
// RenderGeometry draws nothing until the next BeginFragments. ApplyGeometry checks every
// fragment's group against the mesh and initializes the skin renderer once per mesh, remembering a
// mesh it refused. Each draw first runs Pose, which clears the skeleton and runs the skin animator
// with this node; fragments are rendered only when a skeleton has been set again by the time the
// animator returns.
N_IMPLEMENT_CLASS_CMDS(nSkinShapeNode, "nshapenode")

nSkinShapeNode::nSkinShapeNode() :
    charSkeleton(nullptr),
    fragments(0, 16),
    char3VariationFlag(false),
    definitionRefused(false),
    animatorReported(false)
{
}

nSkinShapeNode::~nSkinShapeNode()
{
    // Resets the renderer, frees the fragment records with their palettes and clears the animator
    // path.
    this->renderer.Reset();
    this->fragments.Delete();
    this->skinAnimator.set(nullptr);
}

//------------------------------------------------------------------------------
//  Definition
//------------------------------------------------------------------------------

void nSkinShapeNode::SetSkinAnimator(const char* path)
{
    // An empty path clears the animator, which Pose then reports once as missing; clearing
    // animatorReported lets the next failure with the new path be logged again.
    n_assert(path);
    this->skinAnimator.set(*path ? path : nullptr);
    this->animatorReported = false;
}

const char* nSkinShapeNode::GetSkinAnimator() const
{
    // Null when no animator path is set; Pose and SaveCmds test for that.
    return this->skinAnimator.getname();
}

void nSkinShapeNode::SetCharSkeleton(const nCharSkeleton* skeleton)
{
    // The pointer is kept only until the next Pose, which clears it before the animator runs.
    n_assert(skeleton);
    this->charSkeleton = skeleton;
}

void nSkinShapeNode::RefuseDefinition(const char* what)
{
    // definitionRefused stays set until BeginFragments starts a new definition, and RenderGeometry
    // draws nothing while it is set.
    n_log_print("nSkinShapeNode: '%s' %s; the node draws nothing\n", this->GetFullName().Get(), what);
    this->definitionRefused = true;
}

bool nSkinShapeNode::CheckFragIndex(const char* cmd, int fragIndex)
{
    // Valid indices run from 0 to fragments.Size()-1; with 3 fragments, index 3 refuses the
    // definition and returns false.
    if (fragIndex < 0 || fragIndex >= this->fragments.Size())
    {
        nString what;
        what.Format("%s: fragment %d lies outside its %d fragments", cmd, fragIndex, this->fragments.Size());
        this->RefuseDefinition(what.Get());
        return false;
    }
    return true;
}

void nSkinShapeNode::BeginFragments(int num)
{
    // A fresh array replaces the old fragments and their palettes; clearing the refusal and the
    // refused mesh lets ApplyGeometry check the new definition from scratch.
    this->fragments = nArray<Fragment>(0, 16);
    this->definitionRefused = false;
    this->refusedMesh.invalidate();
    // Zero or a negative count leaves the node with no fragments and refused.
    if (num <= 0)
    {
        nString what;
        what.Format("beginfragments: %d fragments", num);
        this->RefuseDefinition(what.Get());
        return;
    }
    for (int i = 0; i < num; i++)
    {
        this->fragments.Append(Fragment());
    }
}

void nSkinShapeNode::SetFragGroupIndex(int fragIndex, int groupIndex)
{
    if (this->CheckFragIndex("setfraggroupindex", fragIndex))
    {
        // The group is not range-checked here but against the mesh's group count in
        // CheckFragments; forgetting the refused mesh makes ApplyGeometry check again.
        this->fragments[fragIndex].meshGroupIndex = groupIndex;
        this->refusedMesh.invalidate();
    }
}

int nSkinShapeNode::GetFragGroupIndex(int fragIndex) const
{
    // Callers must pass a valid index; the script command checks it first.
    n_assert2(fragIndex >= 0 && fragIndex < this->fragments.Size(), "a fragment of the node");
    return this->fragments[fragIndex].meshGroupIndex;
}

void nSkinShapeNode::BeginJointPalette(int fragIndex, int num)
{
    if (!this->CheckFragIndex("beginjointpalette", fragIndex))
    {
        return;
    }
    // A palette of zero entries is allowed; more than nCharSkinRenderer::maxJointPaletteSize
    // entries refuses the definition and keeps the fragment's old palette.
    if (num < 0 || num > nCharSkinRenderer::maxJointPaletteSize)
    {
        nString what;
        what.Format("beginjointpalette: fragment %d has a palette of %d joints, at most %d fit", fragIndex, num,
                    nCharSkinRenderer::maxJointPaletteSize);
        this->RefuseDefinition(what.Get());
        return;
    }
    // entries no SetJointIndices() reaches name joint 0
    this->fragments[fragIndex].jointPalette = nArray<int>(num, 0, 0);
}

void nSkinShapeNode::SetJointIndices(int fragIndex, int first, int j0, int j1, int j2, int j3, int j4, int j5, int j6,
                                     int j7)
{
    if (!this->CheckFragIndex("setjointindices", fragIndex))
    {
        return;
    }
    nArray<int>& palette = this->fragments[fragIndex].jointPalette;
    // A negative start refuses the definition; a start at or past the palette's end writes
    // nothing.
    if (first < 0)
    {
        nString what;
        what.Format("setjointindices: palette entry %d of fragment %d", first, fragIndex);
        this->RefuseDefinition(what.Get());
        return;
    }
    const int values[8] = {j0, j1, j2, j3, j4, j5, j6, j7};
    // At most eight entries are written, and those past the palette's size are dropped: with a
    // palette of 10 and first 8, j0 and j1 fill entries 8 and 9 and j2 to j7 are ignored. This is
    // what lets saved rows carry zero padding.
    for (int i = 0; i < 8 && first + i < palette.Size(); i++)
    {
        palette[first + i] = values[i];
    }
}

void nSkinShapeNode::EndJointPalette(int fragIndex)
{
    // Only the index is checked; the palette is complete as soon as BeginJointPalette has sized
    // it.
    this->CheckFragIndex("endjointpalette", fragIndex);
}

int nSkinShapeNode::GetJointPaletteSize(int fragIndex) const
{
    n_assert2(fragIndex >= 0 && fragIndex < this->fragments.Size(), "a fragment of the node");
    return this->fragments[fragIndex].jointPalette.Size();
}

int nSkinShapeNode::GetJointIndex(int fragIndex, int paletteIndex) const
{
    n_assert2(fragIndex >= 0 && fragIndex < this->fragments.Size(), "a fragment of the node");
    const nArray<int>& palette = this->fragments[fragIndex].jointPalette;
    // Both indices are preconditions here; n_getjointindex checks them before calling.
    n_assert2(paletteIndex >= 0 && paletteIndex < palette.Size(), "an entry of the fragment's palette");
    return palette[paletteIndex];
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------

bool nSkinShapeNode::CheckFragments(nMesh2* mesh) const
{
    // Every fragment's group must lie in 0 to the mesh's group count minus one; the first fragment
    // outside that range is logged and fails the whole node.
    for (int i = 0; i < this->fragments.Size(); i++)
    {
        const int group = this->fragments[i].meshGroupIndex;
        if (group < 0 || group >= mesh->GetNumGroups())
        {
            n_log_print("nSkinShapeNode: '%s' fragment %d draws group %d, but mesh '%s' has %d groups; the node "
                        "draws nothing\n",
                        this->GetFullName().Get(), i, group, mesh->GetFilename().Get(), mesh->GetNumGroups());
            return false;
        }
    }
    return true;
}

bool nSkinShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    // Returns whether the renderer is ready for the drawable mesh. With a renderer already built
    // on this mesh nothing is checked again; a different mesh resets it and goes through the
    // checks below.
    nMesh2* mesh = this->DrawableMesh();
    if (!mesh)
    {
        return false;
    }
    if (this->renderer.IsInitialized())
    {
        if (this->renderer.GetMesh() == mesh)
        {
            return true;
        }
        // the mesh was loaded again
        this->renderer.Reset();
    }
    // A mesh that was already refused fails at once without logging again, until BeginFragments or
    // SetFragGroupIndex forget it.
    if (this->refusedMesh.isvalid() && this->refusedMesh.get() == mesh)
    {
        return false;
    }
    // Group ranges are checked before the renderer is initialized; either failure remembers the
    // mesh, so the log appears once per mesh.
    if (!this->CheckFragments(mesh) || !this->renderer.Initialize(mesh))
    {
        this->refusedMesh = mesh;
        return false;
    }
    return true;
}

void nSkinShapeNode::Pose(nRenderContext* renderContext)
{
    // a skeleton of another context must not be drawn in this one's place
    this->charSkeleton = nullptr;
    // Without a path there is nothing to run; animatorReported keeps the log to one line until
    // SetSkinAnimator is called again.
    if (!this->skinAnimator.getname())
    {
        if (!this->animatorReported)
        {
            this->animatorReported = true;
            n_log_print("nSkinShapeNode: '%s' has no skin animator; it draws nothing\n", this->GetFullName().Get());
        }
        return;
    }
    nKernelServer* ks = nKernelServer::Instance();
    // The animator path is resolved with this node as the current object, so a relative path is
    // taken from here; the cwd is popped on every path past this point.
    ks->PushCwd(this);
    // isvalid() yields the object or null; dynamic_cast also turns an object of another class into
    // null, and the log below tells the two cases apart.
    nSkinAnimator* animator = dynamic_cast<nSkinAnimator*>(this->skinAnimator.isvalid());
    if (animator)
    {
        animator->Animate(this, renderContext);
    }
    else if (!this->animatorReported)
    {
        this->animatorReported = true;
        n_log_print("nSkinShapeNode: '%s': skin animator '%s' %s; the node draws nothing\n",
                    this->GetFullName().Get(), this->skinAnimator.getname(),
                    this->skinAnimator.isvalid() ? "is no skin animator" : "does not exist");
    }
    ks->PopCwd();
}

bool nSkinShapeNode::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    // A refused definition, or a renderer that ApplyGeometry did not initialize, draws nothing.
    if (this->definitionRefused || !this->renderer.IsInitialized() || !this->renderer.GetMesh())
    {
        return false;
    }
    this->Pose(renderContext);
    // Pose cleared the skeleton, so this fails when the animator did not set one during Animate.
    if (!this->charSkeleton)
    {
        return false;
    }
    this->renderer.Begin(this->charSkeleton);
    // Fragments are drawn in definition order, each with its own group and palette, between one
    // Begin and End on the posed skeleton.
    for (int i = 0; i < this->fragments.Size(); i++)
    {
        const Fragment& fragment = this->fragments[i];
        this->renderer.Render(fragment.meshGroupIndex, fragment.jointPalette);
    }
    this->renderer.End();
    return true;
}

void nSkinShapeNode::RenderDebug(nSceneServer* sceneServer, nRenderContext* renderContext,
                                 const matrix44& modelMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    // Posed again, so the lines show this context's skeleton.
    this->Pose(renderContext);
    if (this->charSkeleton)
    {
        nGfxServer2* gfx = nGfxServer2::Instance();
        gfx->BeginShapes();
        const int numJoints = this->charSkeleton->GetNumJoints();
        for (int j = 0; j < numJoints; j++)
        {
            const nCharJoint& joint = this->charSkeleton->GetJointAt(j);
            // Root joints have no parent to draw a line from.
            if (-1 == joint.GetParentIndex())
            {
                continue;
            }
            const nCharJoint* parentJoint = joint.GetParentJoint();
            n_assert(parentJoint);
            const vector3 from = parentJoint->GetWorldScaledMatrix().Translation();
            const vector3 to = joint.GetWorldScaledMatrix().Translation();
            const float line[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
            // u runs from 1/numJoints up to 1, shading the lines from near yellow toward cyan:
            // with 4 joints, joint 1 gives u = 0.5 and colour (0.5, 1, 0.5, 1), and the last joint
            // gives (0, 1, 1, 1).
            const float u = float(j + 1) / float(numJoints);
            gfx->DrawShapePrimitives(nGfxServer2::LineList, 1, line, 3, modelMatrix,
                                     vector4(1.0f - u, 1.0f, u, 1.0f));
        }
        gfx->EndShapes();
    }
    // The base class's debug drawing follows whether or not a skeleton was posed.
    nShapeNode::RenderDebug(sceneServer, renderContext, modelMatrix);
}
