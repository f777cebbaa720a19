//------------------------------------------------------------------------------
//  Properties::AIProperty: closing in at the velocity the accumulators
//  settle at, the cone in which the ship does not turn, the turn toward a
//  player aside or behind, the random roll and the "Guard" without it, the
//  firing decisions that set both weapons, the timers that stand still
//  with the game time, and a world without a player.
//------------------------------------------------------------------------------
#include "ky/ky/shipworldtest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/aiproperty.h"
#include "ky/spaceshipentity.h"
#include "mathlib/nmath.h"
#include "physics/rigidbody.h"
#include "support/vectornear.h"

#include <set>

using propertytest::At;
using Properties::AIProperty;
using vectornear::Near;

namespace
{
const vector3 Wander[AIProperty::NumWanderDirections] = {
    vector3(1.0f, 0.0f, 0.0f), vector3(-1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f),
    vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f),
};

class AIPropertyTest : public ShipWorldTest
{
protected:
    void SetUp() override
    {
        ShipWorldTest::SetUp();
        n_srand(12345);
    }
    Ptr<Game::Entity> Player(const vector3& position)
    {
        Ptr<Game::Entity> player = this->Attach({}, At(position));
        player->SetString(Attr::Name, "Player");
        return player;
    }
    /// an AI ship at the origin, looking along -z
    Ptr<Game::Entity> Enemy(const vector3& gains = vector3(1.0f, 1.0f, 1.0f))
    {
        Ptr<Game::Entity> enemy = this->Attach({"AIProperty", "MessageRecorder"});
        AI(enemy)->SetTurnGains(gains);
        return enemy;
    }
    static AIProperty* AI(Game::Entity* e) { return Find<AIProperty>(e); }
    static Physics::SpaceshipEntity* Ship(Game::Entity* e)
    {
        return static_cast<Physics::SpaceshipEntity*>(AI(e)->GetPhysicsEntity());
    }
};
}

TEST_F(AIPropertyTest, TheShipEntersTheLevelAtRestWithTheRocketsDefaults)
{
    Ptr<Game::Entity> enemy = this->Enemy();
    ASSERT_TRUE(AI(enemy)->IsEnabled());
    EXPECT_EQ(this->physicsLevel.get(), Ship(enemy)->GetLevel());
    EXPECT_EQ(enemy->GetUniqueId(), Ship(enemy)->GetUserData());
    EXPECT_EQ(vector3(), Ship(enemy)->GetDesiredVelocity());
    EXPECT_FLOAT_EQ(8.0f, enemy->GetFloat(Attr::MaxVelocity));
    EXPECT_FLOAT_EQ(1.0f, enemy->GetFloat(Attr::RelVelocity));
    EXPECT_FALSE(enemy->GetBool(Attr::Moving));
    EXPECT_EQ(-1, AI(enemy)->GetFireMode());

    Ptr<AIProperty> ai = AI(enemy);
    Ptr<Physics::SpaceshipEntity> ship = Ship(enemy);
    this->entityManager->RemoveEntity(enemy);
    EXPECT_FALSE(ai->IsEnabled());
    EXPECT_EQ(nullptr, ship->GetLevel());
}

TEST_F(AIPropertyTest, FarFromThePlayerTheVelocitySettlesAtTwentyTimesApproachPlusDrift)
{
    // straight ahead, far away: no turning, and no roll to turn the drift
    Ptr<Game::Entity> player = this->Player(vector3(0.0f, 0.0f, -5000.0f));
    Ptr<Game::Entity> enemy = this->Enemy(vector3(1.0f, 1.0f, 0.0f));
    int checked = 0;
    int lastIndex = -1;
    int sameFrames = 0;
    std::set<int> seen;
    for (int frame = 0; frame < 3000; frame++)
    {
        this->Frame();
        const int index = AI(enemy)->GetWanderIndex();
        sameFrames = (index == lastIndex) ? sameFrames + 1 : 0;
        lastIndex = index;
        seen.insert(index);
        // after 60 frames of one drift the accumulator is within 0.2 % of
        // its limit
        if (60 == sameFrames)
        {
            // the drift carries the ship a little aside: the approach is
            // the direction to the player from where it is now
            vector3 approach = vector3(0.0f, 0.0f, -5000.0f) - enemy->GetMatrix44(Attr::Transform).Translation();
            approach.Norm();
            const vector3 expected = (approach + Wander[index]) * 20.0f;
            EXPECT_TRUE(Near(expected, Ship(enemy)->GetDesiredVelocity(), 0.1f)) << "drift " << index;
            EXPECT_TRUE(Near(expected, enemy->GetVector3(Attr::VelocityVector), 0.1f)) << "drift " << index;
            checked++;
        }
        // the zero drift never lasts past the frame that chose it
        if (4 == index)
        {
            EXPECT_EQ(0.0, AI(enemy)->GetWanderDuration());
        }
    }
    EXPECT_GE(checked, 10);
    EXPECT_EQ(5u, seen.size());
    EXPECT_TRUE(Near(vector3(), AI(enemy)->GetTurn()));
}

