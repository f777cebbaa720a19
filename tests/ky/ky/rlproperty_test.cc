//------------------------------------------------------------------------------
//  Properties::RLProperty: pairs of rockets every 0.7 s of game time from the
//  two launch points, and a trigger taken only while loaded.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/rlproperty.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The combat fixture under a name of its own for the launcher tests.
typedef CombatTest LauncherTest;

Properties::RLProperty* Launcher(Game::Entity* entity)
{
    // The static cast holds only because each ship here is given an RLProperty.
    return static_cast<Properties::RLProperty*>(entity->FindProperty(&Properties::RLProperty::RTTI));
}

/// the positions of the live rockets, "x,y,z" blank-separated, sorted
std::string Rockets()
{
    std::vector<std::string> words;
    const nArray<Ptr<Game::Entity>>& entities = Managers::EntityManager::Instance()->GetEntities();
    for (int i = 0; i < entities.Size(); i++)
    {
        if (entities[i].isvalid() && (entities[i]->GetString(Attr::Name) == "Rocket"))
        {
            const vector3 p = entities[i]->GetMatrix44(Attr::Transform).Translation();
            char word[64];
            // Each coordinate is rounded to thousandths, and adding 0.0 turns a rounded -0 into
            // +0, so -0.0002 prints as "0" and 92.9996 as "93".
            snprintf(word, sizeof(word), "%g,%g,%g", std::round(p.x * 1000) / 1000 + 0.0,
                     std::round(p.y * 1000) / 1000 + 0.0, std::round(p.z * 1000) / 1000 + 0.0);
            words.push_back(word);
        }
    }
    // Sorting makes the text independent of the order in which entities were made.
    std::sort(words.begin(), words.end());
    std::string text;
    for (const std::string& word : words)
    {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

void RemoveRockets()
{
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    // Walks from the end so that, if a removal shrinks the list, the indices still to visit stay
    // the same.
    for (int i = entityManager->GetNumEntities() - 1; i >= 0; i--)
    {
        Game::Entity* entity = entityManager->GetEntityAt(i);
        if (entity && (entity->GetString(Attr::Name) == "Rocket"))
        {
            entityManager->RemoveEntity(entity);
        }
    }
}
}

TEST_F(LauncherTest, AFreshLauncherTakesTheTriggerOnlyAfterAFullInterval)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, At(vector3(0, 0, 100)), nullptr);
    EXPECT_FALSE(Launcher(ship)->IsLoaded());
    // 0.7 s are 45 frames of 1/64 s
    this->Frames(44);
    Fire(ship, 1, true);
    this->Frame();
    // The frame that loads the launcher does not also fire, so a fresh launcher needs the trigger
    // taken again.
    EXPECT_FALSE(Launcher(ship)->IsFiring());
    EXPECT_TRUE(Launcher(ship)->IsLoaded());
    // The timer holds the float 0.7 widened to double, so the check compares with double(0.7f)
    // rather than 0.7.
    EXPECT_EQ(double(0.7f), Launcher(ship)->reloadTimer);
    EXPECT_EQ("", Rockets());
    // stays loaded
    this->Frames(10);
    EXPECT_EQ(double(0.7f), Launcher(ship)->reloadTimer);

    Fire(ship, 1, true);
    this->Frame();
    // From a ship at z 100 facing -z, the two launch points sit 6 to each side and 7 ahead, at z
    // 93; one sound plays, at the x 6 point.
    EXPECT_EQ("-6,0,93 6,0,93", Rockets());
    EXPECT_EQ("RLFire@6,0,93", this->TakeSounds());
    EXPECT_EQ(0.0, Launcher(ship)->reloadTimer);
}

