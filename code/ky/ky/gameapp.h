#ifndef KY_GAMEAPP_H
#define KY_GAMEAPP_H
//------------------------------------------------------------------------------
//  GameApp
//
//  The game's application: the framework's with the game's names, its
//  input mappings, mouse and volume options, the preference server, the
//  HUD and level managers, the menu as the first state, and a per-frame
//  hook that restarts a lost stage and lets the player leave.
//
//  Options: "-mousesens" (mouse factor, 1.0), "-mouseinv" (anywhere after
//  the program's name), "-musicvol" (1.0), "-soundvol" (0.5), beside the
//  framework's "-level", "-fullscreen", "-w", "-h", "-featureset" and
//  "-renderpath". The first occurrence counts; a value that does not begin
//  with a number reads as 0. Unknown arguments are reported and ignored.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"

namespace Input
{
class Server;
}

namespace Managers
{
class GGManager;
class LevelManager;
}

class GameApp : public Application::App
{
    N_DECLARE_SINGLETON(GameApp)
public:
    GameApp();
    virtual ~GameApp();

    /// the framework's start-up (the menu loads inside it), then the game's
    bool Open() override;
    /// the game's parts, then the framework's shut-down
    void Close() override;
    /// restart after a lost stage; the exit prompt and its answer
    void OnFrame() override;

    nString GetAppName() const override;
    nString GetAppVersion() const override;
    nString GetVendorName() const override;

    /// the game's 17 mappings, in their order
    static void AddInputMappings(Input::Server* input);

protected:
    /// the framework's classes, then the game's
    void RegisterClasses() override;
    /// the menu, entered at once
    void SetupStateHandlers() override;

private:
    /// mouse and volumes, every start
    void ApplyOptions();
    /// each argument that is no option of the program's, in the log
    void ReportUnknownArguments() const;
    /// the option's value, or the default when it is missing or the last
    /// argument; a value that is no number says so and reads as 0
    float FloatOption(const char* option, float defaultValue) const;

    Ptr<Managers::GGManager> ggManager;
    Ptr<Managers::LevelManager> levelManager;
};
#endif
