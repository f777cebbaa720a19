//------------------------------------------------------------------------------
//  Every save that replaces a file, on a full disk and killed half-way:
//  save game, new game, load game, the user profile, Tcl and binary object
//  files and XML documents.
//
//  Each save runs in a forked child of the loader fixture. The child first
//  writes the old file (marker "old") unlimited, then saves the new state
//  (marker "new", larger than the limit) under a small file-size limit, or
//  with SIGKILL at a chosen byte. The parent loads whatever the target is
//  and reads its marker.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "kernel/npersistserver.h"
#include "loader/userprofile.h"
#include "script/nscriptserver.h"
#include "support/forkchild.h"
#include "support/testenv.h"
#include "ui/progressbarwindow.h"
#include "support/veldorin/loadertest.h"
#include "xml/nstream.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
const char* const kProfileDir = "user:t81m6 software/Kryvane Episode I/profiles/default";
/// below the size of a world database with the filler, above its first pages
const rlim_t kDbLimit = 200000;

/// g1's name in a world database file, read the way the next start reads it
std::string NameOfG1(const std::string& dbFile)
{
    sqlite3* db = nullptr;
    std::string name = "(unreadable)";
    if (SQLITE_OK == sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr))
    {
        sqlite3_stmt* stmt = nullptr;
        if (SQLITE_OK == sqlite3_prepare_v2(db, "SELECT Name FROM _Entities WHERE GUID='g1'", -1, &stmt, nullptr) &&
            SQLITE_ROW == sqlite3_step(stmt))
        {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            name = text ? reinterpret_cast<const char*>(text) : "(null)";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return name;
}

/// the root element's "marker" attribute of an XML file
std::string XmlMarker(const std::string& file)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(file.c_str()) || !doc.RootElement())
    {
        return "(unreadable)";
    }
    const char* marker = doc.RootElement()->Attribute("marker");
    return marker ? marker : "(none)";
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
    {
        names.push_back(e->d_name);
    }
    if (d)
    {
        closedir(d);
    }
    return names;
}

long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

/// runs SQL on a database file; false with the message on standard error
bool ExecSql(const std::string& dbFile, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = SQLITE_OK == sqlite3_open(dbFile.c_str(), &db);
    char* error = nullptr;
    ok = ok && SQLITE_OK == sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (error)
    {
        fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return ok;
}

/// The databases get 300 KB at their end: their copies then exceed the
/// limit, while the database's own writes (global attributes, entities)
/// stay below it, in its first pages and in free pages left before the
/// filler. The engine treats a failed database write as fatal.
void AddFiller(const std::string& dbFile)
{
    ExecSql(dbFile, "CREATE TABLE IF NOT EXISTS Filler(Data TEXT);"
                    "CREATE TABLE IF NOT EXISTS Spare(Data TEXT);"
                    "INSERT INTO Spare SELECT hex(zeroblob(40000)) WHERE NOT EXISTS (SELECT 1 FROM Filler);"
                    "INSERT INTO Filler SELECT hex(zeroblob(150000)) WHERE NOT EXISTS (SELECT 1 FROM Filler);"
                    "DROP TABLE Spare;");
}

/// a filler that makes the new state larger than the limits
std::string Filler(size_t size)
{
    return std::string(size, 'f');
}
}

class SafeSavesTest : public LoaderTest
{
protected:
    struct Save
    {
        const char* what;
        /// the target file with assigns
        std::string target;
        /// writes the old target and sets up the new state (in the child)
        std::function<void()> prepare;
        /// the save itself (in the child)
        std::function<bool()> save;
        /// the target's marker as the program would load it (in the parent)
        std::function<std::string()> marker;
        /// the limit the new file exceeds
        rlim_t limit;
    };

    std::vector<Save> Saves();
    /// leaves the game state and closes the database, which writes to it:
    /// the working database is then the old file, byte for byte
    void LeaveAndClose()
    {
        this->setupManager->CleanupWorld();
        this->dbServer->Close();
    }
    /// a new game on an exported world with the filler
    void StartWithFiller()
    {
        AddFiller(Native("export:db/world.db3"));
        ASSERT_TRUE(this->saveGameManager->NewGame());
    }
    void SetName(const char* guid, const char* name) { this->FindByGuid(guid)->SetString(Attr::Name, name); }
    /// a tree with a marker and enough values to exceed the limits
    void MakeTree(const char* marker);
    /// loads an object file the way a script's "get" does and reads its marker
    std::string ObjectMarker(const std::string& file);
};

