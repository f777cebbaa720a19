//------------------------------------------------------------------------------
//  Properties::ChaingunProperty: the spin-up, the flashes, one ray a tenth
//  of a second of game time, its ricochet and damage, and the spin-down.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "game/gametimesource.h"
#include "graphics/entity.h"
#include "ky/chaingunproperty.h"
#include "ky/firemsg.h"
#include "ky/healthproperty.h"
#include "properties/graphicsproperty.h"
#include "variable/nvariableserver.h"

namespace
{
typedef CombatTest ChaingunTest;

Properties::ChaingunProperty* Gun(Game::Entity* entity)
{
    return static_cast<Properties::ChaingunProperty*>(entity->FindProperty(&Properties::ChaingunProperty::RTTI));
}

Properties::HealthProperty* Health(Game::Entity* entity)
{
    return static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI));
}

/// the render variable "angVel" of the entity's first graphics entity
float AngleShown(Game::Entity* entity)
{
    const Properties::GraphicsProperty* graphics =
        static_cast<Properties::GraphicsProperty*>(entity->FindProperty(&Properties::GraphicsProperty::RTTI));
    nVariable* angle = graphics->GetGraphicsEntities()[0]->GetRenderContext().GetVariable(
        nVariableServer::Instance()->GetVariableHandle("angVel"));
    return angle ? angle->GetFloat() : -1.0f;
}

int NumFlashes(Game::Entity* ship)
{
    return (Gun(ship)->GetMuzzleFlash(0) ? 1 : 0) + (Gun(ship)->GetMuzzleFlash(1) ? 1 : 0);
}
}

TEST_F(ChaingunTest, TheGunSpinsUpFor59FramesFiresInTheLastAndShowsItsFlashesInTheNext)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"PhysicsProperty", "GraphicsProperty", "ChaingunProperty"},
                                          At(vector3(0, 0, 100)));
    EXPECT_EQ(0.0f, AngleShown(ship));
    Fire(ship, 0, true);
    int firstShot = 0;
    for (int frame = 1; (frame <= 59) && !firstShot; frame++)
    {
        this->Frame();
        if (!this->TakeSounds().empty())
        {
            firstShot = frame;
        }
        EXPECT_EQ(0, NumFlashes(ship)) << frame;
    }
    EXPECT_EQ(59, firstShot);
    EXPECT_NEAR(0.305f, Gun(ship)->GetBarrelSpin(), 1e-6f);
    EXPECT_EQ(0u, this->Effects("examples/ChaingunShot").size());

    this->Frame();
    const std::vector<VFX::Effect*> flashes = this->Effects("examples/ChaingunShot");
    ASSERT_EQ(2u, flashes.size());
    EXPECT_EQ(At(vector3(-5, -1, -2)), flashes[0]->GetLocalTransform());
    EXPECT_EQ(At(vector3(5, -1, -2)), flashes[1]->GetLocalTransform());
    EXPECT_EQ(ship.get(), flashes[0]->GetEntity());
    EXPECT_EQ(0.0, flashes[0]->GetDuration());
    EXPECT_EQ(flashes[0], Gun(ship)->GetMuzzleFlash(0));

    // the barrel's angle is the sum of the spins of the frames before
    const float angle = Gun(ship)->GetBarrelAngle();
    this->Frame();
    EXPECT_FLOAT_EQ(angle, AngleShown(ship));
    EXPECT_NEAR(angle + 0.305f, Gun(ship)->GetBarrelAngle(), 1e-5f);
    EXPECT_EQ(2u, this->Effects("examples/ChaingunShot").size());
}

