//------------------------------------------------------------------------------
//  Skinned characters per frame: 20 characters of 60 joints, each its own
//  render context blending two clips of 100 frames, with one fragment whose
//  palette holds all 60 joints. Posing alone (the skin animator once per
//  character), and the whole frame through the scene server and the skin
//  shape nodes (posing, palettes, draws) on a gfx server that draws
//  nothing. The target is under 1 ms of CPU per frame.
//------------------------------------------------------------------------------
#include "support/characterscene.h"
#include "support/enginescene.h"

#include "character/ncharacterset.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nocclusionquery.h"
#include "gfx2/nshader2.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "mathlib/nmath.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"
#include "scene/ntransformnode.h"
#include "variable/nvariableserver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

/// an effect of one pass that takes the palette and does nothing
class nSkinBenchShader : public nShader2
{
public:
    int Begin(bool) override { return 1; }
    bool IsParameterUsed(nShaderState::Param p) override { return nShaderState::JointPalette == p; }
    void SetMatrixArray(nShaderState::Param /*p*/, const matrix44* /*array*/, int /*count*/) override
    {
        numPalettes++;
    }

    static long numPalettes;

protected:
    ~nSkinBenchShader() override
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

/// a skinned mesh of one group without data (the render path's quad too)
class nSkinBenchMesh : public nMesh2
{
protected:
    ~nSkinBenchMesh() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        if (this->GetFilename().IsValid())
        {
            this->SetVertexComponents(Coord | Normal | Weights | JIndices);
            this->SetNumVertices(2000);
            this->SetNumIndices(6000);
            this->SetNumGroups(1);
            this->GetGroup(0).SetNumVertices(2000);
            this->GetGroup(0).SetNumIndices(6000);
        }
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override
    {
        this->ClearGroups();
        this->SetState(Unloaded);
    }
};

/// a gfx server that accepts everything and draws nothing
class nSkinBenchGfxServer : public nGfxServer2
{
public:
    nShader2* NewShader(const nString& rsrcName) override
    {
        return static_cast<nShader2*>(
            this->refResource->NewResource("nskinbenchshader", rsrcName, nResource::Shader));
    }
    nMesh2* NewMesh(const nString& rsrcName) override
    {
        return static_cast<nMesh2*>(this->refResource->NewResource("nskinbenchmesh", rsrcName, nResource::Mesh));
    }
    nOcclusionQuery* NewOcclusionQuery() override { return new nOcclusionQuery; }
    int GetNumStencilBits() const override { return 8; }
};

long nSkinBenchShader::numPalettes = 0;

N_IMPLEMENT_CLASS(nSkinBenchShader, "nshader2")
N_IMPLEMENT_CLASS(nSkinBenchMesh, "nmesh2")
N_IMPLEMENT_CLASS(nSkinBenchGfxServer, "ngfxserver2")

namespace
{
const int NumCharacters = 20;
using characterscene::NumJoints;
const int NumClips = 2;

void Packages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nskinbenchshader", nSkinBenchShader);
    N_ADD_MODULE(ks, "nskinbenchmesh", nSkinBenchMesh);
    N_ADD_MODULE(ks, "nskinbenchgfxserver", nSkinBenchGfxServer);
}

const char* const RenderPath = R"(<?xml version="1.0"?>
<RenderPath name="bench" shaderPath="home:data/shaders">
  <Shaders>
    <Shader name="skinned" file="shaders:skinned.fx"/>
    <Shader name="phase" file="shaders:phase.fx"/>
  </Shaders>
  <Section name="default">
    <Pass name="draw" clearColor="0 0 0 1" clearDepth="1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="skinned"/>
      </Phase>
    </Pass>
  </Section>
</RenderPath>
)";

