//------------------------------------------------------------------------------
//  Properties::ActorPhysicsProperty: the character body it owns, the
//  movement messages steering it, walking a path, following an entity, the
//  smoothed transform after the step, and what a programming error ends
//  with.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "gfx2/nd3d9server.h"
#include "graphics/cameraentity.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "navigation/server.h"
#include "physics/boxshape.h"
#include "physics/charentity.h"
#include "physics/materialtable.h"
#include "platform/gfx/null/nulldevice.h"
#include "properties/actorphysicsproperty.h"
#include "support/testenv.h"
#include "support/veldorin/navmeshes.h"

#include <cmath>

using propertytest::At;
using Properties::ActorPhysicsProperty;

namespace
{
// Compares each component on its own with one tolerance, so a failure names the axis that is off;
// the default 1e-5 suits normalised values, and callers pass wider tolerances for positions the
// physics step has moved.
void ExpectNear(const vector3& expected, const vector3& actual, float tol = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Fixture that adds an open navigation server and a ground box to the property test base; the goto
// and follow tests take their paths from this server, with a map or without one.
class ActorTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        this->navServer = Navigation::Server::Create();
        this->navServer->Open();
        // flat ground with its top at y = 0
        const int stone = Physics::MaterialTable::StringToMaterialType("Stone");
        // A box centred at y = -0.5 with height 1 has its top at 0; the 400 by 400 extent keeps a
        // second of walking at 2.5 per second far from any edge.
        this->physicsLevel->AttachShape(
            this->physicsServer->CreateBoxShape(At(vector3(0, -0.5f, 0)), stone, vector3(400, 1, 400)));
    }
    void TearDown() override
    {
        // The guard lets teardown still reach the base class when the server was never set.
        if (this->navServer.isvalid())
        {
            // Entities go first, while the navigation server is still open, and the server is
            // closed before the base teardown runs.
            this->entityManager->RemoveAllEntities();
            this->navServer->Close();
            this->navServer = nullptr;
        }
        PropertyTest::TearDown();
    }

    /// an actor at the position, attached
    Ptr<Game::Entity> Actor(const vector3& position)
    {
        // The transform is set before attaching, so activation creates the body at that pose, as
        // the first test checks.
        Ptr<Game::Entity> entity = this->MakeEntity({"ActorPhysicsProperty"});
        entity->SetMatrix44(Attr::Transform, At(position));
        this->entityManager->AttachEntity(entity);
        return entity;
    }
    // Both return raw pointers that stay valid only while the entity holds its property; tests
    // that remove the entity keep Ptrs instead.
    static ActorPhysicsProperty* Prop(Game::Entity* entity) { return Find<ActorPhysicsProperty>(entity); }
    static Physics::CharEntity* Body(Game::Entity* entity)
    {
        // The static_cast depends on the body being a character entity, which the first test
        // confirms through RTTI.
        return static_cast<Physics::CharEntity*>(Prop(entity)->GetPhysicsEntity());
    }
    /// the game clock on by dt, then one frame with the physics at the new time
    void Frame(double dt = 1.0 / 60.0)
    {
        // Game time moves first so FrameAt steps the physics to the new time; the follow test's
        // once-a-second path renewal reads this same clock.
        Game::GameTimeSource::Instance()->UpdateTime(dt);
        this->FrameAt(Game::GameTimeSource::Instance()->GetTime());
    }
    static void Send(Game::Entity* entity, Message::Msg* msg)
    {
        // Holding the message in a Ptr for the call lets callers pass a bare Create() result,
        // which is released once sending is done.
        Ptr<Message::Msg> keep = msg;
        entity->SendSync(msg);
    }
    // By default the actor turns to face the direction, and the direction is in world space, not
    // camera space.
    static Message::MoveDirection* Direction(const vector3& d, bool face = true, bool camera = false)
    {
        Message::MoveDirection* msg = Message::MoveDirection::Create();
        msg->direction = d;
        msg->faceDirection = face;
        msg->cameraRelative = camera;
        return msg;
    }
    // With the default arrival distance of 0.5, the walk ends once the actor is within 0.5 of the
    // last path point.
    static Message::MoveGoto* Goto(const vector3& position, float distance = 0.5f)
    {
        Message::MoveGoto* msg = Message::MoveGoto::Create();
        msg->position = position;
        msg->distance = distance;
        return msg;
    }
    /// the entity placed there, as if its body had walked
    static void Place(Game::Entity* entity, const vector3& position)
    {
        // Only the transform attribute changes and the body is not moved; the goto and follow
        // steps that follow depend on the property reading the position from this attribute.
        entity->SetMatrix44(Attr::Transform, At(position));
    }

