//------------------------------------------------------------------------------
//  nBlendShapeNode
//------------------------------------------------------------------------------
#include "scene/nblendshapenode.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nmesharray.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"

N_IMPLEMENT_CLASS_CMDS(nBlendShapeNode, "nmaterialnode")

nBlendShapeNode::nBlendShapeNode() :
    numShapes(0),
    groupIndex(0),
    shapes(MaxShapes)
{
}

nBlendShapeNode::~nBlendShapeNode()
{
    if (this->refMeshArray.isvalid())
    {
        // Gives back the mesh array reference from LoadResources when UnloadResources did not
        // already do so.
        this->refMeshArray->Release();
        this->refMeshArray.invalidate();
    }
}

bool nBlendShapeNode::HasGeometry() const
{
    return true;
}

int nBlendShapeNode::GetMeshUsage() const
{
    // The targets are blended in the vertex shader from the weights that RenderGeometry sets, so
    // the meshes themselves stay static.
    return nMesh2::UsageStatic | nMesh2::UsageNeedsVertexShader;
}

void nBlendShapeNode::SetMeshAt(int index, const char* name)
{
    n_assert2((index >= 0) && (index < MaxShapes), "a blend-shape node has 7 targets");
    // A null name counts as an empty one, which clears the target.
    const char* newName = name ? name : "";
    Shape& shape = this->shapes[index];
    if (shape.meshName == newName)
    {
        return;
    }
    // A name change invalidates resources, so the next LoadResources hands the new file name to
    // the mesh array.
    this->resourcesValid = false;
    shape.meshName = newName;
    if (*newName)
    {
        // Setting a target past the count grows it: with numShapes 2, setting index 4 makes it 5,
        // and the empty targets 2 and 3 then make TargetsLoaded fail with "has no mesh". Clearing
        // index 1 while the count is 5 leaves the count at 5.
        this->numShapes = n_max(this->numShapes, index + 1);
    }
    else if ((index + 1) == this->numShapes)
    {
        // only clearing the last target shrinks the count
        this->numShapes--;
    }
}

const char* nBlendShapeNode::GetMeshAt(int index) const
{
    const nString& name = this->shapes[index].meshName;
    // An empty name comes back as nullptr, not as an empty string.
    return name.IsEmpty() ? nullptr : name.Get();
}

void nBlendShapeNode::SetGroupIndex(int i)
{
    if (i != this->groupIndex)
    {
        this->groupIndex = i;
        // A new group invalidates resources because the local boxes and the draw ranges are read
        // from that group.
        this->resourcesValid = false;
    }
}

void nBlendShapeNode::SetLocalBoxAt(int index, const bbox3& box)
{
    this->shapes[index].localBox = box;
}

const bbox3& nBlendShapeNode::GetLocalBoxAt(int index) const
{
    return this->shapes[index].localBox;
}

void nBlendShapeNode::SetWeightAt(int index, float weight)
{
    this->shapes[index].weight = weight;
}

float nBlendShapeNode::GetWeightAt(int index) const
{
    return this->shapes[index].weight;
}

nMeshArray* nBlendShapeNode::GetMeshArray() const
{
    return this->refMeshArray.isvalid() ? this->refMeshArray.get() : nullptr;
}

// Only targets below numShapes are checked, and the first failing target ends the check. When
// report is set, only that first problem is logged.
bool nBlendShapeNode::TargetsLoaded(bool report) const
{
    nMeshArray* meshArray = this->GetMeshArray();
    if (!meshArray)
    {
        return false;
    }
    for (int i = 0; i < this->numShapes; i++)
    {
        const nString& name = this->shapes[i].meshName;
        nMesh2* mesh = meshArray->GetMeshAt(i);
        nString problem;
        if (name.IsEmpty())
        {
            problem = "has no mesh";
        }
        else if (!mesh || (nResource::Valid != mesh->GetState()))
        {
            problem.Format("mesh '%s' did not load", name.Get());
        }
        else if ((this->groupIndex < 0) || (this->groupIndex >= mesh->GetNumGroups()))
        {
            problem.Format("mesh '%s' has no group %d", name.Get(), this->groupIndex);
        }
        if (!problem.IsEmpty())
        {
            if (report)
            {
                n_log_print("nBlendShapeNode: target %d of '%s': %s, the node draws nothing\n", i,
                            this->GetFullName().Get(), problem.Get());
            }
            return false;
        }
    }
    return true;
}