TEST_F(AIPropertyTest, WithinTheApproachDistanceTheShipOnlyDrifts)
{
    Ptr<Game::Entity> player = this->Player(vector3(0.0f, 0.0f, -40.0f));
    Ptr<Game::Entity> enemy = this->Enemy(vector3(1.0f, 1.0f, 0.0f));
    for (int frame = 0; frame < 200; frame++)
    {
        this->Frame();
        // no thrust along z: the drift directions lie in x and y
        EXPECT_NEAR(0.0f, AI(enemy)->GetSteer().z, 1e-5f) << frame;
    }
}

TEST_F(AIPropertyTest, TheShipTurnsTowardAPlayerOutsideItsConeOnly)
{
    const struct
    {
        const char* where;
        vector3 player;
        vector3 turn;  // after one frame, decayed once
    } cases[] = {
        // 5.7 degrees off the nose: inside the cone
        {"ahead", vector3(10.0f, 0.0f, -100.0f), vector3(0.0f, 0.0f, 0.0f)},
        {"right", vector3(100.0f, 0.0f, 0.0f), vector3(0.0f, -0.9f, 0.0f)},
        {"left", vector3(-100.0f, 0.0f, 0.0f), vector3(0.0f, 0.9f, 0.0f)},
        {"above", vector3(0.0f, 100.0f, 0.0f), vector3(0.9f, 0.0f, 0.0f)},
        // behind: up and to the right by half the gains
        {"behind", vector3(0.0f, 0.0f, 100.0f), vector3(0.45f, -0.45f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        Ptr<Game::Entity> player = this->Player(c.player);
        Ptr<Game::Entity> enemy = this->Enemy(vector3(1.0f, 1.0f, 0.0f));
        this->Frame();
        EXPECT_TRUE(Near(c.turn, AI(enemy)->GetTurn(), 1e-4f)) << c.where;
        // the body spins at the turn before its decay
        EXPECT_TRUE(Near(c.turn * (1.0f / 0.9f), Ship(enemy)->GetBaseBody()->GetAngularVelocity(), 1e-3f))
            << c.where;
        this->entityManager->RemoveEntity(enemy);
        this->entityManager->RemoveEntity(player);
        this->Frame();
    }
}

TEST_F(AIPropertyTest, InsideTheConeTheSpinDecaysByAFactorPerFrame)
{
    Ptr<Game::Entity> player = this->Player(vector3(0.0f, 100.0f, 0.0f));
    Ptr<Game::Entity> enemy = this->Enemy(vector3(1.0f, 1.0f, 0.0f));
    this->Frame();
    const float pitch = AI(enemy)->GetTurn().x;
    ASSERT_GT(pitch, 0.0f);
    // the player moves into the cone: nothing is added any more
    player->SetMatrix44(Attr::Transform, At(vector3(0.0f, 0.0f, -1000.0f)));
    enemy->SetMatrix44(Attr::Transform, matrix44());
    Ship(enemy)->SetTransform(matrix44());
    this->Frame();
    EXPECT_NEAR(pitch * 0.9f, AI(enemy)->GetTurn().x, 1e-5f);
}

TEST_F(AIPropertyTest, OnlyANonZeroRollGainRollsTheShipAtRandom)
{
    const struct
    {
        float rollGain;
        bool rolls;
    } cases[] = {{0.0f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        Ptr<Game::Entity> player = this->Player(vector3(0.0f, 0.0f, -1000.0f));
        Ptr<Game::Entity> enemy = this->Enemy(vector3(1.0f, 1.0f, c.rollGain));
        int rolled = 0;
        for (int frame = 0; frame < 300; frame++)
        {
            this->Frame();
            rolled += (0.0f != AI(enemy)->GetTurn().z) ? 1 : 0;
        }
        EXPECT_EQ(c.rolls, rolled > 0) << c.rollGain;
        this->entityManager->RemoveEntity(enemy);
        this->entityManager->RemoveEntity(player);
        this->Frame();
    }
}

TEST_F(AIPropertyTest, EveryFiringDecisionSetsBothWeaponsAndAtMostOneFires)
{
    Ptr<Game::Entity> player = this->Player(vector3(0.0f, 0.0f, -1000.0f));
    Ptr<Game::Entity> enemy = this->Enemy();
    const std::string expected[3] = {
        "fire=off,0 fire=off,1",
        "fire=off,1 fire=on,0",
        "fire=off,0 fire=on,1",
    };
    std::set<int> modes;
    int decisions = 0;
    for (int frame = 0; frame < 3000; frame++)
    {
        const int before = AI(enemy)->GetFireMode();
        const double duration = AI(enemy)->GetFireDuration();
        this->Frame();
        // the decision's messages reach the weapons in the next frame
        const std::string words = Recorder(enemy)->Take();
        if (!words.empty())
        {
            EXPECT_EQ(expected[before], words) << frame;
            modes.insert(before);
        }
        if (AI(enemy)->GetFireDuration() != duration || 0 == frame)
        {
            decisions++;
            EXPECT_GE(AI(enemy)->GetFireDuration(), 1.0);
            EXPECT_LE(AI(enemy)->GetFireDuration(), 5.0);
        }
    }
    EXPECT_EQ(3u, modes.size());
    EXPECT_GE(decisions, 3000 / 60 / 5);
}

TEST_F(AIPropertyTest, WhileTheGameTimeIsPausedNoTimerRunsButTheShipStillSteers)
{
    Ptr<Game::Entity> player = this->Player(vector3(100.0f, 0.0f, -1000.0f));
    Ptr<Game::Entity> enemy = this->Enemy();
    // the first frame chooses a drift and a firing decision at once
    this->Frame();
    this->Frame();
    EXPECT_NE("", Recorder(enemy)->Take());
    const int wander = AI(enemy)->GetWanderIndex();
    const double wanderDuration = AI(enemy)->GetWanderDuration();
    const double fireDuration = AI(enemy)->GetFireDuration();

    Game::GameTimeSource::Instance()->Pause();
    for (int frame = 0; frame < 600; frame++)
    {
        this->Frame();
        if (4 != wander)
        {
            EXPECT_EQ(wander, AI(enemy)->GetWanderIndex());
            EXPECT_EQ(wanderDuration, AI(enemy)->GetWanderDuration());
        }
        EXPECT_EQ(fireDuration, AI(enemy)->GetFireDuration());
    }
    EXPECT_EQ("", Recorder(enemy)->Take());
    EXPECT_GT(Ship(enemy)->GetDesiredVelocity().Len(), 1.0f);
    Game::GameTimeSource::Instance()->Continue();
}

TEST_F(AIPropertyTest, WithoutAPlayerTheShipNeitherTurnsNorClosesIn)
{
    Ptr<Game::Entity> enemy = this->Enemy();
    for (int frame = 0; frame < 120; frame++)
    {
        this->Frame();
        EXPECT_TRUE(Near(vector3(), AI(enemy)->GetTurn())) << frame;
        EXPECT_NEAR(0.0f, AI(enemy)->GetSteer().z, 1e-5f) << frame;
    }
    // it still decides to fire
    EXPECT_NE(-1, AI(enemy)->GetFireMode());
}

TEST_F(AIPropertyTest, AnEntityWithoutACompositeIsReportedAndStaysPut)
{
    Ptr<Game::Entity> enemy = this->MakeEntity({"AIProperty"});
    this->entityManager->AttachEntity(enemy);
    EXPECT_FALSE(AI(enemy)->IsEnabled());
    EXPECT_NE(std::string::npos, this->TakeLog().find("names no composite"));
    this->Frame();
    EXPECT_EQ(-1, AI(enemy)->GetFireMode());
}

TEST_F(AIPropertyTest, AShipRemovedByItsOwnTransformUpdateStaysValidUntilTheHookReturns)
{
    Ptr<Game::Entity> player = this->Player(vector3(0.0f, 0.0f, -1000.0f));
    Ptr<Game::Entity> enemy = this->MakeEntity({"AIProperty", "UpdateRecorder"});
    enemy->SetString(Attr::Physics, "box");
    this->entityManager->AttachEntity(enemy);
    Ptr<AIProperty> ai = AI(enemy);
    // the update the AI sends after the physics step takes the ship away
    Find<propertytest::UpdateRecorder>(enemy)->onUpdate = [&]() { this->entityManager->RemoveEntity(enemy); };
    this->Frame();
    this->Frame();
    EXPECT_FALSE(enemy->IsActive());
    EXPECT_FALSE(ai->IsEnabled());
    EXPECT_FALSE(ai->HasEntity());
}
