//------------------------------------------------------------------------------
//  Support for the application tests.
//------------------------------------------------------------------------------
#include "ky/ky/gameapptest.h"

#include "input/ninputevent.h"
#include "input/nkey.h"
#include "support/testenv.h"
#include "support/veldorin/inputtest.h"

#include <cstdlib>

void ScriptedGameApp::OnFrame()
{
    GameApp::OnFrame();
    this->frames++;
    if (this->script)
    {
        this->script(this->frames);
    }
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
