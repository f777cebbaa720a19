//------------------------------------------------------------------------------
//  Physics::SpaceshipEntity: the force that reaches the desired velocity in
//  one step, sleep while no velocity is wanted, one servo step for a woken
//  sleeper, the base body of a loaded composite, and the life-cycle checks.
//------------------------------------------------------------------------------
#include "ky/ky/shipworldtest.h"
#include "ky/spaceshipentity.h"
#include "physics/rigidbody.h"
#include "support/testenv.h"

#include <ode/ode.h>

using shipworld::ExpectNear;

namespace
{
/// the density of the game's Metal: a box of this volume weighs 2
const float MassTwoVolume = 2.0f / 7800.0f;

vector3 Force(Physics::RigidBody* body)
{
    const dReal* f = dBodyGetForce(body->GetOdeBodyId());
    return vector3(float(f[0]), float(f[1]), float(f[2]));
}
}

class SpaceshipEntityTest : public ShipWorldTest
{
protected:
    /// a ship of one box of mass 2 at the origin, in the level
    Ptr<Physics::SpaceshipEntity> AddShip()
    {
        Ptr<Physics::SpaceshipEntity> ship = Physics::SpaceshipEntity::Create();
        ship->SetComposite(this->BoxComposite(vector3(MassTwoVolume, 1.0f, 1.0f)));
        this->physicsLevel->AttachEntity(ship);
        return ship;
    }
    void TearDown() override
    {
        for (int i = this->physicsLevel->GetNumEntities() - 1; i >= 0; i--)
        {
            this->physicsLevel->RemoveEntity(this->physicsLevel->GetEntityAt(i));
        }
        ShipWorldTest::TearDown();
    }
    /// one frame of exactly one step
    void Step()
    {
        this->time += 0.01;
        this->physicsServer->SetTime(this->time);
        this->physicsServer->Trigger();
    }

    double time = 0.0;
};

TEST_F(SpaceshipEntityTest, TheForceBringsTheBaseBodyToTheDesiredVelocityInOneStep)
{
    Ptr<Physics::SpaceshipEntity> ship = this->AddShip();
    Physics::RigidBody* body = ship->GetBaseBody();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(ship->GetComposite()->GetBodyAt(0), body);
    ASSERT_NEAR(2.0, body->GetMass().mass, 1e-4);
    // a new ship rests: attached with its bodies asleep
    EXPECT_FALSE(ship->GetComposite()->IsEnabled());

    // at rest, asked for (0, 0, -10) over a step of 0.01: m * dv / dt
    ship->SetDesiredVelocity(vector3(0.0f, 0.0f, -10.0f));
    ship->OnStepBefore();
    EXPECT_TRUE(ship->GetComposite()->IsEnabled());
    EXPECT_FALSE(ship->IsIdle());
    ExpectNear(vector3(0.0f, 0.0f, -2000.0f), Force(body), 1e-2f);
    dBodySetForce(body->GetOdeBodyId(), 0, 0, 0);

    this->Step();
    ExpectNear(vector3(0.0f, 0.0f, -10.0f), body->GetLinearVelocity(), 1e-3f);
    // a new wish is reached in the next step again, from the current velocity
    ship->SetDesiredVelocity(vector3(4.0f, 0.0f, 0.0f));
    this->Step();
    ExpectNear(vector3(4.0f, 0.0f, 0.0f), body->GetLinearVelocity(), 1e-3f);
    ExpectNear(vector3(4.0f, 0.0f, 0.0f), ship->GetVelocity(), 1e-3f);
}

