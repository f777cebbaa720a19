//------------------------------------------------------------------------------
//  Managers::EnvQueryManager: the entity under the mouse, entities in a
//  sphere, a box and a screen rectangle, always mapped to live entities.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "gfx2/ngfxserver2.h"
#include "graphics/entity.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "input/server.h"
#include "managers/envquerymanager.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "support/testenv.h"
#include "ui/server.h"
#include "ui/window.h"

namespace
{
/// answers the queries with what the test put in
class ScriptedPhysics : public Physics::Server
{
public:
    // Counts each call and records the mouse position and ray length the manager passes, then
    // returns the stored contact only while hasContact is set; the null return is what the manager
    // sees as a miss. The exclude set is ignored.
    const Physics::ContactPoint* GetClosestContactUnderMouse(const vector2& mousePos, float length,
                                                            const Physics::FilterSet& /*excludeSet*/) override
    {
        this->numMouseQueries++;
        this->askedMousePos = mousePos;
        this->askedLength = length;
        return this->hasContact ? &this->contact : 0;
    }
    // Records the centre and radius, then hands back every body in touching, ownerless and
    // duplicate ones included, so whatever filtering the test observes is the manager's own.
    int GetEntitiesInSphere(const vector3& pos, float radius, const Physics::FilterSet& /*excludeSet*/,
                            nArray<Ptr<Physics::Entity>>& result) override
    {
        this->askedPos = pos;
        this->askedRadius = radius;
        return this->Touching(result);
    }
    // The box extents are stored in askedPos, the same field the sphere query uses for its centre,
    // so after a box query askedPos holds the scale, not a position.
    int GetEntitiesInBox(const vector3& scale, const matrix44& m, const Physics::FilterSet& /*excludeSet*/,
                         nArray<Ptr<Physics::Entity>>& result) override
    {
        this->askedPos = scale;
        this->askedTransform = m;
        return this->Touching(result);
    }

    // False by default, so a frame run before ContactOn is a miss.
    bool hasContact = false;
    Physics::ContactPoint contact;
    nArray<Ptr<Physics::Entity>> touching;
    // Lets a test prove the physics pick was skipped, not merely that it found nothing.
    int numMouseQueries = 0;
    vector2 askedMousePos;
    float askedLength = 0.0f;
    vector3 askedPos;
    float askedRadius = 0.0f;
    matrix44 askedTransform;

private:
    // Appends instead of replacing, so anything already in result stays. The count returned is the
    // size of touching, not of result.
    int Touching(nArray<Ptr<Physics::Entity>>& result)
    {
        for (int i = 0; i < this->touching.Size(); i++)
        {
            result.Append(this->touching[i]);
        }
        return this->touching.Size();
    }
};

// Only the mouse position is overridden. Tests write mousePos directly before calling OnFrame.
class MouseInput : public Input::Server
{
public:
    const vector2& GetMousePos() const override { return this->mousePos; }
    vector2 mousePos;
};

/// answers the pick frustum with the entities the test put in
class ScriptedGraphics : public Graphics::Server
{
public:
    // Records the look-at point, field of view and aspect that the manager derives from the screen
    // rectangle. It then appends the scripted entities to the caller's array without clearing it.
    void GetEntitiesInFrustum(const vector3& lookAt, float fovDegrees, float aspect,
                              nArray<Ptr<Graphics::Entity>>& entities) override
    {
        this->numQueries++;
        this->askedLookAt = lookAt;
        this->askedFov = fovDegrees;
        this->askedAspect = aspect;
        for (int i = 0; i < this->inFrustum.Size(); i++)
        {
            entities.Append(this->inFrustum[i]);
        }
    }

    nArray<Ptr<Graphics::Entity>> inFrustum;
    // Stays 0 when the manager rejects a rectangle before asking graphics.
    int numQueries = 0;
    vector3 askedLookAt;
    float askedFov = 0.0f;
    float askedAspect = 0.0f;
};

class EnvQueryTest : public GameTest
{
protected:
    // Ownership passes to the GameTest base through the return value. The fixture keeps only a raw
    // pointer, which TearDown just nulls.
    Physics::Server* NewPhysics() override
    {
        this->scripted = new ScriptedPhysics;
        return this->scripted;
    }

    void StartEngine() override
    {
        // graphics entities take their render variables' handles from the
        // variable server
        this->world.StartEngine(
            {nServerTable::Resource, nServerTable::Sql, nServerTable::Variable, nServerTable::Gui});
    }

