//------------------------------------------------------------------------------
//  Managers::EntityManager: the frame's passes and the physics step, changes
//  during a frame, lookups, deletion from the world database.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "kernel/nenv.h"
#include "support/testenv.h"

using gametest::TestProperty;

namespace
{
/// the entities' names in array order, null slots as "-"
std::string Order(Managers::EntityManager* manager)
{
    // An empty manager gives an empty string. Slots released during a frame show as "-" until the
    // frame ends.
    std::string text;
    for (int i = 0; i < manager->GetNumEntities(); i++)
    {
        text += i ? " " : "";
        const Ptr<Game::Entity>& entity = manager->GetEntityAt(i);
        text += entity.isvalid() ? entity->GetString(Attr::Name).Get() : "-";
    }
    return text;
}

// Reads an integer kernel variable under "/sys/var". A missing variable gives -1, which fails the
// checks instead of dereferencing null.
int Watched(nKernelServer* ks, const char* name)
{
    nString path;
    path.Format("/sys/var/%s", name);
    nEnv* env = static_cast<nEnv*>(ks->Lookup(path.Get()));
    return env ? env->GetI() : -1;
}
}

// Each pass visits all entities in array order, and within an entity its properties in attach
// order. Physics runs once, between MoveBefore and MoveAfter, even when there are no entities.
TEST_F(GameTest, OneFrameRunsFourPassesWithOnePhysicsStepInTheMiddle)
{
    this->Attach("e1", {"a", "b"});
    this->Attach("e2", {"a"});
    this->TakeLog();

    this->entityManager->OnFrame();
    EXPECT_EQ("e1.a.Begin e1.b.Begin e2.a.Begin "
              "e1.a.MoveBefore e1.b.MoveBefore e2.a.MoveBefore "
              "physics "
              "e1.a.MoveAfter e1.b.MoveAfter e2.a.MoveAfter "
              "e1.a.Render e1.b.Render e2.a.Render",
              this->TakeLog());

    // without entities the physics step still runs once
    this->entityManager->RemoveAllEntities();
    this->TakeLog();
    this->entityManager->OnFrame();
    EXPECT_EQ("physics", this->TakeLog());
}

TEST_F(GameTest, AnEntityAttachedDuringAPassWaitsForTheNextFrame)
{
    // The game server is started so an entity attached during the frame gets its Start call right
    // away.
    this->gameServer->Start();
    Ptr<Game::Entity> e1 = this->Attach("e1");
    Ptr<Game::Entity> late;
    bool foundDuringFrame = true;
    // Attaches an entity during e1's Begin and checks whether any lookup finds it while the frame
    // is still running.
    Prop(e1, 0)->onHook = [&](const std::string& hook) {
        if (hook == "Begin" && !late.isvalid())
        {
            late = this->Attach("late");
            foundDuringFrame = this->entityManager->GetEntityById(late->GetUniqueId()).isvalid() ||
                               this->entityManager->ExistsEntityById(late->GetUniqueId()) ||
                               this->entityManager->GetEntityByName("late", true).isvalid();
        }
    };
    this->TakeLog();

    this->entityManager->OnFrame();
    // The late entity is set up, activated and started at once. It takes no part in this frame's
    // passes, is found by none of the lookups, and is found by id after the frame.
    EXPECT_EQ("e1.a.Begin late.a.Setup late.a.Activate late.a.Start "
              "e1.a.MoveBefore physics e1.a.MoveAfter e1.a.Render",
              this->TakeLog());
    EXPECT_FALSE(foundDuringFrame);
    EXPECT_EQ(late.get(), this->entityManager->GetEntityById(late->GetUniqueId()).get());

    this->entityManager->OnFrame();
    // In the next frame the late entity's Begin directly follows e1's, so it has joined the array
    // after e1.
    EXPECT_EQ(0u, this->TakeLog().find("e1.a.Begin late.a.Begin"));
}

