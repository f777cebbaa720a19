#ifndef APPLICATION_APP_H
#define APPLICATION_APP_H
//------------------------------------------------------------------------------
//  Application::App
//
//  The one application object of a process. Open builds the running system
//  in a fixed order (the engine through the foundation server, the framework
//  servers, the game features, the state handlers), Run is the main loop of
//  a state machine whose states are named and served by state handlers, and
//  Close takes everything down in the reverse order. A concrete application
//  derives from it, supplies its names and version, and adds its state
//  handlers and per-frame hook.
//
//  States are plain names: a state exists by having a handler of that name,
//  and "Exit" is the name that ends Run. A name without a handler simply
//  becomes current. The game objects and managers below know the
//  application only as Game::App: the current state and its load hooks.
//------------------------------------------------------------------------------
#include "application/statehandler.h"
#include "application/subsystems.h"
#include "foundation/ptr.h"
#include "game/app.h"
#include "gfx2/ndisplaymode2.h"
#include "kernel/nsingleton.h"
#include "kernel/nstartupchecker.h"
#include "util/narray.h"
#include "util/ncommandlineargs.h"
#include "util/nstring.h"

namespace Foundation
{
class Server;
}

namespace Application
{
class App : public Game::App
{
    N_DECLARE_SINGLETON(App)
public:
    App();
    virtual ~App();

    /// false when the start-up checks refuse; nothing is set up then
    virtual bool Open();
    virtual void Close();
    /// until the current state is "Exit"
    virtual void Run();

    virtual nString GetAppName() const;
    virtual nString GetAppVersion() const;
    virtual nString GetVendorName() const;
    /// the base decides full screen from "-fullscreen" alone
    virtual bool GetForceFullscreen() const;
    /// handed to the foundation server when not empty
    virtual nString GetStartupSetting() const;
    /// per-frame hook, after the state handler's frame
    virtual void OnFrame();

    /// the arguments must outlive the application (argument 0 the placeholder)
    void SetCmdLineArgs(int argc, const char* const* argv) { this->cmdLineArgs.Initialize(argc, argv); }
    const nCommandLineArgs& GetCmdLineArgs() const { return this->cmdLineArgs; }
    /// set before Open; holds the start-up script
    void SetProjectDirectory(const nString& path) { this->projectDirectory = path; }
    const nString& GetProjectDirectory() const { return this->projectDirectory; }
    /// "-level", empty without it
    const nString& GetStartupLevel() const { return this->startupLevel; }
    const nString& GetFeatureSet() const { return this->featureSet; }
    const nString& GetRenderPath() const { return this->renderPath; }
    const nDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    bool IsOpen() const { return this->isOpen; }

    /// the status of a start that failed, as a fatal error's
    static const int FailedStartStatus = 3;
    /// the program's exit status after Run: 0, or FailedStartStatus when a
    /// state that could not start handed over to "Exit"
    int GetExitStatus() const { return this->exitStatus; }
    /// the state being entered could not start and hands over to "Exit";
    /// entering any other state clears it
    void SetStartFailed() { this->exitStatus = FailedStartStatus; }

    /// switched to after the current frame; an empty name is ignored
    void RequestState(const nString& stateName) { this->requestedState = stateName; }
    /// switches at once
    void SetState(const nString& stateName);
    const nString& GetCurrentState() const override { return this->curState; }
    /// the current state's handler, around setting its world up from a
    /// saved game
    void OnLoadBefore() override;
    void OnLoadAfter() override;
    const nString& GetRequestedState() const { return this->requestedState; }
    /// calls the handler's OnAttachToApplication
    void AddStateHandler(StateHandler* handler);
    /// the first handler added under that exact name, or null
    StateHandler* FindStateHandlerByName(const nString& stateName) const;
    /// the current state must have a handler
    StateHandler* GetCurrentStateHandler() const;
    int GetNumStateHandlers() const { return this->stateHandlers.Size(); }
    StateHandler* GetStateHandlerAt(int index) const;

    /// the servers and managers, null while not set up
    Foundation::Server* GetFoundationServer() const { return this->foundationServer; }
    Game::Server* GetGameServer() const { return this->subsystems.GetGameServer(); }
    Graphics::Server* GetGraphicsServer() const { return this->subsystems.GetGraphicsServer(); }
    Physics::Server* GetPhysicsServer() const { return this->subsystems.GetPhysicsServer(); }
    Input::Server* GetInputServer() const { return this->subsystems.GetInputServer(); }
    Loader::Server* GetLoaderServer() const { return this->subsystems.GetLoaderServer(); }
    Message::Server* GetMessageServer() const { return this->subsystems.GetMessageServer(); }
    Audio::Server* GetAudioServer() const { return this->subsystems.GetAudioServer(); }
    Navigation::Server* GetNavigationServer() const { return this->subsystems.GetNavigationServer(); }
    VFX::Server* GetVfxServer() const { return this->subsystems.GetVfxServer(); }
    Db::Server* GetDbServer() const { return this->subsystems.GetDbServer(); }
    UI::Server* GetUiServer() const { return this->subsystems.GetUiServer(); }
    Script::Server* GetScriptServer() const { return this->subsystems.GetScriptServer(); }
    Managers::EntityManager* GetEntityManager() const { return this->subsystems.GetEntityManager(); }
    Managers::EnvQueryManager* GetEnvQueryManager() const { return this->subsystems.GetEnvQueryManager(); }
    Managers::FocusManager* GetFocusManager() const { return this->subsystems.GetFocusManager(); }
    Managers::SaveGameManager* GetSaveGameManager() const { return this->subsystems.GetSaveGameManager(); }
    Managers::SetupManager* GetSetupManager() const { return this->subsystems.GetSetupManager(); }
    Managers::FactoryManager* GetFactoryManager() const { return this->subsystems.GetFactoryManager(); }
    /// the running world, for filling a server slot before Open
    Subsystems& GetSubsystems() { return this->subsystems; }

protected:
    /// registers the framework's creatable classes; a game adds its own
    /// after calling this
    virtual void RegisterClasses();
    /// true when the program may start
    virtual bool StartupCheck();
    virtual void SetupDisplayMode();
    virtual void ParseCmdLineArgs();
    /// between creating the foundation server and reading the command line
    virtual void SetupSettings();
    virtual void SetupTimeSources();
    virtual void SetupDefaultInputMapping();
    virtual void SetupGameFeatures();
    virtual void CleanupGameFeatures();
    virtual void SetupSubsystems();
    virtual void CleanupSubsystems();
    /// a concrete application adds its handlers and makes one current
    virtual void SetupStateHandlers();
    virtual void CleanupStateHandlers();
    virtual void DoStateTransition();

    Foundation::Server* foundationServer;
    Subsystems subsystems;
    nStartupChecker startupChecker;
    nCommandLineArgs cmdLineArgs;
    nString projectDirectory;
    nString startupLevel;
    nString featureSet;
    nString renderPath;
    nDisplayMode2 displayMode;
    bool isOpen;
    nString requestedState;
    nString curState;
    nString nextState;
    nArray<Ptr<StateHandler>> stateHandlers;
    int exitStatus;

private:
    App(const App&) = delete;
    App& operator=(const App&) = delete;

};
}
#endif