    Ptr<Navigation::Server> navServer;
};
}

TEST_F(ActorTest, ActivationMakesACharacterBodyAndDeactivationLetsItGo)
{
    // Created by name through the factory, with no entity, to check the parent class and the
    // entity pools before any activation.
    Ptr<Game::Property> prop =
        static_cast<Game::Property*>(Foundation::Factory::Instance()->Create("Properties::ActorPhysicsProperty"));
    EXPECT_STREQ("Properties::AbstractPhysicsProperty", prop->GetRtti()->GetParent()->GetName().Get());
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());

    Ptr<Game::Entity> entity = this->MakeEntity({"ActorPhysicsProperty"});
    // These are the attribute defaults before attaching: identity transform, zero velocity, speed
    // factor 1, top speed 2.5, and neither following nor moving.
    EXPECT_TRUE(entity->GetMatrix44(Attr::Transform) == matrix44());
    EXPECT_EQ(vector3(0, 0, 0), entity->GetVector3(Attr::VelocityVector));
    EXPECT_EQ(1.0f, entity->GetFloat(Attr::RelVelocity));
    EXPECT_EQ(2.5f, entity->GetFloat(Attr::MaxVelocity));
    EXPECT_FALSE(entity->GetBool(Attr::Following));
    EXPECT_FALSE(entity->GetBool(Attr::Moving));

    matrix44 pose;
    pose.RotateY(0.5f);
    pose.SetTranslation(vector3(1, 0, 2));
    entity->SetMatrix44(Attr::Transform, pose);
    this->entityManager->AttachEntity(entity);
    // held: removing the entity lets its properties go
    Ptr<ActorPhysicsProperty> actor = Prop(entity);
    ASSERT_TRUE(actor->IsEnabled());
    Ptr<Physics::CharEntity> body = Body(entity);
    EXPECT_TRUE(body->IsA(&Physics::CharEntity::RTTI));
    EXPECT_EQ(this->physicsLevel.get(), body->GetLevel());
    // The body carries the entity's unique id as user data, which links it back to its entity.
    EXPECT_EQ(entity->GetUniqueId(), body->GetUserData());
    EXPECT_TRUE(pose.IsEqual(body->GetTransform(), 1e-5f));

    this->entityManager->RemoveEntity(entity);
    EXPECT_FALSE(actor->IsEnabled());
    // Removal deactivates the property and takes the body out of the level; a refcount of 1 means
    // only this test's Ptr still holds the body.
    EXPECT_EQ(nullptr, body->GetLevel());
    EXPECT_EQ(1, body->GetRefCount()) << "the property let the body go";
}

