//------------------------------------------------------------------------------
//  nSkinnedShadowCaster2
//------------------------------------------------------------------------------
#include "shadow2/nskinnedshadowcaster2.h"
#include "character/ncharskeleton.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"

#include <vector>

N_IMPLEMENT_CLASS(nSkinnedShadowCaster2, "nshadowcaster2")

namespace
{
/// floats of a bind-pose vertex: position, weights, joint indices
const int BindPoseWidth = 11;

/// a joint index stored as a float, truncated; -1 (no joint) for values
/// an int cannot hold
int JointIndex(float f)
{
    // Truncates toward zero, so 5.0 gives 5 and 2.9 gives 2. Any value at or below -1, or NaN
    // (both comparisons are then false), gives -1.
    return ((f > -1.0f) && (f < 2147483520.0f)) ? int(f) : -1;
}

// Copies the groups into a contiguous array, because CheckSource and FillVolumeMesh take a pointer
// and a count. A mesh with no groups yields an empty vector.
std::vector<nMesh2::Group> GroupsOf(const nMesh2* mesh)
{
    std::vector<nMesh2::Group> groups;
    for (int i = 0; i < mesh->GetNumGroups(); i++)
    {
        groups.push_back(mesh->GetGroup(i));
    }
    return groups;
}
}

// No skeleton and no pending change, so SetupShadowVolume does not skin until SetCharSkeleton has
// been called.
nSkinnedShadowCaster2::nSkinnedShadowCaster2() :
    charSkeleton(nullptr),
    skeletonChanged(false)
{
}

nSkinnedShadowCaster2::~nSkinnedShadowCaster2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

// Returns the skinned copy, not the bind pose, because BuildVolume and InitFaces work on the
// skinned copy.
nMesh2* nSkinnedShadowCaster2::GetVolumeMesh() const
{
    return this->refSkinnedMesh.isvalid() ? this->refSkinnedMesh.get() : nullptr;
}

// The skeleton must not be null. It is stored, not released here, and the flag makes the next
// SetupShadowVolume reskin and rebuild the faces.
void nSkinnedShadowCaster2::SetCharSkeleton(const nCharSkeleton* skel)
{
    n_assert(skel);
    this->charSkeleton = skel;
    this->skeletonChanged = true;
}

// Three checks run in order. The vertex layout must be exactly BindPoseComponents with a width of
// 11 floats; the counts must pass CheckCounts; then the groups and edges must pass CheckSource.
// The edges are unlocked whatever CheckSource returns.
bool nSkinnedShadowCaster2::CheckBindPose(nMesh2* bindPose)
{
    const nString fileName = this->GetFilename();
    if ((BindPoseComponents != bindPose->GetVertexComponents()) || (BindPoseWidth != bindPose->GetVertexWidth()))
    {
        n_log_print("nSkinnedShadowCaster2: '%s' has vertex components 0x%x, a shadow skin mesh has exactly "
                    "position, weights and joint indices\n",
                    fileName.Get(), uint(bindPose->GetVertexComponents()));
        return false;
    }
    if (!CheckCounts(fileName, bindPose->GetNumVertices(), bindPose->GetNumIndices(), bindPose->GetNumEdges()))
    {
        return false;
    }
    const std::vector<nMesh2::Group> groups = GroupsOf(bindPose);
    const bool ok = CheckSource(fileName, bindPose->GetNumVertices(), bindPose->GetNumIndices(), groups.data(),
                                int(groups.size()), bindPose->LockEdges(), bindPose->GetNumEdges());
    bindPose->UnlockEdges();
    return ok;
}

// Loads or reuses the bind-pose mesh and validates it. It then fills a second mesh, derived from
// it, that the volume is built from, and finally initializes the shadow data. Any failure releases
// both meshes and returns false.
bool nSkinnedShadowCaster2::LoadResource()
{
    n_assert(!this->IsLoaded());
    n_assert(!this->refIndexBuffer.isvalid());
    n_assert(!this->refBindPoseMesh.isvalid());
    n_assert(!this->refSkinnedMesh.isvalid());
    const nString fileName = this->GetFilename();
    nGfxServer2* gfx = nGfxServer2::Instance();

    nMesh2* bindPose = gfx->NewMesh(fileName);
    n_assert2(bindPose, "the gfx server makes meshes");
    // A mesh already loaded under this name is reused as it is. It is still checked by
    // CheckBindPose below.
    if (bindPose->IsUnloaded())
    {
        bindPose->SetFilename(fileName);
        bindPose->SetVertexUsage(nMesh2::UsagePrivate);
        bindPose->SetIndexUsage(nMesh2::UsagePrivate);
        if (!bindPose->Load())
        {
            // A failed load of the bind pose is fatal rather than a false return.
            n_fatal_error("Error loading shadow skin mesh '%s'!", fileName.Get());
        }
    }
    this->refBindPoseMesh = bindPose;
    if (!this->CheckBindPose(bindPose))
    {
        this->ReleaseMeshes();
        return false;
    }

    // The suffix gives the derived mesh its own resource name, for example "hero.nvx2" becomes
    // "hero.nvx2s". If that mesh is already loaded, it is used without being filled again.
    nMesh2* skinned = gfx->NewMesh(fileName + nString("s"));
    n_assert2(skinned, "the gfx server makes meshes");
    this->refSkinnedMesh = skinned;
    if (skinned->IsUnloaded())
    {
        const std::vector<nMesh2::Group> groups = GroupsOf(bindPose);
        // The mesh is read/write because UpdateSkinning rewrites its vertices after each skeleton
        // change. The source is read with the bind-pose width of 11 floats.
        FillVolumeMesh(skinned, nMesh2::UsageReadWrite | nMesh2::UsageNeedsVertexShader, bindPose->LockVertices(),
                       BindPoseWidth, bindPose->GetNumVertices(), bindPose->LockIndices(), bindPose->GetNumIndices(),
                       bindPose->LockEdges(), bindPose->GetNumEdges(), groups.data(), int(groups.size()));
        bindPose->UnlockEdges();
        bindPose->UnlockIndices();
        bindPose->UnlockVertices();
    }
    // Shadow data is built from the skinned copy, the mesh that SetupShadowVolume later hands to
    // InitFaces and BuildVolume.
    if (!this->InitShadowData(skinned))
    {
        this->ReleaseMeshes();
        return false;
    }
    this->SetState(Valid);
    return true;
}

