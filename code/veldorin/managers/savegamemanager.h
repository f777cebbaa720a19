#ifndef MANAGERS_SAVEGAMEMANAGER_H
#define MANAGERS_SAVEGAMEMANAGER_H
//------------------------------------------------------------------------------
//  Managers::SaveGameManager
//
//  Decides which world database the game runs on. The exported database is
//  never written: a new game copies it into the user profile as the working
//  database, continuing reopens that copy, and a saved game is a copy of the
//  working database in the profile's save folder under exactly its name.
//
//  Every copy replaces its target in one step once it is complete and on
//  disk (nFileServer2::CopyFile), so a full disk or a crash never loses the
//  old save or working database; a new game's copy holds its current level
//  before it replaces the working database. A profile folder that cannot
//  be made or written fails a new game as a full disk does. A save whose
//  copy fails is shown to the player (n_log_message) and answers false. A
//  new game or load that fails reopens the working database it closed,
//  which is unchanged, and leaves the reason in GetFailure: the state
//  handler that asked knows whether the player has already been told.
//
//  Every sequence ends by setting the world up through the setup manager,
//  between the current state handler's load hooks, while the loading screen
//  shows each step.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Managers
{
class SaveGameManager : public Game::Manager
{
    VL_DECLARE_FACTORY(SaveGameManager)
    N_DECLARE_SINGLETON(SaveGameManager)
public:
    SaveGameManager();
    virtual ~SaveGameManager();

    /// a fresh copy of the exported world, starting at the start level
    virtual bool NewGame();
    /// the working database of the profile as it was left
    virtual bool ContinueGame();
    /// writes the world and copies the working database to the saved game
    virtual bool SaveGame(const nString& saveGameName);
    /// the saved game becomes the working database; false when there is none
    virtual bool LoadGame(const nString& saveGameName);

    /// the level a new game starts with; empty for the database's choice
    void SetStartLevel(const nString& name) { this->startLevel = name; }
    /// the level set, else the level marked as start level (fatal when none)
    nString GetStartLevel() const;
    /// the profile has a working database
    bool CurrentGameExists() const;
    /// why the last new game or load could not start, for the player; empty
    /// when it started or there is nothing to say (no such saved game)
    const nString& GetFailure() const { return this->failure; }

private:
    /// the text on the loading screen, drawn at once
    static void ShowProgress(const char* text);
    /// a saved game's name must stay inside the save folder
    static bool IsValidSaveGameName(const nString& name);
    static void CloseDatabase();
    /// lets the database undo a write that was killed half-way, while the
    /// journal and the file still belong together
    static void RollBackStaleJournal(const nString& dbPath);
    /// opens the profile's working database and lets the factory manager
    /// read its templates
    static void OpenWorkingDatabase();
    /// after a failed copy: reopens the unchanged working database when it
    /// was open before
    void RestoreWorkingDatabase(bool wasOpen) const;
    /// whether a file can be made at path (it is left there, empty)
    static bool CanCreate(const nString& path);
    /// the exported world, with the start level as its current level, in
    /// place of the working database; false when the profile folder cannot
    /// be made or written
    bool WriteNewWorld(const nString& profileDir, const nString& dbPath) const;
    /// the world between the state handler's load hooks, at the level
    /// stored in the database
    void SetupWorld() const;

    nString startLevel;
    nString failure;
};
}
#endif
