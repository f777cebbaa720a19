//------------------------------------------------------------------------------
//  Properties::HealthProperty: what a hit does to the health, regeneration
//  on game time, and how each kind of entity dies.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/healthmsg.h"
#include "ky/healthproperty.h"
#include "properties/graphicsproperty.h"
#include "properties/videocameraproperty.h"
#include "variable/nvariableserver.h"
#include "vfx/server.h"
#include "vfx/shakeeffect.h"

#include <climits>
#include <cmath>

namespace
{
// Tests the health property through the combat fixture. Entities are attached by name with a
// HealthProperty, and their health is set directly or changed by a HealthMsg. Frames are then
// stepped so messages and per-frame updates run. The checks read back the health and alive state,
// whether the entity is active, its database row, effects on the VFX server, and the sounds and
// log lines the fixture collects. They also read the focus, the game-time pause and post-effect
// variables.
typedef CombatTest HealthTest;

Properties::HealthProperty* Health(Game::Entity* entity)
{
    return static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI));
}

// Counts the shake effects on the VFX server, so a test can compare the count before and after a
// frame.
int NumShakes()
{
    int n = 0;
    VFX::Server* vfx = VFX::Server::Instance();
    for (int i = 0; i < vfx->GetNumEffects(); i++)
    {
        n += vfx->GetEffectAt(i)->IsA(&VFX::ShakeEffect::RTTI) ? 1 : 0;
    }
    return n;
}
}

TEST_F(HealthTest, AHitChangesTheHealthByItsTruncatedAmountAndShakesTheCameraNearTheShip)
{
    struct Case
    {
        float amount;
        bool relative;
        int before;
        int after;
    };
    // The expected results truncate the change toward zero, so -0.9 changes nothing and 12.7 adds
    // 12. A relative amount is a fraction of the current health: -0.333 of 10 is -3.33, truncated
    // to -3, which leaves 7. NaN leaves the health as it was.
    const Case cases[] = {
        {-0.9f, false, 100, 100},          {-30.0f, false, 100, 70},         {-5.0f, false, 3, -2},
        {12.7f, false, 100, 112},          {-0.5f, true, 100, 50},           {-0.333f, true, 10, 7},
        // beyond an int's range the health stops at its ends
        {3e9f, false, 100, INT_MAX},       {-3e9f, false, -100, INT_MIN},    {NAN, false, 40, 40},
    };
    // The wall is 10 units along x, well inside the shake range of 100 checked at the end.
    Ptr<Game::Entity> wall = this->Attach("Wall", {"HealthProperty"}, At(vector3(10.0f, 0.0f, 0.0f)));
    for (const Case& c : cases)
    {
        Health(wall)->health = c.before;
        Ptr<Message::HealthMsg> msg = Message::HealthMsg::Create();
        msg->amount = c.amount;
        msg->relative = c.relative;
        wall->SendAsync(msg);
        // Shakes are counted after sending and before the frame. Each case, even one that leaves
        // the health unchanged, must therefore add exactly one shake.
        const int shakes = NumShakes();
        this->Frame();
        EXPECT_EQ(c.after, Health(wall)->health) << c.amount << (c.relative ? " relative" : "");
        EXPECT_EQ(shakes + 1, NumShakes()) << c.amount;
    }
    // a wall takes damage but never dies
    EXPECT_TRUE(Health(wall)->alive);
    EXPECT_TRUE(wall->IsActive());

    // The newest effect is expected to be the last case's shake, bound to the wall, lasting 1 s,
    // with range 100 and intensity 0.1.
    VFX::Effect* shake = VFX::Server::Instance()->GetEffectAt(VFX::Server::Instance()->GetNumEffects() - 1);
    ASSERT_TRUE(shake->IsA(&VFX::ShakeEffect::RTTI));
    EXPECT_EQ(wall.get(), shake->GetEntity());
    EXPECT_EQ(1.0, shake->GetDuration());
    EXPECT_EQ(100.0f, static_cast<VFX::ShakeEffect*>(shake)->GetRange());
    EXPECT_EQ(0.1f, static_cast<VFX::ShakeEffect*>(shake)->GetIntensity());
}