TEST_F(ActorTest, MovementMessagesSteerTheBody)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    Physics::CharEntity* body = Body(entity);

    // flattened and normalised, times speed factor and full speed
    Send(entity, Direction(vector3(3, 5, 4)));
    // (3, 5, 4) loses its y and becomes (3, 0, 4), length 5, normalised (0.6, 0, 0.8); times speed
    // factor 1 and top speed 2.5 this gives (1.5, 0, 2).
    ExpectNear(vector3(1.5f, 0, 2.0f), body->GetDesiredVelocity());
    ExpectNear(vector3(0.6f, 0, 0.8f), body->GetDesiredLookat());
    EXPECT_TRUE(entity->GetBool(Attr::Moving));

    // a new speed factor counts from the next direction on
    Ptr<Message::MoveSetVelocity> half = Message::MoveSetVelocity::Create();
    half->relVelocity = 0.5f;
    Send(entity, half);
    // MoveSetVelocity only stores the factor and does not rescale the desired velocity already
    // set.
    ExpectNear(vector3(1.5f, 0, 2.0f), body->GetDesiredVelocity());
    Send(entity, Direction(vector3(0, 0, 2), false));
    // (0, 0, 2) normalises to (0, 0, 1), and 0.5 × 2.5 gives 1.25.
    ExpectNear(vector3(0, 0, 1.25f), body->GetDesiredVelocity());
    // without the face flag the look stays
    ExpectNear(vector3(0.6f, 0, 0.8f), body->GetDesiredLookat());

    // turning and rotating leave the speed alone; a rotation turns once
    Ptr<Message::MoveTurn> turn = Message::MoveTurn::Create();
    turn->direction = vector3(2, 1, 0);
    Send(entity, turn);
    // (2, 1, 0) is flattened to (2, 0, 0) and normalised to the x axis.
    ExpectNear(vector3(1, 0, 0), body->GetDesiredLookat());
    Ptr<Message::MoveRotate> rotate = Message::MoveRotate::Create();
    rotate->angles = vector3(0, 1.5707964f, 0);
    Send(entity, rotate);
    // A quarter turn about y, applied to the current look-at (1, 0, 0), gives (0, 0, -1); the
    // speed set before is kept.
    ExpectNear(vector3(0, 0, -1), body->GetDesiredLookat());
    ExpectNear(vector3(0, 0, 1.25f), body->GetDesiredVelocity());

    // camera-relative: the direction turns with the camera
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    matrix44 view;
    // The view is turned a quarter about y, so the camera's x axis is no longer world x.
    view.RotateY(1.5707964f);
    camera->SetTransform(view);
    this->graphicsLevel->SetCamera(camera);
    Send(entity, Direction(vector3(1, 0, 0), true, true));
    // The camera-relative (1, 0, 0) becomes the camera's x axis, scaled by the 1.25 speed that the
    // half factor still sets.
    ExpectNear(view.XAxis() * 1.25f, body->GetDesiredVelocity());
    // Cleared so later steps don't see this camera; MisuseIsFatal shows that a camera-relative
    // move with no camera is fatal.
    this->graphicsLevel->SetCamera(nullptr);

    Send(entity, Message::MoveStop::Create());
    // A stop zeros the desired velocity exactly and clears Moving.
    EXPECT_EQ(vector3(0, 0, 0), body->GetDesiredVelocity());
    EXPECT_FALSE(entity->GetBool(Attr::Moving));
}

TEST_F(ActorTest, GotoWalksThePathAndStopsAtItsLastPoint)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    ActorPhysicsProperty* actor = Prop(entity);
    Physics::CharEntity* body = Body(entity);

    // without a map: the straight path from where the actor stands
    Send(entity, Goto(vector3(4, 0, 3)));
    ASSERT_NE(nullptr, actor->GetGotoPath());
    // With no map there are two points: where the actor stands and the goal.
    EXPECT_EQ(2, actor->GetGotoPath()->GetNumPoints());
    EXPECT_TRUE(entity->GetBool(Attr::Moving));

    // the first point is where it stands: on to the next
    actor->OnMoveBefore();
    EXPECT_EQ(1, actor->GetPathIndex());
    actor->OnMoveBefore();
    // From (0, 0, 0) to (4, 0, 3) is length 5, direction (0.8, 0, 0.6), and times 2.5 this gives
    // (2, 0, 1.5).
    ExpectNear(vector3(2.0f, 0, 1.5f), body->GetDesiredVelocity());
    ExpectNear(vector3(0.8f, 0, 0.6f), body->GetDesiredLookat());

    // within the distance of the last point: stopped in the same frame
    Place(entity, vector3(3.7f, 0, 2.8f));
    actor->OnMoveBefore();
    EXPECT_EQ(nullptr, actor->GetGotoPath());
    EXPECT_FALSE(entity->GetBool(Attr::Moving));
    EXPECT_EQ(vector3(0, 0, 0), body->GetDesiredVelocity());

    // with a map the navigation server's path
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    const std::string dir = testenv::MakeTempDir("nav");
    // An 8 by 8 grid navmesh is written to a temp directory and opened as the map; the actor's
    // path must then match, point for point, the path the server makes between the same two ends.
    testenv::WriteFile(dir + "/grid.ovx2", meshfiles::Ovx2(navmeshes::Grid(8, 8)));
    ASSERT_TRUE(map->Open((dir + "/grid.ovx2").c_str()));
    this->navServer->SetMap(map);
    Place(entity, vector3(0.5f, 0, 0.5f));
    Send(entity, Goto(vector3(7.5f, 0, 7.5f)));
    ASSERT_NE(nullptr, actor->GetGotoPath());
    const nArray<vector3>& points = actor->GetGotoPath()->GetPoints();
    Ptr<Navigation::Path3D> direct = this->navServer->MakePath(vector3(0.5f, 0, 0.5f), vector3(7.5f, 0, 7.5f));
    const nArray<vector3>& expected = direct->GetPoints();
    ASSERT_EQ(expected.Size(), points.Size());
    // More than two points shows that the map's path was used and not the straight line.
    EXPECT_GT(points.Size(), 2);
    for (int i = 0; i < points.Size(); i++)
    {
        EXPECT_EQ(expected[i], points[i]) << i;
    }
}