    // Base SetUp runs first so the game server and entity manager exist. The input, UI and
    // graphics servers are then created before the manager, which is added to the game server
    // last.
    void SetUp() override
    {
        GameTest::SetUp();
        this->input = new MouseInput;
        this->uiServer = UI::Server::Create();
        this->graphics = new ScriptedGraphics;
        this->envQuery = Managers::EnvQueryManager::Create();
        this->gameServer->AddManager(this->envQuery);
    }

    // The manager is released first and the servers after it, all before the base TearDown takes
    // down the game server that owns the physics server.
    void TearDown() override
    {
        this->envQuery = 0;
        this->graphics = 0;
        this->uiServer = 0;
        this->input = 0;
        this->scripted = nullptr;
        GameTest::TearDown();
    }

    /// a physics entity that belongs to the game entity (0 for none)
    Ptr<Physics::Entity> PhysicsOf(Game::Entity* owner)
    {
        Ptr<Physics::Entity> entity = Physics::Entity::Create();
        // The manager maps bodies back to game entities through this id. A null owner leaves 0.
        entity->SetUserData(owner ? owner->GetUniqueId() : 0);
        return entity;
    }

    Ptr<Graphics::Entity> GraphicsOf(Game::Entity* owner)
    {
        Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
        // Same scheme as PhysicsOf, but for graphics entities the owner id is what maps a frustum
        // hit to a game entity.
        entity->SetOwnerEntityId(owner ? owner->GetUniqueId() : 0);
        return entity;
    }

    // Uses a fixed point (1,2,3) and normal +z so tests can compare exactly. entityId is the
    // physics entity's unique id, and a null entity gives 0, the static-geometry case.
    void ContactOn(Physics::Entity* entity)
    {
        this->scripted->hasContact = true;
        this->scripted->contact.position = vector3(1.0f, 2.0f, 3.0f);
        this->scripted->contact.upVector = vector3(0.0f, 0.0f, 1.0f);
        this->scripted->contact.entityId = entity ? entity->GetUniqueId() : 0;
    }

    // Joins Name attributes with single blanks, so an expected "b a" checks both the order and the
    // absence of duplicates. An empty array gives "".
    static std::string Names(const nArray<Ptr<Game::Entity>>& entities)
    {
        std::string text;
        for (int i = 0; i < entities.Size(); i++)
        {
            text += i ? " " : "";
            text += entities[i]->GetString(Attr::Name).Get();
        }
        return text;
    }

    ScriptedPhysics* scripted = nullptr;
    Ptr<MouseInput> input;
    Ptr<UI::Server> uiServer;
    Ptr<ScriptedGraphics> graphics;
    Ptr<Managers::EnvQueryManager> envQuery;
};
}

// The ray length of 5000 and the mouse position are read back from the scripted server, so this
// test pins both what the manager asks physics and what it reports from the contact.
TEST_F(EnvQueryTest, TheEntityUnderTheMouseComesFromTheClosestContact)
{
    Ptr<Game::Entity> ship = this->Attach("ship", {});
    Ptr<Physics::Entity> body = this->PhysicsOf(ship);
    this->ContactOn(body);
    this->input->mousePos = vector2(0.25f, 0.75f);

    this->envQuery->OnFrame();
    EXPECT_EQ(1, this->scripted->numMouseQueries);
    EXPECT_EQ(vector2(0.25f, 0.75f), this->scripted->askedMousePos);
    EXPECT_EQ(5000.0f, this->scripted->askedLength);
    EXPECT_TRUE(this->envQuery->HasMouseIntersection());
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), this->envQuery->GetMouseIntersectionPoint());
    EXPECT_EQ(vector3(0.0f, 0.0f, 1.0f), this->envQuery->GetMouseIntersectionNormal());
    EXPECT_EQ(ship.get(), this->envQuery->GetEntityUnderMouse().get());

    // removed after the hook: the id stays, the entity is no longer given out
    this->entityManager->RemoveEntity(ship);
    // The id was cached by the last OnFrame and survives the removal. The entity itself is not
    // handed out, so it is looked up again at each call rather than held from the frame.
    EXPECT_EQ(ship->GetUniqueId(), this->envQuery->GetEntityIdUnderMouse());
    EXPECT_FALSE(this->envQuery->GetEntityUnderMouse().isvalid());
}

