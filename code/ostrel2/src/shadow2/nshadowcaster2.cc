//------------------------------------------------------------------------------
//  nShadowCaster2
//------------------------------------------------------------------------------
#include "shadow2/nshadowcaster2.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "shadow2/nshadowserver2.h"

#include <cmath>

// Builds stencil shadow volume indices for one group of a mesh. FillVolumeMesh makes a volume mesh
// from a source mesh by giving each vertex a w = 0 copy at an even index and a w = 1 copy at the
// odd index after it, doubling the indices and edge vertex indices to match. InitShadowData checks
// the chosen group, stores each face's normal and a point on it, and attaches an index-only mesh
// named after the file plus "_ib", which casters of that file share. For each light, LightChanged
// tells whether the light moved and UpdateFaceLitFlags sets each face's lit flag. BuildVolume then
// writes silhouette side quads, plus caps in z-fail mode, into the shared index mesh between
// BeginWriteIndices and EndWriteIndices, and sets the gfx server's mesh and ranges.
N_IMPLEMENT_CLASS(nShadowCaster2, "nresource")

namespace
{
/// no light type: the first LightChanged() always answers true
const int NoLightType = 4;
/// how far a model-space light vector may move before the flags are redone
const float LightTolerance = 0.001f;
/// an edge's face value for "no face"
const int NoFace = 0xffff;
}

// The source and index-buffer pointers start null because BeginWriteIndices asserts that no write
// is under way.
nShadowCaster2::nShadowCaster2() :
    groupIndex(0),
    lastLightType(NoLightType),
    srcMesh(nullptr),
    srcIndices(nullptr),
    srcEdges(nullptr),
    indexBufferStart(nullptr),
    indexBufferCurrent(nullptr),
    indexBufferEnd(nullptr),
    drawNumIndices(0)
{
}

nShadowCaster2::~nShadowCaster2()
{
    this->faces.Delete();
}

void nShadowCaster2::SetupShadowVolume(const nLight& /*light*/, const matrix44& /*lightMatrix*/)
{
}

void nShadowCaster2::RenderShadowVolume()
{
}

nMesh2* nShadowCaster2::GetIndexMesh() const
{
    // Null before InitShadowData and after ReleaseShadowData.
    return this->refIndexBuffer.isvalid() ? this->refIndexBuffer.get() : nullptr;
}

//------------------------------------------------------------------------------
//  The source mesh and the meshes made from it
//------------------------------------------------------------------------------

int nShadowCaster2::IndexBufferSize(const nMesh2* source)
{
    n_assert(source);
    // Four times the whole mesh's index count is the floor. Each group's worst case is one 6-index
    // quad per edge plus every face in one cap. For example, a group with 100 edges and 60 indices
    // needs 660, but a 200-index mesh still gets 800. One size covers every group because the
    // index mesh is shared.
    long long size = 4LL * source->GetNumIndices();
    for (int i = 0; i < source->GetNumGroups(); i++)
    {
        // every edge a silhouette (an open surface) and every face in a cap
        const nMesh2::Group& group = source->GetGroup(i);
        const long long worst = 6LL * group.GetNumEdges() + group.GetNumIndices();
        size = n_max(size, worst);
    }
    // The assert keeps the size within an int, given the limits the mesh loader puts on the
    // counts.
    n_assert2(size <= 0x3fffffff, "the mesh loader limits the counts");
    return int(size);
}

bool nShadowCaster2::CheckCounts(const nString& fileName, int numVertices, int numIndices, int numEdges)
{
    // Each failing check logs and returns false. The vertex limit keeps doubled vertex indices
    // within 16 bits, and a mesh with no vertices, no indices or no edges is rejected.
    if (numVertices > MaxSourceVertices)
    {
        n_log_print("nShadowCaster2: '%s' has %d vertices, a shadow mesh takes at most %d\n", fileName.Get(),
                    numVertices, MaxSourceVertices);
        return false;
    }
    if ((0 == numVertices) || (0 == numIndices))
    {
        n_log_print("nShadowCaster2: '%s' has no triangles\n", fileName.Get());
        return false;
    }
    if (0 == numEdges)
    {
        n_log_print("nShadowCaster2: '%s' has no edges, a shadow mesh needs them\n", fileName.Get());
        return false;
    }
    return true;
}

