//------------------------------------------------------------------------------
//  nShapeNode
//------------------------------------------------------------------------------
#include "scene/nshapenode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"

// Registers the class with nmaterialnode as its parent.
N_IMPLEMENT_CLASS_CMDS(nShapeNode, "nmaterialnode")

nShapeNode::nShapeNode() :
    meshUsage(nMesh2::UsageStatic),
    groupIndex(0)
{
}

nShapeNode::~nShapeNode()
{
    this->UnloadMesh();
}

bool nShapeNode::HasGeometry() const
{
    return true;
}

// Drops the loaded mesh and marks the resources invalid, so the next load opens the new file.
void nShapeNode::SetMesh(const char* name)
{
    n_assert2(name, "a mesh file name");
    this->UnloadMesh();
    this->meshName = name;
    this->resourcesValid = false;
}

const char* nShapeNode::GetMesh() const
{
    return this->meshName.IsEmpty() ? nullptr : this->meshName.Get();
}

// Sets or clears one bit of meshUsage. The usage is part of the mesh resource name, so the change
// takes effect at the next LoadMesh.
void nShapeNode::SetNeedsVertexShader(bool b)
{
    if (b)
    {
        this->meshUsage |= nMesh2::UsageNeedsVertexShader;
    }
    else
    {
        this->meshUsage &= ~nMesh2::UsageNeedsVertexShader;
    }
}

// Both a null and an empty path clear the loader reference.
void nShapeNode::SetMeshResourceLoader(const char* path)
{
    this->refMeshResourceLoader.set((path && *path) ? path : nullptr);
}

const char* nShapeNode::GetMeshResourceLoader()
{
    return this->refMeshResourceLoader.isvalid() ? this->refMeshResourceLoader.getname() : nullptr;
}

nMesh2* nShapeNode::GetMeshObject() const
{
    return this->refMesh.isvalid() ? this->refMesh.get() : nullptr;
}

// Returns the mesh only when it is in the Valid state and groupIndex names one of its groups.
// Otherwise it returns null, so callers never draw a stale or missing group.
nMesh2* nShapeNode::DrawableMesh() const
{
    nMesh2* mesh = this->GetMeshObject();
    if (mesh && (nResource::Valid == mesh->GetState()) && (this->groupIndex >= 0) &&
        (this->groupIndex < mesh->GetNumGroups()))
    {
        return mesh;
    }
    return nullptr;
}

// Does nothing when a mesh is already held or no name is set. The resource name joins the file
// name and the usage, for example "tree" with usage 3 gives "tree_3". Nodes that share both values
// share one mesh.
bool nShapeNode::LoadMesh()
{
    if (this->refMesh.isvalid() || this->meshName.IsEmpty())
    {
        return true;
    }
    nString resourceName;
    resourceName.Format("%s_%d", this->meshName.Get(), this->meshUsage);
    nMesh2* mesh = nGfxServer2::Instance()->NewMesh(resourceName);
    n_assert2(mesh, "the gfx server makes meshes");
    // Only an unloaded mesh is configured and loaded. A mesh that another node has already loaded
    // is reused as it is.
    if (mesh->IsUnloaded())
    {
        mesh->SetFilename(this->meshName);
        mesh->SetVertexUsage(this->meshUsage);
        mesh->SetIndexUsage(this->meshUsage);
        if (this->refMeshResourceLoader.isvalid())
        {
            mesh->SetResourceLoader(this->refMeshResourceLoader.getname());
        }
        if (!mesh->Load())
        {
            n_log_print("nMeshNode: Error loading mesh '%s'\n", this->meshName.Get());
            mesh->Release();
            return false;
        }
    }
    // A mesh without the requested group is released and not kept.
    if ((this->groupIndex < 0) || (this->groupIndex >= mesh->GetNumGroups()))
    {
        n_log_print("nMeshNode: mesh '%s' has no group %d\n", this->meshName.Get(), this->groupIndex);
        mesh->Release();
        return false;
    }
    this->refMesh = mesh;
    // The node's local box comes from the group's box, not from the whole mesh.
    this->SetLocalBox(mesh->GetGroup(this->groupIndex).GetBoundingBox());
    return true;
}

