#ifndef MANAGERS_SETUPMANAGER_H
#define MANAGERS_SETUPMANAGER_H
//------------------------------------------------------------------------------
//  Managers::SetupManager
//
//  Builds and tears down the running world. The world is either clean (game
//  stopped, no entities, no levels) or set up (level current, entities
//  present, game started); the setups require the clean state and the
//  cleanup returns to it, writing the world back to the database on the way.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "mathlib/bbox.h"
#include "util/nstring.h"

namespace Managers
{
class SetupManager : public Game::Manager
{
    VL_DECLARE_FACTORY(SetupManager)
    N_DECLARE_SINGLETON(SetupManager)
public:
    SetupManager();
    virtual ~SetupManager();

    /// stores the level in the open database; fatal when it has no such level
    void SetCurrentLevel(const nString& levelName);
    nString GetCurrentLevel() const;

    /// loads the current level and starts the game
    void SetupWorld();
    /// empty levels over the world box, for states without a level
    void SetupEmptyWorld();
    /// stops the game, saves the world and removes it
    void CleanupWorld();

    const bbox3& GetWorldBox() const { return this->worldBox; }

private:
    static void ShowProgress(const char* text);


    bbox3 worldBox;
};
}
#endif
