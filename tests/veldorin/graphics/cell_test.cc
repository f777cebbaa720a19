//------------------------------------------------------------------------------
//  Graphics::Cell, Graphics::CellTreeBuilder and Graphics::Level: the quad
//  tree of cells, where entities are kept, and moving between cells.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"

namespace
{
/// every cell of the subtree, depth first
int CountCells(Graphics::Cell* cell)
{
    // Counting starts at 1 for the cell itself, so a leaf yields 1 and a quad tree of depth d
    // yields 1 + 4 + ... + 4^(d-1). For example, depth 3 gives 1 + 4 + 16 = 21.
    int n = 1;
    for (int i = 0; i < cell->GetNumChildCells(); i++)
    {
        n += CountCells(cell->GetChildCellAt(i));
    }
    return n;
}

/// the leaf reached by always taking child i
Graphics::Cell* Leaf(Graphics::Cell* cell, int i)
{
    // The walk stops at the first cell without children. Taking child 0 at every level reaches the
    // corner leaf at the minimum x and z; taking child 3 reaches the opposite corner. i must stay
    // below the child count of every cell on the path.
    while (cell->GetNumChildCells() > 0)
    {
        cell = cell->GetChildCellAt(i);
    }
    return cell;
}

// Each of the six components is compared on its own with EXPECT_FLOAT_EQ, so edges computed by
// division, such as 160 / 16, still match, and a failure names the exact corner and axis.
void ExpectBox(const bbox3& expected, const bbox3& actual)
{
    EXPECT_FLOAT_EQ(expected.minCorner.x, actual.minCorner.x);
    EXPECT_FLOAT_EQ(expected.minCorner.y, actual.minCorner.y);
    EXPECT_FLOAT_EQ(expected.minCorner.z, actual.minCorner.z);
    EXPECT_FLOAT_EQ(expected.maxCorner.x, actual.maxCorner.x);
    EXPECT_FLOAT_EQ(expected.maxCorner.y, actual.maxCorner.y);
    EXPECT_FLOAT_EQ(expected.maxCorner.z, actual.maxCorner.z);
}
}

TEST_F(GraphicsTest, QuadTreesOfDepthFiveAndThreeCentredOnTheAxes)
{
    // One row per tree depth: the cells expected in the whole tree, and how many leaves lie along
    // one horizontal side.
    struct Case
    {
        int depth;
        int cells;
        int leavesPerSide;
    };
    // The cell counts are sums of powers of four. Depth 5 is 1 + 4 + 16 + 64 + 256 = 341, with 2^4
    // = 16 leaves per side. Depth 1 is the root alone, so the root is its own single leaf.
    const Case cases[] = {{5, 341, 16}, {3, 21, 4}, {1, 1, 1}};
    // a box off the axes: the tree keeps x and z centred on 0 and spans
    // the box's own height
    const bbox3 levelBox = Box(vector3(0, 10, 40), vector3(160, 30, 200));
    // Each case builds a fresh level and builder, so neither count can carry cells over from the
    // tree of an earlier case.
    for (const Case& c : cases)
    {
        Ptr<Graphics::Level> level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        builder.BuildQuadTreeCells(level, c.depth, levelBox);
        // The depth is streamed into the failure message so that a failing row can be told apart
        // from the others.
        EXPECT_EQ(c.cells, builder.GetNumCells()) << c.depth;
        Graphics::Cell* root = level->GetRootCell();
        EXPECT_EQ(c.cells, CountCells(root)) << c.depth;
        // The level box is 160 wide in x (0..160) and in z (40..200). The root keeps that side
        // length but is moved to -80..80 on both axes, while y keeps 10..30. The translation's y
        // of 20 is the middle of 10 and 30.
        ExpectBox(Box(vector3(-80, 10, -80), vector3(80, 30, 80)), root->GetBox());
        EXPECT_EQ(vector3(0, 20, 0), root->GetTransform().Translation());

        // child i: column i & 1, row i >> 1
        const float leaf = 160.0f / c.leavesPerSide;
        ExpectBox(Box(vector3(-80, 10, -80), vector3(-80 + leaf, 30, -80 + leaf)), Leaf(root, 0)->GetBox());
        ExpectBox(Box(vector3(80 - leaf, 10, 80 - leaf), vector3(80, 30, 80)), Leaf(root, 3)->GetBox());
        // At depth 1 the root has no children, so the quarter boxes are checked only for deeper
        // trees. Child 1 is column 1, row 0, which gives x 0..80 and z -80..0.
        if (c.depth > 1)
        {
            ExpectBox(Box(vector3(0, 10, -80), vector3(80, 30, 0)), root->GetChildCellAt(1)->GetBox());
            ExpectBox(Box(vector3(-80, 10, 0), vector3(0, 30, 80)), root->GetChildCellAt(2)->GetBox());
            EXPECT_EQ(root, root->GetChildCellAt(2)->GetParent());
        }
        // a new root brings the default camera along
        ASSERT_NE(nullptr, level->GetCamera());
        // The camera check runs once per case, after that case's new root was built.
        EXPECT_TRUE(level->GetCamera()->IsActive());
    }
}

