//------------------------------------------------------------------------------
//  Support for the stage and HUD tests.
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "application/gamestatehandler.h"
#include "attr/attributes.h"
#include "kernel/ntimeserver.h"
#include "ky/healthmsg.h"
#include "ky/stagetable.h"
#include "managers/entitymanager.h"
#include "properties/chasecameraproperty.h"

#include <cstdlib>

namespace
{
/// the lag all chase cameras of the process share, as a fresh process
/// starts it: a run's pictures do not depend on the tests before it
struct ChaseLag : Properties::ChaseCameraProperty
{
    static void Restart() { Lag() = vector3(0.0f, 0.0f, -1.0f); }
};
}

void StageTest::OpenGame(double frameTime, const char* cmdLine)
{
    this->Open(cmdLine);
    ChaseLag::Restart();
    // on whole frames, so that every frame time is exactly the step, from
    // the same moment in every run, however long the open took: what
    // follows the clock (the post effect's grain) draws the same pictures
    nTimeServer* time = nTimeServer::Instance();
    n_assert2(time->GetTime() < ClockStart, "the clock only moves on");
    time->LockDeltaT(frameTime);
    time->SetTime(ClockStart);
}

void StageTest::PlayOnTestLevel(const char* stage)
{
    Levels()->SetLevel(stage);
    auto* handler = static_cast<Application::GameStateHandler*>(this->app->FindStateHandlerByName(stage));
    ASSERT_NE(nullptr, handler) << stage;
    handler->SetLevelName("test");
}

void StageTest::RunFrames(int maxFrames, const std::function<void(int frame)>& script)
{
    this->app->maxFrames = maxFrames;
    this->Run([&](int frame) {
        script(frame);
        const nString& requested = this->app->GetRequestedState();
        if (this->onTestLevel && requested.IsValid() && StageTable::Find(requested))
        {
            static_cast<Application::GameStateHandler*>(this->app->FindStateHandlerByName(requested))
                ->SetLevelName("test");
        }
    });
}

Ptr<Game::Entity> StageTest::Named(const char* name)
{
    return Managers::EntityManager::Instance()->GetEntityByName(name, true);
}

std::vector<Ptr<Game::Entity>> StageTest::Enemies()
{
    std::vector<Ptr<Game::Entity>> enemies;
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    for (int i = 0; i < entities->GetNumEntities(); i++)
    {
        const Ptr<Game::Entity>& entity = entities->GetEntityAt(i);
        if (entity.isvalid() && entity->HasAttr(Attr::Name) && entity->GetString(Attr::Name) == "EnemyChRl")
        {
            enemies.push_back(entity);
        }
    }
    return enemies;
}

void StageTest::Kill(Game::Entity* entity)
{
    Ptr<Message::HealthMsg> msg = Message::HealthMsg::Create();
    msg->amount = -100000.0f;
    entity->SendAsync(msg);
}

vector3 StageTest::PositionOf(Game::Entity* entity)
{
    return entity->GetMatrix44(Attr::Transform).Translation();
}

void StageGLTest::SetUp()
{
    StageTest::SetUp();
    this->onTestLevel = false;
    setenv("OSTREL_GFX_DEVICE", "gl", 1);
    setenv("LP_NUM_THREADS", "1", 1);
}

void StageGLTest::TearDown()
{
    StageTest::TearDown();
    setenv("OSTREL_GFX_DEVICE", "null", 1);
}