TEST_F(ActorTest, ASentStopReachesTheActorAndEveryOtherListenerBeforeItReturns)
{
    // A recorder property on the same entity counts the stop messages that reach it.
    Ptr<Game::Entity> entity = this->MakeEntity({"ActorPhysicsProperty", "StopRecorder"});
    this->entityManager->AttachEntity(entity);
    ActorPhysicsProperty* actor = Prop(entity);
    const propertytest::StopRecorder* recorder = Find<propertytest::StopRecorder>(entity);
    ASSERT_NE(nullptr, recorder);
    Send(entity, Goto(vector3(4, 0, 3)));
    // Two steps put the actor on its way, as in the goto test, and one frame gives the entity a
    // non-zero velocity for the stop to clear.
    actor->OnMoveBefore();
    actor->OnMoveBefore();
    ASSERT_TRUE(entity->GetBool(Attr::Moving));
    ASSERT_NE(vector3(0, 0, 0), Body(entity)->GetDesiredVelocity());
    this->Frame();
    ASSERT_NE(vector3(0, 0, 0), entity->GetVector3(Attr::VelocityVector));

    // The stop is delivered synchronously: the recorder's count and the actor's state are already
    // updated when the call returns.
    actor->SendStop();
    EXPECT_EQ(1, recorder->stops);
    EXPECT_EQ(nullptr, actor->GetGotoPath());
    EXPECT_FALSE(entity->GetBool(Attr::Moving));
    EXPECT_FALSE(entity->GetBool(Attr::Following));
    EXPECT_EQ(vector3(0, 0, 0), Body(entity)->GetDesiredVelocity());
    // The stop zeros the velocity attribute itself, without waiting for another frame.
    EXPECT_EQ(vector3(0, 0, 0), entity->GetVector3(Attr::VelocityVector));
}

