//------------------------------------------------------------------------------
//  Properties::SpaceshipPhysicsProperty: the ship it puts into the level,
//  the movement messages turned into the servo's velocity or the body's
//  spin, flying a path and following an entity, the transform and velocity
//  after the step, and what an entity without a composite gets.
//------------------------------------------------------------------------------
#include "ky/ky/shipworldtest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/spaceshipentity.h"
#include "ky/spaceshipphysicsproperty.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "physics/rigidbody.h"
#include "properties/graphicsproperty.h"
#include "support/ostrel2/ntestgfxserver.h"

using propertytest::At;
using shipworld::ExpectNear;
using Properties::SpaceshipPhysicsProperty;

namespace
{
class ShipPropertyTest : public ShipWorldTest
{
protected:
    // Attaches an entity with only the ship property, its transform set to a plain translation to
    // the given position; the default puts the ship at the origin.
    Ptr<Game::Entity> Ship(const vector3& position = vector3())
    {
        return this->Attach({"SpaceshipPhysicsProperty"}, At(position));
    }
    static SpaceshipPhysicsProperty* Prop(Game::Entity* e) { return Find<SpaceshipPhysicsProperty>(e); }
    static Physics::SpaceshipEntity* Body(Game::Entity* e)
    {
        // The cast assumes the physics entity this property makes is a SpaceshipEntity; the tests
        // read its servo velocity and base body through this pointer.
        return static_cast<Physics::SpaceshipEntity*>(Prop(e)->GetPhysicsEntity());
    }
    static void Send(Game::Entity* entity, Message::Msg* msg)
    {
        // The Ptr keeps the message alive through SendSync and releases it when Send returns, so
        // callers can pass the result of Create straight in.
        Ptr<Message::Msg> keep = msg;
        entity->SendSync(msg);
    }
    static Message::MoveDirection* Direction(const vector3& d)
    {
        Message::MoveDirection* msg = Message::MoveDirection::Create();
        msg->direction = d;
        return msg;
    }
    static Message::MoveSetVelocity* Speed(float v)
    {
        Message::MoveSetVelocity* msg = Message::MoveSetVelocity::Create();
        msg->relVelocity = v;
        return msg;
    }
    static Message::MoveGoto* Goto(const vector3& position, float distance)
    {
        Message::MoveGoto* msg = Message::MoveGoto::Create();
        msg->position = position;
        msg->distance = distance;
        return msg;
    }
    static Message::MoveFollow* Follow(int id, float distance)
    {
        Message::MoveFollow* msg = Message::MoveFollow::Create();
        msg->targetEntityId = id;
        msg->distance = distance;
        return msg;
    }
    static vector3 Position(Game::Entity* e) { return e->GetMatrix44(Attr::Transform).Translation(); }
    static void Place(Game::Entity* e, const vector3& p) { e->SetMatrix44(Attr::Transform, At(p)); }
};

/// the same world over the gfx double, which keeps the debug shapes
class ShipDrawTest : public ShipPropertyTest
{
protected:
    // Makes the world run over the test gfx server, so the cast in DebugShapes holds and drawn
    // shapes are recorded.
    bool UsesGfxDouble() const override { return true; }
    /// the shapes the ship's debug drawing makes inside a frame
    std::vector<nTestGfxServer::ShapeCall> DebugShapes(Game::Entity* ship)
    {
        nTestGfxServer* gfx = static_cast<nTestGfxServer*>(nGfxServer2::Instance());
        // Clears earlier recordings so only the shapes drawn inside this one frame come back.
        gfx->shapes.clear();
        EXPECT_TRUE(gfx->BeginFrame());
        EXPECT_TRUE(gfx->BeginScene());
        gfx->BeginShapes();
        // OnRenderDebug is called inside a full frame, scene and shapes bracket, the order the gfx
        // server draws shapes in.
        Prop(ship)->OnRenderDebug();
        gfx->EndShapes();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
        return gfx->shapes;
    }
};
}

