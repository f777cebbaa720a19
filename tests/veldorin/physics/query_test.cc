//------------------------------------------------------------------------------
//  Collision and ray queries: shape contacts, rays with their filters, the
//  entity queries, and contact points that name entities and bodies.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "gfx2/ngfxserver2.h"
#include "physics/filterset.h"
#include "physics/ray.h"
#include "support/testenv.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>

using physicstest::At;

// The box of size 2 centred at x 1.9 has its near face at 0.9. The unit sphere at the origin
// reaches to 1.0, so the depth is 0.1 and the contact normal runs along x. Both shapes are static,
// so the entity id and body id are 0.
TEST_F(PhysicsTest, SphereTouchingABoxGivesOneContact)
{
    Ptr<Physics::Shape> box = this->AddStaticBox(vector3(1.9f, 0.0f, 0.0f), vector3(2.0f, 2.0f, 2.0f), "Wood");
    Ptr<Physics::Shape> sphere = this->AddStaticSphere(vector3(), 1.0f);
    // far away: not touched
    this->AddStaticBox(vector3(10.0f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f));

    nArray<Physics::ContactPoint> contacts;
    // An empty filter set filters nothing out.
    Physics::FilterSet none;
    sphere->Collide(none, contacts);
    ASSERT_EQ(1, contacts.Size());
    EXPECT_EQ(Material("Wood"), contacts[0].materialType);
    EXPECT_EQ(0, contacts[0].entityId);
    EXPECT_EQ(0, contacts[0].rigidBodyId);
    EXPECT_NEAR(0.1f, contacts[0].depth, 1e-4f);
    // Only the axis of the normal is checked, not its sign.
    EXPECT_NEAR(1.0f, std::fabs(contacts[0].upVector.x), 1e-4f);

    // a filtered material hides the box
    Physics::FilterSet noWood;
    noWood.AddMaterialType(Material("Wood"));
    // The same contacts array is reused; the expected size of 0 shows that each Collide call
    // replaces what the array held.
    sphere->Collide(noWood, contacts);
    EXPECT_EQ(0, contacts.Size());
}

// From the start at x -10, the sphere surface at x -1 lies 9 units away. A vector of 20 passes
// through it, 9.5 ends just inside it, 8.5 stops short of it, and the reversed and zero vectors
// never reach it.
TEST_F(PhysicsTest, RayHitsTheNearSurfaceWithinItsLength)
{
    this->AddStaticSphere(vector3(), 1.0f, "Rubber");
    const vector3 start(-10.0f, 0.0f, 0.0f);
    const struct Case
    {
        const char* what;
        vector3 vec;
        bool hit;
    } cases[] = {
        {"through the sphere", {20.0f, 0.0f, 0.0f}, true},
        {"ending inside", {9.5f, 0.0f, 0.0f}, true},
        {"ending short", {8.5f, 0.0f, 0.0f}, false},
        {"pointing away", {-20.0f, 0.0f, 0.0f}, false},
        {"of no length", {0.0f, 0.0f, 0.0f}, false},
    };
    Physics::FilterSet none;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Physics::ContactPoint* contact = this->server->GetClosestContactAlongRay(start, c.vec, none);
        ASSERT_EQ(c.hit, nullptr != contact);
        // The server keeps the contact points of the last query, and they must agree with the
        // returned closest contact.
        EXPECT_EQ(c.hit, this->server->GetContactPoints().Size() > 0);
        if (contact)
        {
            EXPECT_NEAR(-1.0f, contact->position.x, 1e-4f);
            // Here depth is the distance from the ray start to the hit: 9 units.
            EXPECT_NEAR(9.0f, contact->depth, 1e-4f);
            EXPECT_EQ(Material("Rubber"), contact->materialType);
            // The hit is on a static shape, so it names no entity and no body.
            EXPECT_EQ(nullptr, contact->GetEntity());
            EXPECT_EQ(nullptr, contact->GetRigidBody());
        }
    }
}

