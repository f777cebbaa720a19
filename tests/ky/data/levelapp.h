#ifndef TESTS_KY_DATA_LEVELAPP_H
#define TESTS_KY_DATA_LEVELAPP_H
//------------------------------------------------------------------------------
//  The framework's application with the game's classes, whose one state
//  starts a new game on one level: Open loads that level from the project's
//  own data, loading screen and all.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/gamestatehandler.h"
#include "foundation/factory.h"
#include "ky/gameapp.h"
#include "ky/kyclasses.h"

namespace levelapp
{
const char* const AppName = "Kryvane Data Test";

class LevelApp : public Application::App
{
public:
    explicit LevelApp(const char* level) : level(level) {}
    nString GetAppName() const override { return AppName; }
    nString GetAppVersion() const override { return "1.0.0"; }
    nString GetVendorName() const override { return "t81m6 software"; }

protected:
    void RegisterClasses() override
    {
        Application::App::RegisterClasses();
        KyClasses(Foundation::Factory::Instance());
    }
    /// the game's keys too: its player reads them
    void SetupDefaultInputMapping() override
    {
        Application::App::SetupDefaultInputMapping();
        GameApp::AddInputMappings(this->GetInputServer());
    }
    void SetupStateHandlers() override
    {
        Ptr<Application::GameStateHandler> handler = Application::GameStateHandler::Create();
        handler->SetName(this->level);
        handler->SetExitState("Exit");
        handler->SetSetupMode(Application::GameStateHandler::NewGame);
        handler->SetLevelName(this->level);
        this->AddStateHandler(handler);
        this->SetState(this->level);
    }

private:
    nString level;
};
}
#endif
