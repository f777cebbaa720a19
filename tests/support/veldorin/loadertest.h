#ifndef TESTS_VELDORIN_LOADER_LOADERTEST_H
#define TESTS_VELDORIN_LOADER_LOADERTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the loader, save-game and setup tests: a fixture with an
//  opened foundation server and every server and manager a level load
//  touches, a small exported world database, blueprints and resource files,
//  and the kernel log captured as text.
//
//  The state handler "Game" writes its load hooks into the log ("OnLoadBefore",
//  "OnLoadAfter"), so one log shows the progress texts and the hooks in order.
//
//  The fixture world "export:db/world.db3":
//    levels   stage1 (the start level), stage2, "Bob's Level", empty,
//             envonly, broken (its navigation mesh file is missing)
//    stage1   g1 Ship "red1", g2 Ship "blue1" (no graphics), g3 Tree,
//             g4 env/rock (collide mesh in text form only: static),
//             g5 env/wall (composite and collide mesh: static),
//             g6 env/crate (composite only: physics object),
//             g7 env/door (animation path, and a composite: animated)
//    stage2   g8 Ship "green1"          "Bob's Level"  g9 Ship "bob1"
//    envonly  g10 Tree, g11 env/rock     broken  g12 Ship "lost1"
//  "_Navigation" names a mesh for stage1 (a closed fan of six triangles) and
//  broken.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/statehandler.h"
#include "db/server.h"
#include "foundation/ptr.h"
#include "foundation/server.h"
#include "game/entity.h"
#include "game/server.h"
#include "graphics/server.h"
#include "input/server.h"
#include "kernel/ndefaultloghandler.h"
#include "loader/server.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "message/server.h"
#include "navigation/server.h"
#include "physics/server.h"
#include "support/capturelog.h"
#include "support/testenv.h"
#include "support/veldorin/testworld.h"
#include "ui/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loadertest
{

/// the current state's handler: writes its load hooks into the log
class TestStateHandler : public Application::StateHandler
{
    VL_DECLARE_CLASS(TestStateHandler)
public:
    virtual ~TestStateHandler() {}
    void OnLoadBefore() override;
    void OnLoadAfter() override;
};

/// the lines of text that equal one of the given lines or start with one
/// of the given prefixes (a prefix ends with "*"), joined with "\n"
std::string Filter(const std::string& text, const std::vector<std::string>& patterns);

/// a cell value as the world database stores it
std::string Vector3Text(float x, float y, float z);
std::string TransformText(float x, float y, float z);
}

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// (re)writes "export:db/world.db3"; without a start level when asked
    void MakeWorld(bool withStartLevel = true);
    /// opens the exported database directly (no copy)
    void OpenExportedWorld();
    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();
    /// the live entity with that GUID, or null
    Game::Entity* FindByGuid(const char* guid) const;
    /// "guid,guid,..." of every entity, in entity manager order ("-" for none)
    std::string Guids() const;
    /// the cells of a query on the open world database, "a,b|c,d" (NULL: "~")
    std::string Select(const char* sql) const;
    /// the native path of a path with assigns
    static std::string Native(const nString& path);

    testenv::CaptureLog capture;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Application::App* app = nullptr;
    std::string userDir;
    std::string exportDir;
    std::string dataDir;

    Ptr<Message::Server> msgServer;
    Ptr<Input::Server> inputServer;
    Ptr<Physics::Server> physicsServer;
    Ptr<Graphics::Server> graphicsServer;
    Ptr<UI::Server> uiServer;
    Ptr<Navigation::Server> navServer;
    Ptr<Db::Server> dbServer;
    Ptr<Game::Server> gameServer;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::SaveGameManager> saveGameManager;
    Ptr<Managers::SetupManager> setupManager;
    Ptr<Managers::FactoryManager> factoryManager;
    Ptr<Loader::Server> loaderServer;
};

#endif
