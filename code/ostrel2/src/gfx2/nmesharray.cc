//------------------------------------------------------------------------------
//  nMeshArray
//------------------------------------------------------------------------------
#include "gfx2/nmesharray.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nMeshArray, "nresource")

nMeshArray::nMeshArray() :
    elements(MaxVertexStreams)
{
}

nMeshArray::~nMeshArray()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
    // a changed file name leaves the array Unloaded with its meshes held
    this->ReleaseMeshes();
}

// Only marks the array Unloaded. The stream's old mesh stays held until LoadResource() sees that
// its file name differs and releases it.
void nMeshArray::SetFilenameAt(int stream, const nString& filename)
{
    this->elements[stream].filename = filename;
    this->SetState(Unloaded);
}

const nString& nMeshArray::GetFilenameAt(int stream) const
{
    return this->elements[stream].filename;
}

// Unlike SetFilenameAt(), this leaves the state alone. A changed usage takes effect at the next
// LoadResource(), which swaps the mesh when the usage no longer matches.
void nMeshArray::SetUsageAt(int stream, int usageFlags)
{
    this->elements[stream].usage = usageFlags;
}

int nMeshArray::GetUsageAt(int stream) const
{
    return this->elements[stream].usage;
}

nMesh2* nMeshArray::GetMeshAt(int stream) const
{
    return this->elements[stream].refMesh.get_unsafe();
}

bool nMeshArray::LoadResource()
{
    bool ok = true;
    // Streams load in order, and the loop stops after the first mesh whose Load() fails. Streams
    // with an empty file name are skipped.
    for (int i = 0; i < MaxVertexStreams && ok; i++)
    {
        Element& e = this->elements[i];
        if (e.filename.IsEmpty())
        {
            continue;
        }
        // A held mesh whose file name or vertex usage no longer matches the element is released,
        // so a new one is fetched below.
        if (e.refMesh.isvalid() &&
            (e.refMesh->GetFilename() != e.filename || e.refMesh->GetVertexUsage() != e.usage))
        {
            e.refMesh->Release();
            e.refMesh.invalidate();
        }
        if (!e.refMesh.isvalid())
        {
            // equal file names share one mesh
            e.refMesh = nGfxServer2::Instance()->NewMesh(e.filename);
        }
        nMesh2* mesh = e.refMesh.get();
        mesh->SetFilename(e.filename);
        mesh->SetVertexUsage(e.usage);
        // The element's single usage value serves both the vertex and the index buffer.
        mesh->SetIndexUsage(e.usage);
        ok = mesh->Load();
    }
    this->SetState(Valid);
    return ok;
}

void nMeshArray::UnloadResource()
{
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    // Detaches the array from the graphics server, if it is the server's current one, before its
    // meshes are released.
    if (gfxServer->GetMeshArray() == this)
    {
        gfxServer->SetMeshArray(nullptr);
    }
    this->ReleaseMeshes();
    this->SetState(Unloaded);
}

// Releases each held mesh once and invalidates its reference, so a second call does nothing.
void nMeshArray::ReleaseMeshes()
{
    for (int i = 0; i < MaxVertexStreams; i++)
    {
        Element& e = this->elements[i];
        if (e.refMesh.isvalid())
        {
            e.refMesh->Release();
            e.refMesh.invalidate();
        }
    }
}