TEST_F(EnvQueryTest, AHitWithoutAGameEntityHasAPointButNoEntity)
{
    // ownerless carries user data 0. gone gets a real id, then the test drops its reference after
    // ContactOn has captured that id, so the contact names a physics entity that is no longer
    // there.
    Ptr<Physics::Entity> ownerless = this->PhysicsOf(nullptr);
    Ptr<Physics::Entity> gone = this->PhysicsOf(nullptr);
    struct Case
    {
        const char* what;
        Physics::Entity* entity;
    };
    const Case cases[] = {
        {"static geometry", nullptr},
        {"physics entity of no game entity", ownerless},
        {"physics entity destroyed since the query", gone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->ContactOn(c.entity);
        // The comparison runs before the reset, while gone still points at the case's entity. Only
        // the third case releases it.
        if (c.entity == gone.get())
        {
            gone = 0;
        }
        this->envQuery->OnFrame();
        EXPECT_TRUE(this->envQuery->HasMouseIntersection());
        EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), this->envQuery->GetMouseIntersectionPoint());
        // All three cases end with id 0, so a missing physics entity and an ownerless one are
        // treated the same as static geometry.
        EXPECT_EQ(0, this->envQuery->GetEntityIdUnderMouse());
        EXPECT_FALSE(this->envQuery->GetEntityUnderMouse().isvalid());
    }

    // a miss clears the point but keeps the last normal
    this->scripted->hasContact = false;
    this->envQuery->OnFrame();
    EXPECT_FALSE(this->envQuery->HasMouseIntersection());
    EXPECT_EQ(vector3(0.0f, 0.0f, 0.0f), this->envQuery->GetMouseIntersectionPoint());
    EXPECT_EQ(vector3(0.0f, 0.0f, 1.0f), this->envQuery->GetMouseIntersectionNormal());
}

TEST_F(EnvQueryTest, TheWorldIsNotPickedThroughAnOpenWindow)
{
    Ptr<Game::Entity> ship = this->Attach("ship", {});
    Ptr<Physics::Entity> body = this->PhysicsOf(ship);
    this->ContactOn(body);
    this->envQuery->OnFrame();
    ASSERT_TRUE(this->envQuery->GetEntityUnderMouse().isvalid());

    // With a window open the pick is skipped entirely: numMouseQueries stays at 1 from the first
    // frame, and the earlier hit and point are cleared as well.
    Ptr<UI::Window> window = UI::Window::Create();
    this->uiServer->AddWindow(window);
    this->envQuery->OnFrame();
    EXPECT_FALSE(this->envQuery->HasMouseIntersection());
    EXPECT_FALSE(this->envQuery->GetEntityUnderMouse().isvalid());
    EXPECT_EQ(vector3(0.0f, 0.0f, 0.0f), this->envQuery->GetMouseIntersectionPoint());
    EXPECT_EQ(1, this->scripted->numMouseQueries);
    // Removed so the window does not remain registered on the UI server when TearDown releases it.
    this->uiServer->RemoveWindow(window);
}

TEST_F(EnvQueryTest, SphereAndBoxGiveEachLiveEntityOnce)
{
    Ptr<Game::Entity> a = this->Attach("a", {});
    Ptr<Game::Entity> b = this->Attach("b", {});
    // Attached in the sleeping pool, so its body is left out of the results below, which list only
    // "b a".
    Ptr<Game::Entity> sleeper = this->MakeEntity("sleeper", {}, Game::Entity::SleepingPool);
    this->entityManager->AttachEntity(sleeper);
    // The test keeps this body after the entity is removed, so the body carries an id that no
    // longer names a live entity.
    Ptr<Game::Entity> removed = this->Attach("removed", {});
    Ptr<Physics::Entity> removedBody = this->PhysicsOf(removed);
    this->entityManager->RemoveEntity(removed);

    // b first; a owns two bodies
    this->scripted->touching.Append(this->PhysicsOf(b));
    this->scripted->touching.Append(this->PhysicsOf(a));
    this->scripted->touching.Append(this->PhysicsOf(nullptr));
    this->scripted->touching.Append(this->PhysicsOf(sleeper));
    this->scripted->touching.Append(removedBody);
    this->scripted->touching.Append(this->PhysicsOf(a));

    // The order follows the physics results and the first occurrence wins. The ownerless, sleeping
    // and removed bodies are dropped, and so is a's second body.
    EXPECT_EQ("b a", Names(this->envQuery->GetEntitiesInSphere(vector3(1.0f, 2.0f, 3.0f), 4.0f)));
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), this->scripted->askedPos);
    EXPECT_EQ(4.0f, this->scripted->askedRadius);

    matrix44 m;
    m.SetTranslation(vector3(5.0f, 0.0f, 0.0f));
    // The box query applies the same filtering. askedPos now holds the box scale (1,1,2).
    EXPECT_EQ("b a", Names(this->envQuery->GetEntitiesInBox(vector3(1.0f, 1.0f, 2.0f), m)));
    EXPECT_EQ(vector3(1.0f, 1.0f, 2.0f), this->scripted->askedPos);
    // A tolerance of 0 requires the transform to reach physics unchanged.
    EXPECT_TRUE(m.IsEqual(this->scripted->askedTransform, 0.0f));

    this->scripted->touching.Clear();
    // An empty physics result gives an empty array, not an error.
    EXPECT_EQ(0, this->envQuery->GetEntitiesInSphere(vector3(0.0f, 0.0f, 0.0f), 1.0f).Size());
}

