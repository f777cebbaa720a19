//------------------------------------------------------------------------------
//  Animators in one frame: 1000 nodes, each with its own render context,
//  animated as the scene's phases do for every visible instance. Transform
//  nodes have a transform animator of position, euler and scale keys and
//  compose their matrices; shader nodes have a colour and a float animator.
//  The target is well under 1 ms per frame.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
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
}

static void BM_Animate1000TransformNodes(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    ks.New("nvariableserver", "/sys/servers/variable");
    const nVariable::Handle timeHandle = nVariableServer::Instance()->GetVariableHandle("time");

    std::vector<nTransformNode*> nodes;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    for (int n = 0; n < NumNodes; n++)
    {
        const std::string path = "/usr/scene/n" + std::to_string(n);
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
        nodes.push_back(node);
        contexts.push_back(std::make_unique<nRenderContext>());
        contexts.back()->SetRootNode(node);
        // instances are out of step with each other
        contexts.back()->AddVariable(nVariable(timeHandle, 0.37f * float(n)));
    }

    float frameTime = 0.0f;
    for (auto _ : state)
    {
        frameTime += 0.016f;
        for (int n = 0; n < NumNodes; n++)
        {
            nRenderContext* ctx = contexts[size_t(n)].get();
            ctx->GetVariable(timeHandle)->SetFloat(frameTime + 0.37f * float(n));
            nodes[size_t(n)]->InvokeAnimators(nAnimator::Transform, ctx);
            benchmark::DoNotOptimize(nodes[size_t(n)]->GetTransform());
        }
    }
    state.SetItemsProcessed(state.iterations() * NumNodes);
}
BENCHMARK(BM_Animate1000TransformNodes)->Unit(benchmark::kMicrosecond);

static void BM_Animate1000ShaderNodes(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    ks.New("nvariableserver", "/sys/servers/variable");
    const nVariable::Handle timeHandle = nVariableServer::Instance()->GetVariableHandle("time");

    std::vector<nAbstractShaderNode*> nodes;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    for (int n = 0; n < NumNodes; n++)
    {
        const std::string path = "/usr/scene/m" + std::to_string(n);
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
        nodes.push_back(node);
        contexts.push_back(std::make_unique<nRenderContext>());
        contexts.back()->SetRootNode(node);
        contexts.back()->AddVariable(nVariable(timeHandle, 0.37f * float(n)));
    }

    float frameTime = 0.0f;
    for (auto _ : state)
    {
        frameTime += 0.016f;
        for (int n = 0; n < NumNodes; n++)
        {
            nRenderContext* ctx = contexts[size_t(n)].get();
            ctx->GetVariable(timeHandle)->SetFloat(frameTime + 0.37f * float(n));
            nodes[size_t(n)]->InvokeAnimators(nAnimator::Shader, ctx);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NumNodes);
}
BENCHMARK(BM_Animate1000ShaderNodes)->Unit(benchmark::kMicrosecond);