TEST_F(HealthTest, AnEnemyShipDiesInTheFrameOfTheLethalHitExplodesAndLeavesTheWorldAndTheDatabase)
{
    Ptr<Game::Entity> enemy = this->Attach("EnemyChRl", {"HealthProperty"}, At(vector3(0.0f, 0.0f, -40.0f)));
    const nString guid = enemy->GetString(Attr::GUID);
    const int id = enemy->GetUniqueId();
    // the deleted entity lets its properties go
    Ptr<Properties::HealthProperty> health = Health(enemy);
    // 3 minus 5 makes -2. A health below zero kills, and the expected value shows it is not
    // clamped at zero.
    health->health = 3;
    EXPECT_EQ(1, this->NumRows(guid));
    // A frame before the hit shows that attaching plays no sound, so the sound taken later belongs
    // only to the death.
    this->Frame();
    EXPECT_EQ("", this->TakeSounds());

    Hurt(enemy, -5.0f);
    // One frame delivers the hit, kills the ship, deactivates it, deletes its row, removes it from
    // the entity manager and counts a kill.
    this->Frame();
    EXPECT_EQ(-2, health->health);
    EXPECT_FALSE(health->alive);
    EXPECT_FALSE(enemy->IsActive());
    EXPECT_FALSE(this->entityManager->GetEntityById(id).isvalid());
    EXPECT_EQ(0, this->NumRows(guid));
    EXPECT_EQ(1, this->levelManager->GetKills());
    const std::vector<VFX::Effect*> explosions = this->Effects("examples/ShipExpl");
    ASSERT_EQ(1u, explosions.size());
    EXPECT_EQ(1.0, explosions[0]->GetDuration());
    EXPECT_EQ(enemy.get(), explosions[0]->GetEntity());
    // The sound carries the ship's position, (0, 0, -40) from the attach.
    EXPECT_EQ("ShipExplode@0,0,-40", this->TakeSounds());
}

TEST_F(HealthTest, EachNameDiesItsOwnWay)
{
    struct Case
    {
        const char* name;
        const char* explosion;
        double duration;
        bool dies;
        bool deleted;
    };
    // Ship and big-explosion names die, are deleted, and play the explosion sound with their own
    // effect and duration. Mine dies but stays active with no effect, and Ghost and Enemy survive
    // a health of 0.
    const Case cases[] = {
        {"EnemyCh", "examples/ShipExpl", 1.0, true, true},    {"EnemyRl", "examples/ShipExpl", 1.0, true, true},
        {"DC0", "examples/BigExpl", 10.0, true, true},        {"DC2", "examples/BigExpl", 10.0, true, true},
        {"DC5", "examples/BigExpl", 10.0, true, true},        {"DC7", "examples/BigExpl", 10.0, true, true},
        {"BladeBigR", "examples/BigExpl", 10.0, true, true},  {"Mine", nullptr, 0.0, true, false},
        {"Ghost", nullptr, 0.0, false, false},                {"Enemy", nullptr, 0.0, false, false},
    };
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> entity = this->Attach(c.name, {"HealthProperty"});
        Ptr<Properties::HealthProperty> health = Health(entity);
        // A health of 0 with no hit message is enough for those that can die.
        health->health = 0;
        this->Frame();
        EXPECT_EQ(!c.dies, health->alive) << c.name;
        EXPECT_EQ(!c.deleted, entity->IsActive()) << c.name;
        EXPECT_EQ(c.deleted ? "ShipExplode@0,0,0" : "", this->TakeSounds()) << c.name;
        if (c.explosion)
        {
            std::vector<VFX::Effect*> explosions = this->Effects(c.explosion);
            ASSERT_EQ(1u, explosions.size()) << c.name;
            EXPECT_EQ(c.duration, explosions[0]->GetDuration()) << c.name;
            // Removed so that the next case's lookup of the same explosion finds only its own.
            VFX::Server::Instance()->RemoveEffect(explosions[0]);
        }
        else
        {
            EXPECT_EQ(0u, this->Effects("examples/ShipExpl").size() + this->Effects("examples/BigExpl").size());
            // the dead stay dead: no second death in a later frame
            this->Frame();
            EXPECT_EQ("", this->TakeSounds()) << c.name;
            // Entities that stay active are removed by hand so they do not linger into the
            // following cases.
            this->entityManager->RemoveEntity(entity);
        }
    }
}

