//------------------------------------------------------------------------------
//  Animators in one frame: 1000 nodes, each with its own render context,
//  animated as the scene's phases do for every visible instance. Transform
//  nodes have a transform animator of position, euler and scale keys and
//  compose their matrices; shader nodes have a colour and a float animator.
//  The target is well under 1 ms per frame.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "scene/nabstractshadernode.h"
#include "scene/nfloatanimator.h"
#include "scene/nrendercontext.h"
#include "scene/ntransformanimator.h"
#include "scene/ntransformnode.h"
#include "scene/nvectoranimator.h"
#include "variable/nvariableserver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const int NumNodes = 1000;
const int NumKeys = 8;

/// a kernel with the variable server and NumNodes nodes of a kind, each
/// with its own render context; the instances are out of step with each
/// other
template <class Node> class Herd
{
public:
    /// make(ks, path, n) makes node n and its animators at the path
    template <class Make> explicit Herd(Make make)
    {
        this->ks.AddPackage(Ostrel2Package);
        this->ks.New("nvariableserver", "/sys/servers/variable");
        this->time = nVariableServer::Instance()->GetVariableHandle("time");
        for (int n = 0; n < NumNodes; n++)
        {
            this->nodes.push_back(make(this->ks, "/usr/scene/n" + std::to_string(n), n));
            this->contexts.push_back(std::make_unique<nRenderContext>());
            this->contexts.back()->SetRootNode(this->nodes.back());
            this->contexts.back()->AddVariable(nVariable(this->time, 0.37f * float(n)));
        }
    }

    /// the next frame: each context's time moves on and its node runs its
    /// animators of the type; after(node) then reads what they made
    template <class After> void Frame(nAnimator::Type type, After after)
    {
        this->frameTime += 0.016f;
        for (int n = 0; n < NumNodes; n++)
        {
            nRenderContext* ctx = this->contexts[size_t(n)].get();
            ctx->GetVariable(this->time)->SetFloat(this->frameTime + 0.37f * float(n));
            this->nodes[size_t(n)]->InvokeAnimators(type, ctx);
            after(this->nodes[size_t(n)]);
        }
    }

private:
    nKernelServer ks;
    nVariable::Handle time;
    std::vector<Node*> nodes;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    float frameTime = 0.0f;
};
}

static void BM_Animate1000TransformNodes(benchmark::State& state)
{
    Herd<nTransformNode> herd([](nKernelServer& ks, const std::string& path, int n) {
        nTransformNode* node = static_cast<nTransformNode*>(ks.New("ntransformnode", path.c_str()));
        nTransformAnimator* anim =
            static_cast<nTransformAnimator*>(ks.New("ntransformanimator", (path + "/anim").c_str()));
        for (int k = 0; k < NumKeys; k++)
        {
            const float t = float(k) * 0.5f;
            anim->AddPosKey(t, vector3(float(k), float(n % 7), 0.0f));
            anim->AddEulerKey(t, vector3(0.0f, 0.3f * float(k), 0.0f));
            anim->AddScaleKey(t, vector3(1.0f, 1.0f + 0.1f * float(k), 1.0f));
        }
        node->AddAnimator("anim");
        return node;
    });
    for (auto _ : state)
    {
        herd.Frame(nAnimator::Transform, [](nTransformNode* node) { benchmark::DoNotOptimize(node->GetTransform()); });
    }
    state.SetItemsProcessed(state.iterations() * NumNodes);
}
BENCHMARK(BM_Animate1000TransformNodes)->Unit(benchmark::kMicrosecond);

static void BM_Animate1000ShaderNodes(benchmark::State& state)
{
    Herd<nAbstractShaderNode> herd([](nKernelServer& ks, const std::string& path, int /*n*/) {
        nAbstractShaderNode* node = static_cast<nAbstractShaderNode*>(ks.New("nabstractshadernode", path.c_str()));
        nVectorAnimator* color = static_cast<nVectorAnimator*>(ks.New("nvectoranimator", (path + "/color").c_str()));
        nFloatAnimator* glow = static_cast<nFloatAnimator*>(ks.New("nfloatanimator", (path + "/glow").c_str()));
        color->SetParamName("MatDiffuse");
        glow->SetParamName("MatEmissiveIntensity");
        for (int k = 0; k < NumKeys; k++)
        {
            const float t = float(k) * 0.5f;
            color->AddKey(t, vector4(0.1f * float(k), 0.5f, 1.0f - 0.1f * float(k), 1.0f));
            glow->AddKey(t, float(k % 3));
        }
        node->AddAnimator("color");
        node->AddAnimator("glow");
        return node;
    });
    for (auto _ : state)
    {
        herd.Frame(nAnimator::Shader, [](nAbstractShaderNode*) {});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NumNodes);
}
BENCHMARK(BM_Animate1000ShaderNodes)->Unit(benchmark::kMicrosecond);