void nShapeNode::UnloadMesh()
{
    if (this->refMesh.isvalid())
    {
        this->refMesh->Release();
        this->refMesh.invalidate();
    }
}

// Returns true even when the mesh fails to load, so a bad mesh does not stop the rest of the scene
// from loading.
bool nShapeNode::LoadResources()
{
    if (!nMaterialNode::LoadResources())
    {
        return false;
    }
    // a mesh that fails is reported and leaves the node without geometry
    this->LoadMesh();
    return true;
}

void nShapeNode::UnloadResources()
{
    nMaterialNode::UnloadResources();
    this->UnloadMesh();
}

// Sets the mesh as both the vertex and the index source, and narrows the ranges to the node's
// group. RenderBuckets calls this only when the node changes, and the ranges are then used by
// every following RenderGeometry call.
bool nShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    nMesh2* mesh = this->DrawableMesh();
    if (!mesh)
    {
        return false;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetMesh(mesh, mesh);
    const nMesh2::Group& group = mesh->GetGroup(this->groupIndex);
    gfx->SetVertexRange(group.GetFirstVertex(), group.GetNumVertices());
    gfx->SetIndexRange(group.GetFirstIndex(), group.GetNumIndices());
    return true;
}

bool nShapeNode::RenderGeometry(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/)
{
    // the mesh of the node drawn before must not be drawn again in its place
    if (!this->DrawableMesh())
    {
        return false;
    }
    nGfxServer2::Instance()->DrawIndexedNS(nGfxServer2::TriangleList);
    return true;
}

// Draws a short line from each vertex of the group along its normal (red), tangent (yellow) and
// binormal (blue), each scaled by 0.025. Components that the mesh lacks are skipped.
void nShapeNode::RenderDebug(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                             const matrix44& modelMatrix)
{
    nMesh2* mesh = this->DrawableMesh();
    if (!mesh)
    {
        return;
    }
    struct Kind
    {
        nMesh2::VertexComponent component;
        vector4 color;
    };
    const Kind kinds[] = {
        {nMesh2::Normal, vector4(1.0f, 0.0f, 0.0f, 1.0f)},
        {nMesh2::Tangent, vector4(1.0f, 1.0f, 0.0f, 1.0f)},
        {nMesh2::Binormal, vector4(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    const float* vertices = mesh->LockVertices();
    if (!vertices)
    {
        return;
    }
    const nMesh2::Group& group = mesh->GetGroup(this->groupIndex);
    const int width = mesh->GetVertexWidth();
    const int first = group.GetFirstVertex();
    // Clamped so that a group running past the buffer end is cut off. For example, first 90, 20
    // vertices and a 100-vertex mesh give num 10.
    const int num = n_min(group.GetNumVertices(), mesh->GetNumVertices() - first);
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->BeginShapes();
    // Each vertex adds two points of three floats, which is six floats. The capacity is at least
    // one vertex even when num is zero.
    nArray<float> lines(n_max(num, 1) * 6, 16);
    for (const Kind& kind : kinds)
    {
        if (!mesh->HasAllVertexComponents(kind.component) || (num <= 0))
        {
            continue;
        }
        const int offset = mesh->GetVertexComponentOffset(kind.component);
        lines.Clear();
        for (int i = 0; i < num; i++)
        {
            const float* v = vertices + (first + i) * width;
            for (int c = 0; c < 3; c++)
            {
                lines.Append(v[c]);
            }
            for (int c = 0; c < 3; c++)
            {
                lines.Append(v[c] + 0.025f * v[offset + c]);
            }
        }
        gfx->DrawShapePrimitives(nGfxServer2::LineList, num, lines.Begin(), 3, modelMatrix, kind.color);
    }
    gfx->EndShapes();
    // The vertices are unlocked only after every line list has been drawn from them.
    mesh->UnlockVertices();
}