void SafeSavesTest::MakeTree(const char* marker)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* old = ks->Lookup("/saved");
    if (old)
    {
        old->Release();
    }
    static_cast<nEnv*>(ks->New("nenv", "/saved/marker"))->SetS(marker);
    for (int i = 0; i < 40; i++)
    {
        nString path;
        path.Format("/saved/value%d", i);
        static_cast<nEnv*>(ks->New("nenv", path.Get()))->SetS(Filler(200).c_str());
    }
}

std::string SafeSavesTest::ObjectMarker(const std::string& file)
{
    nKernelServer* ks = nKernelServer::Instance();
    nScriptServer* script = static_cast<nScriptServer*>(ks->Lookup("/sys/servers/script"));
    const bool failOnError = script->GetFailOnError();
    script->SetFailOnError(false);
    nObject* obj = ks->GetPersistServer()->LoadObject(file.c_str(), "/loaded");
    script->SetFailOnError(failOnError);
    nRoot* marker = ks->Lookup("/loaded/marker");
    const std::string result = marker ? static_cast<nEnv*>(marker)->GetS() : "(unreadable)";
    if (obj)
    {
        obj->Release();
    }
    return result;
}

std::vector<SafeSavesTest::Save> SafeSavesTest::Saves()
{
    const std::string profileDir = kProfileDir;
    const std::string workingDb = profileDir + "/world.db3";
    const std::string slot = profileDir + "/save/slot";
    auto dbMarker = [](const std::string& file, const char* oldName, const char* newName) {
        return [=] {
            const std::string name = NameOfG1(Native(file.c_str()));
            return name == oldName ? std::string("old") : name == newName ? std::string("new") : name;
        };
    };
    auto objectSave = [this](const char* saver, const std::string& file) {
        return Save{saver, file,
                    [=] {
                        nKernelServer::Instance()->GetPersistServer()->SetSaverClass(saver);
                        this->MakeTree("old");
                        ASSERT_TRUE(nKernelServer::Instance()->Lookup("/saved")->SaveAs(file.c_str()));
                        this->MakeTree("new");
                    },
                    [=] { return nKernelServer::Instance()->Lookup("/saved")->SaveAs(file.c_str()); },
                    [=] { return this->ObjectMarker(file); }, 4096};
    };
    Ptr<Loader::UserProfile> profile = Loader::UserProfile::Create();
    profile->SetName("limits");
    const std::string profileFile = std::string(profile->GetProfileDirectory().Get()) + "/profile.xml";

    return {
        {"save game", slot,
         [this] {
             this->StartWithFiller();
             this->SetName("g1", "Old");
             ASSERT_TRUE(this->saveGameManager->SaveGame("slot"));
             this->SetName("g1", "New");
         },
         [this] { return this->saveGameManager->SaveGame("slot"); }, dbMarker(slot, "Old", "New"), kDbLimit},
        {"new game", workingDb,
         [this] {
             this->StartWithFiller();
             this->SetName("g1", "Old");
             this->LeaveAndClose();
         },
         [this] { return this->saveGameManager->NewGame(); }, dbMarker(workingDb, "Old", "Red"), kDbLimit},
        {"load game", workingDb,
         [this] {
             this->StartWithFiller();
             this->SetName("g1", "Saved");
             ASSERT_TRUE(this->saveGameManager->SaveGame("slot"));
             this->SetName("g1", "Old");
             this->LeaveAndClose();
         },
         [this] { return this->saveGameManager->LoadGame("slot"); }, dbMarker(workingDb, "Old", "Saved"), kDbLimit},
        {"profile", profileFile,
         [profile] {
             ASSERT_TRUE(profile->Open());
             profile->GetStream().SetString("marker", "old");
             profile->GetStream().SetString("filler", "short");
             ASSERT_TRUE(profile->Close());
         },
         [profile] {
             // the profile is written when it is closed
             profile->Open();
             profile->GetStream().SetString("marker", "new");
             profile->GetStream().SetString("filler", Filler(8000).c_str());
             return profile->Close();
         }, [=] { return XmlMarker(Native(profileFile.c_str())); }, 4096},
        objectSave("ntclserver", "user:tree.o2"),
        objectSave("nbinscriptserver", "user:tree.nb"),
        {"XML document", "user:doc.xml",
         [] {
             nStream old("user:doc.xml");
             old.Open(nStream::Write);
             old.BeginNode("Doc");
             old.SetString("marker", "old");
             ASSERT_TRUE(old.Close());
         },
         [] {
             nStream doc("user:doc.xml");
             doc.Open(nStream::Write);
             doc.BeginNode("Doc");
             doc.SetString("marker", "new");
             doc.SetString("filler", Filler(8000).c_str());
             return doc.Close();
         },
         [] { return XmlMarker(Native("user:doc.xml")); }, 4096},
    };
}

