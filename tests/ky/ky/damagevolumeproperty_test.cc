//------------------------------------------------------------------------------
//  Properties::DamageVolumeProperty: ten pulses a second of game time hurt
//  the ships inside the volume, weaker with distance when asked.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "game/gametimesource.h"
#include "game/server.h"
#include "gfx2/nd3d9server.h"
#include "ky/damagevolumeproperty.h"
#include "ky/healthproperty.h"
#include "ky/respawnproperty.h"
#include "platform/gfx/null/nulldevice.h"

namespace
{
// Gives these tests their own suite name over the shared combat fixture.
typedef CombatTest DamageVolumeTest;

// The entity must carry a HealthProperty, as every target in these tests does; the lookup's result
// is used as it comes.
int HealthOf(Game::Entity* entity)
{
    return static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI))->health;
}

Properties::DamageVolumeProperty* Volume(Game::Entity* entity)
{
    return static_cast<Properties::DamageVolumeProperty*>(
        entity->FindProperty(&Properties::DamageVolumeProperty::RTTI));
}

/// the stages' ghost: a sphere of 200 whose damage falls with distance
void MakeGhost(Properties::DamageVolumeProperty* volume)
{
    volume->shape = Properties::DamageVolumeProperty::Sphere;
    volume->radius = 200.0f;
    volume->falloff = 1;
    volume->strength = 10.0f;
    volume->damage = -10.0f;
}
}

TEST_F(DamageVolumeTest, AGhostHurtsTheShipsInItsSphereLessWithDistanceOncePerPulse)
{
    // the targets come first in the passes: they hear a pulse in the next frame
    Ptr<Game::Entity> player = this->Attach("Player", {"PhysicsProperty", "HealthProperty"}, At(vector3(50, 0, 0)));
    Ptr<Game::Entity> near = this->Attach("EnemyCh", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, 100)));
    Ptr<Game::Entity> far = this->Attach("EnemyRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, -150)));
    Ptr<Game::Entity> rock = this->Attach("Rock", {"PhysicsProperty", "HealthProperty"}, At(vector3(-50, 0, 0)));
    Ptr<Game::Entity> outside =
        this->Attach("EnemyChRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, 400)));
    Ptr<Game::Entity> ghost = this->Attach("Ghost", {"DamageVolumeProperty"}, matrix44(), nullptr);
    MakeGhost(Volume(ghost));

    // 7 frames of 1/64 s make the first 0.1 s
    this->Frames(7);
    // After seven frames the pulse has not yet reached the player.
    EXPECT_EQ(100, HealthOf(player));
    this->Frame();
    // With falloff, the player 50 units from the centre loses 2 per pulse and the near ship at 100
    // loses 1. The far ship at 150 and the rock at 50 lose nothing, and the ship at 400 lies
    // outside the radius of 200.
    EXPECT_EQ(98, HealthOf(player));
    EXPECT_EQ(99, HealthOf(near));
    EXPECT_EQ(100, HealthOf(far));
    EXPECT_EQ(100, HealthOf(rock));
    EXPECT_EQ(100, HealthOf(outside));
    this->Frames(7);
    // Seven more frames bring the next pulse, which takes the same amounts again.
    EXPECT_EQ(96, HealthOf(player));
    EXPECT_EQ(98, HealthOf(near));

    // no pulse while the game time stands still
    Game::GameTimeSource::Instance()->Pause();
    // Sixty-four frames would bring about ten pulses if game time ran.
    this->Frames(64);
    EXPECT_EQ(96, HealthOf(player));
    Game::GameTimeSource::Instance()->Continue();
}

TEST_F(DamageVolumeTest, TheDamageAtAPlaceFallsWithDistanceFromTheOffsetCentre)
{
    Ptr<Game::Entity> ghost = this->Attach("Ghost", {"DamageVolumeProperty"}, At(vector3(10, 0, 0)), nullptr);
    Properties::DamageVolumeProperty* volume = Volume(ghost);
    // With the defaults, the property reports the base damage of -1 even 490 units from the
    // entity.
    EXPECT_EQ(-1.0f, volume->DamageAt(vector3(500, 0, 0)));
    MakeGhost(volume);
    volume->offset = vector3(0, 20, 0);
    const struct
    {
        vector3 at;
        float damage;
    } cases[] = {{vector3(10, 20, 0), -10.0f}, {vector3(10, 20, 50), -2.0f}, {vector3(10, 20, -100), -1.0f},
                 {vector3(10, 120, 0), -1.0f}, {vector3(10, 20, 5), -20.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.damage, volume->DamageAt(c.at)) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    const matrix44 sphere = volume->VolumeTransform();
    // The sphere's centre is the entity's position plus the offset, and its X axis is scaled by
    // the radius of 200.
    EXPECT_EQ(vector3(10, 20, 0), sphere.Translation());
    EXPECT_EQ(vector3(200, 0, 0), sphere.XAxis());
}

TEST_F(DamageVolumeTest, TheGuardsBoxHurtsByTheBaseAmountAndTwoVolumesHurtTwice)
{
    Ptr<Game::Entity> player = this->Attach("Player", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, 900)));
    Ptr<Game::Entity> far = this->Attach("EnemyChRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(0, 0, 1500)));
    matrix44 turned;
    turned.RotateY(0.7f);
    Ptr<Game::Entity> guard = this->Attach("Guard", {"DamageVolumeProperty"}, turned, nullptr);
    // The player at z 900 lies inside this box; the ship at z 1500 lies past half of its 2500
    // depth.
    Volume(guard)->boxSize = vector3(2500, 1500, 2500);
    Ptr<Game::Entity> second = this->Attach("Guard", {"DamageVolumeProperty"}, At(vector3(0, 0, 900)), nullptr);
    // the box ignores the entity's rotation
    EXPECT_EQ(vector3(2500, 0, 0), Volume(guard)->VolumeTransform().XAxis());

    this->Frames(8);
    // Each of the two volumes takes its base 1 from the player on the first pulse: 100 − 2 = 98.
    EXPECT_EQ(98, HealthOf(player));
    EXPECT_EQ(100, HealthOf(far));

    // a shape that is neither sphere nor box hurts nobody
    Volume(guard)->shape = 2;
    Volume(second)->shape = 2;
    // Fourteen frames span at least one more pulse, yet the health holds at 98.
    this->Frames(14);
    EXPECT_EQ(98, HealthOf(player));
}

TEST_F(DamageVolumeTest, VolumesAndRespawnPointsDrawIntoTheGameServersShapeBracket)
{
    Ptr<Game::Entity> ghost = this->Attach("Ghost", {"DamageVolumeProperty"}, matrix44(), nullptr);
    MakeGhost(Volume(ghost));
    Ptr<Game::Entity> guard = this->Attach("Guard", {"DamageVolumeProperty"}, At(vector3(0, 0, 100)), nullptr);
    Volume(guard)->shape = Properties::DamageVolumeProperty::Box;
    this->Attach("Respawn", {"TransformableProperty", "RespawnProperty"}, At(vector3(150, 0, 650)), nullptr);

    nGfxServer2* gfx = nGfxServer2::Instance();
    auto* device = static_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
    // RenderDebug draws only inside an open frame and scene. The draw calls are counted against
    // the count from before, so earlier drawing does not matter.
    ASSERT_TRUE(gfx->BeginFrame());
    ASSERT_TRUE(gfx->BeginScene());
    const uint32_t before = device->NumDrawCalls();
    Game::Server::Instance()->RenderDebug();
    EXPECT_EQ(before + 3, device->NumDrawCalls()) << "a shape per volume and point";
    gfx->EndScene();
    gfx->EndFrame();
}