TEST_F(ShipPropertyTest, TheShipEntersTheLevelAtRestWithTheDefaultAttributes)
{
    Ptr<Game::Entity> ship = this->Ship(vector3(1.0f, 2.0f, 3.0f));
    Ptr<SpaceshipPhysicsProperty> prop = Prop(ship);
    ASSERT_TRUE(prop->IsEnabled());
    Physics::SpaceshipEntity* body = Body(ship);
    // The body must belong to the fixture's physics level and carry the game entity's unique id as
    // user data, which links the two.
    EXPECT_EQ(this->physicsLevel.get(), body->GetLevel());
    EXPECT_STREQ("box", body->GetCompositeName().Get());
    EXPECT_EQ(ship->GetUniqueId(), body->GetUserData());
    ExpectNear(vector3(1.0f, 2.0f, 3.0f), body->GetTransform().Translation());
    // A ship at rest has its composite disabled; it is only woken by a spin or movement.
    EXPECT_FALSE(body->GetComposite()->IsEnabled());
    EXPECT_EQ(vector3(), body->GetDesiredVelocity());
    // The defaults RelVelocity 1 and MaxVelocity 2.5 set the speeds the next test derives its
    // numbers from.
    EXPECT_FLOAT_EQ(1.0f, ship->GetFloat(Attr::RelVelocity));
    EXPECT_FLOAT_EQ(2.5f, ship->GetFloat(Attr::MaxVelocity));
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
    EXPECT_FALSE(ship->GetBool(Attr::Following));
    EXPECT_EQ(vector3(), ship->GetVector3(Attr::VelocityVector));

    // the engine hum is on the audio server while the ship flies (the
    // test's server has no bank: it stays silent)
    Audio::Entity* sound = prop->GetEngineSound();
    ASSERT_NE(nullptr, sound);
    EXPECT_STREQ("ShipFly", sound->GetResourceName().Get());
    EXPECT_TRUE(sound->IsActive());

    // Holds the body so its level and active state can still be read after the entity is removed.
    Ptr<Physics::SpaceshipEntity> keep = body;
    this->entityManager->RemoveEntity(ship);
    EXPECT_FALSE(prop->IsEnabled());
    EXPECT_EQ(nullptr, keep->GetLevel());
    EXPECT_FALSE(keep->IsActive());
    // Removal deactivates the engine sound but the property keeps the same sound object.
    EXPECT_EQ(sound, prop->GetEngineSound());
    EXPECT_FALSE(sound->IsActive());
}

TEST_F(ShipPropertyTest, ADirectionTimesTheSpeedIsTheServosVelocityAndTheStepWritesTheShipBack)
{
    Ptr<Game::Entity> ship = this->Ship();
    Send(ship, Direction(vector3(0.0f, 0.0f, -2.0f)));
    // The direction (0,0,-2) has length 2, so its unit vector times RelVelocity 1 times
    // MaxVelocity 2.5 gives (0,0,-2.5).
    ExpectNear(vector3(0.0f, 0.0f, -2.5f), Body(ship)->GetDesiredVelocity());
    EXPECT_TRUE(ship->GetBool(Attr::Moving));
    // the speed takes effect with the next direction
    Send(ship, Speed(4.0f));
    ExpectNear(vector3(0.0f, 0.0f, -2.5f), Body(ship)->GetDesiredVelocity());
    Send(ship, Direction(vector3(0.0f, 0.0f, -2.0f)));
    // With RelVelocity 4 the same unit direction gives 4 × 2.5 = 10 units per second along -z.
    ExpectNear(vector3(0.0f, 0.0f, -10.0f), Body(ship)->GetDesiredVelocity());

    // one frame of one step: at speed, 0.1 units on
    this->FrameAt(0.01);
    ExpectNear(vector3(0.0f, 0.0f, -10.0f), ship->GetVector3(Attr::VelocityVector), 1e-3f);
    // At 10 units per second a 0.01 s frame moves the ship 10 × 0.01 = 0.1 units.
    ExpectNear(vector3(0.0f, 0.0f, -0.1f), Position(ship), 1e-4f);

    // a zero direction stops the ship at the next step; it still "moves"
    Send(ship, Direction(vector3()));
    EXPECT_EQ(vector3(), Body(ship)->GetDesiredVelocity());
    // A zero direction clears the servo velocity but leaves the Moving flag set; only a stop
    // clears it.
    EXPECT_TRUE(ship->GetBool(Attr::Moving));
    this->FrameAt(0.02);
    // After a step at zero velocity the composite is disabled again, as at rest.
    EXPECT_FALSE(Body(ship)->GetComposite()->IsEnabled());
    // a turn changes nothing; a stop clears the flags
    Ptr<Message::MoveTurn> turn = Message::MoveTurn::Create();
    Send(ship, turn);
    // A default MoveTurn leaves the servo velocity at zero.
    EXPECT_EQ(vector3(), Body(ship)->GetDesiredVelocity());
    Send(ship, Message::MoveStop::Create());
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
    EXPECT_EQ(vector3(), ship->GetVector3(Attr::VelocityVector));
}