// Either reference may be unset, as after a failed CheckBindPose, when only the bind pose is held.
void nSkinnedShadowCaster2::ReleaseMeshes()
{
    if (this->refSkinnedMesh.isvalid())
    {
        this->refSkinnedMesh->Release();
        this->refSkinnedMesh.invalidate();
    }
    if (this->refBindPoseMesh.isvalid())
    {
        this->refBindPoseMesh->Release();
        this->refBindPoseMesh.invalidate();
    }
}

void nSkinnedShadowCaster2::UnloadResource()
{
    n_assert(Unloaded != this->GetState());
    this->ReleaseMeshes();
    this->ReleaseShadowData();
    this->SetState(Unloaded);
}

// Needs a skeleton. Each bind-pose vertex of group groupIndex becomes two 4-float vertices in the
// skinned copy, hence the assertion that the destination group has exactly twice as many vertices.
// The position is blended over up to four joints; for example, weights 0.75 and 0.25 give 0.75·M·p
// + 0.25·N·p. Weights of zero or below are skipped.
void nSkinnedShadowCaster2::UpdateSkinning()
{
    n_assert(this->charSkeleton);
    nMesh2* bindPose = this->refBindPoseMesh.get();
    nMesh2* skinned = this->refSkinnedMesh.get();
    const nMesh2::Group& srcGroup = bindPose->GetGroup(this->groupIndex);
    const nMesh2::Group& dstGroup = skinned->GetGroup(this->groupIndex);
    const int numSrcVertices = srcGroup.GetNumVertices();
    const int numDstVertices = dstGroup.GetNumVertices();
    n_assert((2 * numSrcVertices) == numDstVertices);

    const float* src = bindPose->LockVertices() + srcGroup.GetFirstVertex() * BindPoseWidth;
    // Destination vertices are 4 floats wide, so the group offset is scaled by 4, not by
    // BindPoseWidth.
    float* dst = skinned->LockVertices() + dstGroup.GetFirstVertex() * 4;
    const nCharSkeleton& skeleton = *this->charSkeleton;
    // Each step consumes one 11-float source vertex and writes two destination vertices, 8 floats
    // in all.
    for (int v = 0; v < numSrcVertices; v++, src += BindPoseWidth, dst += 8)
    {
        const vector3 pos(src[0], src[1], src[2]);
        const float* weights = src + 3;
        const float* joints = src + 7;
        vector3 sum;
        for (int k = 0; k < 4; k++)
        {
            if (weights[k] > 0.0f)
            {
                const matrix44& skin = skeleton.GetJointAt(JointIndex(joints[k])).GetSkinMatrix();
                sum += skin.TransformPoint(pos) * weights[k];
            }
        }
        // Both copies get the same skinned position. The first has w set to 0 and the second has w
        // set to 1.
        dst[0] = dst[4] = sum.x;
        dst[1] = dst[5] = sum.y;
        dst[2] = dst[6] = sum.z;
        dst[3] = 0.0f;
        dst[7] = 1.0f;
    }
    skinned->UnlockVertices();
    bindPose->UnlockVertices();
}

// After a skeleton change, the positions are reskinned and the faces rebuilt. The lit flags are
// then recomputed regardless of LightChanged, because the faces are new. Otherwise the flags are
// recomputed only when the light changed. The volume is rebuilt on every call.
void nSkinnedShadowCaster2::SetupShadowVolume(const nLight& light, const matrix44& lightMatrix)
{
    if (this->skeletonChanged)
    {
        this->UpdateSkinning();
        this->InitFaces(this->refSkinnedMesh.get());
        this->UpdateFaceLitFlags(light, lightMatrix);
    }
    else if (this->LightChanged(light, lightMatrix))
    {
        this->UpdateFaceLitFlags(light, lightMatrix);
    }
    this->BuildVolume(this->refSkinnedMesh.get());
    this->skeletonChanged = false;
}

// Draws with the gfx server's current state and sets nothing up itself. The shadow server calls it
// right after SetupShadowVolume.
void nSkinnedShadowCaster2::RenderShadowVolume()
{
    nGfxServer2::Instance()->DrawIndexedNS(nGfxServer2::TriangleList);
}
