#ifndef MANAGERS_LEVELMANAGER_H
#define MANAGERS_LEVELMANAGER_H
//------------------------------------------------------------------------------
//  Managers::LevelManager
//
//  Placeholder until the stage sequence is built: the current level name,
//  the request to load a level (one game state handler per level name, as
//  a new game), the stage-lost flag the application's restart reads and
//  the kills the health property counts. Audio is muted from a request
//  until the next level has loaded. No music, aiming marker, post-effects
//  or waves yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Managers
{
class LevelManager : public Game::Manager
{
    VL_DECLARE_FACTORY(LevelManager)
    N_DECLARE_SINGLETON(LevelManager)
public:
    LevelManager();
    virtual ~LevelManager();

    /// the level's set-up after it loaded
    void OnLoad() override;

    /// the name becomes current at once; the level loads after the
    /// current main-loop iteration. An empty name loads nothing.
    void SetLevel(const nString& name);
    const nString& GetLevelName() const { return this->levelName; }
    /// the player died in this stage; set until the next level has loaded
    void SetStageLost(bool b) { this->stageLost = b; }
    bool IsStageLost() const { return this->stageLost; }
    /// an enemy died in this stage; 0 again when the next level has loaded
    void AddKill() { this->kills++; }
    int GetKills() const { return this->kills; }
    /// takes the aiming marker away (there is none yet)
    void RemoveCrosshair() {}

private:
    nString levelName;
    bool stageLost;
    int kills;
};
}
#endif