// An entity removed during MoveBefore is deactivated and its property destroyed at once. It is no
// longer found by id, and its slot shows "-" and is skipped in the remaining passes. The array is
// compacted and the objects are released only when the frame ends.
TEST_F(GameTest, AnEntityRemovedInAPassIsSkippedAtOnceAndReleasedAtTheFrameEnd)
{
    Ptr<Game::Entity> e1 = this->Attach("e1");
    // Only the id is kept, so the manager holds the last reference and the victim can really be
    // released.
    const int victimId = this->Attach("e2")->GetUniqueId();
    Ptr<Game::Entity> e3 = this->Attach("e3");
    int liveObjectsInFrame = 0;
    Prop(e1, 0)->onHook = [&](const std::string& hook) {
        if (hook == "MoveBefore")
        {
            this->entityManager->RemoveEntity(this->entityManager->GetEntityById(victimId));
            EXPECT_FALSE(this->entityManager->GetEntityById(victimId).isvalid());
            EXPECT_FALSE(this->entityManager->ExistsEntityById(victimId));
            EXPECT_EQ("e1 - e3", Order(this->entityManager));
            liveObjectsInFrame = Foundation::RefCounted::GetNumLiveObjects();
        }
    };
    this->TakeLog();

    this->entityManager->OnFrame();
    EXPECT_EQ("e1.a.Begin e2.a.Begin e3.a.Begin "
              "e1.a.MoveBefore e2.a.Deactivate e2.a.~ e3.a.MoveBefore "
              "physics e1.a.MoveAfter e3.a.MoveAfter e1.a.Render e3.a.Render",
              this->TakeLog());
    EXPECT_EQ("e1 e3", Order(this->entityManager));
    // the entity, its dispatcher and its attribute bag went at the frame's end
    EXPECT_EQ(liveObjectsInFrame - 3, Foundation::RefCounted::GetNumLiveObjects());
}

// Raw pointers are enough because the manager owns the entity. When a property removes its own
// entity in Begin, all properties are deactivated in attach order and destroyed in reverse order.
// The rest of that entity's passes are skipped, while the other entity runs its full frame.
TEST_F(GameTest, APropertyRemovingItsOwnEntityStopsThatEntitysPhase)
{
    // the manager holds the only reference to the entity and its properties
    Game::Entity* self = this->Attach("self", {"a", "b", "c"});
    this->Attach("other");
    TestProperty* first = Prop(self, 0);
    first->onHook = [this, first](const std::string& hook) {
        if (hook == "Begin")
        {
            this->entityManager->RemoveEntity(first->GetEntity());
        }
    };
    this->TakeLog();

    this->entityManager->OnFrame();
    EXPECT_EQ("self.a.Begin self.a.Deactivate self.b.Deactivate self.c.Deactivate self.c.~ self.b.~ self.a.~ "
              "other.a.Begin other.a.MoveBefore physics other.a.MoveAfter other.a.Render",
              this->TakeLog());
    EXPECT_EQ("other", Order(this->entityManager));

    // outside a frame the removal is immediate: the entity still outlives
    // the hook that removed it
    Game::Entity* last = this->Attach("last", {"a", "b"});
    TestProperty* lastFirst = Prop(last, 0);
    lastFirst->onHook = [this, lastFirst](const std::string& hook) {
        if (hook == "RenderDebug")
        {
            this->entityManager->RemoveEntity(lastFirst->GetEntity());
        }
    };
    this->TakeLog();
    this->entityManager->OnRenderDebug();
    EXPECT_EQ("other.a.RenderDebug last.a.RenderDebug last.a.Deactivate last.b.Deactivate last.b.~ last.a.~",
              this->TakeLog());
    EXPECT_EQ("other", Order(this->entityManager));
}

