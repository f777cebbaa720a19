//------------------------------------------------------------------------------
//  Properties::RocketProperty: a rocket flies straight ahead, costs every
//  entity it touches 30 health and explodes once, on contact or when its
//  ten seconds of game time are over.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/healthproperty.h"
#include "ky/rlproperty.h"
#include "ky/rocketproperty.h"
#include "msg/movedirection.h"

namespace
{
typedef CombatTest RocketTest;

Properties::HealthProperty* Health(Game::Entity* entity)
{
    return static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI));
}

Properties::RocketProperty* Rocket(Game::Entity* entity)
{
    return static_cast<Properties::RocketProperty*>(entity->FindProperty(&Properties::RocketProperty::RTTI));
}

Properties::RLProperty* Launcher(Game::Entity* entity)
{
    return static_cast<Properties::RLProperty*>(entity->FindProperty(&Properties::RLProperty::RTTI));
}
}

TEST_F(RocketTest, ALaunchedRocketFliesStraightAheadAtEightUnitsASecond)
{
    matrix44 turned;
    turned.RotateY(N_PI / 2.0f);
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, turned, nullptr);
    Ptr<Game::Entity> rocket = Launcher(ship)->Launch(1);
    ASSERT_TRUE(rocket.isvalid());
    EXPECT_FALSE(rocket->GetBool(Attr::Moving));
    EXPECT_EQ(8.0f, rocket->GetFloat(Attr::MaxVelocity));
    const vector3 start = rocket->GetMatrix44(Attr::Transform).Translation();
    this->Frames(64);
    EXPECT_TRUE(rocket->IsActive());
    EXPECT_TRUE(rocket->GetBool(Attr::Moving));
    const vector3 flown = rocket->GetMatrix44(Attr::Transform).Translation() - start;
    // about a second at 8 units a second along the ship's forward (-x), on a straight line
    EXPECT_NEAR(-8.0f, flown.x, 0.3f);
    EXPECT_NEAR(0.0f, flown.y, 1e-3f);
    EXPECT_NEAR(0.0f, flown.z, 1e-3f);
    EXPECT_TRUE(vector3(-8, 0, 0).IsEqual(rocket->GetVector3(Attr::VelocityVector), 1e-3f));
    EXPECT_TRUE(Rocket(rocket)->GetPhysicsEntity() != nullptr);
}

TEST_F(RocketTest, ARocketExplodesOnContactAndCostsTheEntityItTouched30Health)
{
    // ahead of the left launch point; the right rocket passes it 8 to the side
    Ptr<Game::Entity> target = this->Attach("EnemyCh", {"PhysicsProperty", "HealthProperty"}, At(vector3(-6, 0, -30)));
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, matrix44(), nullptr);
    Ptr<Game::Entity> rocket = Launcher(ship)->Launch(0);
    Ptr<Game::Entity> straight = Launcher(ship)->Launch(1);
    int frames = 0;
    while (rocket->IsActive() && (frames < 64 * 4))
    {
        this->Frame();
        frames++;
    }
    // the gap of 19 units takes a little under 2.4 s
    EXPECT_NEAR(2.4 * 64, frames, 8);
    EXPECT_FALSE(rocket->IsActive());
    const std::vector<VFX::Effect*> explosions = this->Effects("examples/RocketExpl");
    ASSERT_EQ(1u, explosions.size());
    EXPECT_EQ(rocket.get(), explosions[0]->GetEntity());
    EXPECT_EQ(1.0, explosions[0]->GetDuration());
    // where it met the target's face, 3 in front of its centre
    const std::string sounds = this->TakeSounds();
    EXPECT_NE(std::string::npos, sounds.find("RExplode@-6,0,-26.")) << sounds;
    this->Frame();
    EXPECT_EQ(70, Health(target)->health);
    EXPECT_TRUE(straight->IsActive());
}

