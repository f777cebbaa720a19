#ifndef TESTS_OSTREL2_PARTICLE_PARTICLETEST_H
#define TESTS_OSTREL2_PARTICLE_PARTICLETEST_H
//------------------------------------------------------------------------------
//  The engine world with both particle servers and the display open; the
//  null device keeps the vertices of every draw. Render() draws an emitter
//  inside a frame and a pass of the particle effect, as a particle node
//  does, and appends its draws to draws. Collect takes the vertices of an
//  emitter's writer.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "particle/nparticlevertexsink.h"
#include "platform/gfx/null/nulldevice.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// a vertex writer's sink that hands the buffer back and notes how many
/// vertices each flush held
class Collect : public nParticleVertexSink
{
public:
    float* Flush(float* vertices, int numVertices) override
    {
        this->flushed.push_back(numVertices);
        return vertices;
    }
    std::vector<int> flushed;
};

class ParticleTest : public EngineTest
{
protected:
    /// one draw: the gfx server's mesh and the floats of the drawn vertices
    struct Draw
    {
        std::string mesh;
        int numVertices;
        std::vector<float> floats;
    };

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
    /// the emitter's Render(time) in a frame and a pass of the particle
    /// effect
    template <class EMITTER> void Render(EMITTER* emitter, float time)
    {
        const size_t before = this->BeginDraw();
        emitter->Render(time);
        this->EndDraw(before);
    }

    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    nParticleServer* particleServer = nullptr;
    nParticleServer2* particleServer2 = nullptr;
    nMesh2* pointUpMesh = nullptr;
    std::vector<Draw> draws;

private:
    /// opens the frame and the pass; the number of draws kept so far
    size_t BeginDraw();
    void EndDraw(size_t before);

    nShader2* shader = nullptr;
    std::vector<nMesh2*> meshes;
};

#endif
