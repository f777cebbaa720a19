#ifndef MANAGERS_LEVELMANAGER_H
#define MANAGERS_LEVELMANAGER_H
//------------------------------------------------------------------------------
//  Managers::LevelManager
//
//  Placeholder until the stage sequence is built: the current level name,
//  the request to load a level (one game state handler per level name, as
//  a new game) and the stage-lost flag the application's restart reads.
//  Audio is muted from a request until the next level has loaded. No music,
//  aiming marker, post-effects, waves or kill count yet.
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

private:
    nString levelName;
    bool stageLost;
};
}
#endif
