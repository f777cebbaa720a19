//------------------------------------------------------------------------------
//  Particle node fixture.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "gfx2/nd3d9mesh.h"
#include "resource/nresourceserver.h"
#include "variable/nvariableserver.h"

#include <cstring>

// The emitter mesh file that the fixture writes in SetUp.
const char* const ParticleNodeTest::MeshFile = "meshes:pointup.ovx2";

// The base fixture is set up first so the world's servers exist before both particle servers are
// fetched and the render path is reopened.
void ParticleNodeTest::SetUp()
{
    SceneTest::SetUp();
    this->particleServer = this->world.Get<nParticleServer>(nServerTable::Particle);
    this->particleServer2 = this->world.Get<nParticleServer2>(nServerTable::Particle2);
    Reopen(RenderPathXml(SolidPass));

    // one vertex at the origin whose normal points up, and the resource a
    // shape node of that file and the static usage looks for
    meshfiles::Mesh pointUp;
    // Coordinates and a normal make six floats per vertex: the origin, then (0,1,0).
    pointUp.components = nMesh2::Coord | nMesh2::Normal;
    pointUp.width = 6;
    pointUp.vertices = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // One triangle whose three corners are all the single vertex.
    pointUp.indices = {0, 0, 0};
    pointUp.groups = {0, 1, 0, 1, 0, 0};
    WriteMesh("pointup.ovx2", pointUp);
    nMesh2* mesh = gfx->NewMesh(nString(MeshFile) + "_1");
    mesh->SetFilename(MeshFile);
    // A failed load stops SetUp here, before emitterMesh is set.
    ASSERT_TRUE(mesh->Load());
    this->emitterMesh = mesh;
    // The null device keeps the floats of each draw, which DrawnVertices reads back.
    Device()->SetKeepVertices(true);
}

void ParticleNodeTest::TearDown()
{
    // the second system's emitters go with their contexts
    for (std::unique_ptr<nRenderContext>& ctx : this->contexts)
    {
        if (ctx->GetRootNode())
        {
            // The root node is told its context is going away, so it can drop what it holds for
            // that context.
            ctx->GetRootNode()->RenderContextDestroyed(ctx.get());
        }
    }
    // Destroying the contexts comes only after every node has been told.
    this->contexts.clear();
    // Gives back the reference on the mesh taken in SetUp, before the base fixture tears the world
    // down.
    this->emitterMesh->Release();
    SceneTest::TearDown();
}

// The fixture owns the context, so the returned pointer stays valid until TearDown. The node is
// told about it only after "time" and a zero "wind" are in place.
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

// Any value of missing other than "wind" gives a context with wind and no "time".
nRenderContext* ParticleNodeTest::NewContextWithout(nSceneNode* node, const char* missing)
{
    nVariableServer* vs = nVariableServer::Instance();
    this->contexts.push_back(std::unique_ptr<nRenderContext>(new nRenderContext));
    nRenderContext* ctx = this->contexts.back().get();
    ctx->SetRootNode(node);
    if (0 == strcmp(missing, "wind"))
    {
        ctx->AddVariable(nVariable(vs->GetVariableHandle("time"), 1.0f));
    }
    else
    {
        ctx->AddVariable(nVariable(vs->GetVariableHandle("wind"), nFloat4{0.0f, 0.0f, 0.0f, 0.0f}));
    }
    node->RenderContextCreated(ctx);
    return ctx;
}

// Changes the context's existing "time" variable in place rather than adding a new one.
void ParticleNodeTest::SetTime(nRenderContext* ctx, float time)
{
    ctx->GetVariable(nVariableServer::Instance()->GetVariableHandle("time"))->SetFloat(time);
}

// Takes the last mesh in the resource pool whose name begins with the base name, then searches the
// device's draws from newest to oldest for one from that mesh's vertex buffer. It returns an empty
// list when no mesh matches or the buffer was never drawn.
std::vector<float> ParticleNodeTest::DrawnVertices(const char* baseName)
{
    const platform::gfx::VertexBuffer* buffer = nullptr;
    nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Mesh);
    for (nRoot* r = pool->GetHead(); r; r = r->GetSucc())
    {
        if (0 == strncmp(r->GetName(), baseName, strlen(baseName)))
        {
            buffer = static_cast<nD3D9Mesh*>(r)->GetVertexBuffer();
        }
    }
    const std::vector<platform::gfx::NullDevice::DrawnVertices>& drawn = Device()->Drawn();
    for (auto it = drawn.rbegin(); buffer && it != drawn.rend(); ++it)
    {
        if (it->buffer == buffer)
        {
            return it->floats;
        }
    }
    return {};
}
