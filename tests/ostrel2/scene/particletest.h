#ifndef TESTS_OSTREL2_SCENE_PARTICLETEST_H
#define TESTS_OSTREL2_SCENE_PARTICLETEST_H
//------------------------------------------------------------------------------
//  The scene fixture with both particle servers and a render path that
//  draws the "solid" bucket; an emitter mesh file, render contexts
//  carrying "time" and "wind"; the null device keeps what it draws.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "scene/nrendercontext.h"

#include <memory>

class ParticleNodeTest : public SceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    void StartWorld() override
    {
        this->world.Start({nServerTable::Script, nServerTable::Scene, nServerTable::Particle, nServerTable::Particle2});
    }

    /// a node of the class at the path, drawn with "solid", emitting from
    /// the point-up mesh
    template <class T> T* NewNode(const char* className, const char* path)
    {
        T* node = static_cast<T*>(ks->New(className, path));
        node->SetShader("solid");
        node->SetMesh(MeshFile);
        return node;
    }
    /// a render context of the node with "time" and "wind", announced to it
    nRenderContext* NewContext(nSceneNode* node, float time = 0.0f);
    /// a context of the node with "time" 1 and no wind, or with wind and
    /// no "time" (missing: the one it lacks), announced to the node
    nRenderContext* NewContextWithout(nSceneNode* node, const char* missing);
    void SetTime(nRenderContext* ctx, float time);
    /// the vertices the last draw of a particle mesh read (the base name
    /// "particle_" or "particle2_")
    std::vector<float> DrawnVertices(const char* baseName);

    /// one vertex at the origin whose normal points up
    static const char* const MeshFile;
    nParticleServer* particleServer = nullptr;
    nParticleServer2* particleServer2 = nullptr;
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    nMesh2* emitterMesh = nullptr;
};

#endif
