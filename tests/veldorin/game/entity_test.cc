//------------------------------------------------------------------------------
//  Game::Entity and the property base: ids, property lifecycle, pools,
//  messages, attributes.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "support/testenv.h"

#include <cstdlib>

using gametest::Ping;
using gametest::TestProperty;

namespace
{
// Builds a ping that carries the value; handlers log it as "ping" followed by the value, for
// example ping7.
Ptr<Ping> MakePing(int value)
{
    Ptr<Ping> ping = Ping::Create();
    ping->value = value;
    return ping;
}
}

// The counter is process-wide, so this runs in a fresh process where no
// entity was made before.
TEST(GameEntity, IdsCountUpFromOneAndAreNeverReused)
{
    // The first entity is destroyed before the next two are made; ids 2 and 3 afterwards show its
    // id 1 is not handed out again.
    auto countsFromOne = []() {
        int first;
        {
            Ptr<Game::Entity> e = Game::Entity::Create();
            first = e->GetUniqueId();
        }
        Ptr<Game::Entity> second = Game::Entity::Create();
        Ptr<Game::Entity> third = Game::Entity::Create();
        return first == 1 && second->GetUniqueId() == 2 && third->GetUniqueId() == 3;
    };
    // The child exits 0 only if all three ids match, so the parent checks just the exit code.
    EXPECT_EXIT(std::exit(countsFromOne() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(GameTest, PropertiesActivateInOrderAndAreRemovedInReverse)
{
    Ptr<Game::Entity> entity = this->MakeEntity("e", {"a", "b", "c"});
    // Setup runs for each property in list order when the entity is made, before any attachment.
    EXPECT_EQ("e.a.Setup e.b.Setup e.c.Setup", this->TakeLog());
    // Properties stay inactive until the entity is attached to the manager.
    EXPECT_FALSE(Prop(entity, 0)->IsActive());

    this->entityManager->AttachEntity(entity);
    // Attaching activates the properties in the same order.
    EXPECT_EQ("e.a.Activate e.b.Activate e.c.Activate", this->TakeLog());
    EXPECT_TRUE(entity->IsActive());
    EXPECT_EQ(entity.get(), Prop(entity, 1)->GetEntity());

    // the entity holds the only references: removal destroys them, last first
    this->entityManager->RemoveEntity(entity);
    // Deactivation runs first to last, then destruction runs last to first, as the entity drops
    // its properties in reverse.
    EXPECT_EQ("e.a.Deactivate e.b.Deactivate e.c.Deactivate e.c.~ e.b.~ e.a.~", this->TakeLog());
    EXPECT_FALSE(entity->IsActive());
    EXPECT_EQ(0, entity->GetNumProperties());
    EXPECT_EQ(nullptr, entity->FindProperty(&TestProperty::RTTI));
}

TEST_F(GameTest, PropertiesAttachOnlyInTheirPoolsAndStates)
{
    // entityPool is the entity's pool, propertyPools the pools the property accepts, onlyInState a
    // state the property needs (empty for any), and attached the expected outcome.
    struct Case
    {
        int entityPool;
        int propertyPools;
        const char* onlyInState;
        bool attached;
    };
    // The rows show that propertyPools 1 accepts only live entities, 2 only sleeping ones and 3
    // both; with a state set, the fixture's current state must match, so Game attaches and Menu
    // does not.
    const Case cases[] = {
        {Game::Entity::LivePool, 1, "", true},
        {Game::Entity::SleepingPool, 1, "", false},
        {Game::Entity::LivePool, 2, "", false},
        {Game::Entity::SleepingPool, 2, "", true},
        {Game::Entity::LivePool, 3, "", true},
        {Game::Entity::SleepingPool, 3, "", true},
        {Game::Entity::LivePool, 3, "Game", true},
        {Game::Entity::LivePool, 3, "Menu", false},
    };
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetEntityPool(c.entityPool);
        Ptr<TestProperty> prop = TestProperty::Create();
        prop->pools = c.propertyPools;
        prop->onlyInState = c.onlyInState;
        testing::internal::CaptureStdout();
        entity->AttachProperty(prop);
        // Declining prints nothing.
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "declining is silent";
        EXPECT_EQ(c.attached, entity->HasProperty(&TestProperty::RTTI))
            << c.entityPool << "/" << c.propertyPools << "/" << c.onlyInState;
        // A declined property is also not bound to the entity.
        EXPECT_EQ(c.attached, prop->HasEntity());
    }
}

TEST_F(GameTest, FindPropertyWalksTheClassChain)
{
    Ptr<Game::Entity> entity = this->MakeEntity("e", {"a", "b"});
    EXPECT_EQ(Prop(entity, 0), entity->FindProperty(&TestProperty::RTTI));
    // FindProperty matches through IsA, so the records of the base classes Game::Property and
    // Message::Port find the first property, a, although b would match as well.
    EXPECT_EQ(Prop(entity, 0), entity->FindProperty(&Game::Property::RTTI));
    EXPECT_EQ(Prop(entity, 0), entity->FindProperty(&Message::Port::RTTI));
    // No property descends from Game::Manager.
    EXPECT_FALSE(entity->HasProperty(&Game::Manager::RTTI));
}

TEST_F(GameTest, RemovingAPropertyThatIsNotThereOnlyLogs)
{
    Ptr<Game::Entity> entity = this->Attach("e", {"a"});
    Ptr<TestProperty> stranger = TestProperty::Create();
    stranger->name = "x";
    testing::internal::CaptureStdout();
    // The stranger was never attached, so removal logs a line naming its class and changes
    // nothing.
    entity->RemoveProperty(stranger);
    EXPECT_EQ("Entity::RemoveProperty: Property 'gametest::TestProperty' does not exist on entity!\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, entity->GetNumProperties());
    EXPECT_TRUE(Prop(entity, 0)->IsActive());
}

TEST_F(GameTest, SyncMessagesReachOnlyAcceptingPropertiesInOrderAtOnce)
{
    Ptr<Game::Entity> entity = this->Attach("e", {"a", "b", "c"});
    // b declines pings, so it must be skipped.
    Prop(entity, 1)->acceptsPing = false;
    this->TakeLog();

    entity->SendSync(MakePing(7));
    // SendSync hands the message to each accepting property at once, in attach order.
    EXPECT_EQ("e.a:ping7 e.c:ping7", this->TakeLog());
}

TEST_F(GameTest, AsyncMessagesWaitForTheNextBeginFrame)
{
    Ptr<Game::Entity> entity = this->Attach("e", {"a", "b"});
    Prop(entity, 1)->acceptsPing = false;
    this->TakeLog();
    entity->SendAsync(MakePing(1));
    entity->SendAsync(MakePing(2));
    // SendAsync only queues, so no property sees the pings yet.
    EXPECT_EQ("", this->TakeLog()) << "nothing is handled before the frame";

    this->gameServer->OnFrame();
    // The log must begin with this: a's begin-frame hook handles its queued pings in order, then
    // b's hook runs, then the move-before phase.
    EXPECT_EQ(0u, this->TakeLog().find("e.a.Begin e.a:ping1 e.a:ping2 e.b.Begin e.a.MoveBefore"));

    // sent after a's begin-frame hook ran in this frame: waits a frame
    Prop(entity, 1)->onHook = [&](const std::string& hook) {
        // b's Begin runs after a's in the frame, so ping3 queued here finds a's queue already
        // handled for this frame.
        if (hook == "Begin")
        {
            entity->SendAsync(MakePing(3));
        }
    };
    this->gameServer->OnFrame();
    EXPECT_EQ(std::string::npos, this->TakeLog().find("ping3"));
    Prop(entity, 1)->onHook = nullptr;
    this->gameServer->OnFrame();
    // ping3 is handled by a's Begin in the third frame.
    EXPECT_EQ(0u, this->TakeLog().find("e.a.Begin e.a:ping3 e.b.Begin"));
}

TEST_F(GameTest, APropertyThatSkipsTheBaseBeginFrameNeverHandlesItsQueue)
{
    Ptr<Game::Entity> entity = this->Attach("e", {"a"});
    // a's begin-frame hook now skips the base part that handles the queue, so the ping stays
    // pending through two frames.
    Prop(entity, 0)->handleQueue = false;
    entity->SendAsync(MakePing(1));
    this->gameServer->OnFrame();
    this->gameServer->OnFrame();
    EXPECT_EQ(std::string::npos, this->TakeLog().find("ping"));
    EXPECT_EQ(1, Prop(entity, 0)->GetNumPendingMessages());

    // A sync message bypasses the queue and is handled at once.
    entity->SendSync(MakePing(2));
    EXPECT_EQ("e.a:ping2", this->TakeLog());
}

TEST_F(GameTest, BroadcastsReachActivatedEntitiesOnly)
{
    Ptr<Game::Entity> attached = this->Attach("on", {"a"});
    Ptr<Game::Entity> loose = this->MakeEntity("off", {"a"});
    this->TakeLog();
    // BroadcastSync reaches only the entity attached to the manager.
    MakePing(5)->BroadcastSync();
    EXPECT_EQ("on.a:ping5", this->TakeLog());
}

TEST_F(GameTest, AttributesAreStoredInTheDatabaseEntity)
{
    Ptr<Game::Entity> entity = Game::Entity::Create();
    matrix44 m;
    m.m[3][0] = 4.0f;
    entity->SetString(Attr::Name, "ship");
    entity->SetInt(Attr::AnimIndex, 3);
    entity->SetFloat(Attr::Time, 1.5f);
    entity->SetBool(Attr::Moving, true);
    entity->SetVector3(Attr::Center, vector3(1.0f, 2.0f, 3.0f));
    entity->SetMatrix44(Attr::Transform, m);
    // Setting AnimIndex again replaces 3 with 4.
    entity->SetInt(Attr::AnimIndex, 4);

    EXPECT_STREQ("ship", entity->GetString(Attr::Name).Get());
    EXPECT_EQ(4, entity->GetInt(Attr::AnimIndex));
    EXPECT_EQ(1.5f, entity->GetFloat(Attr::Time));
    EXPECT_TRUE(entity->GetBool(Attr::Moving));
    EXPECT_EQ(2.0f, entity->GetVector3(Attr::Center).y);
    EXPECT_EQ(4.0f, entity->GetMatrix44(Attr::Transform).m[3][0]);
    // GetMatrix44 returns a reference into the stored attribute, so both addresses are the same.
    EXPECT_EQ(&entity->GetAttr(Attr::Transform).GetMatrix44(), &entity->GetMatrix44(Attr::Transform));
    // Seven sets were made on six ids, and the repeated id counts once.
    EXPECT_EQ(6, entity->GetAttrs().Size()) << "setting an id again keeps one value";
    EXPECT_FALSE(entity->HasAttr(Attr::GUID));
    // Reading a missing attribute is fatal, and the message names the attribute.
    EXPECT_OSTREL_FATAL(entity->GetString(Attr::GUID), "attr 'GUID' not found");
}

TEST_F(GameTest, EntitiesLoadTheirRowByGuid)
{
    this->OpenWorld({{"INSTANCE", "Ship", "g1", "Red"}, {"INSTANCE", "Ship", "g2", "Blue"}});
    Ptr<Game::Entity> entity = Game::Entity::Create();
    entity->SetString(Attr::GUID, "g2");
    // LoadFromDb finds the row by its GUID, g2, and copies its values into the attributes, giving
    // the name Blue and the category Ship.
    entity->LoadFromDb();
    EXPECT_STREQ("Blue", entity->GetString(Attr::Name).Get());
    EXPECT_STREQ("Ship", entity->GetString(Attr::_Category).Get());
}

TEST_F(GameTest, EntityMisuseIsFatal)
{
    Ptr<Game::Entity> entity = this->Attach("e", {"a"});
    // Attach has already activated the entity, so a second OnActivate is fatal.
    EXPECT_OSTREL_FATAL(entity->OnActivate(), "!this->activated");
    EXPECT_OSTREL_FATAL(entity->AttachProperty(0), "0 != prop");

    Ptr<Game::Entity> sleeping = this->MakeEntity("s", {"a"}, Game::Entity::SleepingPool);
    // A sleeping entity takes no async messages and no frame.
    EXPECT_OSTREL_FATAL(sleeping->SendAsync(MakePing(1)), "LivePool == this->entityPool");
    EXPECT_OSTREL_FATAL(sleeping->OnBeginFrame(), "LivePool == this->entityPool");

    Ptr<Game::Entity> idle = this->MakeEntity("i", {"a"});
    EXPECT_OSTREL_FATAL(idle->OnDeactivate(), "this->activated");
    // A property already bound to an entity cannot be bound to another.
    EXPECT_OSTREL_FATAL(Prop(idle, 0)->SetEntity(entity), "!HasEntity\\(\\)");
    Ptr<TestProperty> loose = TestProperty::Create();
    // A loose property has no entity to return and is not active, so neither call is allowed; an
    // active property cannot be activated again.
    EXPECT_OSTREL_FATAL(loose->GetEntity(), "HasEntity\\(\\)");
    EXPECT_OSTREL_FATAL(loose->OnDeactivate(), "this->IsActive\\(\\)");
    EXPECT_OSTREL_FATAL(Prop(entity, 0)->OnActivate(), "!this->IsActive\\(\\)");
}

TEST_F(GameTest, AttachingPropertiesNeedsTheApplication)
{
    Ptr<Game::Entity> entity = Game::Entity::Create();
    Ptr<TestProperty> prop = TestProperty::Create();
    // only the dying child loses its application
    EXPECT_OSTREL_FATAL(delete this->app; entity->AttachProperty(prop), "0 != App::Singleton");
}