TEST_F(ActorTest, FollowingStopsFacingANearTargetAndRenewsAFarOnesPathOnceASecond)
{
    Ptr<Game::Entity> actorEntity = this->Actor(vector3(0, 0, 0));
    Ptr<Game::Entity> target = this->Actor(vector3(0, 0, 3));
    ActorPhysicsProperty* actor = Prop(actorEntity);
    Physics::CharEntity* body = Body(actorEntity);
    // The clock is moved before following starts, so the one-second renewal is measured from a
    // non-zero time.
    Game::GameTimeSource::Instance()->UpdateTime(5.0);

    // 3 away with 4 to keep: stopped at once, facing it
    Ptr<Message::MoveFollow> follow = Message::MoveFollow::Create();
    follow->targetEntityId = target->GetUniqueId();
    follow->distance = 4.0f;
    Send(actorEntity, follow);
    EXPECT_TRUE(actorEntity->GetBool(Attr::Following));
    EXPECT_EQ(target->GetUniqueId(), actorEntity->GetInt(Attr::TargetEntityId));
    // The target is 3 away, within the 4 to keep, so one step ends following, leaves the actor
    // standing and turns it toward (0, 0, 1).
    actor->OnMoveBefore();
    EXPECT_FALSE(actorEntity->GetBool(Attr::Following));
    EXPECT_FALSE(actorEntity->GetBool(Attr::Moving));
    ExpectNear(vector3(0, 0, 1), body->GetDesiredLookat());

    // 10 away: a path now, and the same one until a second has passed
    Place(target, vector3(10, 0, 0));
    Send(actorEntity, follow);
    actor->OnMoveBefore();
    Ptr<Navigation::Path3D> first = actor->GetGotoPath();
    ASSERT_TRUE(first.isvalid());
    EXPECT_EQ(vector3(10, 0, 0), first->GetPoints().Back());
    EXPECT_TRUE(actorEntity->GetBool(Attr::Moving));
    Place(target, vector3(10, 0, 2));
    // Only 0.9 s have passed since the path was made, so the same path object is kept even though
    // the target moved 2.
    Game::GameTimeSource::Instance()->UpdateTime(0.9);
    actor->OnMoveBefore();
    EXPECT_EQ(first.get(), actor->GetGotoPath());
    // With 0.2 more the total is 1.1 s, and a new path ends at the target's new place.
    Game::GameTimeSource::Instance()->UpdateTime(0.2);
    actor->OnMoveBefore();
    ASSERT_NE(first.get(), actor->GetGotoPath());
    EXPECT_EQ(vector3(10, 0, 2), actor->GetGotoPath()->GetPoints().Back());

    // a target that is gone stops the actor without an error
    this->entityManager->RemoveEntity(target);
    // On the next step a removed target ends following and the walk, and the path is dropped.
    actor->OnMoveBefore();
    EXPECT_FALSE(actorEntity->GetBool(Attr::Following));
    EXPECT_FALSE(actorEntity->GetBool(Attr::Moving));
    EXPECT_EQ(nullptr, actor->GetGotoPath());

    // following an entity that does not exist changes nothing else
    follow->targetEntityId = 999999;
    // The unknown id is still written to TargetEntityId, but following stays off.
    Send(actorEntity, follow);
    EXPECT_FALSE(actorEntity->GetBool(Attr::Following));
    EXPECT_EQ(999999, actorEntity->GetInt(Attr::TargetEntityId));
}

TEST_F(ActorTest, TheTransformGlidesAfterTheBody)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    Physics::CharEntity* body = Body(entity);
    // The face flag is on, so the body turns toward +x while it walks.
    Send(entity, Direction(vector3(1, 0, 0)));
    // 60 frames of 1/60 s make one second of game time.
    for (int i = 0; i < 60; i++)
    {
        this->Frame();
    }
    // the entity trails the body a little and has turned to its heading
    const vector3 shown = entity->GetMatrix44(Attr::Transform).Translation();
    const vector3 walked = body->GetTransform().Translation();
    // More than 0.5 walked shows the body moved; the entity lies between half the body's x and the
    // body's x, so it trails behind.
    EXPECT_GT(walked.x, 0.5f);
    EXPECT_GT(shown.x, 0.5f * walked.x);
    EXPECT_LT(shown.x, walked.x);
    // Heading compares the yaw of the two z axes, within 0.05 rad.
    EXPECT_NEAR(ActorPhysicsProperty::Heading(body->GetTransform().ZAxis()),
                ActorPhysicsProperty::Heading(entity->GetMatrix44(Attr::Transform).ZAxis()), 0.05f);
    // Full speed along x is 1 × 2.5.
    ExpectNear(vector3(2.5f, 0, 0), entity->GetVector3(Attr::VelocityVector));

    // a new transform makes the body jump and the entity with it
    Send(entity, Message::MoveStop::Create());
    Ptr<Message::SetTransform> jump = Message::SetTransform::Create();
    jump->transform = At(vector3(20, 0, -5));
    Send(entity, jump);
    // The body's translation moves to the new place at once.
    ExpectNear(vector3(20, 0, -5), body->GetTransform().Translation(), 1e-4f);
    Send(entity, Direction(vector3(0, 0, 1)));
    this->Frame();
    // One frame at 2.5 per second walks about 0.04 along z, inside 0.1; so the entity jumped with
    // the body and did not glide from its old place.
    ExpectNear(vector3(20, 0, -5), entity->GetMatrix44(Attr::Transform).Translation(), 0.1f);
}

