//------------------------------------------------------------------------------
//  combatworld.cc
//------------------------------------------------------------------------------
#include "support/ky/combatworld.h"

#include "application/subsystems.h"
#include "attr/attributes.h"
#include "audio/server.h"
#include "audio3/nsound3.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "game/gametimesource.h"
#include "game/server.h"
#include "graphics/celltreebuilder.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "ky/firemsg.h"
#include "ky/healthmsg.h"
#include "ky/kyclasses.h"
#include "managers/factorymanager.h"
#include "ostrel2/audio3/audiotest.h"
#include "physics/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/workbook.h"
#include "vfx/server.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace combatworld
{
namespace
{
// Each pair is an effect name and its timeout as text; every one becomes a row of the effects
// sheet that plays the same fx/flash file with hotspot 0.
const char* const GameEffects[][2] = {{"examples/ShipExpl", "1"},
                                      {"examples/BigExpl", "10"},
                                      {"examples/ChaingunShot", "0.1"},
                                      {"examples/ChaingunRicochet", "1"},
                                      {"examples/RocketExpl", "1"}};
// Each name gets its own wave file and sound-table row when the world is opened with sounds, and
// TakeSounds reports playing sounds in this order.
const char* const GameSounds[] = {"ShipExplode", "MGFire", "Ric", "RLFire", "RExplode"};
// InsertRow takes a row's cells by position against this array, so a row holds at most these seven
// cells, in this order; OpenWorldDatabase makes GUID the table's key.
const char* const Columns[] = {"_Type", "_Category", "GUID", "Id", "Name", "Physics", "Graphics"};

// One rigid body with one metal box of the given size; the model attribute is written only when a
// model is named, as the ship's "hull", which is the node made in test/ship.o2.
std::string BoxComposite(const char* size, const char* model)
{
    return std::string("<?xml version=\"1.0\"?>\n"
                       "<Composite numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\" numShapes=\"0\">\n"
                       "  <RigidBody name=\"body\" numShapes=\"1\"") +
           (model ? std::string(" model=\"") + model + "\"" : std::string()) +
           "><BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"" + size +
           "\" mat=\"Metal\"/></RigidBody>\n</Composite>\n";
}

/// a tenth of a second of a square wave
std::string Wave()
{
    // The samples are 16-bit little-endian: the low byte first, then the high byte.
    std::string data;
    for (int i = 0; i < 2205; i++)
    {
        // The sign flips every 25 samples: samples 0 to 24 are -12000, 25 to 49 are +12000, so one
        // period is 50 samples and 2205 samples hold 44 periods and a half.
        const int16_t v = ((i / 25) & 1) ? 12000 : -12000;
        data += char(v & 0xff);
        data += char((v >> 8) & 0xff);
    }
    return wavebytes::PcmMono16(data);
}

/// to a thousandth, so that a ray's rounding does not show
double Rounded(float v)
{
    // Adding 0.0 turns a negative zero into a plain zero, so -0.0004 prints as "0" and not "-0" in
    // TakeSounds.
    return std::round(double(v) * 1000.0) / 1000.0 + 0.0;
}

void InsertRow(const std::vector<std::string>& cells)
{
    nSqlRow row;
    for (size_t c = 0; c < cells.size(); c++)
    {
        // Empty cells are left out of the row, so the database gives those columns no value.
        if (!cells[c].empty())
        {
            row.Set(Columns[c], cells[c].c_str());
        }
    }
    // Goes through the database server's instance, so the world database must be open before any
    // row is inserted.
    Db::Server::Instance()->GetSqlDatabase()->InsertRow("_Entities", row);
}
}

void World::Open(nLogHandler* logHandler, bool sounds)
{
    testenv::EnsureHome();
    setenv("OSTREL_GFX_DEVICE", "null", 1);
    this->withSounds = sounds;
    // The sound clock stays installed until Close removes it again.
    platform::ManualSoundClock::Install(&this->soundClock);
    const std::string home = datatree::MakeRenderPathHome();
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Combat World");
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    const bool opened = this->foundation->Open();
    n_assert2(opened, "the foundation server opens on the test home");
    // Set only after the foundation opened, so what opening logs goes to the handler in place
    // before; Close takes it away before deleting the foundation.
    nKernelServer::Instance()->SetLogHandler(logHandler);
    KyClasses(Foundation::Factory::Instance());

    // Each folder is new for every Open, and all assigns below point into them, so no data leaks
    // from one world to the next.
    const std::string dataDir = testenv::MakeTempDir("data");
    const std::string gfxlibDir = testenv::MakeTempDir("gfxlib");
    const std::string physicsDir = testenv::MakeTempDir("physics");
    const std::string projDir = testenv::MakeTempDir("proj");
    this->WriteData(dataDir, gfxlibDir, physicsDir, projDir);
    nFileServer2* fileServer = nFileServer2::Instance();
    fileServer->SetAssign("data", dataDir.c_str());
    fileServer->SetAssign("gfxlib", gfxlibDir.c_str());
    fileServer->SetAssign("physics", physicsDir.c_str());
    // Only proj and sound end in a slash; sound is the folder WriteData put the wave files in.
    fileServer->SetAssign("proj", (projDir + "/").c_str());
    fileServer->SetAssign("sound", (projDir + "/export/audio/").c_str());

    typedef Application::Subsystems S;
    // The database layer must be open for OpenWorldDatabase to fill the entity table, which
    // happens before the game features open.
    this->world.Open(S::MessageLayer | S::DatabaseLayer | S::PhysicsLayer | S::GraphicsLayer | S::AudioLayer |
                     S::VfxLayer);
    this->OpenWorldDatabase();
    this->world.OpenGameFeatures(S::TimeManagerBit | S::EntityManagerBit | S::EnvQueryManagerBit |
                                 S::FocusManagerBit | S::FactoryManagerBit);
    Application::Subsystems& subsystems = this->world.Subsystems();
    this->entityManager = subsystems.GetEntityManager();
    this->focusManager = subsystems.GetFocusManager();
    this->levelManager = Managers::LevelManager::Create();
    subsystems.GetGameServer()->AddManager(this->levelManager);

    this->physicsLevel = Physics::Level::Create();
    subsystems.GetPhysicsServer()->SetLevel(this->physicsLevel);
    this->graphicsLevel = Graphics::Level::Create();
    Graphics::CellTreeBuilder builder;
    // A quad tree of depth 3 over the box from 0,0,0 to 2500,500,2500 is built into the graphics
    // level before it is handed to the graphics server.
    builder.BuildQuadTreeCells(this->graphicsLevel, 3,
                               bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(2500.0f, 500.0f, 2500.0f)));
    subsystems.GetGraphicsServer()->SetLevel(this->graphicsLevel);
}

