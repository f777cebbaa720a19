#ifndef TESTS_OSTREL2_SCENE_ANIMATORTEST_H
#define TESTS_OSTREL2_SCENE_ANIMATORTEST_H
//------------------------------------------------------------------------------
//  The scene fixture plus the animation server, a log that
//  keeps what the engine printed, and helpers for render contexts with a
//  channel variable and for animation files in the test's folder.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nrendercontext.h"
#include "support/capturelog.h"
#include "variable/nvariableserver.h"

class nAnimationServer;

class AnimatorTest : public SceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    void StartWorld() override
    {
        this->world.Start({nServerTable::Script, nServerTable::Scene, nServerTable::Anim});
    }

    /// sets (or adds) a float variable of the context
    static void SetFloat(nRenderContext& ctx, const char* name, float val);
    /// writes an animation file into the test's folder; its path
    std::string WriteAnimation(const char* fileName, const std::string& text);
    /// what was printed since the last call
    std::string TakeLog();

    nAnimationServer* animServer = nullptr;
    testenv::CaptureLog* log = nullptr;
};

#endif
