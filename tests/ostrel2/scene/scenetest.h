#ifndef TESTS_OSTREL2_SCENE_SCENETEST_H
#define TESTS_OSTREL2_SCENE_SCENETEST_H
//------------------------------------------------------------------------------
//  A kernel with the engine's classes, a Tcl server for object files, the
//  device-less gfx server base, the variable server and the scene server,
//  plus two recording test classes:
//
//  "ntestanimator" (an nanimator): its type is settable; Animate() notes
//  "<animator>@<node>" and the working object's name in the log and, as a
//  transform animator, moves the node to its position.
//
//  "ntestscenenode" (an nscenenode): notes its resource loads and unloads
//  and the render contexts it is told about.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nscenenode.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class nGfxServer2;
class nSceneServer;

/// the calls the test classes saw, in order
std::vector<std::string>& SceneLog();

class nTestAnimator : public nAnimator
{
public:
    Type GetAnimatorType() const override { return this->type; }
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    Type type = Transform;
    /// where a transform animator puts its node
    vector3 position;
};

class nTestSceneNode : public nSceneNode
{
public:
    bool LoadResources() override;
    void UnloadResources() override;
    void RenderContextCreated(nRenderContext* renderContext) override;
    void RenderContextDestroyed(nRenderContext* renderContext) override;
};

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// saves the object to a fresh file and answers its text
    std::string SaveText(nRoot* obj, const char* fileName);
    /// loads an object file below the working object
    nRoot* Load(const std::string& path);

    nKernelServer* ks = nullptr;
    nGfxServer2* gfx = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
};

#endif
