//------------------------------------------------------------------------------
//  Fuzz target: "o3d2" mesh files through nO3d2Loader, read the way its users
//  read them (header, then vertices, indices in 16 and 32 bits, edges).
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "gfx2/no3d2loader.h"
#include "kernel/nkernelserver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
nKernelServer* Kernel()
{
    static nKernelServer* ks = new nKernelServer;
    return ks;
}

/// one pass of the loader protocol over the file
void ReadAll(const std::string& path, nMeshLoader::IndexType indexType, int validComponents)
{
    nO3d2Loader loader;
    loader.SetFilename(path.c_str());
    loader.SetIndexType(indexType);
    loader.SetValidVertexComponents(validComponents);
    if (!loader.Open())
    {
        return;
    }
    const size_t numFloats = size_t(loader.GetNumVertices()) * size_t(loader.GetVertexWidth());
    const size_t indexBytes = size_t(loader.GetNumIndices()) * (nMeshLoader::Index16 == indexType ? 2 : 4);
    const size_t edgeBytes = size_t(loader.GetNumEdges()) * 8;
    // buffers of exactly the header's sizes, so that any overrun shows
    std::vector<float> vertices(numFloats);
    std::vector<unsigned char> indices(indexBytes);
    std::vector<unsigned char> edges(edgeBytes);
    bool ok = vertices.empty() || loader.ReadVertices(vertices.data(), int(numFloats * 4));
    ok = ok && (indices.empty() || loader.ReadIndices(indices.data(), int(indexBytes)));
    if (ok && !edges.empty())
    {
        loader.ReadEdges(edges.data(), int(edgeBytes));
    }
    loader.Close();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel();
    static const std::string path = "/tmp/fuzz-o3d2-" + std::to_string(getpid()) + ".o3d2";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);
    ReadAll(path, nMeshLoader::Index16, 0xffff);
    // the filtering path and 32-bit indices
    ReadAll(path, nMeshLoader::Index32, nMesh2::Coord | nMesh2::Uv0 | nMesh2::Binormal);
    return 0;
}