TEST_F(LauncherTest, HeldTheTriggerGivesAPairEvery45FramesOfASixtyFourthAndNoneWhilePaused)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, At(vector3(0, 0, 100)), nullptr);
    // Sets the timer to the interval so the very first pull fires.
    Launcher(ship)->reloadTimer = Launcher(ship)->reloadInterval;
    Fire(ship, 1, true);
    this->Frame();
    EXPECT_EQ("-6,0,93 6,0,93", Rockets());
    // Clears the pair so the next checks count only new rockets.
    RemoveRockets();
    this->Frames(44);
    EXPECT_EQ("", Rockets());
    this->Frame();
    // The pair comes on the 45th frame, as with a fresh launcher.
    EXPECT_EQ("-6,0,93 6,0,93", Rockets());
    RemoveRockets();

    // Reloading runs on game time, so 100 paused frames load nothing and fire nothing.
    Game::GameTimeSource::Instance()->Pause();
    this->Frames(100);
    EXPECT_EQ("", Rockets());
    Game::GameTimeSource::Instance()->Continue();

    // released, it is loaded again a full interval after the last pair
    Fire(ship, 1, false);
    this->Frames(44);
    // After release the timer starts again from the last pair and must run a full interval before
    // the next pull is taken.
    EXPECT_FALSE(Launcher(ship)->IsLoaded());
    Fire(ship, 1, true);
    this->Frame();
    EXPECT_FALSE(Launcher(ship)->IsFiring());
    EXPECT_TRUE(Launcher(ship)->IsLoaded());
    EXPECT_EQ("", Rockets());
}

TEST_F(LauncherTest, RocketsLeaveFromTheShipsLaunchPointsPointingTheWayTheShipPoints)
{
    matrix44 turned;
    // A quarter turn about Y at (100, 10, 0) sends the ship's forward from -z to -x.
    turned.RotateY(N_PI / 2.0f);
    turned.SetTranslation(vector3(100, 10, 0));
    Ptr<Game::Entity> player = this->Attach("Player", {"RLProperty"}, turned, nullptr);
    Ptr<Game::Entity> enemy = this->Attach("EnemyChRl", {"RLProperty"}, turned, nullptr);
    Ptr<Game::Entity> right = Launcher(player)->Launch(1);
    ASSERT_TRUE(right.isvalid());
    // the ship looks along -x, its right is -z
    matrix44 expected = turned;
    // 7 ahead and 3 to the right for the player; the enemy's left point below is 7 ahead and 6 to
    // the left.
    expected.SetTranslation(vector3(93, 10, -3));
    // Compared with a tolerance because the float quarter turn leaves tiny residues in the matrix.
    EXPECT_TRUE(expected.IsEqual(right->GetMatrix44(Attr::Transform), 1e-5f));
    EXPECT_STREQ("rocket", right->GetString(Attr::Physics).Get());
    // launched between frames, its sound starts with the next audio frame
    this->Frame();
    EXPECT_EQ("RLFire@93,10,-3", this->TakeSounds());
    Ptr<Game::Entity> left = Launcher(enemy)->Launch(0);
    expected.SetTranslation(vector3(93, 10, 6));
    EXPECT_TRUE(expected.IsEqual(left->GetMatrix44(Attr::Transform), 1e-5f));
}

TEST_F(LauncherTest, WithoutTheRocketTemplateTheLauncherLaunchesNothingAndSaysSoOnce)
{
    Ptr<Game::Entity> ship = this->Attach("EnemyChRl", {"RLProperty"}, At(vector3(0, 0, 100)), nullptr);
    Launcher(ship)->templateName = "Missile";
    Launcher(ship)->reloadTimer = Launcher(ship)->reloadInterval;
    Fire(ship, 1, true);
    // The preloaded launcher tries on the first frame and again after 45 more; four factory lines
    // fit both launch points failing on each of those two tries.
    this->Frames(46);
    EXPECT_EQ("", Rockets());
    const std::string factoryLine = "Managers::FactoryManager::CreateEntityByTemplate(): no template entity with "
                                    "category='Rocket' and template='Missile' in database!\n";
    EXPECT_EQ(factoryLine + "Properties::RLProperty: 'EnemyChRl' makes nothing without the template 'Missile' of category "
                  "'Rocket'\n" +
                  factoryLine + factoryLine + factoryLine,
              this->TakeLog());
    Launcher(ship)->templateName = "";
    // An empty template name is a fatal check in Launch, not a logged failure.
    EXPECT_OSTREL_FATAL(Launcher(ship)->Launch(0), "this->templateName.IsValid\\(\\)");
}
