//------------------------------------------------------------------------------
//  Fuzz target: resource bundle files ("ORB0") through nResourceBundle: the
//  table read with its bounds checks, each entry found in its pool or
//  refused with a warning, then the bundle unloaded. A loaded mesh "a" and
//  texture "t" of the real gfx server on the null device wait in their
//  pools for entries to find.
//------------------------------------------------------------------------------
#include "fuzzenv.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nresourcebundle.h"
#include "gfx2/ntexture2.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "resource/nresourceserver.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/// the engine world on the null device with "a" (an empty mesh) and "t"
/// (a small texture file) loaded
void World()
{
    static bool ready = [] {
        fuzzenv::EngineWorld({nServerTable::Gfx});
        nGfxServer2* gfx = nGfxServer2::Instance();
        nMesh2* mesh = gfx->NewMesh("a");
        mesh->SetVertexComponents(nMesh2::Coord);
        mesh->SetNumVertices(3);
        mesh->SetNumIndices(3);
        if (!mesh->Load())
        {
            abort();
        }
        namespace d3dx = platform::d3dx;
        d3dx::Image image;
        std::string error;
        std::vector<unsigned char> bytes;
        if (!image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, 4, 4, 1, 1, &error) ||
            !d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::DDS, &bytes, &error))
        {
            abort();
        }
        nTexture2* texture = gfx->NewTexture("t");
        texture->SetFilename(fuzzenv::WriteInput("t.dds", bytes.data(), bytes.size()).c_str());
        if (!texture->Load())
        {
            abort();
        }
        return true;
    }();
    (void)ready;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World();
    const std::string path = fuzzenv::WriteInput("input.orb", data, size);
    nResourceServer* rsrc = nResourceServer::Instance();
    const int meshes = rsrc->GetNumResources(nResource::Mesh);
    const int textures = rsrc->GetNumResources(nResource::Texture);
    auto* bundle = static_cast<nResourceBundle*>(rsrc->NewResource("nresourcebundle", "fuzz", nResource::Bundle));
    bundle->SetFilename(path.c_str());
    const bool ok = bundle->Load();
    if (ok && !bundle->IsLoaded())
    {
        __builtin_trap();
    }
    bundle->Unload();
    bundle->Release();
    // refused entries leave nothing behind in the pools
    if (rsrc->GetNumResources(nResource::Mesh) != meshes || rsrc->GetNumResources(nResource::Texture) != textures ||
        rsrc->GetNumResources(nResource::Animation) != 0 || rsrc->GetNumResources(nResource::Bundle) != 0)
    {
        __builtin_trap();
    }
    return 0;
}
