//------------------------------------------------------------------------------
//  Particle test fixture.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "gfx2/direct3d9package.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"

N_IMPLEMENT_CLASS(nParticleTestMesh, "nmesh2")
N_IMPLEMENT_CLASS(nParticleTestGfxServer, "ngfxserver2")

namespace
{
void ParticleTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nparticletestmesh", nParticleTestMesh);
    N_ADD_MODULE(ks, "nparticletestgfxserver", nParticleTestGfxServer);
}
}

nParticleTestMesh::~nParticleTestMesh()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nParticleTestMesh::LoadResource()
{
    this->vertices.assign(size_t(this->numVertices * this->vertexWidth), 0.0f);
    this->indices.assign(size_t(this->numIndices), 0);
    this->SetState(Valid);
    return true;
}

void nParticleTestMesh::UnloadResource()
{
    this->vertices.clear();
    this->indices.clear();
    this->SetState(Unloaded);
}

nMesh2* nParticleTestGfxServer::NewMesh(const nString& rsrcName)
{
    return static_cast<nMesh2*>(this->refResource->NewResource("nparticletestmesh", rsrcName, nResource::Mesh));
}

void nParticleTestGfxServer::DrawNS(PrimitiveType /*primType*/)
{
    nParticleTestMesh* mesh = static_cast<nParticleTestMesh*>(this->GetMesh());
    Draw draw;
    draw.mesh = mesh->GetName();
    draw.numVertices = this->GetVertexRangeNum();
    const int width = mesh->GetVertexWidth();
    const float* first = mesh->vertices.data() + this->GetVertexRangeFirst() * width;
    draw.floats.assign(first, first + draw.numVertices * width);
    this->draws.push_back(draw);
}

void ParticleTest::SetUp()
{
    this->ks = new nKernelServer;
    this->ks->AddPackage(ParticleTestPackage);
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->ks->New("nvariableserver", "/sys/servers/variable");
    this->gfx = static_cast<nParticleTestGfxServer*>(this->ks->New("nparticletestgfxserver", "/sys/servers/gfx"));
    this->particleServer = static_cast<nParticleServer*>(this->ks->New("nparticleserver", "/sys/servers/particle"));
    this->particleServer2 =
        static_cast<nParticleServer2*>(this->ks->New("nparticleserver2", "/sys/servers/particle2"));
}

void ParticleTest::TearDown()
{
    delete this->ks;
}

nMesh2* ParticleTest::NewEmitterMesh(const char* name, const std::vector<float>& vertices,
                                     const std::vector<ushort>& indices, int components)
{
    nParticleTestMesh* mesh = static_cast<nParticleTestMesh*>(this->gfx->NewMesh(name));
    mesh->SetVertexComponents(components);
    mesh->SetNumVertices(int(vertices.size()) / mesh->GetVertexWidth());
    mesh->SetNumIndices(int(indices.size()));
    mesh->SetNumGroups(1);
    mesh->GetGroup(0).SetFirstVertex(0);
    mesh->GetGroup(0).SetNumVertices(mesh->GetNumVertices());
    mesh->GetGroup(0).SetFirstIndex(0);
    mesh->GetGroup(0).SetNumIndices(int(indices.size()));
    EXPECT_TRUE(mesh->Load());
    mesh->vertices = vertices;
    mesh->indices = indices;
    return mesh;
}

nMesh2* ParticleTest::PointUpMesh()
{
    if (!this->pointUpMesh)
    {
        this->pointUpMesh = this->NewEmitterMesh("pointup", {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0});
    }
    return this->pointUpMesh;
}

void ParticleTest::CameraAt(const vector3& position)
{
    matrix44 viewer;
    viewer.Translate(position);
    matrix44 view = viewer;
    view.Invert();
    this->gfx->SetTransform(nGfxServer2::View, view);
}