TEST_F(SpaceshipEntityTest, NoWantedVelocitySleepsAtTheNextStepAndAWokenSleeperGetsOneServoStep)
{
    Ptr<Physics::SpaceshipEntity> ship = this->AddShip();
    Physics::RigidBody* body = ship->GetBaseBody();
    ship->SetDesiredVelocity(vector3(0.0f, 5.0f, 0.0f));
    this->Step();
    this->Step();
    const vector3 moving = body->GetTransform().Translation();
    EXPECT_GT(moving.y, 0.05f);

    // stops dead instead of coasting, and stays asleep
    ship->SetDesiredVelocity(vector3());
    this->Step();
    EXPECT_TRUE(ship->IsIdle());
    EXPECT_FALSE(ship->GetComposite()->IsEnabled());
    this->Step();
    this->Step();
    EXPECT_FLOAT_EQ(moving.y, body->GetTransform().Translation().y);

    // woken with a velocity (a contact, or a turn): one step towards zero,
    // then asleep again
    body->SetEnabled(true);
    body->SetLinearVelocity(vector3(3.0f, 0.0f, 0.0f));
    ship->OnStepBefore();
    EXPECT_FALSE(ship->IsIdle());
    EXPECT_TRUE(ship->GetComposite()->IsEnabled());
    ExpectNear(vector3(-600.0f, 0.0f, 0.0f), Force(body), 1e-2f);
    dBodySetForce(body->GetOdeBodyId(), 0, 0, 0);
    ship->OnStepBefore();
    EXPECT_TRUE(ship->IsIdle());
    EXPECT_FALSE(ship->GetComposite()->IsEnabled());

    // a wish wakes a sleeper at the next step with the full impulse
    ship->SetDesiredVelocity(vector3(1.0f, 0.0f, 0.0f));
    body->SetLinearVelocity(vector3());
    ship->OnStepBefore();
    EXPECT_TRUE(ship->GetComposite()->IsEnabled());
    ExpectNear(vector3(200.0f, 0.0f, 0.0f), Force(body), 1e-2f);
}

TEST_F(SpaceshipEntityTest, TheGamesShipCompositeFliesAndAMissingOneStaysPut)
{
    Ptr<Physics::SpaceshipEntity> ship = Physics::SpaceshipEntity::Create();
    ship->SetCompositeName("player");
    ship->SetUserData(42);
    matrix44 start;
    start.SetTranslation(vector3(0.0f, 0.0f, 10.0f));
    ship->SetTransform(start);
    this->physicsLevel->AttachEntity(ship);
    ASSERT_NE(nullptr, ship->GetBaseBody());
    EXPECT_STREQ("hull", ship->GetBaseBody()->GetName().Get());
    ship->SetDesiredVelocity(vector3(0.0f, 0.0f, -25.0f));
    for (int i = 0; i < 10; i++)
    {
        this->Step();
    }
    ExpectNear(vector3(0.0f, 0.0f, 7.5f), ship->GetTransform().Translation(), 1e-3f);
    EXPECT_TRUE(ship->HasTransformChanged());

    // no composite file: said so, no body to drive, no step fails
    this->TakeLog();
    Ptr<Physics::SpaceshipEntity> lost = Physics::SpaceshipEntity::Create();
    lost->SetCompositeName("nosuchship");
    this->physicsLevel->AttachEntity(lost);
    EXPECT_EQ(nullptr, lost->GetBaseBody());
    lost->SetDesiredVelocity(vector3(1.0f, 0.0f, 0.0f));
    this->Step();
    this->physicsLevel->RemoveEntity(lost);
    const std::string log = this->TakeLog();
    EXPECT_NE(std::string::npos, log.find("no physics for composite 'nosuchship'")) << log;
}

TEST_F(SpaceshipEntityTest, DeactivationLetsTheBaseBodyGoAndTheLifeCycleIsChecked)
{
    Ptr<Physics::SpaceshipEntity> ship = this->AddShip();
    this->physicsLevel->RemoveEntity(ship);
    EXPECT_FALSE(ship->IsActive());
    EXPECT_EQ(nullptr, ship->GetBaseBody());
    // back into the level: the composite's body is the base body again
    this->physicsLevel->AttachEntity(ship);
    EXPECT_EQ(ship->GetComposite()->GetBodyAt(0), ship->GetBaseBody());

    EXPECT_OSTREL_FATAL(ship->OnActivate(), "activated once");
    this->physicsLevel->RemoveEntity(ship);
    EXPECT_OSTREL_FATAL(ship->OnDeactivate(), "only an active spaceship");
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::SpaceshipEntity> active = Physics::SpaceshipEntity::Create();
            active->SetComposite(this->BoxComposite(vector3(MassTwoVolume, 1.0f, 1.0f)));
            active->OnActivate();
        },
        "deactivated before it goes");
}