TEST_F(ShipPropertyTest, ASpinWakesTheBodyAndATeleportReachesTheTransformAfterTheStep)
{
    Ptr<Game::Entity> ship = this->Ship();
    Ptr<Message::MoveRotate> rotate = Message::MoveRotate::Create();
    rotate->angles = vector3(0.0f, 1.5f, 0.0f);
    Send(ship, rotate);
    Physics::RigidBody* body = Body(ship)->GetBaseBody();
    // A MoveRotate sets the base body's angular velocity to the message's angles and enables the
    // body.
    EXPECT_TRUE(body->IsEnabled());
    ExpectNear(vector3(0.0f, 1.5f, 0.0f), body->GetAngularVelocity());

    Ptr<Message::SetTransform> jump = Message::SetTransform::Create();
    jump->transform = At(vector3(50.0f, 0.0f, 0.0f));
    Send(ship, jump);
    ExpectNear(vector3(50.0f, 0.0f, 0.0f), Body(ship)->GetTransform().Translation());
    // SetTransform moves the body at once, but the entity's Transform attribute only follows after
    // the next physics step.
    ExpectNear(vector3(), Position(ship));
    this->FrameAt(0.01);
    EXPECT_NEAR(50.0f, Position(ship).x, 1e-4f);
}

TEST_F(ShipPropertyTest, APathPointIsReachedOnlyCloserThanTheGotoDistance)
{
    Ptr<Game::Entity> ship = this->Ship();
    SpaceshipPhysicsProperty* prop = Prop(ship);
    Send(ship, Goto(vector3(0.0f, 0.0f, -10.0f), 0.5f));
    ASSERT_NE(nullptr, prop->GetGotoPath());
    // no navigation map: from where the ship is straight to the target
    ASSERT_EQ(2, prop->GetGotoPath()->GetNumPoints());
    EXPECT_TRUE(ship->GetBool(Attr::Moving));

    // the first point is where the ship stands: reached, nothing flown yet
    prop->OnMoveBefore();
    EXPECT_EQ(1, prop->GetPathIndex());
    EXPECT_EQ(vector3(), Body(ship)->GetDesiredVelocity());
    // towards the target at full speed, whatever the distance
    prop->OnMoveBefore();
    // The velocity is the unit direction times full speed 2.5, not scaled by the 10 units left.
    ExpectNear(vector3(0.0f, 0.0f, -2.5f), Body(ship)->GetDesiredVelocity());
    // exactly at the distance: not there yet
    Place(ship, vector3(0.0f, 0.0f, -9.5f));
    // From z = -9.5 the target is exactly 0.5 away, equal to the goto distance, which does not
    // count as reached.
    prop->OnMoveBefore();
    ASSERT_NE(nullptr, prop->GetGotoPath());
    ExpectNear(vector3(0.0f, 0.0f, -2.5f), Body(ship)->GetDesiredVelocity());
    // closer: the ship stops itself
    Place(ship, vector3(0.0f, 0.0f, -9.6f));
    // From z = -9.6 the target is 0.4 away, below 0.5, so the path is dropped and the ship stops.
    prop->OnMoveBefore();
    EXPECT_EQ(nullptr, prop->GetGotoPath());
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
    EXPECT_EQ(vector3(), Body(ship)->GetDesiredVelocity());
}