TEST_F(HealthTest, ThePlayerAndTheNameEnemyRegenerateAPointPerSecondOfGameTime)
{
    Ptr<Game::Entity> player = this->Attach("Player", {"HealthProperty"});
    Ptr<Game::Entity> enemy = this->Attach("Enemy", {"HealthProperty"});
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"HealthProperty"});
    // A second player left as attached. It must read 100 after 64 frames, so regeneration never
    // takes it above that.
    Ptr<Game::Entity> full = this->Attach("Player", {"HealthProperty"});
    for (Game::Entity* entity : {player.get(), enemy.get(), ship.get()})
    {
        Health(entity)->health = 90;
    }
    // After 63 frames nothing has changed, and the 64th frame gives the first point, so here 64
    // frames make one second of game time. EnemyChRl must not regenerate at all.
    this->Frames(63);
    EXPECT_EQ(90, Health(player)->health);
    this->Frame();
    EXPECT_EQ(91, Health(player)->health);
    EXPECT_EQ(91, Health(enemy)->health);
    EXPECT_EQ(90, Health(ship)->health);
    EXPECT_EQ(100, Health(full)->health);
    // The timer must be back at 0 right after the point.
    EXPECT_EQ(0.0, Health(player)->regenTimer);

    // paused game time reads a frame time of 0: nothing regenerates
    Game::GameTimeSource::Instance()->Pause();
    // Game time is paused here, so 200 frames must pass without a point.
    this->Frames(200);
    EXPECT_EQ(0.0, Game::GameTimeSource::Instance()->GetFrameTime());
    EXPECT_EQ(91, Health(player)->health);
    Game::GameTimeSource::Instance()->Continue();
    // Nine more seconds take 91 to 100, and two more must leave it at 100.
    this->Frames(64 * 9);
    EXPECT_EQ(100, Health(player)->health);
    this->Frames(64 * 2);
    EXPECT_EQ(100, Health(player)->health);
}