TEST_F(PhysicsTest, AMadeRayKeepsItsSegmentAndCastsItWhereItIsPlaced)
{
    this->AddStaticSphere(vector3(), 1.0f, "Rubber");
    // A zero vector has no length and finds nothing wherever it is cast.
    Ptr<Physics::Ray> ray = this->server->CreateRay(vector3(-10.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(vector3(-10.0f, 0.0f, 0.0f).IsEqual(ray->GetOrigin(), 0.0f));
    nArray<Physics::ContactPoint> contacts;
    EXPECT_EQ(0, ray->DoRayCheck(matrix44::Identity(), contacts));

    ray = this->server->CreateRay(vector3(-10.0f, 0.0f, 0.0f), vector3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(vector3(20.0f, 0.0f, 0.0f).IsEqual(ray->GetVector(), 0.0f));
    // The direction is the normalised vector (20, 0, 0) / 20.
    EXPECT_TRUE(vector3(1.0f, 0.0f, 0.0f).IsEqual(ray->GetDirection(), 1e-6f));
    ASSERT_EQ(1, ray->DoRayCheck(matrix44::Identity(), contacts));
    EXPECT_NEAR(-1.0f, contacts[0].position.x, 1e-4f);

    // placed 5 units up it passes over the sphere; the contacts found stay
    EXPECT_EQ(0, ray->DoRayCheck(At(vector3(0.0f, 5.0f, 0.0f)), contacts));
    EXPECT_EQ(1, contacts.Size());
}

// The start at the origin lies inside the shooter, a sphere of radius 1. Without a filter the
// shooter itself is the closest hit. Once it is excluded, the target at x 5 with radius 1 is met
// at x 4.
TEST_F(PhysicsTest, RayPassesThroughExcludedEntities)
{
    // the ray starts inside the shooter and meets the target behind it
    Ptr<Physics::Entity> shooter = this->AddSphereBody(vector3(), 1.0f);
    Ptr<Physics::Entity> target = this->AddSphereBody(vector3(5.0f, 0.0f, 0.0f), 1.0f);
    const vector3 start;
    const vector3 vec(2000.0f, 0.0f, 0.0f);

    Physics::FilterSet none;
    const Physics::ContactPoint* contact = this->server->GetClosestContactAlongRay(start, vec, none);
    ASSERT_TRUE(contact);
    EXPECT_EQ(shooter, contact->GetEntity());

    Physics::FilterSet notMe;
    notMe.AddEntityId(shooter->GetUniqueId());
    contact = this->server->GetClosestContactAlongRay(start, vec, notMe);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(4.0f, contact->position.x, 1e-4f);
    EXPECT_EQ(target, contact->GetEntity());
    EXPECT_EQ(Body(target), contact->GetRigidBody());

    // the same by body id; excluding both leaves nothing
    Physics::FilterSet notMyBody;
    // Excluding the shooter's body id has the same effect as excluding the shooter's entity id.
    notMyBody.AddRigidBodyId(Body(shooter)->GetUniqueId());
    EXPECT_EQ(target, this->server->GetClosestContactAlongRay(start, vec, notMyBody)->GetEntity());
    // notMe now excludes both entities, so RayCheck finds nothing.
    notMe.AddEntityId(target->GetUniqueId());
    EXPECT_FALSE(this->server->RayCheck(start, vec, notMe));
}

TEST_F(PhysicsGfxTest, MouseRayPicksWhatTheCameraLooksAt)
{
    nGfxServer2* gfx = this->engine.Gfx();
    // the eye 10 units up the z axis, looking down it at a sphere
    gfx->SetTransform(nGfxServer2::View, At(vector3(0.0f, 0.0f, -10.0f)));
    this->AddStaticSphere(vector3(), 1.0f);
    Physics::FilterSet none;

    // The mouse position (0.5, 0.5) is the middle of the screen. From the eye, the sphere's top at
    // z 1 lies 9 units away, so a length of 100 reaches it, a length of 5 does not, and the screen
    // corner looks past the sphere.
    const Physics::ContactPoint* contact = this->server->GetClosestContactUnderMouse(vector2(0.5f, 0.5f), 100.0f, none);
    ASSERT_TRUE(contact);
    EXPECT_NEAR(1.0f, contact->position.z, 1e-3f);
    EXPECT_NEAR(0.0f, contact->position.x, 1e-3f);
    // too short to reach, or beside the sphere
    EXPECT_EQ(nullptr, this->server->GetClosestContactUnderMouse(vector2(0.5f, 0.5f), 5.0f, none));
    EXPECT_EQ(nullptr, this->server->GetClosestContactUnderMouse(vector2(0.0f, 0.0f), 100.0f, none));
}

// The two spheres at x ±0.5 with radius 0.5 belong to one entity inside the query sphere of radius
// 2. The excluded entity is filtered out, farAway lies outside, and the static ground box is not
// an entity.
TEST_F(PhysicsTest, EntityQueriesListEachTouchedEntityOnce)
{
    // two shapes of one body inside the query sphere, and the ground
    Ptr<Physics::Entity> twoShapes =
        this->AddBody({this->server->CreateSphereShape(At(vector3(-0.5f, 0.0f, 0.0f)), Material("Metal"), 0.5f),
                       this->server->CreateSphereShape(At(vector3(0.5f, 0.0f, 0.0f)), Material("Metal"), 0.5f)},
                      matrix44());
    Ptr<Physics::Entity> excluded = this->AddSphereBody(vector3(0.0f, 1.0f, 0.0f), 0.5f);
    Ptr<Physics::Entity> farAway = this->AddSphereBody(vector3(20.0f, 0.0f, 0.0f), 0.5f);
    this->AddStaticBox(vector3(0.0f, -1.0f, 0.0f), vector3(10.0f, 0.5f, 10.0f));
    Physics::FilterSet filter;
    filter.AddEntityId(excluded->GetUniqueId());

    // The result is pre-filled with farAway. The return value of 1 counts only what the query
    // appended, so twoShapes lands at index 1 and appears once despite having two shapes.
    nArray<Ptr<Physics::Entity>> result;
    result.Append(farAway);
    EXPECT_EQ(1, this->server->GetEntitiesInSphere(vector3(), 2.0f, filter, result));
    ASSERT_EQ(2, result.Size());
    EXPECT_EQ(twoShapes, result[1]);

    // a box scaled through its transform, and the same box of no size
    result.Clear();
    // The box is scaled 4 times through its transform and centred at x 18, so it takes in the
    // sphere at x 20 but not the bodies near the origin.
    matrix44 m;
    m.Scale(vector3(4.0f, 4.0f, 4.0f));
    m.SetTranslation(vector3(18.0f, 0.0f, 0.0f));
    EXPECT_EQ(1, this->server->GetEntitiesInBox(vector3(4.0f, 4.0f, 4.0f), m, filter, result));
    ASSERT_EQ(1, result.Size());
    EXPECT_EQ(farAway, result[0]);
    // A box with zero size along x touches nothing.
    EXPECT_EQ(0, this->server->GetEntitiesInBox(vector3(0.0f, 4.0f, 4.0f), m, filter, result));
    // the temporary shapes are gone again
    EXPECT_EQ(5, dSpaceGetNumGeoms(this->level->GetOdeDynamicSpaceId()) +
                     dSpaceGetNumGeoms(this->level->GetOdeStaticSpaceId()));
}

// The contact resolves its entity by id. The entity was never attached and has no composite, so
// body id 1 still resolves to no body.
TEST_F(PhysicsTest, ContactPointsForgetWhatIsGone)
{
    Ptr<Physics::Entity> loose = Physics::Entity::Create();
    Physics::ContactPoint contact;
    contact.entityId = loose->GetUniqueId();
    contact.rigidBodyId = 1;
    // an entity without a composite has no body
    EXPECT_EQ(loose, contact.GetEntity());
    EXPECT_EQ(nullptr, contact.GetRigidBody());

    // Once the last reference is released, the id resolves to nothing, so a contact point holds
    // ids rather than references.
    loose = nullptr;
    EXPECT_EQ(nullptr, contact.GetEntity());
    EXPECT_EQ(nullptr, contact.GetRigidBody());
    contact.entityId = 0;
    EXPECT_EQ(nullptr, contact.GetEntity());
}

TEST_F(PhysicsTest, QueriesNeedACurrentLevel)
{
    this->server->SetLevel(nullptr);
    // without a level the frame does nothing
    this->FrameAt(1.0);
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_OSTREL_FATAL(this->server->GetOdeWorldId(), "this->curLevel.isvalid\\(\\)");
    nArray<Ptr<Physics::Entity>> result;
    Physics::FilterSet none;
    EXPECT_OSTREL_FATAL(this->server->GetEntitiesInSphere(vector3(), 1.0f, none, result), "this->GetLevel\\(\\)");
}

// The copy starts as big and is then assigned small. Ids from big's three lists must all
// disappear, not merge with small's.
TEST(FilterSet, AssignmentReplacesAllThreeLists)
{
    Physics::FilterSet big;
    big.AddEntityId(1);
    big.AddEntityId(2);
    big.AddRigidBodyId(3);
    big.AddMaterialType(4);
    Physics::FilterSet small;
    small.AddEntityId(7);

    Physics::FilterSet copy(big);
    copy = small;
    EXPECT_TRUE(copy.CheckEntityId(7));
    for (int gone : {1, 2})
    {
        EXPECT_FALSE(copy.CheckEntityId(gone));
    }
    EXPECT_FALSE(copy.CheckRigidBodyId(3));
    EXPECT_FALSE(copy.CheckMaterialType(4));

    // copies are independent, and a set assigned to itself keeps its ids
    small.AddEntityId(8);
    EXPECT_FALSE(copy.CheckEntityId(8));
    // Assigning through a reference to big is what makes the self-assignment.
    const Physics::FilterSet& same = big;
    big = same;
    EXPECT_TRUE(big.CheckEntityId(2));
    EXPECT_TRUE(big.CheckMaterialType(4));
}