TEST_F(ActorTest, WhileDisabledOnlyTheTransformFollowsMessages)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    // With physics off, direction and goto leave Moving false, while SetTransform still writes the
    // attribute exactly, with no body or smoothing between.
    Prop(entity)->DisablePhysics();
    Send(entity, Direction(vector3(1, 0, 0)));
    Send(entity, Goto(vector3(5, 0, 5)));
    EXPECT_FALSE(entity->GetBool(Attr::Moving));
    Ptr<Message::SetTransform> move = Message::SetTransform::Create();
    move->transform = At(vector3(1, 2, 3));
    Send(entity, move);
    EXPECT_EQ(vector3(1, 2, 3), entity->GetMatrix44(Attr::Transform).Translation());
}

TEST_F(ActorTest, MisuseIsFatal)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    Ptr<ActorPhysicsProperty> actor = Prop(entity);
    // Enabling twice fails the not-enabled assertion; the patterns are regexes, so parentheses are
    // escaped.
    EXPECT_OSTREL_FATAL(actor->EnablePhysics(), "!this->IsEnabled\\(\\)");
    EXPECT_OSTREL_FATAL(actor->HandleMessage(nullptr), "msg");
    // A camera-relative direction is fatal when the graphics level has no camera.
    EXPECT_OSTREL_FATAL(
        {
            this->graphicsLevel->SetCamera(nullptr);
            Send(entity, Direction(vector3(1, 0, 0), true, true));
        },
        "camera");
    // Creating an actor with no physics level set fails when the property activates.
    EXPECT_OSTREL_FATAL(
        {
            this->physicsServer->SetLevel(nullptr);
            this->Actor(vector3(0, 0, 0));
        },
        "physicsLevel");
    // After removal the property is disabled and holds no body, so disabling again fails and
    // reading the body trips the Ptr null check.
    this->entityManager->RemoveEntity(entity);
    EXPECT_OSTREL_FATAL(actor->DisablePhysics(), "this->IsEnabled\\(\\)");
    EXPECT_OSTREL_FATAL(actor->GetPhysicsEntity(), "NULL pointer access in Ptr::operator TYPE\\*\\(\\)!");
}

TEST_F(ActorTest, DebugDrawingShowsThePathsPoints)
{
    Ptr<Game::Entity> entity = this->Actor(vector3(0, 0, 0));
    Send(entity, Goto(vector3(4, 0, 3)));
    // The null device counts draw calls, which is all this test measures.
    auto* device = static_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
    nGfxServer2* gfx = nGfxServer2::Instance();
    ASSERT_TRUE(gfx->BeginFrame());
    ASSERT_TRUE(gfx->BeginScene());
    // inside the shape bracket the game server opens around debug drawing
    gfx->BeginShapes();
    const uint32_t before = device->NumDrawCalls();
    Prop(entity)->OnRenderDebug();
    // The straight path from (0, 0, 0) to (4, 0, 3) has two points, start and goal, so there are
    // two draws.
    EXPECT_EQ(before + 2, device->NumDrawCalls()) << "a box per path point";
    // After the stop the actor has no path, so the next debug draw adds nothing.
    Send(entity, Message::MoveStop::Create());
    Prop(entity)->OnRenderDebug();
    EXPECT_EQ(before + 2, device->NumDrawCalls()) << "no path, nothing drawn";
    // The brackets close in the reverse order of opening.
    gfx->EndShapes();
    gfx->EndScene();
    gfx->EndFrame();
}
