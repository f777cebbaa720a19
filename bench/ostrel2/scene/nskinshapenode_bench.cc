//------------------------------------------------------------------------------
//  Skinned characters per frame: 20 characters of 60 joints, each its own
//  render context blending two clips of 100 frames, with one fragment whose
//  palette holds all 60 joints. Posing alone (the skin animator once per
//  character), and the whole frame through the scene server and the skin
//  shape nodes (posing, palettes, draws) with the engine's skinned effect on
//  the Direct3D 9 server over the null device, which keeps no record; the
//  device's draws a frame are counted ("draws/frame", one per character).
//  The target is under 1 ms of CPU per frame.
//------------------------------------------------------------------------------
#include "support/characterscene.h"
#include "support/enginescene.h"

#include "character/ncharacterset.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"
#include "scene/ntransformnode.h"
#include "variable/nvariableserver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int NumCharacters = 20;
using characterscene::NumJoints;
const int NumClips = 2;

/// a skinned mesh of one group: 2000 vertices, each bound to two joints,
/// in 2000 triangles
meshfiles::Mesh Hero()
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Weights | nMesh2::JIndices;
    m.width = 14;
    const int numVertices = 2000;
    for (int v = 0; v < numVertices; v++)
    {
        const float y = float(v / 20) * 0.1f;
        const float a = float(v % 20) * 0.314f;
        const float joint = float(v % NumJoints);
        const float values[14] = {std::cos(a), y,   std::sin(a), std::cos(a), 0.0f, std::sin(a),   0.7f,
                                  0.3f,        0.0f, 0.0f,       joint,       float((v + 1) % NumJoints), 0.0f, 0.0f};
        m.vertices.insert(m.vertices.end(), values, values + 14);
    }
    for (int t = 0; t < numVertices; t++)
    {
        m.indices.insert(m.indices.end(), {t, (t + 1) % numVertices, (t + 20) % numVertices});
    }
    m.groups = {0, numVertices, 0, numVertices, 0, 0};
    return m;
}

/// a kernel with an open scene server and 20 contexts of one character:
/// a transform node holding the skin animator and the skin shape node
class Characters
{
public:
    Characters() : world({nServerTable::Scene, nServerTable::Anim})
    {
        this->world.OpenScene(enginescene::RenderPath(enginescene::DrawPass({"skinned"})));
        this->ks = this->world.ks;
        this->scene = this->world.scene;
        const std::string animFile = this->world.File("clips.oanim2", characterscene::Clips(NumClips));
        this->world.File("hero.ovx2", meshfiles::Ovx2(Hero()));

        this->root = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/hero"));
        this->animator = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/hero/anim"));
        characterscene::DefineJoints(*this->animator);
        this->animator->SetAnim(animFile.c_str());
        this->animator->BeginClips(NumClips);
        this->animator->SetClip(0, 0, "walk");
        this->animator->SetClip(1, 1, "wave");
        this->skin = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", "/usr/hero/skin"));
        this->skin->SetShader("skinned");
        this->skin->SetMesh("bench:hero.ovx2");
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
    const uint32_t before = c.world.NullDevice()->NumDrawCalls();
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
    state.counters["draws/frame"] =
        benchmark::Counter(double(c.world.NullDevice()->NumDrawCalls() - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * NumCharacters);
}
BENCHMARK(BM_Frame20SkinnedCharacters)->Unit(benchmark::kMicrosecond);
}