TEST_F(ChaingunTest, AtFullSpinAShotLeavesEveryTenthOfASecondOfGameTime)
{
    struct Case
    {
        double frameTime;
        int frames;
        int shots;
    };
    // a shot at the end of the spin-up, then one every 7 frames of 1/64 s;
    // at 10 frames a second and below one per frame
    const Case cases[] = {{1.0 / 64.0, 64, 9}, {0.1, 10, 10}, {0.25, 10, 10}};
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"ChaingunProperty"}, At(vector3(0, 0, 100)), nullptr);
        Fire(ship, 0, true);
        // paused game time: the barrel spins up, but the timer stands and no shot leaves
        Game::GameTimeSource::Instance()->Pause();
        this->Frames(58, c.frameTime);
        Game::GameTimeSource::Instance()->Continue();
        EXPECT_EQ(0.0, Gun(ship)->GetShotTimer());
        this->TakeSounds();
        int shots = 0;
        for (int i = 0; i < c.frames; i++)
        {
            this->Frame(c.frameTime);
            shots += (this->TakeSounds() == "MGFire@0,0,100") ? 1 : 0;
        }
        EXPECT_EQ(c.shots, shots) << c.frameTime;
        this->entityManager->RemoveEntity(ship);
        this->Frame();
    }
}

TEST_F(ChaingunTest, AShotRaysStraightAheadRicochetsAndCostsTheEntityItHitsFiveHealth)
{
    matrix44 turned;
    turned.RotateY(N_PI / 2.0f);
    turned.SetTranslation(vector3(100, 0, 0));
    // the ship looks along -x: the target 50 ahead, the bystander behind
    Ptr<Game::Entity> target = this->Attach("EnemyCh", {"PhysicsProperty", "HealthProperty"}, At(vector3(50, 0, 0)));
    Ptr<Game::Entity> behind = this->Attach("EnemyRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(150, 0, 0)));
    Ptr<Game::Entity> ship = this->Attach("Player", {"PhysicsProperty", "ChaingunProperty"}, turned);
    Fire(ship, 0, true);
    this->Frames(58);
    this->TakeSounds();
    this->Frame();
    // the target's box is 4 wide
    EXPECT_EQ("MGFire@100,0,0 Ric@52,0,0", this->TakeSounds());
    const std::vector<VFX::Effect*> ricochets = this->Effects("examples/ChaingunRicochet");
    ASSERT_EQ(1u, ricochets.size());
    EXPECT_EQ(nullptr, ricochets[0]->GetEntity());
    EXPECT_EQ(1.0, ricochets[0]->GetDuration());
    EXPECT_TRUE(ricochets[0]->GetTransform().IsEqual(At(vector3(52, 0, 0)), 1e-4f));
    // the target hears of it in the next message pass
    this->Frame();
    EXPECT_EQ(95, Health(target)->health);
    EXPECT_EQ(100, Health(behind)->health);

    // the player's flashes sit closer to the hull
    const std::vector<VFX::Effect*> flashes = this->Effects("examples/ChaingunShot");
    ASSERT_EQ(2u, flashes.size());
    EXPECT_EQ(At(vector3(-4.3f, -1.1f, -2.9f)), flashes[0]->GetLocalTransform());
    EXPECT_EQ(At(vector3(4.3f, -1.1f, -2.9f)), flashes[1]->GetLocalTransform());
}

TEST_F(ChaingunTest, AShotIntoTheShootersOwnBodyOrIntoNothingHurtsNobody)
{
    // the lance reaches 10 units ahead: the ray starts inside it
    Ptr<Game::Entity> lance = this->Attach("EnemyChRl", {"PhysicsProperty", "HealthProperty", "ChaingunProperty"},
                                           matrix44(), "lance");
    Ptr<Game::Entity> lonely = this->Attach("EnemyChRl", {"ChaingunProperty"}, At(vector3(500, 0, 0)), nullptr);
    Fire(lance, 0, true);
    Fire(lonely, 0, true);
    this->Frames(59);
    const std::string sounds = this->TakeSounds();
    EXPECT_NE(std::string::npos, sounds.find("Ric@0,0,-10")) << sounds;
    this->Frames(8);
    EXPECT_EQ(100, Health(lance)->health);
    EXPECT_EQ(2u, this->Effects("examples/ChaingunRicochet").size());
}

TEST_F(ChaingunTest, TheRayReaches2000UnitsFromItsStartFiveUnitsAheadOfTheShip)
{
    // the near faces are 3 units in front of the targets' centres
    Ptr<Game::Entity> inReach = this->Attach("EnemyCh", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, -2007)));
    Ptr<Game::Entity> beyond = this->Attach("EnemyRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(50, 0, -2009)));
    Ptr<Game::Entity> near = this->Attach("EnemyChRl", {"ChaingunProperty"}, matrix44(), nullptr);
    Ptr<Game::Entity> far = this->Attach("EnemyChRl", {"ChaingunProperty"}, At(vector3(50, 0, 0)), nullptr);
    Fire(near, 0, true);
    Fire(far, 0, true);
    this->Frames(59);
    // one recording per sound: the later ship's shot places "MGFire"
    EXPECT_EQ("MGFire@50,0,0 Ric@0,0,-2004", this->TakeSounds());
    this->Frame();
    EXPECT_EQ(95, Health(inReach)->health);
    EXPECT_EQ(100, Health(beyond)->health);
}

