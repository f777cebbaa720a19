//------------------------------------------------------------------------------
//  Properties::EnvironmentGraphicsProperty and EnvironmentCollideProperty:
//  the merged scenery enters the levels when its entity is activated and
//  leaves them when it is deactivated; the mistakes that end the program.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "physics/boxshape.h"
#include "physics/materialtable.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "support/testenv.h"
#include "util/segmentedgfxutil.h"

#include <memory>

using propertytest::At;

namespace
{
// Builds merged scenery entities for the two environment properties; SetUp writes the rock
// resource before each test, and the segmented util keeps it loaded for as long as the fixture
// lives.
class EnvironmentPropertyTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        this->WriteResource("env/rock");
        this->util.reset(new SegmentedGfxUtil);
    }

    void TearDown() override
    {
        // The util is released before the base fixture tears down, the reverse of the order in
        // which SetUp made them.
        this->util.reset();
        PropertyTest::TearDown();
    }

    /// the merged entity as the environment loader makes it: n rocks along
    /// x, each with a box collide shape of "Stone", not attached
    Ptr<Game::Entity> MakeScenery(int n)
    {
        // Both properties are named to MakeEntity by their short names and then looked up on the
        // entity, so the loop can fill them directly.
        Ptr<Game::Entity> entity = this->MakeEntity({"EnvironmentGraphicsProperty", "EnvironmentCollideProperty"});
        auto* gfx = Find<Properties::EnvironmentGraphicsProperty>(entity);
        auto* collide = Find<Properties::EnvironmentCollideProperty>(entity);
        const int stone = Physics::MaterialTable::StringToMaterialType("Stone");
        for (int i = 0; i < n; i++)
        {
            // Rock i sits at x = 10 * i, so three rocks go to x = 0, 10 and 20, and each box shape
            // gets the same placement as its rock.
            const matrix44 place = At(vector3(10.0f * float(i), 0, 0));
            gfx->AddGraphicsEntities(this->util->CreateGraphicsEntities("env/rock", place, false));
            Ptr<Physics::Shape> shape(this->physicsServer->CreateBoxShape(place, stone, vector3(1, 1, 1)));
            collide->AddShape(shape);
        }
        return entity;
    }

    /// keeps the resources loaded, as the environment loader does
    std::unique_ptr<SegmentedGfxUtil> util;
};
}

TEST_F(EnvironmentPropertyTest, TheSceneryIsInTheLevelsOnlyWhileItsEntityIsActive)
{
    for (const char* name : {"Properties::EnvironmentGraphicsProperty", "Properties::EnvironmentCollideProperty"})
    {
        // Each property class is made by name through the factory to check that its direct parent
        // is Game::Property and that it is active only in the live pool.
        Ptr<Game::Property> prop = static_cast<Game::Property*>(Foundation::Factory::Instance()->Create(name));
        EXPECT_STREQ("Game::Property", prop->GetRtti()->GetParent()->GetName().Get());
        EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    }
    Ptr<Game::Entity> entity = this->MakeScenery(3);
    auto* gfx = Find<Properties::EnvironmentGraphicsProperty>(entity);
    auto* collide = Find<Properties::EnvironmentCollideProperty>(entity);
    ASSERT_EQ(3, gfx->GetNumGraphicsEntities());
    ASSERT_EQ(3, collide->GetNumShapes());
    Ptr<Graphics::Entity> first = gfx->GetGraphicsEntities()[0];
    Ptr<Physics::Shape> firstShape = collide->GetShapeAt(0);
    EXPECT_FALSE(first->IsActive());
    // Filled but not yet attached, the scenery is in no graphics cell, and the physics level holds
    // none of its shapes.
    EXPECT_EQ(0, this->NumInCells());
    EXPECT_EQ(0, this->physicsLevel->GetNumShapes());

    // Attaching activates both properties, which put all three graphics entities into cells and
    // all three shapes into the physics level.
    this->entityManager->AttachEntity(entity);
    EXPECT_EQ(3, this->NumInCells());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(3, this->physicsLevel->GetNumShapes());
    EXPECT_TRUE(firstShape->IsAttached());
    EXPECT_EQ(Physics::MaterialTable::StringToMaterialType("Stone"), firstShape->GetMaterialType());
    // nothing to do in a frame
    this->FrameAt(0.1);
    EXPECT_EQ(3, this->NumInCells());

    this->entityManager->RemoveEntity(entity);
    EXPECT_EQ(0, this->NumInCells());
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(0, this->physicsLevel->GetNumShapes());
    EXPECT_FALSE(firstShape->IsAttached());
    // Only the test's own Ptr still holds the first graphics entity and the first shape, so the
    // properties dropped their references on deactivation.
    EXPECT_EQ(1, first->GetRefCount()) << "the property let its entities go";
    EXPECT_EQ(1, firstShape->GetRefCount()) << "the property let its shapes go";
}

TEST_F(EnvironmentPropertyTest, SceneryOfNoObjectsActivatesAndDeactivates)
{
    // With zero rocks both lists are empty; the properties must still activate and deactivate
    // without putting anything into the levels.
    Ptr<Game::Entity> entity = this->MakeScenery(0);
    this->entityManager->AttachEntity(entity);
    EXPECT_TRUE(Find<Properties::EnvironmentGraphicsProperty>(entity)->IsActive());
    EXPECT_TRUE(Find<Properties::EnvironmentCollideProperty>(entity)->IsActive());
    this->entityManager->RemoveEntity(entity);
    EXPECT_EQ(0, this->NumInCells());
}

TEST_F(EnvironmentPropertyTest, MistakesAreFatal)
{
    // Each block must end in a fatal error; the parentheses in the size checks are escaped because
    // the expected messages are matched as regular expressions.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Game::Entity> entity = this->MakeScenery(0);
            Find<Properties::EnvironmentCollideProperty>(entity)->AddShape(nullptr);
        },
        "expression: shape\n");
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Game::Entity> entity = this->MakeScenery(1);
            this->graphicsServer->SetLevel(nullptr);
            this->entityManager->AttachEntity(entity);
        },
        "expression: graphicsLevel");
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Game::Entity> entity = this->MakeScenery(1);
            this->physicsServer->SetLevel(nullptr);
            this->entityManager->AttachEntity(entity);
        },
        "expression: physicsLevel");
    // filled and dropped without ever being activated and deactivated
    EXPECT_OSTREL_FATAL({ this->MakeScenery(1); }, "expression: this->graphicsEntities.Size\\(\\) == 0");
    // A collide property made on its own, given a shape and dropped without ever being activated,
    // fails on its non-empty shape list the same way the graphics property does.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Properties::EnvironmentCollideProperty> collide = Properties::EnvironmentCollideProperty::Create();
            Ptr<Physics::Shape> shape(
                this->physicsServer->CreateBoxShape(matrix44(), 0, vector3(1, 1, 1)));
            collide->AddShape(shape);
        },
        "expression: this->collideShapes.Size\\(\\) == 0");
}