bool nShadowCaster2::CheckSource(const nString& fileName, int numVertices, int numIndices,
                                 const nMesh2::Group* groups, int numGroups, const nMesh2::Edge* edges, int numEdges)
{
    if (!CheckCounts(fileName, numVertices, numIndices, numEdges))
    {
        return false;
    }
    for (int g = 0; g < numGroups; g++)
    {
        // the faces of a group's edges are looked up among that group's faces
        const nMesh2::Group& group = groups[g];
        // Faces are numbered across the whole mesh as first index / 3. A group starting at index
        // 30 with 12 indices owns faces 10 to 13, and WriteSides relies on that range when it
        // subtracts the first face.
        const int firstFace = group.GetFirstIndex() / 3;
        const int numFaces = group.GetNumIndices() / 3;
        for (int e = group.GetFirstEdge(); e < group.GetFirstEdge() + group.GetNumEdges(); e++)
        {
            for (int k = 0; k < 2; k++)
            {
                const int face = edges[e].fIndex[k];
                // NoFace is allowed and marks an open edge.
                if ((NoFace != face) && ((face < firstFace) || (face >= firstFace + numFaces)))
                {
                    n_log_print("nShadowCaster2: '%s' has edge %d of group %d on face %d outside the group\n",
                                fileName.Get(), e, g, face);
                    return false;
                }
            }
        }
    }
    return true;
}

void nShadowCaster2::FillVolumeMesh(nMesh2* dst, int vertexUsage, const float* srcVertices, int srcWidth,
                                    int numVertices, const ushort* srcIndices, int numIndices,
                                    const nMesh2::Edge* srcEdges, int numEdges, const nMesh2::Group* groups,
                                    int numGroups)
{
    n_assert(dst && dst->IsUnloaded());
    n_assert2(srcWidth >= 3, "a source vertex starts with its position");
    n_assert2(numVertices <= MaxSourceVertices, "the doubled indices fit 16 bits");
    // An empty file name makes Load create empty buffers of the set sizes. The vertex count and
    // each group's vertex range are doubled, while the index and edge counts stay the same.
    dst->SetFilename(nString(""));
    dst->SetVertexUsage(vertexUsage);
    dst->SetIndexUsage(nMesh2::UsagePrivate);
    dst->SetVertexComponents(nMesh2::Coord4);
    dst->SetNumVertices(2 * numVertices);
    dst->SetNumIndices(numIndices);
    dst->SetNumEdges(numEdges);
    dst->SetNumGroups(numGroups);
    for (int g = 0; g < numGroups; g++)
    {
        nMesh2::Group& group = dst->GetGroup(g);
        group = groups[g];
        group.SetFirstVertex(2 * groups[g].GetFirstVertex());
        group.SetNumVertices(2 * groups[g].GetNumVertices());
    }
    dst->Load();
    n_assert2(dst->IsLoaded(), "a mesh without a file loads empty");

    float* dstVertices = dst->LockVertices();
    for (int v = 0; v < numVertices; v++)
    {
        const float* src = srcVertices + v * srcWidth;
        // Each source vertex becomes 8 floats, two Coord4 copies that differ only in w. Source
        // vertex 5 fills floats 40 to 47: copy 10 with w = 0 and copy 11 with w = 1.
        float* d = dstVertices + 8 * v;
        d[0] = d[4] = src[0];
        d[1] = d[5] = src[1];
        d[2] = d[6] = src[2];
        d[3] = 0.0f;
        d[7] = 1.0f;
    }
    dst->UnlockVertices();

    ushort* dstIndices = dst->LockIndices();
    for (int i = 0; i < numIndices; i++)
    {
        // Each index points at the w = 0 copy, so source index 7 becomes 14. The vertex limit
        // keeps the doubled value within a ushort.
        dstIndices[i] = ushort(2 * srcIndices[i]);
    }
    dst->UnlockIndices();

    nMesh2::Edge* dstEdges = dst->LockEdges();
    for (int e = 0; e < numEdges; e++)
    {
        // Face indices are copied as they are; only the vertex indices are doubled.
        dstEdges[e] = srcEdges[e];
        dstEdges[e].vIndex[0] = ushort(2 * srcEdges[e].vIndex[0]);
        dstEdges[e].vIndex[1] = ushort(2 * srcEdges[e].vIndex[1]);
    }
    dst->UnlockEdges();
}

