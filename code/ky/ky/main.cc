//------------------------------------------------------------------------------
//  The program's entry. Until the game's own application object exists the
//  program is the framework's application with the game's names, whose one
//  state starts a new game on the menu level.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/gamestatehandler.h"
#include "foundation/factory.h"
#include "ky/kyclasses.h"
#include "platform/window/window.h"
#include "util/ncommandlineargs.h"
#include "util/nstring.h"

#include <cstdlib>
#include <cstring>

namespace
{
class KryvaneApp : public Application::App
{
public:
    nString GetAppName() const override { return "Kryvane Episode I"; }
    nString GetAppVersion() const override { return "1.0.0"; }
    nString GetVendorName() const override { return "t81m6 software"; }

protected:
    void RegisterClasses() override
    {
        Application::App::RegisterClasses();
        KyClasses(Foundation::Factory::Instance());
    }

    void SetupStateHandlers() override
    {
        Ptr<Application::GameStateHandler> handler = Application::GameStateHandler::Create();
        handler->SetName("stageMenu");
        handler->SetExitState("Exit");
        handler->SetSetupMode(Application::GameStateHandler::NewGame);
        handler->SetLevelName("stageMenu");
        this->AddStateHandler(handler);
        // the first new game runs inside Open
        this->SetState("stageMenu");
    }
};

/// the system hands the arguments over split; the engine splits one command
/// line itself, so they are joined again, words with blanks in quotes
nString JoinCommandLine(int argc, char** argv)
{
    nString cmdLine;
    for (int i = 1; i < argc; i++)
    {
        if (i > 1)
        {
            cmdLine.Append(" ");
        }
        const bool quote = (0 == argv[i][0]) || (0 != strpbrk(argv[i], " \t\r\n"));
        if (quote)
        {
            cmdLine.Append("\"");
        }
        cmdLine.Append(argv[i]);
        if (quote)
        {
            cmdLine.Append("\"");
        }
    }
    return cmdLine;
}
}

int main(int argc, char** argv)
{
    // With a display the window opens on it and the game plays through the
    // system's sound output. Without one, SDL's offscreen driver serves the
    // start-up checks and the game renders headless (the log says so once),
    // and its sound goes to the dummy driver, unless the caller chose one.
    if (!platform::window::DisplayAvailable())
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    nCommandLineArgs args(JoinCommandLine(argc, argv));
    KryvaneApp app;
    app.SetCmdLineArgs(args.GetArgc(), args.GetArgv());
    if (app.Open())
    {
        app.Run();
        app.Close();
    }
    return 0;
}