/// a kernel with an open scene server and 20 contexts of one character:
/// a transform node holding the skin animator and the skin shape node
class Characters
{
public:
    Characters() : world(Packages, "nskinbenchgfxserver", "nsceneserver", RenderPath)
    {
        this->ks = this->world.ks;
        this->scene = this->world.scene;
        const std::string animFile = this->world.File("clips.oanim2", characterscene::Clips(NumClips));

        this->root = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/hero"));
        this->animator = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/hero/anim"));
        characterscene::DefineJoints(*this->animator);
        this->animator->SetAnim(animFile.c_str());
        this->animator->BeginClips(NumClips);
        this->animator->SetClip(0, 0, "walk");
        this->animator->SetClip(1, 1, "wave");
        this->skin = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", "/usr/hero/skin"));
        this->skin->SetShader("skinned");
        this->skin->SetMesh("meshes:hero.ovx2");
        this->skin->SetSkinAnimator("../anim");
        this->skin->BeginFragments(1);
        this->skin->BeginJointPalette(0, NumJoints);
        for (int first = 0; first < NumJoints; first += 8)
        {
            this->skin->SetJointIndices(0, first, first, first + 1, first + 2, first + 3, first + 4, first + 5,
                                        first + 6, first + 7);
        }
        this->root->PreloadResources();

        const nVariable::Handle time = nVariableServer::Instance()->GetVariableHandle("time");
        for (int i = 0; i < NumCharacters; i++)
        {
            this->contexts.emplace_back(new nRenderContext);
            nRenderContext* ctx = this->contexts.back().get();
            ctx->SetRootNode(this->root);
            ctx->AddVariable(nVariable(time, 0.0f));
            this->root->RenderContextCreated(ctx);
            // every character blends both clips, each at its own phase
            nCharacterSet* set = this->animator->GetCharacterSet(ctx);
            set->AddClip("walk", 0.7f);
            set->AddClip("wave", 0.3f);
            set->SetFadeInTime(0.0f);
            set->SetDirty(true);
            matrix44 m;
            m.Translate(vector3(float(i % 5) * 2.0f, 0.0f, -float(i / 5) * 2.0f - 5.0f));
            ctx->SetTransform(m);
        }
    }
    ~Characters()
    {
        for (const auto& ctx : this->contexts)
        {
            this->root->RenderContextDestroyed(ctx.get());
        }
        this->contexts.clear();
    }

    /// the next frame's number and times
    void NextFrame()
    {
        this->frame++;
        const nVariable::Handle time = nVariableServer::Instance()->GetVariableHandle("time");
        for (int i = 0; i < NumCharacters; i++)
        {
            nRenderContext* ctx = this->contexts[size_t(i)].get();
            ctx->SetFrameId(uint(this->frame));
            ctx->GetVariable(time)->SetFloat(0.016f * float(this->frame) + 0.37f * float(i));
        }
    }

    enginescene::World world;
    nKernelServer* ks;
    nSceneServer* scene;
    nTransformNode* root;
    nSkinAnimator* animator;
    nSkinShapeNode* skin;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    int frame = 0;
};

void BM_Pose20Characters(benchmark::State& state)
{
    Characters c;
    for (auto _ : state)
    {
        c.NextFrame();
        for (const auto& ctx : c.contexts)
        {
            c.animator->Animate(c.skin, ctx.get());
        }
        benchmark::DoNotOptimize(c.skin->GetCharSkeleton());
    }
    state.SetItemsProcessed(state.iterations() * NumCharacters);
}
BENCHMARK(BM_Pose20Characters)->Unit(benchmark::kMicrosecond);

void BM_Frame20SkinnedCharacters(benchmark::State& state)
{
    Characters c;
    const long before = nSkinBenchShader::numPalettes;
    for (auto _ : state)
    {
        c.NextFrame();
        c.scene->BeginScene(matrix44());
        for (const auto& ctx : c.contexts)
        {
            c.scene->Attach(ctx.get());
        }
        c.scene->EndScene();
        c.scene->RenderScene();
        c.scene->PresentScene();
    }
    state.counters["palettes/frame"] =
        benchmark::Counter(double(nSkinBenchShader::numPalettes - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * NumCharacters);
}
BENCHMARK(BM_Frame20SkinnedCharacters)->Unit(benchmark::kMicrosecond);
}
