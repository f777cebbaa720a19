//------------------------------------------------------------------------------
//  Particle test fixture.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "gfx2/nd3d9mesh.h"
#include "resource/nresourceserver.h"

#include <cstring>

// Starts both particle servers and opens the display, then loads the particle effect that
// BeginDraw binds; a failed load stops the test and prints the captured log.
void ParticleTest::SetUp()
{
    this->world.Start({nServerTable::Particle, nServerTable::Particle2});
    this->ks = this->world.Kernel();
    this->gfx = this->world.Gfx();
    this->particleServer = this->world.Get<nParticleServer>(nServerTable::Particle);
    this->particleServer2 = this->world.Get<nParticleServer2>(nServerTable::Particle2);
    ASSERT_TRUE(this->world.OpenDisplay());
    // The null device is asked to keep the floats of each draw; EndDraw copies them out of Drawn()
    // into draws.
    this->world.NullDevice()->SetKeepVertices(true);
    this->shader = this->gfx->NewShader("particletest");
    this->shader->SetFilename("shaders:particle.fx");
    ASSERT_TRUE(this->shader->Load()) << this->world.Log().text;
}

void ParticleTest::TearDown()
{
    // Every mesh made by NewEmitterMesh sits in meshes, including the one PointUpMesh caches, so
    // one loop releases them all.
    for (nMesh2* mesh : this->meshes)
    {
        mesh->Release();
    }
    // shader stays nullptr when an ASSERT in SetUp returned before NewShader ran.
    if (this->shader)
    {
        this->shader->Release();
    }
    EngineTest::TearDown();
}

// The vertex count is the float count divided by the vertex width of the component mask. For
// example, PointUpMesh passes 6 floats with Coord | Normal, which is one vertex if the width is 6
// floats.
nMesh2* ParticleTest::NewEmitterMesh(const char* name, const std::vector<float>& vertices,
                                     const std::vector<ushort>& indices, int components)
{
    nMesh2* mesh = this->gfx->NewMesh(name);
    // the emitters read the vertices back
    mesh->SetVertexUsage(nMesh2::UsageReadWrite);
    mesh->SetIndexUsage(nMesh2::UsageReadWrite);
    mesh->SetVertexComponents(components);
    // Integer division: a float count that is no multiple of the width loses its trailing partial
    // vertex.
    mesh->SetNumVertices(int(vertices.size()) / mesh->GetVertexWidth());
    mesh->SetNumIndices(int(indices.size()));
    mesh->SetNumGroups(1);
    mesh->GetGroup(0).SetFirstVertex(0);
    mesh->GetGroup(0).SetNumVertices(mesh->GetNumVertices());
    mesh->GetGroup(0).SetFirstIndex(0);
    mesh->GetGroup(0).SetNumIndices(int(indices.size()));
    // Both buffers are filled through locks only after Load; a failed Load is reported but the
    // test goes on.
    EXPECT_TRUE(mesh->Load());
    memcpy(mesh->LockVertices(), vertices.data(), vertices.size() * sizeof(float));
    mesh->UnlockVertices();
    // An empty index list skips the index lock altogether.
    if (!indices.empty())
    {
        memcpy(mesh->LockIndices(), indices.data(), indices.size() * sizeof(ushort));
        mesh->UnlockIndices();
    }
    // Recorded here so TearDown releases it.
    this->meshes.push_back(mesh);
    return mesh;
}

nMesh2* ParticleTest::PointUpMesh()
{
    // Made on the first call with the single index 0; later calls return the same mesh.
    if (!this->pointUpMesh)
    {
        this->pointUpMesh = this->NewEmitterMesh("pointup", {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0});
    }
    return this->pointUpMesh;
}

void ParticleTest::CameraAt(const vector3& position)
{
    matrix44 viewer;
    // The translation is the camera's own transform, and its inverse is the view matrix. A camera
    // at (0, 0, 5) gives a view that moves the world by (0, 0, -5).
    viewer.Translate(position);
    matrix44 view = viewer;
    view.Invert();
    this->gfx->SetTransform(nGfxServer2::View, view);
}

namespace
{
/// the name of the mesh whose vertex buffer that is, "" when none
std::string MeshOf(const platform::gfx::VertexBuffer* buffer)
{
    // Matches by vertex buffer pointer, comparing only nD3D9Mesh resources in the mesh pool. A
    // null buffer, a missing pool or no match all give "".
    nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Mesh);
    for (nRoot* r = pool ? pool->GetHead() : nullptr; r; r = r->GetSucc())
    {
        nD3D9Mesh* mesh = dynamic_cast<nD3D9Mesh*>(r);
        if (mesh && buffer && mesh->GetVertexBuffer() == buffer)
        {
            return mesh->GetName();
        }
    }
    return "";
}
}

size_t ParticleTest::BeginDraw()
{
    // Opens, in order, the frame, the scene, the shader, its technique and pass 0. EndDraw closes
    // them in reverse.
    EXPECT_TRUE(this->gfx->BeginFrame());
    EXPECT_TRUE(this->gfx->BeginScene());
    this->gfx->SetShader(this->shader);
    this->shader->Begin(true);
    this->shader->BeginPass(0);
    // The device's draw count before Render, so that EndDraw takes only the draws this Render
    // adds.
    return this->world.NullDevice()->Drawn().size();
}

void ParticleTest::EndDraw(size_t before)
{
    // Pass and technique end before the kept draws are read and before the scene and frame close.
    this->shader->EndPass();
    this->shader->End();
    const std::vector<platform::gfx::NullDevice::DrawnVertices>& drawn = this->world.NullDevice()->Drawn();
    for (size_t i = before; i < drawn.size(); i++)
    {
        // The stride is in bytes. A 24-byte stride gives 6 floats per vertex, so a draw of 12
        // floats counts as 2 vertices.
        const int floatsPerVertex = int(drawn[i].stride / sizeof(float));
        this->draws.push_back(
            Draw{MeshOf(drawn[i].buffer), int(drawn[i].floats.size()) / floatsPerVertex, drawn[i].floats});
    }
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
}
