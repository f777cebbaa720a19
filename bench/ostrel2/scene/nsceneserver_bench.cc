//------------------------------------------------------------------------------
//  The scene server's per-frame collection with 2000 render contexts of 3
//  groups each (a transform, a transform below it, a shape of a cube):
//  attaching them, splitting the groups into buckets, sorting the buckets,
//  and a whole frame through a render path that draws the shapes with the
//  engine's effects on the Direct3D 9 server over the null device, which
//  keeps no record. The whole frame also reports the heap allocations it
//  made ("allocs/frame"), which must be 0 after the warm-up frame.
//------------------------------------------------------------------------------
#include "ostrel2/gfx2/meshfiles.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "scene/ntransformnode.h"

#include "support/enginescene.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
void Package(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "nbenchsceneserver", nBenchSceneServer);
}

enginescene::Options SceneOptions()
{
    enginescene::Options options;
    options.sceneClass = "nbenchsceneserver";
    options.package = Package;
    return options;
}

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

    Scene() : world({nServerTable::Scene}, SceneOptions())
    {
        this->world.OpenScene(enginescene::RenderPath(enginescene::DrawPass({"solid", "alpha"})));
        this->ks = this->world.ks;
        this->scene = static_cast<nBenchSceneServer*>(this->world.scene);
        this->world.File("cube.ovx2", meshfiles::Ovx2(meshfiles::WholeCube()));

        std::vector<nSceneNode*> trees;
        for (int t = 0; t < NumTrees; t++)
        {
            const std::string root = "/usr/tree" + std::to_string(t);
            this->ks->New("ntransformnode", root.c_str());
            nTransformNode* arm =
                static_cast<nTransformNode*>(this->ks->New("ntransformnode", (root + "/arm").c_str()));
            arm->SetPosition(vector3(0.0f, 1.0f, 0.0f));
            nShapeNode* shape = static_cast<nShapeNode*>(this->ks->New("nshapenode", (root + "/arm/shape").c_str()));
            shape->SetShader((t % 2) ? "alpha" : "solid");
            shape->SetMesh("bench:cube.ovx2");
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
