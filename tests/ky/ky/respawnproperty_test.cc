//------------------------------------------------------------------------------
//  Properties::RespawnProperty: each Message::Respawn makes one entity of
//  the point's template at the point.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "attr/attributes.h"
#include "ky/respawn.h"
#include "ky/respawnproperty.h"
#include "support/testenv.h"

#include <set>

namespace
{
// The combat fixture under a name of its own, so these tests report as their own suite while
// sharing its frames, log and entity helpers.
typedef CombatTest RespawnTest;

Properties::RespawnProperty* Point(Game::Entity* entity)
{
    // The static cast holds only because each test gives the entity it passes a RespawnProperty.
    return static_cast<Properties::RespawnProperty*>(entity->FindProperty(&Properties::RespawnProperty::RTTI));
}

/// the live entities of that name
std::vector<Ptr<Game::Entity>> Named(const char* name)
{
    std::vector<Ptr<Game::Entity>> found;
    const nArray<Ptr<Game::Entity>>& entities = Managers::EntityManager::Instance()->GetEntities();
    // Slots without a valid entity are skipped, and the result keeps the manager's order of
    // entities.
    for (int i = 0; i < entities.Size(); i++)
    {
        if (entities[i].isvalid() && (entities[i]->GetString(Attr::Name) == name))
        {
            found.push_back(entities[i]);
        }
    }
    return found;
}
}

TEST_F(RespawnTest, TwoMessagesInOnePassMakeTwoShipsOfTheTemplateAtThePoint)
{
    Ptr<Game::Entity> point = this->Attach("Respawn", {"TransformableProperty", "RespawnProperty"},
                                           At(vector3(150, 0, 650)), nullptr);
    // The first name is the category and the second the template, as the log and the fatal checks
    // further down show.
    Point(point)->SetRespawnNames("EnemyChRl", "EnemyChRl");
    // one message object may go to a point twice (and to several points)
    Ptr<Message::Respawn> wave = Message::Respawn::Create();
    // The same message object goes to the point twice and must make a ship each time.
    point->SendAsync(wave);
    point->SendAsync(wave);
    // One frame delivers both queued messages.
    this->Frame();

    const std::vector<Ptr<Game::Entity>> ships = Named("EnemyChRl");
    ASSERT_EQ(2u, ships.size());
    std::set<std::string> guids;
    for (const Ptr<Game::Entity>& ship : ships)
    {
        EXPECT_EQ(At(vector3(150, 0, 650)), ship->GetMatrix44(Attr::Transform));
        EXPECT_STREQ("ship", ship->GetString(Attr::Physics).Get());
        EXPECT_TRUE(ship->IsActive());
        // Distinct GUIDs show two separate entities rather than one entity listed twice.
        guids.insert(ship->GetString(Attr::GUID).Get());
    }
    EXPECT_EQ(2u, guids.size());
    // the new ships join the passes from the next frame on, with their physics at the point
    this->Frame();
    EXPECT_EQ(2u, Named("EnemyChRl").size());
    EXPECT_EQ("", this->TakeLog());
}

TEST_F(RespawnTest, APointWithoutATransformMakesShipsAtTheOrigin)
{
    // Built by hand with no TransformableProperty, so the point has no transform of its own.
    Ptr<Game::Entity> point = Game::Entity::Create();
    point->AttachProperty(Properties::RespawnProperty::Create());
    this->entityManager->AttachEntity(point);
    Point(point)->SetRespawnNames("EnemyChRl", "EnemyChRl");
    Ptr<Game::Entity> ship = Point(point)->Respawn();
    ASSERT_TRUE(ship.isvalid());
    // A default matrix44 is the identity, so the ship stands at the origin.
    EXPECT_EQ(matrix44(), ship->GetMatrix44(Attr::Transform));
}

TEST_F(RespawnTest, AMissingTemplateMakesNothingAndIsReportedOncePerPoint)
{
    Ptr<Game::Entity> point = this->Attach("RespawnAI", {"RespawnProperty"}, matrix44(), nullptr);
    Point(point)->SetRespawnNames("EnemyChRl", "Nope");
    // Three messages give three factory lines, but the property's own report appears only once.
    for (int i = 0; i < 3; i++)
    {
        point->SendAsync(Message::Respawn::Create());
    }
    this->Frame();
    EXPECT_EQ(0u, Named("EnemyChRl").size());
    const std::string factoryLine = "Managers::FactoryManager::CreateEntityByTemplate(): no template entity with "
                                    "category='EnemyChRl' and template='Nope' in database!\n";
    // The report follows the first failed creation only; the two later failures log just the
    // factory's line.
    EXPECT_EQ(factoryLine +
                  "Properties::RespawnProperty: 'RespawnAI' makes nothing without the template 'Nope' of category "
                  "'EnemyChRl'\n" +
                  factoryLine + factoryLine,
              this->TakeLog());

    Ptr<Game::Entity> unnamed = this->Attach("Respawn", {"RespawnProperty"}, matrix44(), nullptr);
    // With neither name set, the template check is the one that fires.
    EXPECT_OSTREL_FATAL(Point(unnamed)->Respawn(), "templateName.IsValid\\(\\)");
    Point(unnamed)->SetRespawnNames("", "EnemyChRl");
    EXPECT_OSTREL_FATAL(Point(unnamed)->Respawn(), "categoryName.IsValid\\(\\)");
}