TEST_F(SafeSavesTest, AFullDiskKeepsTheOldFileAndTheProgramGoesOn)
{
    for (const Save& s : this->Saves())
    {
        SCOPED_TRACE(s.what);
        const std::string target = Native(s.target.c_str());
        const std::string name = target.substr(target.rfind('/') + 1);
        const forkchild::Outcome outcome = forkchild::Run([&] {
            s.prepare();
            const std::string before = testenv::ReadFile(target);
            this->TakeLog();
            forkchild::LimitFileSize(s.limit);
            const bool saved = s.save();
            forkchild::Unlimited();
            const std::string log = this->TakeLog();
            const bool same = !before.empty() && before == testenv::ReadFile(target);
            // the program goes on, and saves once there is room again
            const bool later = s.save();
            return std::string(saved ? "saved" : "failed") + (same ? "|same" : "|changed") +
                   (later ? "|saved later" : "|not saved later") + "\n" + log;
        });
        ASSERT_TRUE(outcome.exited) << outcome.signal;
        EXPECT_EQ(0, outcome.exitCode);
        const std::string result = outcome.report.substr(0, outcome.report.find('\n'));
        EXPECT_EQ("failed|same|saved later", result) << outcome.report;
        EXPECT_NE(std::string::npos, outcome.report.find(name)) << "the message names the file\n" << outcome.report;
        EXPECT_NE(std::string::npos, outcome.report.find("File too large")) << "and the reason\n" << outcome.report;
        EXPECT_EQ("new", s.marker());
        for (const std::string& entry : Entries(target.substr(0, target.rfind('/'))))
        {
            EXPECT_EQ(std::string::npos, entry.find(".tmp")) << "a temporary file is left: " << entry;
        }
    }
}

TEST_F(SafeSavesTest, AFailedNewGameOrLoadGoesOnWithTheOldWorkingDatabase)
{
    const forkchild::Outcome outcome = forkchild::Run([&] {
        this->StartWithFiller();
        this->SetName("g1", "Saved");
        this->saveGameManager->SaveGame("slot");
        this->SetName("g1", "Old");
        this->setupManager->CleanupWorld();
        forkchild::LimitFileSize(kDbLimit);
        std::string report;
        for (int i = 0; i < 2; i++)
        {
            const bool ok = (0 == i) ? this->saveGameManager->NewGame() : this->saveGameManager->LoadGame("slot");
            report += std::string(ok ? "done" : "failed") + (this->dbServer->IsOpen() ? " open " : " closed ") +
                      this->Select("SELECT Name FROM _Entities WHERE GUID='g1'") +
                      (this->loaderServer->GetProgressWindow()->IsOpen() ? " progress shown" : "") + "|";
        }
        return report;
    });
    EXPECT_EQ("failed open Old|failed open Old|", outcome.report);
}

