//------------------------------------------------------------------------------
//  Support for the application tests.
//------------------------------------------------------------------------------
#include "ky/ky/gameapptest.h"

#include "input/ninputevent.h"
#include "input/nkey.h"
#include "support/testenv.h"
#include "support/veldorin/inputtest.h"
#include "ui/canvas.h"
#include "ui/element.h"
#include "ui/server.h"
#include "ui/window.h"

#include <cstdlib>
#include <cstring>

// Runs the game application under test control. Make builds a ScriptedGameApp on the source tree
// with a parsed command line, and Open also opens it. Run hands a per-frame script to the app and
// runs its frame loop. Finish closes and deletes the app, and TearDown calls it. The static
// helpers link raw key and mouse events for the next frame to read, and find a menu button's
// centre in the UI tree so a test can click it.
void ScriptedGameApp::OnFrame()
{
    // The game's frame runs first, so the count and the script see the frame that has just
    // finished; the first call of script gets 1.
    GameApp::OnFrame();
    this->frames++;
    if (this->script)
    {
        this->script(this->frames);
    }
    // A script that never asks for "Exit" still ends: with the default of 200 the request comes
    // after the 200th frame, and the >= repeats it on any later frame.
    if (this->frames >= this->maxFrames)
    {
        this->RequestState("Exit");
    }
}

void GameAppTest::TearDown()
{
    this->Finish();
}

void GameAppTest::Make(const char* cmdLine)
{
    // Drops any earlier application first, so a test may call Make or Open more than once. The
    // member args is replaced only after the old application is gone, and it keeps the new argc
    // and argv alive as long as the new application.
    this->Finish();
    this->args.reset(new nCommandLineArgs(cmdLine));
    this->app = new ScriptedGameApp;
    this->app->SetProjectDirectory(testenv::SourceDir().c_str());
    this->app->SetCmdLineArgs(this->args->GetArgc(), this->args->GetArgv());
}

void GameAppTest::Open(const char* cmdLine)
{
    this->Make(cmdLine);
    ASSERT_TRUE(this->app->Open()) << cmdLine;
}

void GameAppTest::Run(const std::function<void(int frame)>& script)
{
    // The script is set only for this run and cleared afterwards, so references it captured from
    // the caller are not held past Run.
    this->app->script = script;
    this->app->Run();
    this->app->script = nullptr;
}

void GameAppTest::Finish()
{
    if (this->app)
    {
        if (this->app->IsOpen())
        {
            this->app->Close();
        }
        delete this->app;
        this->app = nullptr;
    }
}

std::string GameAppTest::Log()
{
    return testenv::ReadFile(std::string(getenv("XDG_DATA_HOME")) +
                             "/PellamLabs/Ostrel2/Kryvane Episode I - 1.0.0.log");
}

void GameAppTest::KeyDown(const char* key)
{
    inputtest::LinkRawEvent(nInputEvent::KeyDown, nInputEvent::Keyboard, nKeyFromName(key));
}

void GameAppTest::KeyUp(const char* key)
{
    inputtest::LinkRawEvent(nInputEvent::KeyUp, nInputEvent::Keyboard, nKeyFromName(key));
}

void GameAppTest::KeyClick(const char* key)
{
    KeyDown(key);
    KeyUp(key);
}

namespace
{
// Fills both positions of the event: the relative one as given, and an absolute one scaled to 1024
// by 768, so (0.5, 0.25) becomes (512, 192).
void LinkMouse(nInputEvent::Type type, int button, float x, float y)
{
    nInputEvent* event = inputtest::LinkRawEvent(type, nInputEvent::Mouse, button);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 1024.0f), int(y * 768.0f));
}
}

void GameAppTest::MouseMove(float x, float y)
{
    LinkMouse(nInputEvent::MouseMove, 0, x, y);
}

void GameAppTest::MouseClick(float x, float y)
{
    // A press and a release at the same point, both linked before the next frame reads them.
    LinkMouse(nInputEvent::ButtonDown, 0, x, y);
    LinkMouse(nInputEvent::ButtonUp, 0, x, y);
}

namespace
{
// Searches depth first, a parent before its children in index order, and returns the first element
// whose graphics node has the name. Elements without a node are skipped, but their children are
// still searched.
UI::Element* FindElement(UI::Element* root, const char* nodeName)
{
    if (root->GetGfxNode() && 0 == strcmp(nodeName, root->GetGfxNode()->GetName()))
    {
        return root;
    }
    for (int i = 0; i < root->GetNumChildElements(); i++)
    {
        if (UI::Element* found = FindElement(root->GetChildElementAt(i), nodeName))
        {
            return found;
        }
    }
    return nullptr;
}
}

vector2 GameAppTest::MenuButtonCentre(const char* nodeName)
{
    UI::Window* window = UI::Server::Instance()->GetFirstWindow();
    if (!window || !window->GetCanvas())
    {
        ADD_FAILURE() << "no menu screen";
        return vector2(-1.0f, -1.0f);
    }
    UI::Element* button = FindElement(window->GetCanvas(), nodeName);
    if (!button)
    {
        ADD_FAILURE() << "the menu has no button " << nodeName;
        return vector2(-1.0f, -1.0f);
    }
    const rectangle& r = button->GetScreenSpaceRect();
    // The midpoint of the two corners: corners (0.4, 0.5) and (0.6, 0.6) give (0.5, 0.55).
    return vector2((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f);
}
