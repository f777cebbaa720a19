//------------------------------------------------------------------------------
//  Particle node fixture.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "resource/nresourceserver.h"
#include "variable/nvariableserver.h"

#include <cstring>

namespace
{
/// a pass drawing the "solid" bucket without lights
const char* const DrawPath = R"(
    <Pass name="draw" clearColor="0 0 0 1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="solid"/>
      </Phase>
    </Pass>)";
}

const char* const ParticleNodeTest::MeshFile = "meshes:pointup.ovx2";

void ParticleNodeTest::SetUp()
{
    SceneTest::SetUp();
    this->particleServer = this->world.Get<nParticleServer>(nServerTable::Particle);
    this->particleServer2 = this->world.Get<nParticleServer2>(nServerTable::Particle2);
    Reopen(RenderPathXml(DrawPath));

    // the resource a shape node of that file and the static usage looks for
    nSceneTestMesh* mesh = static_cast<nSceneTestMesh*>(gfx->NewMesh(nString(MeshFile) + "_1"));
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
    mesh->SetNumVertices(1);
    mesh->SetNumIndices(1);
    mesh->SetNumGroups(1);
    mesh->GetGroup(0).SetNumVertices(1);
    mesh->GetGroup(0).SetNumIndices(1);
    mesh->GetGroup(0).SetBoundingBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(mesh->Load());
    mesh->vertices = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    mesh->indices = {0};
    this->emitterMesh = mesh;
}

void ParticleNodeTest::TearDown()
{
    // the second system's emitters go with their contexts
    for (std::unique_ptr<nRenderContext>& ctx : this->contexts)
    {
        if (ctx->GetRootNode())
        {
            ctx->GetRootNode()->RenderContextDestroyed(ctx.get());
        }
    }
    this->contexts.clear();
    this->emitterMesh->Release();
    SceneTest::TearDown();
}

nRenderContext* ParticleNodeTest::NewContext(nSceneNode* node, float time)
{
    nVariableServer* vs = nVariableServer::Instance();
    this->contexts.push_back(std::unique_ptr<nRenderContext>(new nRenderContext));
    nRenderContext* ctx = this->contexts.back().get();
    ctx->SetRootNode(node);
    ctx->AddVariable(nVariable(vs->GetVariableHandle("time"), time));
    nFloat4 wind = {0.0f, 0.0f, 0.0f, 0.0f};
    ctx->AddVariable(nVariable(vs->GetVariableHandle("wind"), wind));
    node->RenderContextCreated(ctx);
    return ctx;
}

void ParticleNodeTest::SetTime(nRenderContext* ctx, float time)
{
    ctx->GetVariable(nVariableServer::Instance()->GetVariableHandle("time"))->SetFloat(time);
}

std::vector<float> ParticleNodeTest::DrawnVertices(const char* baseName)
{
    nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Mesh);
    for (nRoot* r = pool->GetHead(); r; r = r->GetSucc())
    {
        if (0 == strncmp(r->GetName(), baseName, strlen(baseName)))
        {
            return static_cast<nSceneTestMesh*>(r)->vertices;
        }
    }
    return {};
}
