//------------------------------------------------------------------------------
//  Mesh file loading: a 65536-vertex mesh (coord, normal, uv0, tangent,
//  binormal; 130k triangles; every index fits 16 bits) read through the
//  binary and the text loader, whole and with two components filtered out.
//  Reports bytes and vertices per second.
//
//  Beside the binary loader runs a plain read of our own: the file's
//  sections read with stdio into the same buffers, the kept floats of each
//  vertex copied out when components are filtered. "ratio" is the loader's
//  CPU time over the plain read's.
//------------------------------------------------------------------------------
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"
#include "kernel/nkernelserver.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const int GridSide = 256;
const int NumVertices = GridSide * GridSide;
const int Width = 14;
const int Components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Tangent | nMesh2::Binormal;

/// a square grid of vertices with two triangles per cell
struct Grid
{
    std::vector<float> vertices;
    std::vector<int> indices;

    Grid()
    {
        for (int v = 0; v < NumVertices; v++)
        {
            const float x = float(v % GridSide), z = float(v / GridSide);
            const float values[Width] = {x, 0.25f * x, z, 0, 1, 0, x / GridSide, z / GridSide, 1, 0, 0, 0, 0, 1};
            this->vertices.insert(this->vertices.end(), values, values + Width);
        }
        for (int r = 0; r + 1 < GridSide; r++)
        {
            for (int c = 0; c + 1 < GridSide; c++)
            {
                const int i = r * GridSide + c;
                this->indices.insert(this->indices.end(), {i, i + 1, i + GridSide, i + 1, i + GridSide + 1, i + GridSide});
            }
        }
    }
    int NumTriangles() const { return int(this->indices.size() / 3); }
};

void PutInt(std::string& out, int v)
{
    const uint32_t u = uint32_t(v);
    out.append({char(u & 0xff), char((u >> 8) & 0xff), char((u >> 16) & 0xff), char((u >> 24) & 0xff)});
}

std::string Ovx2(const Grid& g)
{
    std::string out = "2XVO";
    for (int v : {1, NumVertices, Width, g.NumTriangles(), 0, Components, 0, NumVertices, 0, g.NumTriangles(), 0, 0})
    {
        PutInt(out, v);
    }
    out.append(reinterpret_cast<const char*>(g.vertices.data()), g.vertices.size() * 4);
    for (int i : g.indices)
    {
        out.append({char(i & 0xff), char((i >> 8) & 0xff)});
    }
    return out;
}

std::string O3d2(const Grid& g)
{
    std::ostringstream s;
    s << "type o3d2\nnumgroups 1\nnumvertices " << NumVertices << "\nvertexwidth " << Width << "\nnumtris "
      << g.NumTriangles() << "\nnumedges 0\nvertexcomps coord normal uv0 tangent binormal\ng 0 " << NumVertices
      << " 0 " << g.NumTriangles() << " 0 0\n";
    for (int v = 0; v < NumVertices; v++)
    {
        s << "v";
        for (int k = 0; k < Width; k++)
        {
            s << " " << g.vertices[size_t(v * Width + k)];
        }
        s << "\n";
    }
    for (size_t t = 0; t < g.indices.size(); t += 3)
    {
        s << "t " << g.indices[t] << " " << g.indices[t + 1] << " " << g.indices[t + 2] << "\n";
    }
    return s.str();
}

/// the two files, removed when the program ends
struct MeshFiles
{
    std::string paths[2];
    ~MeshFiles()
    {
        for (const std::string& p : this->paths)
        {
            if (!p.empty())
            {
                unlink(p.c_str());
            }
        }
    }
};

/// the file of one format, written once per process
const std::string& MeshFile(bool binary)
{
    static MeshFiles files;
    std::string& path = files.paths[binary ? 1 : 0];
    if (path.empty())
    {
        static const Grid grid;
        path = "/tmp/bench-mesh-" + std::to_string(getpid()) + (binary ? ".ovx2" : ".o3d2");
        const std::string contents = binary ? Ovx2(grid) : O3d2(grid);
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(contents.data(), 1, contents.size(), f);
        fclose(f);
    }
    return path;
}

