//------------------------------------------------------------------------------
//  The subdivision shape node's per-frame sampling: a 40 x 40 field of
//  unit quads (3200 triangles, the items counted) seen from its centre
//  with the default distance of 10, sampled every 0.25 units: 10 points
//  per triangle within reach, some 6000 a frame, drawn inside a pass of
//  the engine's shape effect on the Direct3D 9 server over the null device,
//  which keeps no record.
//------------------------------------------------------------------------------
#include "ostrel2/gfx2/meshfiles.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nsubdivshapenode.h"

#include "support/enginescene.h"

#include <benchmark/benchmark.h>

namespace
{
const int FieldSize = 40;

/// the field: position, normal, uv0, uv1 and tangent, one group
meshfiles::Mesh Field()
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Uv1 | nMesh2::Tangent;
    m.width = 13;
    const int side = FieldSize + 1;
    for (int z = 0; z < side; z++)
    {
        for (int x = 0; x < side; x++)
        {
            const float fx = float(x - FieldSize / 2);
            const float fz = float(z - FieldSize / 2);
            const float v[13] = {fx, 0.0f, fz, 0.0f, 1.0f, 0.0f, fx, fz, fx, fz, 1.0f, 0.0f, 0.0f};
            m.vertices.insert(m.vertices.end(), v, v + 13);
        }
    }
    for (int z = 0; z < FieldSize; z++)
    {
        for (int x = 0; x < FieldSize; x++)
        {
            const int i = z * side + x;
            m.indices.insert(m.indices.end(), {i, i + 1, i + side, i + 1, i + side + 1, i + side});
        }
    }
    m.groups = {0, side * side, 0, 2 * FieldSize * FieldSize, 0, 0};
    return m;
}

void BM_SubdivShapeFrame(benchmark::State& state)
{
    enginescene::World world({nServerTable::Scene});
    world.OpenScene(enginescene::RenderPath(enginescene::DrawPass({"solid"})));
    world.File("field.ovx2", meshfiles::Ovx2(Field()));
    nSubdivShapeNode* node = static_cast<nSubdivShapeNode*>(world.ks->New("nsubdivshapenode", "/usr/field"));
    node->SetShader("solid");
    node->SetMesh("bench:field.ovx2");
    node->SetSegmentSize(0.25f);
    node->LoadResources();
    nRenderPath2* renderPath = world.scene->GetRenderPath();
    nShader2* solid = renderPath->GetShader(renderPath->FindShaderIndex("solid")).GetShader();
    nGfxServer2* gfx = world.gfx;
    gfx->BeginFrame();
    gfx->BeginScene();
    gfx->SetShader(solid);
    solid->Begin(true);
    solid->BeginPass(0);
    nRenderContext ctx;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(node->RenderGeometry(world.scene, &ctx));
    }
    solid->EndPass();
    solid->End();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
    state.SetItemsProcessed(state.iterations() * FieldSize * FieldSize * 2);
    node->Release();
}
BENCHMARK(BM_SubdivShapeFrame)->Unit(benchmark::kMicrosecond);
}
