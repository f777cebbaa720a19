#ifndef TESTS_FUZZ_MESHLOADERFUZZ_H
#define TESTS_FUZZ_MESHLOADERFUZZ_H
//------------------------------------------------------------------------------
//  The shared body of the mesh-file fuzz targets: the input is written to a
//  file and read through the loader the way its users read it (header, then
//  vertices, indices in 16 and 32 bits, edges), into buffers of exactly the
//  header's sizes, so that any overrun shows.
//------------------------------------------------------------------------------
#include "fuzztemp.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nmeshloader.h"
#include "kernel/nkernelserver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace meshfuzz
{
/// one pass of the loader protocol over the file
template <class LOADER>
void ReadAll(const std::string& path, nMeshLoader::IndexType indexType, int validComponents)
{
    LOADER loader;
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

/// the whole input through the loader, with all components and 16-bit
/// indices, then filtered with 32-bit indices
template <class LOADER>
int Run(const uint8_t* data, size_t size, const char* extension)
{
    static nKernelServer* ks = new nKernelServer;
    (void)ks;
    static const std::string path = fuzztemp::InputPath("fuzz-mesh", (std::string(".") + extension).c_str());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);
    ReadAll<LOADER>(path, nMeshLoader::Index16, 0xffff);
    ReadAll<LOADER>(path, nMeshLoader::Index32, nMesh2::Coord | nMesh2::Uv0 | nMesh2::Binormal);
    return 0;
}
}
#endif
