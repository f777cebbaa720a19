//------------------------------------------------------------------------------
//  The program's entry: the command line as one text, split by the engine,
//  drives the game's application through Open, Run and Close, and ends
//  with its exit status (a game that could not start is a failed start).
//------------------------------------------------------------------------------
#include "ky/gameapp.h"
#include "platform/window/window.h"
#include "util/ncommandlineargs.h"
#include "util/nstring.h"

#include <cstdlib>
#include <cstring>

namespace
{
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
    GameApp app;
    app.SetCmdLineArgs(args.GetArgc(), args.GetArgv());
    if (app.Open())
    {
        app.Run();
        app.Close();
    }
    return app.GetExitStatus();
}