TEST_F(GraphicsTest, EntitiesStayInTheSmallestCellThatHoldsThem)
{
    // The small shape is 2 wide and the large one 60 wide. In the depth-3 level below, the leaves
    // are 200 / 4 = 50 wide.
    this->WriteResource("test/small", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->WriteResource("test/large", Box(vector3(-30, -1, -30), vector3(30, 1, 30)));
    Graphics::Level* level = this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Graphics::Cell* root = level->GetRootCell();
    // Child 3 is column 1, row 1, which covers 0..100 in both x and z.
    Graphics::Cell* quarter = root->GetChildCellAt(3);

    // At (60, 0, 60) the small box spans 59..61, which fits wholly inside the quarter's child 3
    // leaf (50..100).
    Ptr<Graphics::Entity> small = this->AddShape("test/small", vector3(60, 0, 60));
    EXPECT_EQ(quarter->GetChildCellAt(3), small->GetCell());
    // larger than a leaf: its quarter of the level
    Ptr<Graphics::Entity> large = this->AddShape("test/large", vector3(50, 0, 50));
    EXPECT_EQ(quarter, large->GetCell());
    // across the middle, or outside the level: the root
    Ptr<Graphics::Entity> middle = this->AddShape("test/small", vector3(0, 0, 0));
    Ptr<Graphics::Entity> outside = this->AddShape("test/small", vector3(500, 0, 0));
    Ptr<Graphics::Entity> above = this->AddShape("test/small", vector3(60, 50, 60));
    EXPECT_EQ(root, middle->GetCell());
    EXPECT_EQ(root, outside->GetCell());
    EXPECT_EQ(root, above->GetCell());

    // the counts cover the whole subtree, per type
    EXPECT_EQ(5, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Camera));
    EXPECT_EQ(6, root->GetNumEntitiesInHierarchyAllTypes());
    EXPECT_EQ(2, quarter->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    // The quarter holds the large shape itself, and the small one lies in its child. The root
    // itself holds the middle, outside and above shapes.
    EXPECT_EQ(1, quarter->GetNumEntities(Graphics::Entity::Shape));
    EXPECT_EQ(3, root->GetNumEntities(Graphics::Entity::Shape));

    // Removing the entity clears its cell and deactivates it, and the per-type counts of every
    // ancestor drop by one.
    level->RemoveEntity(large);
    EXPECT_EQ(nullptr, large->GetCell());
    EXPECT_FALSE(large->IsActive());
    EXPECT_EQ(1, quarter->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    EXPECT_EQ(4, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
}

TEST_F(GraphicsTest, MovingToAnotherLeafKeepsTheOrderOfThoseLeftBehind)
{
    this->WriteResource("test/small", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    Graphics::Level* level = this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    // The boxes at -90, -80 and -70 all lie within leaf 0, which spans -100..-50 in x and z, so
    // all three share one leaf.
    Ptr<Graphics::Entity> a = this->AddShape("test/small", vector3(-90, 0, -90));
    Ptr<Graphics::Entity> b = this->AddShape("test/small", vector3(-80, 0, -80));
    Ptr<Graphics::Entity> c = this->AddShape("test/small", vector3(-70, 0, -70));
    Graphics::Cell* first = a->GetCell();
    ASSERT_EQ(Leaf(level->GetRootCell(), 0), first);
    ASSERT_EQ(3, first->GetNumEntities(Graphics::Entity::Shape));

    // At (90, 0, 90) the entity now belongs to the opposite leaf (50..100). The test expects the
    // two that stay behind to keep their order, a and then c.
    b->SetTransform(At(vector3(90, 0, 90)));
    Graphics::Cell* last = Leaf(level->GetRootCell(), 3);
    EXPECT_EQ(last, b->GetCell());
    ASSERT_EQ(2, first->GetNumEntities(Graphics::Entity::Shape));
    EXPECT_EQ(a, first->GetEntityAt(Graphics::Entity::Shape, 0));
    EXPECT_EQ(c, first->GetEntityAt(Graphics::Entity::Shape, 1));
    EXPECT_EQ(b, last->GetEntityAt(Graphics::Entity::Shape, 0));
    EXPECT_EQ(3, level->GetRootCell()->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));

    // within its own leaf it stays where it is
    a->SetTransform(At(vector3(-85, 0, -85)));
    EXPECT_EQ(a, first->GetEntityAt(Graphics::Entity::Shape, 0));
}

TEST_F(GraphicsTest, ReplacingTheTreeOrTheCameraDeactivatesTheOldCamera)
{
    Graphics::Level* level = this->MakeLevel(2, Box(vector3(-10, -10, -10), vector3(10, 10, 10)));
    Ptr<Graphics::CameraEntity> defaultCamera = level->GetCamera();
    Ptr<Graphics::CameraEntity> own = Graphics::CameraEntity::Create();
    // Setting a camera deactivates the default camera and takes it out of its cell. It then
    // activates the new camera, places it, and makes it the server's camera as well.
    level->SetCamera(own);
    EXPECT_FALSE(defaultCamera->IsActive());
    EXPECT_EQ(nullptr, defaultCamera->GetCell());
    EXPECT_TRUE(own->IsActive());
    EXPECT_NE(nullptr, own->GetCell());
    EXPECT_EQ(own, this->server->GetCamera());

    // a new tree: the own camera goes, the default one comes back
    Ptr<Graphics::Cell> oldRoot = level->GetRootCell();
    Graphics::CellTreeBuilder builder;
    // Rebuilding the tree on the same level takes the set camera out and brings the default camera
    // back, leaving the old tree with no entities.
    builder.BuildQuadTreeCells(level, 1, Box(vector3(-10, -10, -10), vector3(10, 10, 10)));
    EXPECT_FALSE(own->IsActive());
    EXPECT_EQ(defaultCamera, level->GetCamera());
    EXPECT_TRUE(defaultCamera->IsActive());
    EXPECT_EQ(0, oldRoot->GetNumEntitiesInHierarchyAllTypes());
}

TEST_F(GraphicsTest, ADestroyedTreeLetsItsEntitiesGoActive)
{
    this->WriteResource("test/small", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Ptr<Graphics::Entity> kept = this->AddShape("test/small", vector3(60, 0, 60));
    // The server lets go of the level, and the fixture's own reference is dropped as well, so the
    // tree goes away while the entity is still held.
    this->server->SetLevel(0);
    this->level = 0;
    // no cell any more, still holding its resource
    EXPECT_EQ(nullptr, kept->GetCell());
    EXPECT_TRUE(kept->IsActive());
    // The last reference is released only after the checks, while the entity is still active.
    kept = 0;
}

TEST_F(GraphicsTest, CellMisuseIsFatal)
{
    this->WriteResource("test/small", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    Graphics::Level* level = this->MakeLevel(2, Box(vector3(-10, -10, -10), vector3(10, 10, 10)));
    Graphics::Cell* root = level->GetRootCell();
    Ptr<Graphics::Entity> entity = this->AddShape("test/small", vector3(5, 0, 5));
    // The entity is already in a cell, which breaks AttachEntity's rule that the cell be empty.
    // The regex escapes the parentheses of the asserted text.
    EXPECT_OSTREL_FATAL(root->AttachEntity(entity), "entity->GetCell\\(\\) == 0");
    // At (5, 0, 5) the box spans 4..6 and lies inside the root's child 3 (0..10), so its cell is
    // that child and not the root.
    EXPECT_OSTREL_FATAL(root->RemoveEntity(entity), "entity->GetCell\\(\\) == this");
    // Type(3) fails the bound on entity types named in the message.
    EXPECT_OSTREL_FATAL(root->GetNumEntities(Graphics::Entity::Type(3)), "type < Entity::NumTypes");
    // The root already has its four children, so a second BeginChildCells is refused.
    EXPECT_OSTREL_FATAL(root->BeginChildCells(4), "0 == this->childCellArray.Size\\(\\)");
    Ptr<Graphics::Cell> lone = Graphics::Cell::Create();
    lone->BeginChildCells(2);
    lone->SetChildCell(0, Graphics::Cell::Create());
    // Slot 1 is still empty when EndChildCells checks every slot.
    EXPECT_OSTREL_FATAL(lone->EndChildCells(), "this->childCellArray\\[i\\] != 0");
    // Slot 0 is already set, so it cannot be set again.
    EXPECT_OSTREL_FATAL(lone->SetChildCell(0, Graphics::Cell::Create()), "this->childCellArray\\[index\\] == 0");
    Graphics::CellTreeBuilder builder;
    // The depth must be at least 1.
    EXPECT_OSTREL_FATAL(builder.BuildQuadTreeCells(level, 0, root->GetBox()), "depth > 0");
    Ptr<Graphics::Level> bare = Graphics::Level::Create();
    // A level without a root cell cannot take entities.
    EXPECT_OSTREL_FATAL(bare->AttachEntity(Graphics::Entity::Create()), "this->rootCell != 0");
    // Filling the last slot lets EndChildCells pass, so the lone cell ends up complete.
    lone->SetChildCell(1, Graphics::Cell::Create());
    lone->EndChildCells();
}