TEST_F(ChaingunTest, ReleasedTheGunSpinsDownAndItsFlashesGoOutInThe59thFrame)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"ChaingunProperty"}, At(vector3(0, 0, 100)), nullptr);
    Fire(ship, 0, true);
    this->Frames(60);
    ASSERT_EQ(2, NumFlashes(ship));
    Fire(ship, 0, false);
    this->Frames(58);
    EXPECT_EQ(2, NumFlashes(ship));
    EXPECT_EQ(2u, this->Effects("examples/ChaingunShot").size());
    EXPECT_NEAR(0.015f, Gun(ship)->GetBarrelSpin(), 1e-6f);
    this->TakeSounds();
    this->Frame();
    EXPECT_EQ(0, NumFlashes(ship));
    EXPECT_EQ(0u, this->Effects("examples/ChaingunShot").size());
    EXPECT_EQ("", this->TakeSounds());

    // from the idle spin it takes 58 frames to fire again
    Fire(ship, 0, true);
    this->Frames(57);
    EXPECT_EQ("", this->TakeSounds());
    this->Frame();
    EXPECT_EQ("MGFire@0,0,100", this->TakeSounds());
}

TEST_F(ChaingunTest, OnlyAFireMessageForSlotZeroSwitchesTheGunAndADeadShipShowsNoFlashes)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"HealthProperty", "ChaingunProperty"}, At(vector3(0, 0, 100)),
                                          nullptr);
    Fire(ship, 1, true);
    Fire(ship, -1, true);
    this->Frame();
    EXPECT_FALSE(Gun(ship)->IsFiring());
    Fire(ship, 0, true);
    this->Frames(60);
    ASSERT_EQ(2, NumFlashes(ship));

    // the ship is dying but not gone yet: its trigger stays, its flashes go
    Health(ship)->alive = false;
    this->Frame();
    EXPECT_TRUE(Gun(ship)->IsFiring());
    EXPECT_EQ(0, NumFlashes(ship));
    this->Frames(3);
    EXPECT_EQ(0u, this->Effects("examples/ChaingunShot").size());

    // a gun leaving the world takes its flashes along
    Health(ship)->alive = true;
    this->Frame();
    ASSERT_EQ(2u, this->Effects("examples/ChaingunShot").size());
    this->entityManager->RemoveEntity(ship);
    EXPECT_EQ(0u, this->Effects("examples/ChaingunShot").size());
}

TEST_F(ChaingunTest, AGraphicsPropertyAfterTheGunIsFoundAShipWithoutGraphicsIsReportedOnce)
{
    Ptr<Game::Entity> late = this->Attach("EnemyChRl", {"ChaingunProperty", "PhysicsProperty", "GraphicsProperty"},
                                          At(vector3(0, 0, 100)));
    Ptr<Game::Entity> bare = this->Attach("EnemyChRl", {"ChaingunProperty"}, At(vector3(0, 0, 200)), nullptr);
    this->Frames(3);
    EXPECT_FLOAT_EQ(0.02f, AngleShown(late));
    EXPECT_EQ("Properties::ChaingunProperty: entity 'EnemyChRl' has no graphics entity to turn the barrel of\n",
              this->TakeLog());
    EXPECT_FLOAT_EQ(0.03f, Gun(bare)->GetBarrelAngle());
}