// An entity attached and removed within one pass is activated, deactivated and destroyed without
// ever taking a slot.
TEST_F(GameTest, AnEntityAttachedAndRemovedInOneFrameNeverEntersTheArray)
{
    Ptr<Game::Entity> e1 = this->Attach("e1");
    Prop(e1, 0)->onHook = [this](const std::string& hook) {
        if (hook == "Render")
        {
            Ptr<Game::Entity> brief = this->Attach("brief");
            this->entityManager->RemoveEntity(brief);
        }
    };
    this->entityManager->OnFrame();
    EXPECT_EQ("e1", Order(this->entityManager));
    EXPECT_NE(std::string::npos, this->TakeLog().find("brief.a.Activate brief.a.Deactivate brief.a.~"));
}

// Entities attached during a frame take the released slots from the front, the most recently
// attached first. Those left over are appended, also newest first, and unused holes are compacted
// away. Trace of the second case: e1 and e3 leave holes at 1 and 3; n3 fills slot 1, n2 fills slot
// 3, and n1 is appended.
TEST_F(GameTest, NewEntitiesFillHolesFromTheFrontMostRecentFirst)
{
    struct Case
    {
        std::vector<int> removed;
        int added;
        const char* order;
    };
    const Case cases[] = {
        {{}, 3, "e0 e1 e2 e3 n3 n2 n1"},
        {{1, 3}, 3, "e0 n3 e2 n2 n1"},
        {{0, 1, 2}, 1, "n1 e3"},
        {{0, 1, 2, 3}, 0, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<Ptr<Game::Entity>> olds;
        for (int i = 0; i < 4; i++)
        {
            olds.push_back(this->Attach(("e" + std::to_string(i)).c_str()));
        }
        // The hook captures the case and the old entities by reference. That is valid because
        // OnFrame runs within the same loop pass.
        Prop(olds[0], 0)->onHook = [&](const std::string& hook) {
            if (hook == "MoveAfter")
            {
                for (int index : c.removed)
                {
                    this->entityManager->RemoveEntity(olds[index]);
                }
                for (int i = 1; i <= c.added; i++)
                {
                    this->Attach(("n" + std::to_string(i)).c_str());
                }
            }
        };
        this->entityManager->OnFrame();
        EXPECT_EQ(c.order, Order(this->entityManager)) << c.added;
        // every entity in the array is found by its id
        for (int i = 0; i < this->entityManager->GetNumEntities(); i++)
        {
            Game::Entity* entity = this->entityManager->GetEntityAt(i);
            EXPECT_EQ(entity, this->entityManager->GetEntityById(entity->GetUniqueId()).get());
        }
        // Clears the array so each case starts from four fresh entities.
        this->entityManager->RemoveAllEntities();
    }
}

// An entity attached from the sleeping pool is counted in the kernel variables and holds its slot.
// It gets no hook calls and is not found by id or by a live-only name lookup. A name lookup that
// includes sleeping entities still finds it.
TEST_F(GameTest, SleepingEntitiesAreCountedButNeitherCalledNorFoundById)
{
    this->Attach("live");
    Ptr<Game::Entity> sleeper = this->MakeEntity("sleeper", {"a"}, Game::Entity::SleepingPool);
    this->entityManager->AttachEntity(sleeper);
    this->TakeLog();

    this->entityManager->OnFrame();
    EXPECT_EQ(std::string::npos, this->TakeLog().find("sleeper"));
    EXPECT_EQ(2, Watched(nKernelServer::Instance(), "veldoNumEntities"));
    EXPECT_EQ(1, Watched(nKernelServer::Instance(), "veldoNumLiveEntities"));
    EXPECT_EQ(1, Watched(nKernelServer::Instance(), "veldoNumSleepingEntities"));
    EXPECT_FALSE(this->entityManager->GetEntityById(sleeper->GetUniqueId()).isvalid());
    EXPECT_FALSE(this->entityManager->ExistsEntityById(sleeper->GetUniqueId()));
    EXPECT_EQ(sleeper.get(), this->entityManager->GetEntityAt(1).get());
    EXPECT_FALSE(this->entityManager->GetEntityByName("sleeper", true).isvalid());
    EXPECT_EQ(sleeper.get(), this->entityManager->GetEntityByName("sleeper", false).get());
}

// DeleteEntity takes the entity's row out of "_Entities" at once, found by its GUID. Outside a
// frame the entity also leaves the array at once. Select joins the rows with "|".
TEST_F(GameTest, DeletingAnEntityRemovesItsRowAtOnce)
{
    this->OpenWorld({{"INSTANCE", "Ship", "g1", "Red"}, {"INSTANCE", "Ship", "g2", "Blue"},
                     {"INSTANCE", "Ship", "g3", "Green"}});
    Ptr<Game::Entity> red = this->MakeEntity("Red");
    red->SetString(Attr::GUID, "g1");
    this->entityManager->AttachEntity(red);
    Ptr<Game::Entity> blue = this->MakeEntity("Blue");
    blue->SetString(Attr::GUID, "g2");
    this->entityManager->AttachEntity(blue);

    this->entityManager->DeleteEntity(red);
    EXPECT_EQ("g2|g3", this->Select("SELECT GUID FROM _Entities"));
    EXPECT_EQ("Blue", Order(this->entityManager));

    // during a frame, by its own property: the row goes at once, the slot
    // at the frame's end
    TestProperty* prop = Prop(blue, 0);
    std::string rowsInFrame;
    prop->onHook = [&](const std::string& hook) {
        if (hook == "MoveBefore")
        {
            this->entityManager->DeleteEntity(prop->GetEntity());
            rowsInFrame = this->Select("SELECT GUID FROM _Entities") + " / " + Order(this->entityManager);
        }
    };
    this->entityManager->OnFrame();
    // During a frame the row is gone straight away, while the slot shows "-" until the frame ends.
    EXPECT_EQ("g3 / -", rowsInFrame);
    EXPECT_EQ("", Order(this->entityManager));
}

// GetEntitiesByAttrs matches entities in array order. With onlyLive false it includes sleeping
// entities, and with firstMatch it stops at the first one. With two attributes an entity must
// match both, which leaves only b.
TEST_F(GameTest, LookupsByAttributesAndName)
{
    Ptr<Game::Entity> a = this->Attach("a");
    a->SetInt(Attr::AnimIndex, 1);
    Ptr<Game::Entity> b = this->Attach("b");
    b->SetInt(Attr::AnimIndex, 1);
    b->SetFloat(Attr::Time, 0.5f);
    Ptr<Game::Entity> c = this->MakeEntity("c", {}, Game::Entity::SleepingPool);
    c->SetInt(Attr::AnimIndex, 1);
    this->entityManager->AttachEntity(c);
    this->OpenWorld({});

    nArray<Db::Attribute> index1;
    index1.Append(Db::Attribute(Attr::AnimIndex, 1));
    nArray<Db::Attribute> both = index1;
    both.Append(Db::Attribute(Attr::Time, 0.5f));
    nArray<Db::Attribute> index2;
    index2.Append(Db::Attribute(Attr::AnimIndex, 2));

    struct Case
    {
        const nArray<Db::Attribute>* attrs;
        bool onlyLive;
        bool firstMatch;
        std::vector<Game::Entity*> found;
    };
    const Case cases[] = {
        {&index1, true, false, {a, b}},
        {&index1, false, false, {a, b, c}},
        {&index1, true, true, {a}},
        {&both, true, false, {b}},
        {&index2, false, false, {}},
    };
    // the world has no such columns: the database step fails quietly
    testing::internal::CaptureStdout();
    for (const Case& cs : cases)
    {
        nArray<Ptr<Game::Entity>> result =
            this->entityManager->GetEntitiesByAttrs(*cs.attrs, cs.onlyLive, cs.firstMatch, false);
        std::vector<Game::Entity*> found;
        for (int i = 0; i < result.Size(); i++)
        {
            found.push_back(result[i]);
        }
        EXPECT_EQ(cs.found, found) << cs.attrs->Size() << cs.onlyLive << cs.firstMatch;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a.get(), this->entityManager->GetEntityByName("a", true).get());
    EXPECT_FALSE(this->entityManager->GetEntityByName("nobody", false).isvalid());
    EXPECT_EQ(3, this->entityManager->GetNumEntities());
}

// A name lookup that includes sleeping entities loads a missing entity from the world's INSTANCE
// rows. It attaches the entity to the sleeping pool, active and with its row's attributes. The
// TEMPLATE row also named "Red" does not count as a second match.
TEST_F(GameTest, ByNameLookupsLoadSleepingEntitiesFromTheDatabase)
{
    this->OpenWorld({{"INSTANCE", "Ship", "g1", "Red"}, {"INSTANCE", "Ship", "g2", "Twin"},
                     {"INSTANCE", "Ship", "g3", "Twin"}, {"TEMPLATE", "Ship", "t1", "Red"}});

    EXPECT_FALSE(this->entityManager->GetEntityByName("Red", true).isvalid());
    Ptr<Game::Entity> red = this->entityManager->GetEntityByName("Red", false);
    ASSERT_TRUE(red.isvalid());
    EXPECT_EQ(Game::Entity::SleepingPool, red->GetEntityPool());
    EXPECT_TRUE(red->IsActive());
    EXPECT_STREQ("g1", red->GetString(Attr::GUID).Get());
    EXPECT_STREQ("Ship", red->GetString(Attr::_Category).Get());
    EXPECT_EQ(1, this->entityManager->GetNumEntities());
    // found in memory now: not loaded twice
    EXPECT_EQ(red.get(), this->entityManager->GetEntityByName("Red", false).get());
    EXPECT_EQ(1, this->entityManager->GetNumEntities());

    testing::internal::CaptureStdout();
    // Two INSTANCE rows with the same name give no entity, and the lookup prints a message
    // instead.
    EXPECT_FALSE(this->entityManager->GetEntityByName("Twin", false).isvalid());
    EXPECT_EQ("EntityManager::GetEntityByName: found 2 entities with the name 'Twin'! name must be unique!\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(GameTest, EntityManagerMisuseIsFatal)
{
    // Attaching null and removing an entity that was never attached are both fatal. The stranger
    // is activated first and deactivated afterwards so its state stays balanced.
    EXPECT_OSTREL_FATAL(this->entityManager->AttachEntity(0), "expression: entity\nfile: .*entitymanager");
    Ptr<Game::Entity> stranger = this->MakeEntity("stranger");
    stranger->OnActivate();
    EXPECT_OSTREL_FATAL(this->entityManager->RemoveEntity(stranger), "expression: iter\n");
    stranger->OnDeactivate();

    Ptr<Game::Entity> noGuid = this->Attach("noGuid");
    // DeleteEntity needs a GUID to find the row, and its assertion fires on an entity without one.
    EXPECT_OSTREL_FATAL(this->entityManager->DeleteEntity(noGuid), "entity->HasAttr\\(Attr::GUID\\)");
    Prop(noGuid, 0)->onHook = [this](const std::string& hook) {
        if (hook == "Render")
        {
            this->entityManager->RemoveAllEntities();
        }
    };
    // Removing all entities from inside a frame is fatal. The hook is reset afterwards so later
    // frames do not repeat the call.
    EXPECT_OSTREL_FATAL(this->entityManager->OnFrame(), "!this->isInOnFrame");
    Prop(noGuid, 0)->onHook = nullptr;

    // Dropping the test's reference to the manager and closing the game features while an entity
    // is still attached trips the check that no entities remain.
    EXPECT_OSTREL_FATAL(this->entityManager = nullptr; this->world.Subsystems().CloseGameFeatures(),
                        "0 == this->entities.Size\\(\\)");
}
