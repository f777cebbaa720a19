#ifndef TESTS_OSTREL2_PARTICLE_PARTICLETEST_H
#define TESTS_OSTREL2_PARTICLE_PARTICLETEST_H
//------------------------------------------------------------------------------
//  A kernel with the engine's classes, the resource and variable servers,
//  a gfx server that keeps meshes in memory and records what it draws, and
//  both particle servers.
//
//  "nparticletestmesh": a mesh whose buffers are vectors, sized by its
//  counts when it loads.
//  "nparticletestgfxserver": makes those meshes; every DrawNS keeps the
//  drawn vertices (Draws()).
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "kernel/nkernelserver.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class nParticleTestMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.data(); }

    std::vector<float> vertices;
    std::vector<ushort> indices;

protected:
    ~nParticleTestMesh() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

class nParticleTestGfxServer : public nGfxServer2
{
public:
    /// one DrawNS: the mesh's name and the floats of the drawn vertices
    struct Draw
    {
        std::string mesh;
        int numVertices;
        std::vector<float> floats;
    };

    nMesh2* NewMesh(const nString& rsrcName) override;
    void DrawNS(PrimitiveType primType) override;

    std::vector<Draw> draws;
};

class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// a loaded mesh of vertices (coord and normal unless the mask says
    /// otherwise) and indices with one group over all of them
    nMesh2* NewEmitterMesh(const char* name, const std::vector<float>& vertices, const std::vector<ushort>& indices,
                           int components = nMesh2::Coord | nMesh2::Normal);
    /// one vertex at the origin whose normal points up (made once)
    nMesh2* PointUpMesh();
    /// puts the camera (the inverse view) at the position
    void CameraAt(const vector3& position);

    nKernelServer* ks = nullptr;
    nParticleTestGfxServer* gfx = nullptr;
    nParticleServer* particleServer = nullptr;
    nParticleServer2* particleServer2 = nullptr;
    nMesh2* pointUpMesh = nullptr;
};

#endif