TEST_F(ShipPropertyTest, ASentStopReachesTheShipAndEveryOtherListenerBeforeItReturns)
{
    // StopRecorder counts the stop messages the entity receives, next to the ship property.
    Ptr<Game::Entity> ship = this->Attach({"SpaceshipPhysicsProperty", "StopRecorder"});
    SpaceshipPhysicsProperty* prop = Prop(ship);
    const propertytest::StopRecorder* recorder = Find<propertytest::StopRecorder>(ship);
    ASSERT_NE(nullptr, recorder);
    Send(ship, Goto(vector3(0.0f, 0.0f, -10.0f), 0.5f));
    // Two updates are needed: the first only reaches the starting point, the second sets the
    // velocity towards the target.
    prop->OnMoveBefore();
    prop->OnMoveBefore();
    ASSERT_TRUE(ship->GetBool(Attr::Moving));
    ASSERT_NE(vector3(), Body(ship)->GetDesiredVelocity());
    this->FrameAt(0.01);
    ASSERT_NE(vector3(), ship->GetVector3(Attr::VelocityVector));

    // SendStop sends synchronously, so the recorder has counted the stop and the ship's state is
    // cleared when it returns.
    prop->SendStop();
    EXPECT_EQ(1, recorder->stops);
    EXPECT_EQ(nullptr, prop->GetGotoPath());
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
    EXPECT_FALSE(ship->GetBool(Attr::Following));
    EXPECT_EQ(vector3(), Body(ship)->GetDesiredVelocity());
    EXPECT_EQ(vector3(), ship->GetVector3(Attr::VelocityVector));
}

TEST_F(ShipPropertyTest, FollowingRenewsThePathOnceASecondAndStopsNearOrWithoutTheTarget)
{
    Ptr<Game::Entity> ship = this->Ship();
    SpaceshipPhysicsProperty* prop = Prop(ship);
    // no such entity: only the id is kept
    Send(ship, Follow(999999, 4.0f));
    EXPECT_EQ(999999, ship->GetInt(Attr::TargetEntityId));
    EXPECT_FALSE(ship->GetBool(Attr::Following));

    Ptr<Game::Entity> target = this->Attach({"TransformableProperty"}, At(vector3(0.0f, 0.0f, -20.0f)));
    Send(ship, Follow(target->GetUniqueId(), 4.0f));
    EXPECT_TRUE(ship->GetBool(Attr::Following));
    Game::GameTimeSource* clock = Game::GameTimeSource::Instance();
    clock->UpdateTime(1.5);
    // The first update after a follow builds a path whose last point is the target's position.
    prop->OnMoveBefore();
    Navigation::Path3D* first = prop->GetGotoPath();
    ASSERT_NE(nullptr, first);
    ExpectNear(vector3(0.0f, 0.0f, -20.0f), first->GetPoint(first->GetNumPoints() - 1));
    // the target moves: the path stays for a second of game time
    Place(target, vector3(0.0f, 10.0f, -20.0f));
    clock->UpdateTime(0.9);
    // 0.9 s after the path was built it is kept even though the target has moved.
    prop->OnMoveBefore();
    EXPECT_EQ(first, prop->GetGotoPath());
    clock->UpdateTime(0.2);
    // Another 0.2 s makes 1.1 s, past one second, so a new path ends at the target's new position.
    prop->OnMoveBefore();
    ASSERT_NE(first, prop->GetGotoPath());
    ExpectNear(vector3(0.0f, 10.0f, -20.0f), prop->GetGotoPath()->GetPoint(prop->GetGotoPath()->GetNumPoints() - 1));

    // near enough: stop, and no more following
    Place(ship, vector3(0.0f, 7.0f, -18.0f));
    // From (0,7,-18) the target at (0,10,-20) is √(9+4) ≈ 3.61 away, inside the follow distance 4,
    // so following ends and the path is dropped.
    prop->OnMoveBefore();
    EXPECT_FALSE(ship->GetBool(Attr::Following));
    EXPECT_EQ(nullptr, prop->GetGotoPath());

    // a target that goes stops the ship
    Send(ship, Follow(target->GetUniqueId(), 1.0f));
    this->entityManager->RemoveEntity(target);
    // After the target is removed, the next update finds no target and clears both Following and
    // Moving.
    prop->OnMoveBefore();
    EXPECT_FALSE(ship->GetBool(Attr::Following));
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
}

