//------------------------------------------------------------------------------
//  managers/savegamemanager.cc
//------------------------------------------------------------------------------
#include "managers/savegamemanager.h"

#include "attr/attributes.h"
#include "db/query.h"
#include "db/server.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "game/app.h"
#include "game/server.h"
#include "loader/server.h"
#include "managers/factorymanager.h"
#include "managers/setupmanager.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

VL_IMPLEMENT_FACTORY(Managers::SaveGameManager, Game::Manager)

namespace Managers
{
namespace
{
const char* const ExportDatabase = "export:db/world.db3";
}

VL_IMPLEMENT_SINGLETON(Managers::SaveGameManager)

SaveGameManager::SaveGameManager()
{
    N_SINGLETON_CONSTRUCT(Managers::SaveGameManager);
}

SaveGameManager::~SaveGameManager()
{
    N_SINGLETON_DESTRUCT(Managers::SaveGameManager);
}


//------------------------------------------------------------------------------
//  Steps shared by the sequences
//------------------------------------------------------------------------------
void SaveGameManager::ShowProgress(const char* text)
{
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->UpdateProgressIndicator();
}

bool SaveGameManager::IsValidSaveGameName(const nString& name)
{
    if (name.IsEmpty() || name.ContainsCharFromSet("/\\:") || (name == ".") || (name == ".."))
    {
        n_log_print("Managers::SaveGameManager: invalid save game name '%s'!\n", name.Get());
        return false;
    }
    return true;
}

void SaveGameManager::CloseDatabase()
{
    Db::Server* dbServer = Db::Server::Instance();
    if (dbServer->IsOpen())
    {
        ShowProgress("Closing Database...");
        dbServer->Close();
    }
}

void SaveGameManager::RollBackStaleJournal(const nString& dbPath)
{
    nFileServer2* fileServer = nFileServer2::Instance();
    if (!fileServer->FileExists(dbPath) || !fileServer->FileExists(dbPath + "-journal"))
    {
        return;
    }
    // the journal of a write that was killed belongs to this file: reading
    // it once lets the database put its old pages back now, before a copy
    // replaces the file and the next open would write them into the copy
    nSqlDatabase* db = nSqlServer::Instance()->NewDatabase(dbPath);
    if (db)
    {
        db->HasTable("_Entities");
        db->Release();
    }
}

void SaveGameManager::OpenWorkingDatabase()
{
    const nString dbPath = Loader::Server::Instance()->GetUserProfile()->GetDatabasePath();
    Db::Server* dbServer = Db::Server::Instance();
    dbServer->SetDatabaseFilename(dbPath);
    if (!dbServer->Open())
    {
        n_fatal_error("Managers::SaveGameManager: could not open the world database '%s'!", dbPath.Get());
    }

    // the factory manager caches the templates when it is activated, so it
    // is activated again on the new database
    Game::Server* gameServer = Game::Server::Instance();
    Ptr<FactoryManager> factoryManager = FactoryManager::Instance();
    if (factoryManager->IsActive())
    {
        gameServer->RemoveManager(factoryManager);
    }
    gameServer->AddManager(factoryManager);
}

bool SaveGameManager::CanCreate(const nString& path)
{
    nFile* probe = nFileServer2::Instance()->NewFileObject();
    const bool created = probe->Open(path, "wb");
    if (created)
    {
        probe->Close();
    }
    probe->Release();
    return created;
}

bool SaveGameManager::WriteNewWorld(const nString& profileDir, const nString& dbPath) const
{
    nFileServer2* fileServer = nFileServer2::Instance();
    const nString newWorld = dbPath + ".new";
    // a profile that cannot be made or take a file (no documents folder, a
    // read-only home) refuses the game as a full disk does; the copy would
    // end the program
    if (!fileServer->MakePath(profileDir) || !CanCreate(newWorld))
    {
        return false;
    }
    // a journal left by a write into an earlier copy belongs to that copy
    fileServer->DeleteFile(newWorld + "-journal");
    // neither copy waits for the disk: the game writes the working world
    // unsynced from now on (the database runs with synchronous off), so a
    // crash of the machine can break it either way; a killed program still
    // leaves the old working world or the new one
    if (!fileServer->CopyFile(ExportDatabase, newWorld, nFile::NoSync))
    {
        fileServer->DeleteFile(newWorld);
        return false;
    }

    // the copy gets its current level before it replaces the working world:
    // a kill at any moment leaves the game before or one Continue can start
    Db::Server* dbServer = Db::Server::Instance();
    const nString filename = dbServer->GetDatabaseFilename();
    dbServer->SetDatabaseFilename(newWorld);
    if (!dbServer->Open())
    {
        n_fatal_error("Managers::SaveGameManager: could not open the world database '%s'!", newWorld.Get());
    }
    SetupManager::Instance()->SetCurrentLevel(this->GetStartLevel());
    dbServer->Close();
    dbServer->SetDatabaseFilename(filename);

    RollBackStaleJournal(dbPath);
    // the copy replaces the working database in one step, so a failed copy
    // keeps the game that was there
    const bool replaced = fileServer->CopyFile(newWorld, dbPath, nFile::NoSync);
    fileServer->DeleteFile(newWorld);
    return replaced;
}

void SaveGameManager::SetupWorld() const
{
    Game::App* app = Game::App::Instance();
    ShowProgress("On Load Before...");
    app->OnLoadBefore();
    ShowProgress("Setup World...");
    SetupManager::Instance()->SetupWorld();
    ShowProgress("On Load After...");
    app->OnLoadAfter();
}

//------------------------------------------------------------------------------
//  Start level
//------------------------------------------------------------------------------
nString SaveGameManager::GetStartLevel() const
{
    if (this->startLevel.IsValid())
    {
        return this->startLevel;
    }
    Ptr<Db::Query> query = Db::Server::Instance()->CreateQuery(
        "SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels' AND StartLevel='true'");
    query->Execute(true);
    if (0 == query->GetNumRows())
    {
        n_fatal_error("No start level defined!\nCheck db/levels.xml and do a complete batchexport!");
    }
    return query->GetString(Attr::Id, 0);
}

bool SaveGameManager::CurrentGameExists() const
{
    const nString dbPath = Loader::Server::Instance()->GetUserProfile()->GetDatabasePath();
    return nFileServer2::Instance()->FileExists(dbPath);
}

//------------------------------------------------------------------------------
//  Sequences
//------------------------------------------------------------------------------
bool SaveGameManager::NewGame()
{
    this->failure.Clear();
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->OpenProgressIndicator();
    const bool wasOpen = Db::Server::Instance()->IsOpen();
    CloseDatabase();

    ShowProgress("Copy Database File...");
    Loader::UserProfile* profile = loaderServer->GetUserProfile();
    const nString dbPath = profile->GetDatabasePath();
    if (!this->WriteNewWorld(profile->GetProfileDirectory(), dbPath))
    {
        this->failure.Format("Managers::SaveGameManager: could not start a new game, '%s' could not be written!\n",
                             dbPath.Get());
        this->RestoreWorkingDatabase(wasOpen);
        loaderServer->CloseProgressIndicator();
        return false;
    }

    ShowProgress("Open Database...");
    OpenWorkingDatabase();

    this->SetupWorld();
    loaderServer->CloseProgressIndicator();
    return true;
}

bool SaveGameManager::ContinueGame()
{
    n_assert(this->CurrentGameExists());
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->OpenProgressIndicator();
    CloseDatabase();
    ShowProgress("Open Database...");
    OpenWorkingDatabase();
    this->SetupWorld();
    loaderServer->CloseProgressIndicator();
    return true;
}

bool SaveGameManager::SaveGame(const nString& saveGameName)
{
    if (!IsValidSaveGameName(saveGameName))
    {
        return false;
    }
    // the working world first: the saved game is a copy of it
    if (!Game::Server::Instance()->Save())
    {
        n_log_message("Managers::SaveGameManager: could not save the game '%s', the world could not be written "
                      "(%s)!\n",
                      saveGameName.Get(), Db::Server::Instance()->GetWriteFailure().Get());
        return false;
    }

    Loader::UserProfile* profile = Loader::Server::Instance()->GetUserProfile();
    const nString savePath = profile->GetSaveGamePath(saveGameName);
    nFileServer2* fileServer = nFileServer2::Instance();
    fileServer->MakePath(profile->GetSaveGameDirectory());
    // the copy replaces an older save of that name in one step: until it is
    // complete and on disk the old save stays
    if (!fileServer->CopyFile(profile->GetDatabasePath(), savePath))
    {
        n_log_message("Managers::SaveGameManager: could not save the game '%s'!\n", saveGameName.Get());
        return false;
    }
    return true;
}

bool SaveGameManager::LoadGame(const nString& saveGameName)
{
    this->failure.Clear();
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->OpenProgressIndicator();
    Loader::UserProfile* profile = loaderServer->GetUserProfile();
    nFileServer2* fileServer = nFileServer2::Instance();
    const nString savePath = profile->GetSaveGamePath(saveGameName);
    if (!IsValidSaveGameName(saveGameName) || !fileServer->FileExists(savePath))
    {
        loaderServer->CloseProgressIndicator();
        return false;
    }

    const bool wasOpen = Db::Server::Instance()->IsOpen();
    CloseDatabase();
    // the saved game replaces the working database in one step (nothing is
    // deleted first), so a failed copy keeps the game that was there
    const nString dbPath = profile->GetDatabasePath();
    ShowProgress("Copy Database File...");
    RollBackStaleJournal(dbPath);
    if (!fileServer->CopyFile(savePath, dbPath))
    {
        this->failure.Format("Managers::SaveGameManager: could not load the game '%s'!\n", saveGameName.Get());
        this->RestoreWorkingDatabase(wasOpen);
        loaderServer->CloseProgressIndicator();
        return false;
    }
    OpenWorkingDatabase();
    this->SetupWorld();
    loaderServer->CloseProgressIndicator();
    return true;
}

void SaveGameManager::RestoreWorkingDatabase(bool wasOpen) const
{
    if (wasOpen && this->CurrentGameExists())
    {
        OpenWorkingDatabase();
    }
}
}
