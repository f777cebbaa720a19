#ifndef APPLICATION_GAMESTATEHANDLER_H
#define APPLICATION_GAMESTATEHANDLER_H
//------------------------------------------------------------------------------
//  Application::GameStateHandler
//
//  Runs the game world. Entering the state sets a world up in one of five
//  ways (empty world, new game, continue, load a level, load a saved game);
//  leaving it tears the world down and writes it back to the database. Its
//  frame drives time, input, scripts, the game server, audio, effects,
//  particles and rendering.
//
//  A quit request from script or from the window does not cut the frame
//  short: the frame renders completely and then answers the exit state.
//
//  A new game or a saved game that cannot be set up (a full disk, a missing
//  file) tells the player why and leaves every file as it was; there is no
//  world then, so the first frame answers the state the game came from
//  (the exit state when there was none) and leaving cleans nothing up.
//  When the state it falls back to cannot be set up either, that one
//  answers the exit state, and tells the player only a reason not yet told.
//------------------------------------------------------------------------------
#include "application/statehandler.h"
#include "foundation/factory.h"
#include "kernel/nprofiler.h"

namespace Application
{
class GameStateHandler : public StateHandler
{
    VL_DECLARE_FACTORY(GameStateHandler)
public:
    enum SetupMode
    {
        EmptyWorld = 0,
        NewGame = 1,
        ContinueGame = 2,
        LoadLevel = 3,
        LoadSaveGame = 4,
    };

    GameStateHandler();
    virtual ~GameStateHandler();

    /// sets the world up by the mode, then lets a chosen focus take effect
    void OnStateEnter(const nString& prevState) override;
    /// cleans the world up
    void OnStateLeave(const nString& nextState) override;
    /// one frame; the own name to stay, the exit state to quit
    nString OnFrame() override;

    void SetSetupMode(SetupMode mode) { this->setupMode = mode; }
    SetupMode GetSetupMode() const { return this->setupMode; }
    void SetExitState(const nString& name) { this->exitState = name; }
    const nString& GetExitState() const { return this->exitState; }
    /// for NewGame and LoadLevel; cleared by every entry
    void SetLevelName(const nString& name) { this->levelName = name; }
    const nString& GetLevelName() const { return this->levelName; }
    /// for LoadSaveGame; cleared by every entry
    void SetSaveGameName(const nString& name) { this->saveGameName = name; }
    const nString& GetSaveGameName() const { return this->saveGameName; }

    /// the debug drawings, flipped by input states while the state runs
    void SetPhysicsVisualizationEnabled(bool b) { this->physicsVisualizationEnabled = b; }
    bool GetPhysicsVisualizationEnabled() const { return this->physicsVisualizationEnabled; }
    void SetGraphicsVisualizationEnabled(bool b) { this->graphicsVisualizationEnabled = b; }
    bool GetGraphicsVisualizationEnabled() const { return this->graphicsVisualizationEnabled; }
    void SetGameEntityVisualizationEnabled(bool b) { this->gameEntityVisualizationEnabled = b; }
    bool GetGameEntityVisualizationEnabled() const { return this->gameEntityVisualizationEnabled; }
    void SetFOVVisualizationEnabled(bool b) { this->fovVisualizationEnabled = b; }
    bool GetFOVVisualizationEnabled() const { return this->fovVisualizationEnabled; }

private:
    /// the switch flips in every frame in which its input state is set
    static void ReadDebugSwitch(const char* inputState, bool& flag);
    void LoadLevelIntoWorld();
    /// the previous state's handler when its entry failed and fell back to
    /// this state, else null
    const GameStateHandler* FailedInto(const nString& prevState) const;
    /// steps 13 of the frame; false once the window asked to close
    bool Render();

    SetupMode setupMode;
    nString exitState;
    /// where the first frame goes when the entry set no world up; empty
    /// while a world runs; kept until the next entry
    nString fallbackState;
    /// what the player was told when the last entry failed
    nString failure;
    nString levelName;
    nString saveGameName;
    bool physicsVisualizationEnabled;
    bool graphicsVisualizationEnabled;
    bool gameEntityVisualizationEnabled;
    bool fovVisualizationEnabled;
    nProfiler profCompleteFrame;
    nProfiler profParticleUpdates;
    nProfiler profRender;
};
}
#endif