TEST_F(HealthTest, ThePlayersDeathDimsTheWorldPausesTheGameHidesTheShipAndHandsTheViewToTheWorldCamera)
{
    matrix44 flight;
    // Turning the ship makes the expected camera eye depend on its orientation, not just on its
    // position.
    flight.RotateY(0.5f);
    flight.SetTranslation(vector3(20.0f, 5.0f, -30.0f));
    Ptr<Game::Entity> player = this->Attach("Player", {"PhysicsProperty", "GraphicsProperty", "HealthProperty", "CameraProperty"},
                                            flight);
    Ptr<Game::Entity> camera = this->Attach("WorldCamera", {"VideoCameraProperty", "InputProperty"}, matrix44(),
                                            nullptr);
    this->focusManager->SetCameraFocusEntity(player);
    // Cleared first, so the stage-lost flag checked below can only come from the death.
    this->levelManager->SetStageLost(false);
    this->Frame();
    ASSERT_EQ(player.get(), this->focusManager->GetCameraFocusEntity());
    Hurt(player, -150.0f);
    this->Frame();

    EXPECT_FALSE(Health(player)->alive);
    EXPECT_TRUE(player->IsActive());
    EXPECT_TRUE(Game::GameTimeSource::Instance()->IsPaused());
    EXPECT_TRUE(this->levelManager->IsStageLost());
    // The player's own death is not counted as a kill.
    EXPECT_EQ(0, this->levelManager->GetKills());
    EXPECT_EQ(camera.get(), this->focusManager->GetCameraFocusEntity());
    EXPECT_EQ(camera.get(), this->focusManager->GetInputFocusEntity());
    // the world camera looks down on the wreck from 30 units along the ship's own y axis
    const nOrbitCameraControl& control =
        static_cast<Properties::VideoCameraProperty*>(camera->FindProperty(&Properties::VideoCameraProperty::RTTI))
            ->GetCameraControl();
    // The expected eye is 30 units up the rotated ship's y axis, measured from the ship. Both
    // centres of interest are the ship's position, and the orbit distance is 30.
    EXPECT_TRUE(flight.TransformPoint(vector3(0, 30, 0)).IsEqual(control.GetDefaultEyePos(), 1e-4f));
    EXPECT_EQ(vector3(20, 5, -30), control.GetDefaultCenterOfInterest());
    EXPECT_EQ(vector3(20, 5, -30), control.GetCenterOfInterest());
    EXPECT_FLOAT_EQ(30.0f, control.GetDistance());
    const std::vector<VFX::Effect*> explosions = this->Effects("examples/ShipExpl");
    ASSERT_EQ(1u, explosions.size());
    // The player's explosion lasts 2 s, where an enemy ship's lasts 1 s.
    EXPECT_EQ(2.0, explosions[0]->GetDuration());
    EXPECT_EQ(player.get(), explosions[0]->GetEntity());
    // Among the shakes, one lasting 3 s must have intensity 0.2 and range 100, stronger than a
    // hit's 0.1.
    bool bigShake = false;
    VFX::Server* vfx = VFX::Server::Instance();
    for (int i = 0; i < vfx->GetNumEffects(); i++)
    {
        VFX::Effect* effect = vfx->GetEffectAt(i);
        if (effect->IsA(&VFX::ShakeEffect::RTTI) && (3.0 == effect->GetDuration()))
        {
            bigShake = (0.2f == static_cast<VFX::ShakeEffect*>(effect)->GetIntensity()) &&
                       (100.0f == static_cast<VFX::ShakeEffect*>(effect)->GetRange());
        }
    }
    EXPECT_TRUE(bigShake);
    EXPECT_EQ("ShipExplode@20,5,-30", this->TakeSounds());

    nVariableServer* vars = nVariableServer::Instance();
    // Post-effect values expected right after the death, each read through its variable handle.
    const std::pair<const char*, float> floats[] = {{"Saturation", 0.0f},          {"HdrBloomScale", 1.4f},
                                                    {"HdrBrightPassThreshold", 0.0f}, {"HdrBrightPassOffset", 1.5f},
                                                    {"NoiseIntensity", 0.2f},      {"NoiseScale", 31.0f},
                                                    {"NoiseFrequency", 30.0f}};
    for (const auto& f : floats)
    {
        EXPECT_EQ(f.second, vars->GetFloatVariable(vars->GetVariableHandle(f.first))) << f.first;
    }
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), vars->GetVectorVariable(vars->GetVariableHandle("Balance")));
    EXPECT_EQ(vector4(0.0f, 0.01f, 0.0f, 0.0f), vars->GetVectorVariable(vars->GetVariableHandle("CameraFocus")));

    // the ship is hidden in the next message pass and never dies twice
    this->Frame();
    const nArray<Ptr<Graphics::Entity>>& hull =
        Find<Properties::GraphicsProperty>(player)->GetGraphicsEntities();
    ASSERT_EQ(1, hull.Size());
    EXPECT_FALSE(hull[0]->GetVisible());
    EXPECT_EQ(1u, this->Effects("examples/ShipExpl").size());
    EXPECT_EQ("", this->TakeSounds());
    EXPECT_EQ(1, Game::GameTimeSource::Instance()->GetPauseCounter());
}

TEST_F(HealthTest, WithoutAWorldCameraThePlayerStillDiesAndTheMissingPiecesAreReported)
{
    Ptr<Game::Entity> player = this->Attach("Player", {"HealthProperty"});
    // A health of 0 kills the player without any hit message.
    Health(player)->health = 0;
    this->Frame();
    EXPECT_FALSE(Health(player)->alive);
    EXPECT_TRUE(Game::GameTimeSource::Instance()->IsPaused());
    EXPECT_EQ("Properties::HealthProperty: at the player's death no entity 'WorldCamera' takes the view\n",
              this->TakeLog());

    // a world camera without a camera or an input property keeps what it has
    Game::GameTimeSource::Instance()->Continue();
    Ptr<Game::Entity> second = this->Attach("Player", {"HealthProperty"});
    // This world camera has only a transform, so all three lookups at the death fail and are
    // logged in this order.
    Ptr<Game::Entity> camera = this->Attach("WorldCamera", {"TransformableProperty"}, matrix44(), nullptr);
    // Focus is cleared first, and it must still be empty afterwards, since this camera could not
    // take the view.
    this->focusManager->SetFocusEntity(nullptr);
    Health(second)->health = -1;
    this->Frame();
    EXPECT_EQ("Properties::HealthProperty: at the player's death 'WorldCamera' has no video camera property to look "
              "at the wreck\n"
              "Properties::HealthProperty: at the player's death 'WorldCamera' has no input property to take the "
              "input\n"
              "Properties::HealthProperty: at the player's death 'WorldCamera' has no camera property to take the "
              "view\n",
              this->TakeLog());
    EXPECT_EQ(nullptr, this->focusManager->GetCameraFocusEntity());
}
