#ifndef TESTS_KY_KY_GAMEAPPTEST_H
#define TESTS_KY_KY_GAMEAPPTEST_H
//------------------------------------------------------------------------------
//  The game's application on the program's own data (the source tree as the
//  project folder) and the null device, with scripted input: after each
//  frame's hook a test may link raw key and mouse events, which the next
//  frame reads, and ask for "Exit".
//------------------------------------------------------------------------------
#include "ky/gameapp.h"
#include "mathlib/vector.h"
#include "util/ncommandlineargs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

/// runs the test's script after the game's per-frame hook
class ScriptedGameApp : public GameApp
{
public:
    void OnFrame() override;

    /// called with the number of the frame that just ran, from 1
    std::function<void(int frame)> script;
    int frames = 0;
    /// "Exit" is asked for after this many frames
    int maxFrames = 200;
};

class GameAppTest : public ::testing::Test
{
protected:
    void TearDown() override;

    /// a new application on the command line; Open is up to the test
    void Make(const char* cmdLine);
    /// Make, then Open, which must succeed
    void Open(const char* cmdLine = "");
    /// runs frames until the script asks for "Exit" (or after the app's
    /// maxFrames)
    void Run(const std::function<void(int frame)>& script);
    /// closes and destroys the application: the log is complete then
    void Finish();
    /// the log of the last run
    static std::string Log();

    /// raw key events of "keyb0", read by the next frame
    static void KeyDown(const char* key);
    static void KeyUp(const char* key);
    static void KeyClick(const char* key);
    /// raw events of the window's mouse at a window-relative position: a
    /// move, and a left-button press and release
    static void MouseMove(float x, float y);
    static void MouseClick(float x, float y);
    /// the centre of the open menu screen's button of that node name, in
    /// window-relative coordinates; a failure and (-1, -1) without one
    static vector2 MenuButtonCentre(const char* nodeName);

    std::unique_ptr<nCommandLineArgs> args;
    ScriptedGameApp* app = nullptr;
};
#endif