void World::WriteData(const std::string& dataDir, const std::string& gfxlibDir, const std::string& physicsDir,
                      const std::string& projDir)
{
    // The materials table is copied from the source tree's data, so the composites' "Metal"
    // material is one the game defines.
    testenv::WriteFile(dataDir + "/tables/materials.xml",
                       testenv::ReadFile(testenv::SourceDir() + "/data/tables/materials.xml"));
    // The two entity types match the categories of the template rows OpenWorldDatabase inserts.
    testenv::WriteFile(dataDir + "/tables/blueprints.xml",
                       "<BluePrints>\n"
                       "  <Entity type=\"EnemyChRl\" cppclass=\"Entity\">\n"
                       "    <Property type=\"PhysicsProperty\"/>\n"
                       "    <Property type=\"GraphicsProperty\"/>\n"
                       "    <Property type=\"HealthProperty\"/>\n"
                       "  </Entity>\n"
                       "  <Entity type=\"Rocket\" cppclass=\"Entity\">\n"
                       "    <Property type=\"RocketProperty\"/>\n"
                       "    <Property type=\"GraphicsProperty\"/>\n"
                       "  </Entity>\n"
                       "</BluePrints>\n");
    workbook::Sheet effects = {{"Name", "File", "Timeout", "Hotspot"}};
    for (const auto& effect : GameEffects)
    {
        effects.push_back({effect[0], "fx/flash", effect[1], "0"});
    }
    testenv::WriteFile(dataDir + "/tables/effects.xml", workbook::Workbook({{"effects", effects}}));
    // Without sounds no sound table is written, and TakeSounds then asserts because the wave bank
    // is missing.
    if (this->withSounds)
    {
        workbook::Sheet sounds = {{"Name", "File", "File2", "File3", "File4", "Volume", "Ambient", "Stream", "Loop",
                                   "Pri", "Category", "Tracks", "MinDist", "MaxDist"}};
        for (const char* sound : GameSounds)
        {
            const std::string file = std::string(sound) + ".wav";
            testenv::WriteFile(projDir + "/export/audio/" + file, Wave());
            sounds.push_back(
                {sound, file, "", "", "", "100", "false", "false", "false", "0", "effect", "1", "10", "1000"});
        }
        testenv::WriteFile(dataDir + "/tables/sound.xml", workbook::Workbook({{"sound", sounds}}));
    }

    // The ship's object file has a child "hull", the node ship.xml's rigid body names as its
    // model.
    testenv::WriteFile(gfxlibDir + "/fx/flash.o2", datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n"));
    testenv::WriteFile(gfxlibDir + "/test/ship.o2",
                       datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 2 1 3\n"
                                                              "new ntransformnode hull\n"));
    testenv::WriteFile(gfxlibDir + "/test/rocket.o2",
                       datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 0.25 0.25 0.75\n"));
    testenv::WriteFile(physicsDir + "/ship.xml", BoxComposite("4 2 6", "hull"));
    testenv::WriteFile(physicsDir + "/rocket.xml", BoxComposite("0.5 0.5 1.5", nullptr));
    testenv::WriteFile(physicsDir + "/lance.xml", BoxComposite("2 2 20", nullptr));
    testenv::WriteFile(physicsDir + "/wing.xml", BoxComposite("16 2 16", nullptr));
}

void World::OpenWorldDatabase()
{
    Db::Server* db = this->world.Subsystems().GetDbServer();
    // A new folder each time, so the table is created on an empty database.
    db->SetDatabaseFilename((testenv::MakeTempDir("db") + "/world.db3").c_str());
    const bool opened = db->Open();
    n_assert2(opened, "a fresh world database opens");
    nArray<nString> columns;
    for (const char* column : Columns)
    {
        columns.Append(column);
    }
    const bool created = db->GetSqlDatabase()->CreateTable("_Entities", columns, "GUID");
    n_assert2(created, "the fresh world database takes the entity table");
    // Templates get fixed GUIDs; Attach's instances get fresh ones, so the key never repeats.
    InsertRow({"TEMPLATE", "EnemyChRl", "t-enemy", "EnemyChRl", "EnemyChRl", "ship", "test/ship"});
    InsertRow({"TEMPLATE", "Rocket", "t-rocket", "Rocket", "Rocket", "rocket", "test/rocket"});
}

void World::Close()
{
    // Nothing to do when Open never ran or Close already ran, as the foundation is null then.
    if (!this->foundation)
    {
        return;
    }
    if (this->world.IsOpen())
    {
        // The focus is dropped and taken up in a focus frame before the entities go.
        this->focusManager->SetFocusEntity(nullptr);
        this->focusManager->OnFrame();
        this->entityManager->RemoveAllEntities();
        Application::Subsystems& subsystems = this->world.Subsystems();
        // The managers and levels are let go in the reverse of the order Open set them up, and the
        // database closes before the world does.
        subsystems.GetGameServer()->RemoveManager(this->levelManager);
        this->levelManager = nullptr;
        subsystems.GetPhysicsServer()->SetLevel(nullptr);
        subsystems.GetGraphicsServer()->SetLevel(nullptr);
        this->physicsLevel = nullptr;
        this->graphicsLevel = nullptr;
        this->entityManager = nullptr;
        this->focusManager = nullptr;
        subsystems.GetDbServer()->Close();
        this->world.Close();
    }
    this->foundation->Close();
    nKernelServer::Instance()->SetLogHandler(nullptr);
    delete this->foundation;
    this->foundation = nullptr;
    platform::ManualSoundClock::Install(nullptr);
}

// Properties are made by class name through the factory, "Properties::" plus each given name, and
// attached before the entity is attached; an unknown name asserts.
Ptr<Game::Entity> World::Attach(const char* name, const std::vector<std::string>& properties,
                                const matrix44& transform, const char* composite)
{
    Ptr<Game::Entity> entity = Game::Entity::Create();
    for (const std::string& property : properties)
    {
        const nString className = nString("Properties::") + property.c_str();
        Foundation::RefCounted* object = Foundation::Factory::Instance()->Create(className);
        n_assert2(object, "the caller names a registered property");
        entity->AttachProperty(static_cast<Game::Property*>(object));
    }
    const nString guid = Managers::FactoryManager::CreateGuidString();
    entity->SetString(Attr::Name, name);
    entity->SetString(Attr::GUID, guid);
    if (composite)
    {
        entity->SetString(Attr::Physics, composite);
        // A composite "ship" gives Physics "ship" and Graphics "test/ship", the files WriteData
        // wrote.
        entity->SetString(Attr::Graphics, nString("test/") + composite);
    }
    entity->SetMatrix44(Attr::Transform, transform);
    // An instance row with the new GUID goes into the table, so NumRows on that GUID gives 1 right
    // after Attach.
    InsertRow({"INSTANCE", "Test", guid.Get(), "", name, "", ""});
    this->entityManager->AttachEntity(entity);
    return entity;
}

matrix44 World::At(const vector3& position)
{
    matrix44 m;
    m.SetTranslation(position);
    return m;
}

void World::Fire(Game::Entity* entity, int slot, bool on)
{
    Ptr<Message::FireMsg> msg = Message::FireMsg::Create();
    msg->weaponSlot = slot;
    msg->firing = on;
    // Sent asynchronously, so the entity acts on it while handling its messages, not in this call.
    entity->SendAsync(msg);
}

void World::Hurt(Game::Entity* entity, float amount)
{
    Ptr<Message::HealthMsg> msg = Message::HealthMsg::Create();
    msg->amount = amount;
    entity->SendAsync(msg);
}

// The world time grows by dt, and the game time source, audio and physics all see it before the
// entities' frame; audio's scene begins first so that sounds started by entities belong to this
// frame.
void World::EntityFrame(double dt)
{
    this->time += dt;
    Game::GameTimeSource::Instance()->UpdateTime(dt);
    Application::Subsystems& subsystems = this->world.Subsystems();
    Audio::Server* audio = subsystems.GetAudioServer();
    audio->SetTime(this->time);
    audio->BeginScene();
    subsystems.GetPhysicsServer()->SetTime(this->time);
    this->entityManager->OnFrame();
}

// The second half of a frame: focus, then the visual effects at the same time with their pending
// messages handled, then audio; split from EntityFrame so a test can look between the two.
void World::FinishFrame()
{
    this->focusManager->OnFrame();
    VFX::Server* vfx = this->world.Subsystems().GetVfxServer();
    vfx->SetTime(this->time);
    vfx->HandlePendingMessages();
    vfx->OnFrame();
    this->world.Subsystems().GetAudioServer()->OnFrame();
}

void World::Frame(double dt)
{
    this->EntityFrame(dt);
    this->FinishFrame();
}

void World::Frames(int n, double dt)
{
    for (int i = 0; i < n; i++)
    {
        this->Frame(dt);
    }
}

// Every effect whose name equals the given one, in the order the effect server holds them.
std::vector<VFX::Effect*> World::Effects(const char* name) const
{
    std::vector<VFX::Effect*> found;
    VFX::Server* vfx = this->world.Subsystems().GetVfxServer();
    for (int i = 0; i < vfx->GetNumEffects(); i++)
    {
        if (vfx->GetEffectAt(i)->GetName() == name)
        {
            found.push_back(vfx->GetEffectAt(i));
        }
    }
    return found;
}

// Each playing sound is named with its position to a thousandth, as "MGFire@1,0,-2.5", and
// stopped, so a later call reports only sounds started since; only a sound's first instance is
// looked at.
std::string World::TakeSounds()
{
    std::string text;
    Audio::WaveBank* bank = this->world.Subsystems().GetAudioServer()->GetWaveBank();
    n_assert2(bank, "the world was opened with its sounds");
    for (const char* name : GameSounds)
    {
        nSound3* sound = bank->FindResource(name)->GetSoundAt(0);
        if (sound->IsPlaying())
        {
            const vector3 at = sound->GetTransform().Translation();
            char word[128];
            snprintf(word, sizeof(word), "%s%s@%g,%g,%g", text.empty() ? "" : " ", name, Rounded(at.x), Rounded(at.y),
                     Rounded(at.z));
            text += word;
            sound->Stop();
        }
    }
    return text;
}

// The count of table rows with that GUID, read with a query that is released before the count is
// returned.
int World::NumRows(const nString& guid) const
{
    nString sql;
    sql.Format("SELECT GUID FROM _Entities WHERE GUID='%s'", guid.Get());
    nSqlQuery* query = Db::Server::Instance()->GetSqlDatabase()->CreateQuery(sql);
    query->Execute(true);
    const int numRows = query->GetNumRows();
    query->Release();
    return numRows;
}
}