TEST_F(ShipPropertyTest, AShipWithoutACompositeIsStillDrawn)
{
    // a modded row of a ship category without its Physics value: the
    // graphics ask the ship's physics for its bodies and get none
    this->WriteResource("test/hull");
    // The same checks run with each of the two properties as the ship's physics.
    for (const char* physics : {"SpaceshipPhysicsProperty", "AIProperty"})
    {
        SCOPED_TRACE(physics);
        Ptr<Game::Entity> ship = this->MakeEntity({});
        const nString className = nString("Properties::") + physics;
        // Properties are created by class name through the factory, so the physics property is
        // attached before the graphics property.
        ship->AttachProperty(static_cast<Game::Property*>(Foundation::Factory::Instance()->Create(className)));
        ship->AttachProperty(static_cast<Game::Property*>(
            Foundation::Factory::Instance()->Create("Properties::GraphicsProperty")));
        ship->SetString(Attr::Name, "Wreck");
        ship->SetString(Attr::Graphics, "test/hull");
        this->entityManager->AttachEntity(ship);
        // The log names the entity and says it has no composite; the attach still completes.
        EXPECT_NE(std::string::npos, this->TakeLog().find("entity 'Wreck' names no composite"));
        const Properties::GraphicsProperty* graphics =
            static_cast<Properties::GraphicsProperty*>(ship->FindProperty(&Properties::GraphicsProperty::RTTI));
        // The graphics property still makes one graphics entity from the hull resource.
        EXPECT_EQ(1, graphics->GetGraphicsEntities().Size());
        this->Frame();
        // Removing the ship lets the next loop start without it.
        this->entityManager->RemoveEntity(ship);
    }
}

TEST_F(ShipPropertyTest, WithoutACompositeTheMessagesOnlyMoveTheTransform)
{
    Ptr<Game::Entity> ship = this->MakeEntity({"SpaceshipPhysicsProperty"});
    ship->SetString(Attr::Name, "Wreck");
    this->entityManager->AttachEntity(ship);
    // Without a composite the property stays disabled after attaching.
    EXPECT_FALSE(Prop(ship)->IsEnabled());
    EXPECT_NE(std::string::npos, this->TakeLog().find("entity 'Wreck' names no composite"));
    Send(ship, Direction(vector3(1.0f, 0.0f, 0.0f)));
    // A direction sent to the disabled property does not set Moving.
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
    Ptr<Message::SetTransform> jump = Message::SetTransform::Create();
    jump->transform = At(vector3(5.0f, 0.0f, 0.0f));
    Send(ship, jump);
    // SetTransform still moves the entity's transform directly, with no physics step needed.
    ExpectNear(vector3(5.0f, 0.0f, 0.0f), Position(ship));
    this->FrameAt(0.01);
    EXPECT_FALSE(ship->GetBool(Attr::Moving));
}

TEST_F(ShipDrawTest, DebugDrawingShowsThePathsPointsAsSmallRedBoxes)
{
    Ptr<Game::Entity> ship = this->Ship(vector3(1.0f, 0.0f, 0.0f));
    // Without a goto path the debug drawing makes no shapes.
    EXPECT_TRUE(this->DebugShapes(ship).empty()) << "no path";
    Send(ship, Goto(vector3(1.0f, 0.0f, -10.0f), 0.5f));
    const Navigation::Path3D* path = Prop(ship)->GetGotoPath();
    ASSERT_NE(nullptr, path);
    const std::vector<nTestGfxServer::ShapeCall> shapes = this->DebugShapes(ship);
    ASSERT_EQ(size_t(path->GetNumPoints()), shapes.size());
    for (size_t i = 0; i < shapes.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(nGfxServer2::Box, shapes[i].type);
        // Each box sits 0.1 above its path point.
        ExpectNear(path->GetPoint(int(i)) + vector3(0.0f, 0.1f, 0.0f), shapes[i].model.Translation());
        // The box model's axes have length 0.1, a small box.
        EXPECT_FLOAT_EQ(0.1f, shapes[i].model.XAxis().Len());
        EXPECT_FLOAT_EQ(0.1f, shapes[i].model.YAxis().Len());
        // Red at half alpha.
        EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 0.5f), shapes[i].color);
    }
    Send(ship, Message::MoveStop::Create());
    // A stop drops the path, so nothing is drawn afterwards.
    EXPECT_TRUE(this->DebugShapes(ship).empty()) << "stopped: no path";
}