bool nShadowCaster2::InitShadowData(nMesh2* mesh)
{
    n_assert(mesh);
    n_assert(!this->refIndexBuffer.isvalid());
    n_assert(this->faces.Size() == 0);
    // Preconditions: no index mesh and no faces yet. The group must exist and hold triangles, and
    // faces gets one entry per triangle.
    if ((this->groupIndex < 0) || (this->groupIndex >= mesh->GetNumGroups()))
    {
        n_log_print("nShadowCaster2: '%s' has no group %d\n", this->GetFilename().Get(), this->groupIndex);
        return false;
    }
    if (0 == mesh->GetGroup(this->groupIndex).GetNumIndices())
    {
        n_log_print("nShadowCaster2: '%s' has no triangles in group %d\n", this->GetFilename().Get(),
                    this->groupIndex);
        return false;
    }
    this->faces.SetSize(mesh->GetGroup(this->groupIndex).GetNumIndices() / 3);
    this->InitFaces(mesh);

    // all casters of a file share the index mesh, sized for any group
    nMesh2* indexMesh = nGfxServer2::Instance()->NewMesh(this->GetFilename() + nString("_ib"));
    n_assert2(indexMesh, "the gfx server makes meshes");
    // Only an unloaded mesh is set up, so a mesh another caster of the file already loaded is kept
    // as it is. It has no vertices and holds only the IndexBufferSize indices.
    if (indexMesh->IsUnloaded())
    {
        indexMesh->SetFilename(nString(""));
        indexMesh->SetVertexUsage(nMesh2::UsageDynamic | nMesh2::UsageNeedsVertexShader);
        indexMesh->SetIndexUsage(nMesh2::UsageDynamic | nMesh2::UsageNeedsVertexShader);
        indexMesh->SetVertexComponents(0);
        indexMesh->SetNumVertices(0);
        indexMesh->SetNumEdges(0);
        indexMesh->SetNumIndices(IndexBufferSize(mesh));
        indexMesh->Load();
        n_assert2(indexMesh->IsLoaded(), "a mesh without a file loads empty");
    }
    this->refIndexBuffer = indexMesh;
    return true;
}

void nShadowCaster2::ReleaseShadowData()
{
    n_assert(this->refIndexBuffer.isvalid());
    n_assert(this->faces.Size() > 0);
    this->faces.Delete();
    // Drops this caster's reference to the shared index mesh.
    this->refIndexBuffer->Release();
    this->refIndexBuffer.invalidate();
}

void nShadowCaster2::InitFaces(nMesh2* mesh)
{
    n_assert(mesh);
    const float* vertices = mesh->LockVertices();
    const ushort* indices = mesh->LockIndices();
    const nMesh2::Group& meshGroup = mesh->GetGroup(this->groupIndex);
    const int numFaces = this->faces.Size();
    n_assert(meshGroup.GetNumIndices() == (numFaces * 3));
    const int width = mesh->GetVertexWidth();
    // Normal = (q - p) x (r - p), normalized, and the face's point is p. Vertices are found by
    // index times the mesh's vertex width.
    const ushort* tri = indices + meshGroup.GetFirstIndex();
    for (int j = 0; j < numFaces; j++, tri += 3)
    {
        const float* p = vertices + tri[0] * width;
        const float* q = vertices + tri[1] * width;
        const float* r = vertices + tri[2] * width;
        const vector3 pv(p[0], p[1], p[2]);
        vector3 normal = vector3::Cross(vector3(q[0], q[1], q[2]) - pv, vector3(r[0], r[1], r[2]) - pv);
        normal.Norm();
        Face& face = this->faces[j];
        face.normal = normal;
        face.point = pv;
    }
    mesh->UnlockIndices();
    mesh->UnlockVertices();
}

//------------------------------------------------------------------------------
//  The lit flags
//------------------------------------------------------------------------------