bool nBlendShapeNode::LoadResources()
{
    // The material result is kept and combined at the end rather than returned early, so the mesh
    // array is still set up when the material fails.
    const bool materialLoaded = nMaterialNode::LoadResources();
    if (!this->refMeshArray.isvalid())
    {
        // no name: a fresh array that no other node shares
        nMeshArray* meshArray = nGfxServer2::Instance()->NewMeshArray(nString());
        n_assert2(meshArray, "the gfx server makes mesh arrays");
        this->refMeshArray = meshArray;
    }
    nMeshArray* meshArray = this->refMeshArray.get();
    for (int i = 0; i < MaxShapes; i++)
    {
        // a new file name makes the array load again, so set changes only;
        // a target past the count must not load (or fail) unused
        const nString& name = (i < this->numShapes) ? this->shapes[i].meshName : nString();
        if (meshArray->GetFilenameAt(i) != name)
        {
            meshArray->SetFilenameAt(i, name);
        }
        meshArray->SetUsageAt(i, this->GetMeshUsage());
    }
    // the array reports a failing target only when it loads again
    const bool fresh = meshArray->IsUnloaded();
    const bool arrayLoaded = meshArray->Load();
    const bool targetsLoaded = this->TargetsLoaded(fresh);
    this->resourcesValid = materialLoaded && arrayLoaded && targetsLoaded;
    if (this->resourcesValid)
    {
        for (int i = 0; i < this->numShapes; i++)
        {
            // Each successful load overwrites the local boxes with the bounding boxes of the
            // chosen group, replacing any box set by script.
            this->shapes[i].localBox = meshArray->GetMeshAt(i)->GetGroup(this->groupIndex).GetBoundingBox();
        }
    }
    return this->resourcesValid;
}

void nBlendShapeNode::UnloadResources()
{
    nMaterialNode::UnloadResources();
    if (this->refMeshArray.isvalid())
    {
        this->refMeshArray->Unload();
        this->refMeshArray->Release();
        this->refMeshArray.invalidate();
    }
}

nMesh2* nBlendShapeNode::DrawableMesh() const
{
    // Re-checks the targets every call because a mesh may have become invalid after LoadResources
    // succeeded.
    if (!this->resourcesValid || (0 == this->numShapes) || !this->TargetsLoaded(false))
    {
        return nullptr;
    }
    // Target 0 alone stands for the whole array: its group supplies the vertex and index ranges in
    // ApplyGeometry.
    return this->refMeshArray->GetMeshAt(0);
}

bool nBlendShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    nMesh2* mesh = this->DrawableMesh();
    if (!mesh)
    {
        return false;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetMeshArray(this->refMeshArray.get());
    const nMesh2::Group& group = mesh->GetGroup(this->groupIndex);
    gfx->SetVertexRange(group.GetFirstVertex(), group.GetNumVertices());
    gfx->SetIndexRange(group.GetFirstIndex(), group.GetNumIndices());
    return true;
}

bool nBlendShapeNode::RenderGeometry(nSceneServer* /*sceneServer*/, nRenderContext* renderContext)
{
    // the mesh array of the node drawn before must not be drawn in its place
    if (!this->DrawableMesh())
    {
        return false;
    }
    // Animators run only after the drawable check, so a node that cannot draw never samples its
    // blend-shape animation.
    this->InvokeAnimators(nAnimator::BlendShape, renderContext);
    nGfxServer2* gfx = nGfxServer2::Instance();
    nShader2* shader = gfx->GetShader();
    n_assert2(shader, "the scene server made the node's shader current");
    shader->SetInt(nShaderState::VertexStreams, this->numShapes);
    // Eight slots let both vectors be filled without bounds checks, and slots past numShapes hold
    // 0. For example, with 3 shapes Weights1 is (w0, w1, w2, 0) and Weights2 is not set. With 6
    // shapes Weights2 is (w4, w5, 0, 0), and its fourth component is always 0.
    float w[8];
    for (int i = 0; i < 8; i++)
    {
        w[i] = (i < this->numShapes) ? this->shapes[i].weight : 0.0f;
    }
    if (this->numShapes > 0)
    {
        shader->SetVector4(nShaderState::VertexWeights1, vector4(w[0], w[1], w[2], w[3]));
    }
    if (this->numShapes >= 5)
    {
        shader->SetVector4(nShaderState::VertexWeights2, vector4(w[4], w[5], w[6], 0.0f));
    }
    gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    return true;
}
