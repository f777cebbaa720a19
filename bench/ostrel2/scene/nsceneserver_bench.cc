//------------------------------------------------------------------------------
//  The scene server's per-frame collection with 2000 render contexts of 3
//  groups each (a transform, a transform below it, a shape): attaching
//  them, splitting the groups into buckets, sorting the buckets, and a
//  whole frame through a render path that draws the shapes. The gfx
//  server underneath draws nothing, so only the scene server's own work
//  is measured. The whole frame also reports the heap allocations it
//  made ("allocs/frame"), which must be 0 after the warm-up frame.
//------------------------------------------------------------------------------
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nocclusionquery.h"
#include "gfx2/nshader2.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "scene/nmaterialnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "shadow2/nshadowserver2.h"

#include "support/enginescene.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

/// an effect of one pass that does nothing
class nBenchShader : public nShader2
{
public:
    int Begin(bool) override { return 1; }

protected:
    ~nBenchShader() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }
};

/// a mesh in memory (the render path's quad)
class nBenchMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.data(); }

protected:
    ~nBenchMesh() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->vertices.assign(size_t(this->GetNumVertices() * this->GetVertexWidth()), 0.0f);
        this->indices.assign(size_t(this->GetNumIndices()), 0);
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }

    std::vector<float> vertices;
    std::vector<ushort> indices;
};

/// a gfx server that accepts everything and draws nothing
class nBenchGfxServer : public nGfxServer2
{
public:
    nShader2* NewShader(const nString& rsrcName) override
    {
        return static_cast<nShader2*>(
            this->refResource->NewResource("nbenchshader", rsrcName, nResource::Shader));
    }
    nMesh2* NewMesh(const nString& rsrcName) override
    {
        return static_cast<nMesh2*>(this->refResource->NewResource("nbenchmesh", rsrcName, nResource::Mesh));
    }
    nOcclusionQuery* NewOcclusionQuery() override { return new nOcclusionQuery; }
    int GetNumStencilBits() const override { return 8; }
};

/// a shape that draws nothing
class nBenchShapeNode : public nMaterialNode
{
public:
    bool HasGeometry() const override { return true; }
};

N_IMPLEMENT_CLASS(nBenchShader, "nshader2")
N_IMPLEMENT_CLASS(nBenchMesh, "nmesh2")
N_IMPLEMENT_CLASS(nBenchGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nBenchShapeNode, "nmaterialnode")

/// opens the steps of the frame the profilers time
class nBenchSceneServer : public nSceneServer
{
public:
    using nSceneServer::SortNodes;
    using nSceneServer::SplitNodes;
};
N_IMPLEMENT_CLASS(nBenchSceneServer, "nsceneserver")

namespace
{
void Packages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nbenchshader", nBenchShader);
    N_ADD_MODULE(ks, "nbenchmesh", nBenchMesh);
    N_ADD_MODULE(ks, "nbenchgfxserver", nBenchGfxServer);
    N_ADD_MODULE(ks, "nbenchshapenode", nBenchShapeNode);
    N_ADD_MODULE(ks, "nbenchsceneserver", nBenchSceneServer);
}

const char* const RenderPath = R"(<?xml version="1.0"?>
<RenderPath name="bench" shaderPath="home:data/shaders">
  <Shaders>
    <Shader name="solid" file="shaders:solid.fx"/>
    <Shader name="alpha" file="shaders:alpha.fx"/>
    <Shader name="phase" file="shaders:phase.fx"/>
  </Shaders>
  <Section name="default">
    <Pass name="draw" clearColor="0 0 0 1" clearDepth="1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="solid"/>
        <Sequence shader="alpha"/>
      </Phase>
    </Pass>
  </Section>
</RenderPath>
)";

/// a kernel with an open scene server and 2000 contexts of 3 groups each,
/// spread over 8 trees, two shaders and three priorities
class Scene
{
public:
    enum
    {
        NumContexts = 2000,
        NumTrees = 8,
    };

    Scene() : world(Packages, "nbenchgfxserver", "nbenchsceneserver", RenderPath)
    {
        this->ks = this->world.ks;
        this->scene = static_cast<nBenchSceneServer*>(this->world.scene);

        std::vector<nSceneNode*> trees;
        for (int t = 0; t < NumTrees; t++)
        {
            const std::string root = "/usr/tree" + std::to_string(t);
            this->ks->New("ntransformnode", root.c_str());
            nTransformNode* arm = static_cast<nTransformNode*>(this->ks->New("ntransformnode", (root + "/arm").c_str()));
            arm->SetPosition(vector3(0.0f, 1.0f, 0.0f));
            nBenchShapeNode* shape =
                static_cast<nBenchShapeNode*>(this->ks->New("nbenchshapenode", (root + "/arm/shape").c_str()));
            shape->SetShader((t % 2) ? "alpha" : "solid");
            shape->SetRenderPri((t % 3) - 1);
            trees.push_back(static_cast<nSceneNode*>(this->ks->Lookup(root.c_str())));
        }
        for (int i = 0; i < NumContexts; i++)
        {
            this->contexts.emplace_back(new nRenderContext);
            nRenderContext* ctx = this->contexts.back().get();
            ctx->SetRootNode(trees[i % NumTrees]);
            matrix44 m;
            m.Translate(vector3(float((i * 37) % 101) - 50.0f, 0.0f, -float((i * 53) % 211)));
            ctx->SetTransform(m);
        }
    }

    void Attach()
    {
        this->scene->BeginScene(matrix44());
        for (const auto& ctx : this->contexts)
        {
            this->scene->Attach(ctx.get());
        }
        this->scene->EndScene();
    }
    void Finish()
    {
        this->scene->RenderScene();
        this->scene->PresentScene();
    }

    enginescene::World world;
    nKernelServer* ks;
    nBenchSceneServer* scene;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
};

void BM_SceneAttach(benchmark::State& state)
{
    Scene s;
    for (auto _ : state)
    {
        s.Attach();
        state.PauseTiming();
        s.Finish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Scene::NumContexts);
}
BENCHMARK(BM_SceneAttach)->Unit(benchmark::kMicrosecond);

void BM_SceneSplitNodes(benchmark::State& state)
{
    Scene s;
    s.Attach();
    for (auto _ : state)
    {
        s.scene->SplitNodes();
    }
    s.Finish();
    state.SetItemsProcessed(state.iterations() * Scene::NumContexts * 3);
}
BENCHMARK(BM_SceneSplitNodes)->Unit(benchmark::kMicrosecond);

void BM_SceneSortNodes(benchmark::State& state)
{
    Scene s;
    s.Attach();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.scene->SplitNodes();
        state.ResumeTiming();
        s.scene->SortNodes();
    }
    s.Finish();
    state.SetItemsProcessed(state.iterations() * Scene::NumContexts);
}
BENCHMARK(BM_SceneSortNodes)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame(benchmark::State& state)
{
    Scene s;
    // the first frame grows the arrays to their size
    s.Attach();
    s.Finish();
    const long before = heapcount::Allocations().load();
    for (auto _ : state)
    {
        s.Attach();
        s.Finish();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(heapcount::Allocations().load() - before) / double(state.iterations()));
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);
}