bool nShadowCaster2::LightChanged(const nLight& light, const matrix44& m)
{
    // A directional light is compared by its matrix's row 2 (z axis); point and spot lights by row
    // 3 (position). A change of light type, or a move beyond LightTolerance, answers true and
    // stores the new values.
    const vector4 row = m.GetRow((nLight::Directional == light.GetType()) ? 2 : 3);
    const vector3 v(row.x, row.y, row.z);
    const int type = int(light.GetType());
    if ((type == this->lastLightType) && v.IsEqual(this->lastLightVector, LightTolerance))
    {
        return false;
    }
    this->lastLightType = type;
    this->lastLightVector = v;
    return true;
}

void nShadowCaster2::UpdateFaceLitFlags(const nLight& light, const matrix44& m)
{
    const int numFaces = this->faces.Size();
    switch (light.GetType())
    {
    case nLight::Directional:
    {
        const vector3 d = m.ZAxis();
        for (int i = 0; i < numFaces; i++)
        {
            Face& face = this->faces[i];
            // A face is lit when its normal has a positive part along the light's z axis. With
            // normal (0,0,1) and z axis (0,0,1) the dot is 1, so the face is lit.
            face.lit = vector3::Dot(face.normal, d) > 0.0f;
        }
        break;
    }
    case nLight::Point:
    case nLight::Spot:
    {
        // a spot light's volume is the one of a point light at its position
        const vector3 p = m.Translation();
        for (int i = 0; i < numFaces; i++)
        {
            Face& face = this->faces[i];
            // A face is lit when the vector from the light's position to the face's point has a
            // positive part along the normal. With the face at the origin, normal (0,0,1) and the
            // light at (0,0,-5), the dot is 5, so the face is lit.
            face.lit = vector3::Dot(face.point - p, face.normal) > 0.0f;
        }
        break;
    }
    default:
        // Any other light type stops here.
        n_fatal_error("nShadowCaster2::UpdateFaceLitFlags(): unsupported light type!");
    }
}

//------------------------------------------------------------------------------
//  Writing the volume's indices
//------------------------------------------------------------------------------

void nShadowCaster2::BeginWriteIndices(nMesh2* mesh)
{
    // Every pointer must be null, meaning no write is open. The shared index mesh and the source
    // indices and edges stay locked until EndWriteIndices.
    n_assert(0 == this->srcMesh);
    n_assert(0 == this->srcIndices);
    n_assert(0 == this->srcEdges);
    n_assert(0 == this->indexBufferStart);
    n_assert(0 == this->indexBufferCurrent);
    n_assert(mesh);
    nMesh2* indexMesh = this->refIndexBuffer.get();
    this->indexBufferStart = indexMesh->LockIndices();
    this->indexBufferCurrent = this->indexBufferStart;
    // The end pointer bounds the asserts in WriteQuad and WriteCaps.
    this->indexBufferEnd = this->indexBufferStart + indexMesh->GetNumIndices();
    this->drawNumIndices = 0;
    this->srcMesh = mesh;
    this->srcIndices = mesh->LockIndices();
    this->srcEdges = mesh->LockEdges();
}

void nShadowCaster2::WriteQuad(ushort a, ushort b)
{
    // a and b are w = 0 copy indices, and each +1 is the matching w = 1 copy. With a = 4 and b =
    // 10 this writes 4,10,5 and 10,11,5.
    n_assert2(this->indexBufferCurrent + 6 <= this->indexBufferEnd, "the index mesh holds the worst build");
    ushort* cur = this->indexBufferCurrent;
    // (a, b, a+1) and (b, b+1, a+1) join the w = 0 and w = 1 copies
    cur[0] = a;
    cur[1] = b;
    cur[2] = ushort(a + 1);
    cur[3] = b;
    cur[4] = ushort(b + 1);
    cur[5] = ushort(a + 1);
    this->indexBufferCurrent += 6;
}

