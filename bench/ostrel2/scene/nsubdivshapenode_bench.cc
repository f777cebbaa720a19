//------------------------------------------------------------------------------
//  The subdivision shape node's per-frame sampling: a 40 x 40 field of
//  unit quads (3200 triangles, the items counted) seen from its centre
//  with the default distance of 10, sampled every 0.25 units: 10 points
//  per triangle within reach, some 6000 a frame. The gfx server
//  underneath draws nothing, so the sampling itself is measured.
//------------------------------------------------------------------------------
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nsubdivshapenode.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int FieldSize = 40;
}

/// a mesh in memory; a file name gives the field, no name an empty buffer
class nSubdivBenchMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.data(); }

protected:
    ~nSubdivBenchMesh() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        if (this->GetFilename().IsEmpty())
        {
            this->vertices.assign(size_t(this->GetNumVertices() * this->GetVertexWidth()), 0.0f);
            this->SetState(Valid);
            return true;
        }
        this->SetVertexComponents(Coord | Normal | Uv0 | Uv1 | Tangent);
        const int side = FieldSize + 1;
        for (int z = 0; z < side; z++)
        {
            for (int x = 0; x < side; x++)
            {
                const float fx = float(x - FieldSize / 2);
                const float fz = float(z - FieldSize / 2);
                const float v[13] = {fx, 0.0f, fz, 0.0f, 1.0f, 0.0f, fx, fz, fx, fz, 1.0f, 0.0f, 0.0f};
                this->vertices.insert(this->vertices.end(), v, v + 13);
            }
        }
        for (int z = 0; z < FieldSize; z++)
        {
            for (int x = 0; x < FieldSize; x++)
            {
                const ushort i = ushort(z * side + x);
                const ushort quad[6] = {i, ushort(i + 1), ushort(i + side), ushort(i + 1), ushort(i + side + 1),
                                        ushort(i + side)};
                this->indices.insert(this->indices.end(), quad, quad + 6);
            }
        }
        this->SetNumVertices(side * side);
        this->SetNumIndices(int(this->indices.size()));
        this->SetNumGroups(1);
        this->GetGroup(0).SetNumVertices(side * side);
        this->GetGroup(0).SetNumIndices(int(this->indices.size()));
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override
    {
        this->vertices.clear();
        this->indices.clear();
        this->ClearGroups();
        this->SetState(Unloaded);
    }

    std::vector<float> vertices;
    std::vector<ushort> indices;
};

/// a Direct3D 9 class gfx server that draws nothing
class nSubdivBenchGfxServer : public nGfxServer2
{
public:
    nMesh2* NewMesh(const nString& rsrcName) override
    {
        return static_cast<nMesh2*>(this->refResource->NewResource("nsubdivbenchmesh", rsrcName, nResource::Mesh));
    }
    FeatureSet GetFeatureSet() override { return DX9; }
};

/// loads its mesh without a render path's shader
class nSubdivBenchNode : public nSubdivShapeNode
{
public:
    using nShapeNode::LoadMesh;
};

N_IMPLEMENT_CLASS(nSubdivBenchMesh, "nmesh2")
N_IMPLEMENT_CLASS(nSubdivBenchGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nSubdivBenchNode, "nsubdivshapenode")

namespace
{
class QuietLog : public nDefaultLogHandler
{
public:
    void Print(const char*, va_list) override {}
};

void SubdivPackages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nsubdivbenchmesh", nSubdivBenchMesh);
    N_ADD_MODULE(ks, "nsubdivbenchgfxserver", nSubdivBenchGfxServer);
    N_ADD_MODULE(ks, "nsubdivbenchnode", nSubdivBenchNode);
}

void BM_SubdivShapeFrame(benchmark::State& state)
{
    QuietLog log;
    nKernelServer* ks = new nKernelServer;
    ks->AddPackage(SubdivPackages);
    ks->SetLogHandler(&log);
    ks->New("nresourceserver", "/sys/servers/resource");
    ks->New("nvariableserver", "/sys/servers/variable");
    ks->New("nsubdivbenchgfxserver", "/sys/servers/gfx");
    nSceneServer* scene = static_cast<nSceneServer*>(ks->New("nsceneserver", "/sys/servers/scene"));
    nSubdivBenchNode* node = static_cast<nSubdivBenchNode*>(ks->New("nsubdivbenchnode", "/usr/field"));
    node->SetMesh("bench:field");
    node->SetSegmentSize(0.25f);
    node->LoadMesh();
    nRenderContext ctx;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(node->RenderGeometry(scene, &ctx));
    }
    state.SetItemsProcessed(state.iterations() * FieldSize * FieldSize * 2);
    node->Release();
    ks->SetLogHandler(nullptr);
    delete ks;
}
BENCHMARK(BM_SubdivShapeFrame)->Unit(benchmark::kMicrosecond);
}
