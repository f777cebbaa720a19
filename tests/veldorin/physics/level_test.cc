//------------------------------------------------------------------------------
//  Physics::Level: the fixed step and its jumps, the entities' hooks,
//  contacts and their veto, collision sounds, and deactivation.
//------------------------------------------------------------------------------
#include "veldorin/physics/physicstest.h"

#include <cmath>

using physicstest::At;
using physicstest::Log;
using physicstest::LoggingEntity;

namespace
{
/// the entries of the log that end with the text
int CountEnding(const Log& log, const std::string& end)
{
    // Counts the entries whose tail equals end, for example "e.StepBefore" for "StepBefore"; the
    // size test runs first so that entry.size() - end.size() never wraps below zero.
    int n = 0;
    for (const std::string& entry : log)
    {
        n += (entry.size() >= end.size()) && (0 == entry.compare(entry.size() - end.size(), end.size(), end));
    }
    return n;
}
}

TEST_F(PhysicsTest, FixedStepRunsUpToTheTimeOrJumps)
{
    // Each case gives the sim time to start from, the time asked for and the number of 0.01 s
    // steps expected: 0.5 ahead runs 50, while 0.5001 ahead is more than half a second and is
    // jumped with no step, as is any time that is behind or equal.
    const struct Case
    {
        const char* what;
        double simTime;
        double time;
        int steps;
    } cases[] = {
        {"half a second ahead", 0.0, 0.5, 50},
        {"a step ahead", 0.0, 0.01, 1},
        {"ten steps from a later start", 0.2, 0.3, 10},
        {"just beyond half a second", 0.0, 0.5001, 0},
        {"behind", 1.0, 0.99, 0},
        {"equal", 0.25, 0.25, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // a fresh level starts its simulated time at 0
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        Ptr<LoggingEntity> entity = new LoggingEntity("e", &this->log);
        this->AddBody({}, matrix44(), true, entity);
        if (c.simTime > 0.0)
        {
            // reach the start by a jump, which runs no step
            this->FrameAt(c.simTime + 1.0);
            // Both calls jump: 1.0 ahead is more than half a second, and going back is behind, so
            // no step runs on the way to the start.
            this->FrameAt(c.simTime);
            ASSERT_EQ(0, this->level->GetNumSteps());
        }
        this->log.clear();

        this->FrameAt(c.time);
        EXPECT_EQ(c.steps, this->level->GetNumSteps());
        EXPECT_EQ(c.steps, CountEnding(this->log, "StepBefore"));
        EXPECT_EQ(c.steps, CountEnding(this->log, "StepAfter"));
        // the frame hooks run once however many steps there are
        EXPECT_EQ("e.FrameBefore", this->log.front());
        EXPECT_EQ("e.FrameAfter", this->log.back());
        EXPECT_EQ(1, CountEnding(this->log, "FrameBefore"));
        // With steps, time advances by 0.01 each, for example 0.2 + 10 × 0.01 = 0.3; with none,
        // the level lands exactly on the time asked for, such as 0.99 when behind.
        EXPECT_NEAR(c.steps ? c.simTime + c.steps * 0.01 : c.time, this->level->GetSimTime(), 1e-9);
    }
}

TEST_F(PhysicsTest, EntityHooksRunInAttachOrder)
{
    Ptr<LoggingEntity> first = new LoggingEntity("a", &this->log);
    Ptr<LoggingEntity> second = new LoggingEntity("b", &this->log);
    this->AddBody({}, matrix44(), true, first);
    this->AddBody({}, matrix44(), true, second);
    // Each entity gets Activate and then Attached before the next one is added.
    EXPECT_EQ("a.Activate a.Attached b.Activate b.Attached", physicstest::Join(this->log));
    EXPECT_EQ(this->level, first->GetLevel());

    this->log.clear();
    this->FrameAt(0.02);
    // 0.02 s is two steps, and each hook runs over all entities in attach order before the next
    // hook starts.
    EXPECT_EQ("a.FrameBefore b.FrameBefore a.StepBefore b.StepBefore a.StepAfter b.StepAfter a.StepBefore "
              "b.StepBefore a.StepAfter b.StepAfter a.FrameAfter b.FrameAfter",
              physicstest::Join(this->log));

    this->log.clear();
    this->level->RemoveEntity(first);
    // Removal runs the counterparts of the attach hooks in reverse: Removed, then Deactivate.
    EXPECT_EQ("a.Removed a.Deactivate", physicstest::Join(this->log));
    EXPECT_EQ(nullptr, first->GetLevel());
    EXPECT_EQ(1, this->level->GetNumEntities());
}

TEST_F(PhysicsTest, DeactivatingALevelRemovesTheEntitiesStillAttached)
{
    Ptr<LoggingEntity> entity = new LoggingEntity("e", &this->log);
    this->AddBody({this->server->CreateSphereShape(matrix44(), Material("Metal"), 1.0f)}, matrix44(), true, entity);
    // A static box with no entity, checked below to be detached along with the entity's shapes.
    Ptr<Physics::Shape> ground = this->AddStaticBox(vector3(0.0f, -2.0f, 0.0f), vector3(10.0f, 1.0f, 10.0f));
    Physics::RigidBody* body = Body(entity);
    this->log.clear();

    // Clearing the server's level deactivates the old one, which removes every entity and shape
    // still attached to it.
    this->server->SetLevel(nullptr);
    EXPECT_EQ("e.Removed e.Deactivate", physicstest::Join(this->log));
    EXPECT_FALSE(this->level->IsActive());
    EXPECT_EQ(0, this->level->GetNumEntities());
    EXPECT_EQ(0, this->level->GetNumShapes());
    EXPECT_FALSE(entity->IsActive());
    EXPECT_FALSE(body->IsAttached());
    EXPECT_FALSE(body->GetShapeAt(0)->IsAttached());
    EXPECT_FALSE(ground->IsAttached());

    // the level comes back with a fresh world the entity can join again
    this->server->SetLevel(this->level);
    // Adding the same entity again after reactivation attaches its body again.
    this->level->AttachEntity(entity);
    EXPECT_TRUE(body->IsAttached());
}

TEST_F(PhysicsTest, ContactsStopABodyUnlessAShapeRefuses)
{
    // a sphere flies at a wall 2 units away; only the refused contact lets it pass
    for (bool refuse : {false, true})
    {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        // A centre at 3 and a width of 1 put the near face at x = 2.5, so a sphere centre that
        // ends below 2.5 never got through.
        Ptr<Physics::Shape> wall = this->AddStaticBox(vector3(3.0f, 0.0f, 0.0f), vector3(1.0f, 10.0f, 10.0f));
        Ptr<LoggingEntity> entity = new LoggingEntity("e", &this->log);
        // This is the entity's answer to each contact, and false vetoes it.
        entity->acceptContacts = !refuse;
        this->AddBody({this->server->CreateSphereShape(matrix44(), Material("Metal"), 0.5f)}, matrix44(), true,
                      entity);
        Physics::RigidBody* body = Body(entity);
        body->SetLinearVelocity(vector3(10.0f, 0.0f, 0.0f));

        double t = 0.0;
        bool touched = false;
        for (int frame = 0; frame < 12; frame++)
        {
            this->FrameAt(t += 0.05);
            // Or-ed over the 12 frames, so a contact in any one of them counts.
            touched = touched || (entity->GetCollidedShapes().Size() > 0);
        }
        // asked either way, and the wall's count keeps growing
        EXPECT_TRUE(touched);
        EXPECT_GT(wall->GetNumCollisions(), 0);
        const float x = body->GetTransform().Translation().x;
        if (refuse)
        {
            // 12 frames of 0.05 s at 10 units/s would carry a free sphere about 6 units, well past
            // the wall's far face at 3.5.
            EXPECT_GT(x, 4.0f);
        }
        else
        {
            EXPECT_LT(x, 2.5f);
        }
    }
}

TEST_F(PhysicsTest, FastImpactsSoundOncePerQuarterSecond)
{
    Ptr<physicstest::SoundPort> port = new physicstest::SoundPort;
    // The port receives the sound messages that the frames produce, and it is unregistered at the
    // end.
    this->msgServer->RegisterPort(port);
    const struct Case
    {
        const char* what;
        const char* wall;
        float speed;
        int sounds;
    } cases[] = {
        {"fast Metal on Metal", "Metal", 2.0f, 1},
        {"slow Metal on Metal", "Metal", 0.2f, 0},
        {"fast Metal on Wood, a silent pair", "Wood", 2.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        // the sphere's surface is already 0.1 inside the wall: the first step touches
        this->AddStaticBox(vector3(0.9f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), c.wall);
        Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
        Body(ball)->SetLinearVelocity(vector3(c.speed, 0.0f, 0.0f));
        port->HandlePendingMessages();

        // the pair's first sound needs a server time above 0.25 s
        this->FrameAt(0.3);
        this->FrameAt(0.4);
        // A first sound in the frame at 0.3 bars the next one until 0.55, which is after the last
        // frame at 0.54, so a fast pair sounds exactly once.
        this->FrameAt(0.54);
        ASSERT_EQ(c.sounds, port->Count());
        if (c.sounds > 0)
        {
            // at the first step the speed has lost one step's damping
            const float speed = c.speed * 0.995f;
            EXPECT_STREQ("Clank", port->At(0)->name.Get());
            // Volume is the speed above 0.3 times 0.25: 2.0 × 0.995 = 1.99 gives 0.4225, while 0.2
            // is below 0.3 and stays silent.
            EXPECT_NEAR((speed - 0.3f) * 0.25f, port->At(0)->volume, 1e-4);
            // The contact lies near the wall's face at x = 0.4, and 0.11 allows for how far the
            // sphere has moved.
            EXPECT_NEAR(0.4f, port->At(0)->position.x, 0.11f);
            EXPECT_EQ(vector3(), port->At(0)->velocity);
        }
    }
    // Unregistered so that the port does not outlive the test.
    this->msgServer->UnregisterPort(port);
}