void nShadowCaster2::WriteSides()
{
    n_assert(this->indexBufferCurrent);
    n_assert(this->srcMesh);
    n_assert(this->srcEdges);
    const nMesh2::Group& group = this->srcMesh->GetGroup(this->groupIndex);
    // Converts mesh-wide face numbers into indices into faces. With a group first index of 30, f0
    // is 10, so face 12 reads faces[2].
    const int f0 = group.GetFirstIndex() / 3;
    const nMesh2::Edge* edge = this->srcEdges + group.GetFirstEdge();
    for (int e = 0; e < group.GetNumEdges(); e++, edge++)
    {
        const ushort face0 = edge->fIndex[0];
        const ushort face1 = edge->fIndex[1];
        bool lit;
        // An edge with two faces gives a quad only when their lit flags differ, taking the first
        // face's flag. An open edge with one face always gives a quad.
        if ((NoFace != face0) && (NoFace != face1))
        {
            lit = this->faces[face0 - f0].lit;
            if (lit == this->faces[face1 - f0].lit)
            {
                continue;
            }
        }
        else if (NoFace != face0)
        {
            lit = this->faces[face0 - f0].lit;
        }
        else if (NoFace != face1)
        {
            lit = this->faces[face1 - f0].lit;
        }
        else
        {
            // an edge of no face bounds nothing
            continue;
        }
        // The edge's vertex order is swapped when the deciding face is unlit, so the quad's
        // winding follows the lit side.
        if (lit)
        {
            this->WriteQuad(edge->vIndex[0], edge->vIndex[1]);
        }
        else
        {
            this->WriteQuad(edge->vIndex[1], edge->vIndex[0]);
        }
    }
}

void nShadowCaster2::WriteCaps(bool farCap)
{
    n_assert(this->indexBufferCurrent);
    n_assert(this->srcIndices);
    n_assert(this->srcMesh);
    const nMesh2::Group& group = this->srcMesh->GetGroup(this->groupIndex);
    const ushort* tri = this->srcIndices + group.GetFirstIndex();
    const int numFaces = this->faces.Size();
    // both caps turn the source triangle's winding around
    const ushort offset = farCap ? 1 : 0;
    for (int j = 0; j < numFaces; j++, tri += 3)
    {
        // A face is skipped from the far cap when lit and from the near cap when unlit.
        if (this->faces[j].lit == farCap)
        {
            continue;
        }
        n_assert2(this->indexBufferCurrent + 3 <= this->indexBufferEnd, "the index mesh holds the worst build");
        ushort* cur = this->indexBufferCurrent;
        cur[0] = ushort(tri[0] + offset);
        cur[1] = ushort(tri[2] + offset);
        cur[2] = ushort(tri[1] + offset);
        this->indexBufferCurrent += 3;
    }
}

void nShadowCaster2::EndWriteIndices()
{
    n_assert(this->srcMesh);
    n_assert(this->srcIndices);
    n_assert(this->srcEdges);
    n_assert(this->indexBufferStart);
    n_assert(this->indexBufferCurrent);
    n_assert(0 == this->drawNumIndices);
    this->srcMesh->UnlockEdges();
    this->srcMesh->UnlockIndices();
    this->srcMesh = nullptr;
    this->srcEdges = nullptr;
    this->srcIndices = nullptr;
    this->refIndexBuffer->UnlockIndices();
    // The count of indices written. For example, 10 silhouette quads and 20 cap triangles give 60
    // + 60 = 120.
    this->drawNumIndices = int(this->indexBufferCurrent - this->indexBufferStart);
    this->indexBufferStart = nullptr;
    this->indexBufferCurrent = nullptr;
    this->indexBufferEnd = nullptr;
}

void nShadowCaster2::BuildVolume(nMesh2* mesh)
{
    this->BeginWriteIndices(mesh);
    this->WriteSides();
    // Caps are written only in z-fail mode; otherwise the volume has sides only.
    if (nShadowServer2::Instance()->GetUseZFail())
    {
        this->WriteCaps(true);
        this->WriteCaps(false);
    }
    this->EndWriteIndices();

    nGfxServer2* gfx = nGfxServer2::Instance();
    // The edge and index values read from mesh are used directly as w = 0 copy indices, as
    // FillVolumeMesh writes them. The shared index mesh is drawn with this mesh's vertices.
    gfx->SetMesh(mesh, this->refIndexBuffer.get());
    const nMesh2::Group& group = mesh->GetGroup(this->groupIndex);
    gfx->SetVertexRange(group.GetFirstVertex(), group.GetNumVertices());
    // The range starts at 0 because each build rewrites the index mesh from its start.
    gfx->SetIndexRange(0, this->drawNumIndices);
}