TEST_F(SafeSavesTest, ASaveWhoseWorldCannotBeWrittenTellsThePlayerAndGoesOn)
{
    const std::string workingDb = Native((std::string(kProfileDir) + "/world.db3").c_str());
    const std::string slot = Native((std::string(kProfileDir) + "/save/slot").c_str());
    const forkchild::Outcome outcome = forkchild::Run([&] {
        this->StartWithFiller();
        this->SetName("g1", "Old");
        this->saveGameManager->SaveGame("slot");
        this->SetName("g1", "New");
        const std::string working = testenv::ReadFile(workingDb);
        const std::string saved = testenv::ReadFile(slot);
        this->TakeLog();
        // not a byte more fits: the working world's own write fails first
        forkchild::LimitFileSize(1);
        const bool ok = this->saveGameManager->SaveGame("slot");
        // leaving the game writes the world back, which fails the same way
        this->setupManager->CleanupWorld();
        forkchild::Unlimited();
        const std::string log = this->TakeLog();
        const bool same = working == testenv::ReadFile(workingDb) && saved == testenv::ReadFile(slot);
        std::string report = std::string(ok ? "saved" : "failed") + (same ? "|same" : "|changed");
        // the program goes on with the world it had written last
        report += this->saveGameManager->ContinueGame() ? "|continued " : "|not continued ";
        report += this->Select("SELECT Name FROM _Entities WHERE GUID='g1'");
        report += this->saveGameManager->SaveGame("slot") ? "|saved later" : "|not saved later";
        return report + "\n" + log;
    });
    ASSERT_TRUE(outcome.exited) << outcome.signal;
    EXPECT_EQ(0, outcome.exitCode) << outcome.report;
    EXPECT_EQ("failed|same|continued Old|saved later", outcome.report.substr(0, outcome.report.find('\n')))
        << outcome.report;
    EXPECT_NE(std::string::npos, outcome.report.find("could not save the game 'slot', the world could not be written"))
        << outcome.report;
    EXPECT_NE(std::string::npos, outcome.report.find("the world could not be written back")) << outcome.report;
    EXPECT_EQ("Old", NameOfG1(slot));
}

TEST_F(SafeSavesTest, AKilledSaveLeavesTheOldOrTheNewFile)
{
    for (const Save& s : this->Saves())
    {
        SCOPED_TRACE(s.what);
        const std::string target = Native(s.target.c_str());
        // the size of the new file decides where the kills happen
        const forkchild::Outcome full = forkchild::Run([&] {
            s.prepare();
            return std::string(s.save() ? "saved" : "failed");
        });
        ASSERT_EQ("saved", full.report);
        const long newSize = FileSize(target);
        ASSERT_GT(newSize, long(s.limit));
        int killed = 0;
        for (long at : {0L, 1L, newSize / 2, newSize - 1})
        {
            const forkchild::Outcome outcome = forkchild::Run([&] {
                s.prepare();
                forkchild::KillAtFileSize(rlim_t(at));
                s.save();
                return std::string("finished");
            });
            killed += (SIGKILL == outcome.signal) ? 1 : 0;
            const std::string marker = s.marker();
            EXPECT_TRUE(marker == "old" || marker == "new") << "killed at byte " << at << ": " << marker;
        }
        EXPECT_GT(killed, 0) << "some of the kills hit the save";
    }
}

TEST_F(SafeSavesTest, AJournalLeftByAKilledWriteNeverReachesTheNextGame)
{
    // a write to the working database killed half-way leaves the database's
    // journal beside it; a new game or a load must not let it be played
    // back into the fresh copy
    const struct
    {
        const char* what;
        std::function<bool()> start;
        const char* name;
    } cases[] = {
        {"new game", [this] { return this->saveGameManager->NewGame(); }, "Red"},
        {"load game", [this] { return this->saveGameManager->LoadGame("slot"); }, "Saved"},
    };
    const std::string workingDb = Native((std::string(kProfileDir) + "/world.db3").c_str());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const forkchild::Outcome killed = forkchild::Run([&] {
            this->StartWithFiller();
            this->SetName("g1", "Saved");
            this->saveGameManager->SaveGame("slot");
            this->SetName("g1", "Old");
            this->setupManager->CleanupWorld();
            this->dbServer->Close();
            // the first write past the file's end (a page the insert adds)
            // kills the writer after its journal is complete
            forkchild::KillAtFileSize(rlim_t(FileSize(workingDb)));
            ExecSql(workingDb, "BEGIN; UPDATE _Entities SET Name='Hot' WHERE GUID='g1';"
                               "INSERT INTO Filler VALUES(hex(zeroblob(100000))); COMMIT;");
            return std::string("finished");
        });
        ASSERT_EQ(SIGKILL, killed.signal);
        ASSERT_EQ(0, access((workingDb + "-journal").c_str(), F_OK)) << "the killed write left its journal";

        const forkchild::Outcome started = forkchild::Run([&] {
            const bool ok = c.start();
            return std::string(ok ? "started " : "failed ") + this->Select("SELECT Name FROM _Entities WHERE GUID='g1'");
        });
        EXPECT_EQ(std::string("started ") + c.name, started.report);
        EXPECT_EQ(c.name, NameOfG1(workingDb));
        EXPECT_NE(0, access((workingDb + "-journal").c_str(), F_OK));
    }
}
