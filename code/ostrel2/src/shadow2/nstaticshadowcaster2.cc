//------------------------------------------------------------------------------
//  nStaticShadowCaster2
//------------------------------------------------------------------------------
#include "shadow2/nstaticshadowcaster2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"
#include "kernel/nkernelserver.h"

#include <memory>
#include <vector>

N_IMPLEMENT_CLASS(nStaticShadowCaster2, "nshadowcaster2")

nStaticShadowCaster2::nStaticShadowCaster2()
{
}

nStaticShadowCaster2::~nStaticShadowCaster2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

nMesh2* nStaticShadowCaster2::GetVolumeMesh() const
{
    return this->refMesh.isvalid() ? this->refMesh.get() : nullptr;
}

// A mesh already loaded under this name is accepted only if its components are exactly Coord4;
// otherwise it is refused. An unloaded mesh is read from the file.
bool nStaticShadowCaster2::LoadResource()
{
    n_assert(!this->IsLoaded());
    n_assert(!this->refIndexBuffer.isvalid());
    n_assert(!this->refMesh.isvalid());
    const nString fileName = this->GetFilename();
    nMesh2* mesh = nGfxServer2::Instance()->NewMesh(fileName);
    n_assert2(mesh, "the gfx server makes meshes");
    bool ok = true;
    if (mesh->IsUnloaded())
    {
        ok = this->ReadMeshFile(mesh);
    }
    else if (nMesh2::Coord4 != mesh->GetVertexComponents())
    {
        // a mesh of that name that some other user loaded from the file
        n_log_print("nStaticShadowCaster2: the mesh '%s' is loaded, but not as a shadow volume\n", fileName.Get());
        ok = false;
    }
    if (ok)
    {
        // The reference is set before InitShadowData. On failure it is cleared without a release,
        // and the single Release below balances NewMesh.
        this->refMesh = mesh;
        ok = this->InitShadowData(mesh);
        if (!ok)
        {
            this->refMesh.invalidate();
        }
    }
    if (!ok)
    {
        mesh->Release();
        return false;
    }
    this->SetState(Valid);
    return true;
}

// The loader is chosen by extension: ovx2 or o3d2, with anything else fatal. A failed Open is also
// fatal. Indices are 16-bit, and only positions are requested.
bool nStaticShadowCaster2::ReadMeshFile(nMesh2* mesh)
{
    const nString fileName = this->GetFilename();
    std::unique_ptr<nMeshLoader> loader;
    if (fileName.CheckExtension("ovx2"))
    {
        loader.reset(new nOvx2Loader);
    }
    else if (fileName.CheckExtension("o3d2"))
    {
        loader.reset(new nO3d2Loader);
    }
    else
    {
        n_fatal_error("nStaticShadowCaster2::LoadResource: filetype not supported!\n");
    }
    loader->SetFilename(fileName.Get());
    loader->SetIndexType(nMeshLoader::Index16);
    loader->SetValidVertexComponents(nMesh2::Coord);
    if (!loader->Open())
    {
        n_fatal_error("Error loading shadow mesh data!");
    }

    // read everything before the shared mesh is touched, so a refused file
    // leaves nothing half made
    const int numVertices = loader->GetNumVertices();
    const int width = loader->GetVertexWidth();
    const int numIndices = loader->GetNumIndices();
    const int numEdges = loader->GetNumEdges();
    // The groups are copied now, because CheckSource and FillVolumeMesh need them after the loader
    // is closed.
    std::vector<nMesh2::Group> groups(size_t(loader->GetNumGroups()));
    for (int i = 0; i < loader->GetNumGroups(); i++)
    {
        groups[size_t(i)] = loader->GetGroupAt(i);
    }
    // the loader refuses a file without positions; the rest is refused
    // before anything is read
    bool ok = CheckCounts(fileName, numVertices, numIndices, numEdges);
    std::vector<float> vertices;
    std::vector<ushort> indices;
    std::vector<nMesh2::Edge> edges;
    if (ok)
    {
        // Buffer sizes follow the loader's vertex width, for example 100 vertices of width 3 give
        // 300 floats and 1200 bytes to read.
        vertices.resize(size_t(numVertices * width));
        indices.resize(size_t(numIndices));
        edges.resize(size_t(numEdges));
        // The reads short-circuit, so once one fails the later reads are skipped.
        ok = loader->ReadVertices(vertices.data(), numVertices * width * int(sizeof(float))) &&
             loader->ReadIndices(indices.data(), numIndices * int(sizeof(ushort))) &&
             loader->ReadEdges(edges.data(), numEdges * int(sizeof(nMesh2::Edge)));
        if (!ok)
        {
            n_log_print("nStaticShadowCaster2: could not read '%s'\n", fileName.Get());
        }
    }
    // The loader is closed on both paths, before CheckSource and before the mesh is filled.
    loader->Close();
    if (ok)
    {
        ok = CheckSource(fileName, numVertices, numIndices, groups.data(), int(groups.size()), edges.data(),
                         numEdges);
    }
    if (ok)
    {
        FillVolumeMesh(mesh, nMesh2::UsageStatic | nMesh2::UsageNeedsVertexShader, vertices.data(), width,
                       numVertices, indices.data(), numIndices, edges.data(), numEdges, groups.data(),
                       int(groups.size()));
    }
    return ok;
}

void nStaticShadowCaster2::UnloadResource()
{
    n_assert(Unloaded != this->GetState());
    if (this->refMesh.isvalid())
    {
        this->refMesh->Release();
        this->refMesh.invalidate();
    }
    this->ReleaseShadowData();
    this->SetState(Unloaded);
}

// The faces of a static mesh never change, so only the lit flags are recomputed, and only when the
// light changed. The volume is rebuilt on every call.
void nStaticShadowCaster2::SetupShadowVolume(const nLight& light, const matrix44& lightMatrix)
{
    if (this->LightChanged(light, lightMatrix))
    {
        this->UpdateFaceLitFlags(light, lightMatrix);
    }
    this->BuildVolume(this->refMesh.get());
}

void nStaticShadowCaster2::RenderShadowVolume()
{
    nGfxServer2::Instance()->DrawIndexedNS(nGfxServer2::TriangleList);
}