TEST_F(RocketTest, ARocketTouchingTwoShipsHurtsBothAndExplodesOnceItsOwnShipToo)
{
    // the gap between the two boxes is narrower than the rocket
    Ptr<Game::Entity> left = this->Attach("EnemyCh", {"PhysicsProperty", "HealthProperty"}, At(vector3(-8.1f, 0, -20)));
    Ptr<Game::Entity> right = this->Attach("EnemyRl", {"PhysicsProperty", "HealthProperty"}, At(vector3(-3.9f, 0, -20)));
    // the wing reaches 8 ahead and 8 to each side: its own rockets start inside it
    Ptr<Game::Entity> wing = this->Attach("EnemyChRl", {"PhysicsProperty", "HealthProperty", "RLProperty"},
                                          At(vector3(0, 0, 200)), "wing");
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, matrix44(), nullptr);
    Ptr<Game::Entity> rocket = Launcher(ship)->Launch(0);
    Ptr<Game::Entity> own = Launcher(wing)->Launch(1);
    this->Frame();
    EXPECT_FALSE(own->IsActive());
    EXPECT_EQ(1u, this->Effects("examples/RocketExpl").size());
    this->Frame();
    EXPECT_EQ(70, Health(wing)->health);
    while (rocket->IsActive() && (this->time < 4.0))
    {
        this->Frame();
    }
    EXPECT_FALSE(rocket->IsActive());
    const std::vector<VFX::Effect*> explosions = this->Effects("examples/RocketExpl");
    ASSERT_EQ(1u, explosions.size());
    EXPECT_EQ(rocket.get(), explosions[0]->GetEntity());
    this->Frame();
    EXPECT_EQ(70, Health(left)->health);
    EXPECT_EQ(70, Health(right)->health);
}

TEST_F(RocketTest, TwoRocketsThatTouchEachOtherBothExplodeInOneFrame)
{
    // the second one still lists the first one's shape when the first is gone
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, matrix44(), nullptr);
    Ptr<Game::Entity> first = Launcher(ship)->Launch(0);
    Ptr<Game::Entity> second = Launcher(ship)->Launch(0);
    this->Frame();
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(2u, this->Effects("examples/RocketExpl").size());
}

TEST_F(RocketTest, ARocketThatTouchesNothingExplodesOnceOlderThanTenSecondsOfGameTime)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, matrix44(), nullptr);
    Ptr<Game::Entity> rocket = Launcher(ship)->Launch(0);
    this->Frames(320);
    // paused, it does not age
    Game::GameTimeSource::Instance()->Pause();
    this->Frames(640);
    Game::GameTimeSource::Instance()->Continue();
    EXPECT_EQ(5.0, Rocket(rocket)->age);
    this->Frames(320);
    EXPECT_TRUE(rocket->IsActive());
    EXPECT_EQ(10.0, Rocket(rocket)->age);
    this->TakeSounds();
    this->Frame();
    EXPECT_FALSE(rocket->IsActive());
    EXPECT_EQ(1u, this->Effects("examples/RocketExpl").size());
    EXPECT_EQ(0u, this->TakeSounds().find("RExplode@"));
}

TEST_F(RocketTest, ARocketWithoutACompositeIsReportedAndExplodesWhenItsTimeIsUp)
{
    Ptr<Game::Entity> rocket = this->Attach("Rocket", {"RocketProperty"}, At(vector3(5, 0, 0)), nullptr);
    EXPECT_EQ("Properties::RocketProperty: entity 'Rocket' names no composite (Attr::Physics), it flies nowhere and "
              "explodes when its time is up\n",
              this->TakeLog());
    EXPECT_EQ(nullptr, Rocket(rocket)->GetPhysicsEntity());
    // a direction without physics goes nowhere
    Ptr<Message::MoveDirection> go = Message::MoveDirection::Create();
    rocket->SendAsync(go);
    Rocket(rocket)->lifeTime = 1.0;
    this->Frames(64);
    EXPECT_TRUE(rocket->IsActive());
    EXPECT_FALSE(rocket->GetBool(Attr::Moving));
    this->Frame();
    EXPECT_FALSE(rocket->IsActive());
    EXPECT_EQ(0, this->NumRows(rocket->GetString(Attr::GUID)));
}