TEST_F(EnvQueryTest, AScreenRectangleBecomesAPickFrustumFromTheCamera)
{
    Ptr<Game::Entity> a = this->Attach("a", {});
    this->graphics->inFrustum.Append(this->GraphicsOf(nullptr));
    this->graphics->inFrustum.Append(this->GraphicsOf(a));

    // the default camera: 60 degrees, eye at the origin looking down -z
    nArray<Ptr<Game::Entity>> found;
    // found is pre-filled with a. The expected "a a" shows the call appends without clearing, maps
    // a's graphics entity, and skips the ownerless one.
    found.Append(a);
    this->envQuery->GetEntitiesInScreenRect(rectangle(0.0f, 0.0f, 1.0f, 1.0f), found);
    EXPECT_EQ("a a", Names(found));
    // A full-screen rectangle keeps the camera's whole field of view. Its width 1 over height 1
    // gives aspect 1.
    EXPECT_NEAR(60.0f, this->graphics->askedFov, 1e-3f);
    EXPECT_FLOAT_EQ(1.0f, this->graphics->askedAspect);
    // For a centred rectangle the look-at lies straight down -z, at the start offset 0.1*1.1 plus
    // the distance 5000.
    const float nearStart = 0.1f * 1.1f;
    EXPECT_NEAR(0.0f, this->graphics->askedLookAt.x, 1e-3f);
    EXPECT_NEAR(0.0f, this->graphics->askedLookAt.y, 1e-3f);
    EXPECT_NEAR(-(nearStart + 5000.0f), this->graphics->askedLookAt.z, 1e-2f);

    // width and height are normalised units; the target lies under the centre
    this->envQuery->GetEntitiesInScreenRect(rectangle(0.5f, 0.5f, 1.0f, 0.75f), found);
    // Width 1.0-0.5 = 0.5 of the screen gives 60*0.5 = 30 degrees. Height 0.75-0.5 = 0.25 gives
    // aspect 0.5/0.25 = 2.
    EXPECT_NEAR(30.0f, this->graphics->askedFov, 1e-3f);
    EXPECT_FLOAT_EQ(2.0f, this->graphics->askedAspect);
    // The centre (0.75, 0.625) is right of and below the screen centre (0.5, 0.5), so the look-at
    // has positive x and negative y.
    EXPECT_GT(this->graphics->askedLookAt.x, 0.0f);
    EXPECT_LT(this->graphics->askedLookAt.y, 0.0f);
}

TEST_F(EnvQueryTest, ARectangleWithoutAreaPicksNothing)
{
    Ptr<Game::Entity> a = this->Attach("a", {});
    this->graphics->inFrustum.Append(this->GraphicsOf(a));
    nArray<Ptr<Game::Entity>> found;
    // The first rectangle has zero width and the second zero height. In the third, right is less
    // than left. Each of the three is rejected.
    this->envQuery->GetEntitiesInScreenRect(rectangle(0.5f, 0.5f, 0.5f, 0.8f), found);
    this->envQuery->GetEntitiesInScreenRect(rectangle(0.5f, 0.5f, 0.7f, 0.5f), found);
    this->envQuery->GetEntitiesInScreenRect(rectangle(0.7f, 0.5f, 0.5f, 0.8f), found);
    EXPECT_EQ(0, found.Size());
    // No frustum query at all, so the rejection happens before graphics is asked.
    EXPECT_EQ(0, this->graphics->numQueries);
}

TEST_F(EnvQueryTest, APickedGraphicsEntityOfNoLiveEntityIsAnError)
{
    Ptr<Game::Entity> removed = this->Attach("removed", {});
    // The graphics entity keeps the id of an entity removed before the query. Unlike the sphere
    // and box queries, which drop such bodies, the screen-rectangle pick fails an assertion naming
    // ExistsEntityById.
    this->graphics->inFrustum.Append(this->GraphicsOf(removed));
    this->entityManager->RemoveEntity(removed);
    nArray<Ptr<Game::Entity>> found;
    EXPECT_OSTREL_FATAL(this->envQuery->GetEntitiesInScreenRect(rectangle(0.0f, 0.0f, 1.0f, 1.0f), found),
                        "ExistsEntityById");
    // The fixture's manager already exists, so a second Create trips the singleton check.
    EXPECT_OSTREL_FATAL(Managers::EnvQueryManager::Create(), "0 == Singleton");
}