/// one load through the loader into the buffers; false when it fails
bool LoadOnce(const std::string& path, bool binary, int valid, std::vector<float>& vertices,
              std::vector<ushort>& indices)
{
    std::unique_ptr<nMeshLoader> loader(binary ? static_cast<nMeshLoader*>(new nOvx2Loader)
                                               : static_cast<nMeshLoader*>(new nO3d2Loader));
    loader->SetFilename(path.c_str());
    loader->SetValidVertexComponents(valid);
    if (!loader->Open())
    {
        return false;
    }
    vertices.resize(size_t(loader->GetNumVertices() * loader->GetVertexWidth()));
    indices.resize(size_t(loader->GetNumIndices()));
    const bool ok = loader->ReadVertices(vertices.data(), int(vertices.size() * 4)) &&
                    loader->ReadIndices(indices.data(), int(indices.size() * 2));
    loader->Close();
    benchmark::DoNotOptimize(vertices.data());
    return ok;
}

/// the plain read: header, vertices (the first `keep` floats of each when
/// fewer than all are kept) and indices, with stdio
void PlainRead(const std::string& path, int keep, std::vector<float>& scratch, std::vector<float>& vertices,
               std::vector<ushort>& indices)
{
    FILE* f = fopen(path.c_str(), "rb");
    unsigned char header[28 + 24];
    if (fread(header, 1, sizeof(header), f) == sizeof(header))
    {
        const size_t numFloats = size_t(NumVertices) * Width;
        if (keep == Width)
        {
            vertices.resize(numFloats);
            benchmark::DoNotOptimize(fread(vertices.data(), 4, numFloats, f));
        }
        else
        {
            scratch.resize(numFloats);
            vertices.resize(size_t(NumVertices) * size_t(keep));
            benchmark::DoNotOptimize(fread(scratch.data(), 4, numFloats, f));
            for (int v = 0; v < NumVertices; v++)
            {
                memcpy(&vertices[size_t(v) * size_t(keep)], &scratch[size_t(v) * Width], size_t(keep) * 4);
            }
        }
        indices.resize(size_t(GridSide - 1) * size_t(GridSide - 1) * 6);
        benchmark::DoNotOptimize(fread(indices.data(), 2, indices.size(), f));
    }
    fclose(f);
    benchmark::DoNotOptimize(vertices.data());
}

/// arg 0: binary, arg 1: components the reader keeps (0 = all)
void LoadMesh(benchmark::State& state, bool binary)
{
    nKernelServer ks;
    const std::string& path = MeshFile(binary);
    const int valid = state.range(0) ? int(state.range(0)) : 0xffff;
    std::vector<float> vertices;
    std::vector<ushort> indices;
    int64_t fileBytes = 0;
    for (auto _ : state)
    {
        if (!LoadOnce(path, binary, valid, vertices, indices))
        {
            state.SkipWithError("the mesh does not open");
            return;
        }
    }
    if (binary)
    {
        // coord, normal and uv0 are the first 8 floats of a vertex
        const int keep = state.range(0) ? 8 : Width;
        std::vector<float> scratch;
        std::vector<float> plainVertices;
        std::vector<ushort> plainIndices;
        sidebyside::Report(
            state, [&] { LoadOnce(path, binary, valid, vertices, indices); },
            [&] { PlainRead(path, keep, scratch, plainVertices, plainIndices); }, 3);
    }
    FILE* f = fopen(path.c_str(), "rb");
    fseek(f, 0, SEEK_END);
    fileBytes = ftell(f);
    fclose(f);
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * NumVertices, benchmark::Counter::kIsRate);
}
}

static void BM_LoadOvx2(benchmark::State& state)
{
    LoadMesh(state, true);
}
BENCHMARK(BM_LoadOvx2)->Arg(0)->Arg(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0)->Unit(benchmark::kMillisecond);

static void BM_LoadO3d2(benchmark::State& state)
{
    LoadMesh(state, false);
}
BENCHMARK(BM_LoadO3d2)->Arg(0)->Arg(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0)->Unit(benchmark::kMillisecond);
