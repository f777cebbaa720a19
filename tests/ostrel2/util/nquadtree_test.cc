/*
 * Checks nQuadTree as a complete tree stored in one flat array, laid out level by level and,
 * within a level, row by row, so a depth-d tree holds 1 + 4 + ... + 4^(d-1) nodes. Nodes are read
 * back through GetNodeIndex and GetNodeByIndex, and each node's level, column, row, children and
 * bounding box are compared against values derived from the box passed to Initialize. Bad depths,
 * columns, rows and indices are expected to stop the program with a fatal message.
 * EXPECT_OSTREL_FATAL takes that message as a pattern, hence the escaped parentheses.
 */
#include "support/testenv.h"
#include "util/nquadtree.h"

#include <gtest/gtest.h>

namespace
{
// Compares centre and extents one component at a time with gtest's float tolerance, so boxes built
// by halving sizes need not match bit for bit.
void ExpectBox(const bbox3& box, const vector3& center, const vector3& extents)
{
    EXPECT_FLOAT_EQ(center.x, box.Center().x);
    EXPECT_FLOAT_EQ(center.y, box.Center().y);
    EXPECT_FLOAT_EQ(center.z, box.Center().z);
    EXPECT_FLOAT_EQ(extents.x, box.Extents().x);
    EXPECT_FLOAT_EQ(extents.y, box.Extents().y);
    EXPECT_FLOAT_EQ(extents.z, box.Extents().z);
}
}

TEST(nQuadTreeTest, NodeCountsAndIndices)
{
    nQuadTree tree;
    EXPECT_EQ(0, tree.GetNumNodes());
    tree.Initialize(3, bbox3(vector3(0, 1, 0), vector3(8, 1, 8)));
    // Depth 3 gives levels 0 to 2, so 1 + 4 + 16 = 21 nodes; depth 5 adds 64 and 256 for 341.
    EXPECT_EQ(21, tree.GetNumNodes());
    EXPECT_EQ(341, nQuadTree::NumNodesForDepth(5));
    // Level 2 starts after the 1 + 4 = 5 nodes above it, and column 3 of row 1 lies 1 * 4 + 3 = 7
    // into that level, so the index is 5 + 7 = 12.
    EXPECT_EQ(12, tree.GetNodeIndex(2, 3, 1));

    // every node sits at its own index, level by level, row by row
    for (int level = 0; level < 3; level++)
    {
        for (int row = 0; row < (1 << level); row++)
        {
            for (int col = 0; col < (1 << level); col++)
            {
                const nQuadTree::Node& node = tree.GetNodeByIndex(tree.GetNodeIndex(level, col, row));
                EXPECT_EQ(level, node.Level());
                EXPECT_EQ(col, node.Column());
                EXPECT_EQ(row, node.Row());
            }
        }
    }

    const nQuadTree::Node& n = tree.GetNodeByIndex(tree.GetNodeIndex(1, 1, 0));
    // The children of column 1, row 0 are columns 2 and 3 of rows 0 and 1 one level down, ordered
    // by column first, then by row.
    EXPECT_EQ(&tree.GetNodeByIndex(tree.GetNodeIndex(2, 2, 0)), n.GetChildAt(0));
    EXPECT_EQ(&tree.GetNodeByIndex(tree.GetNodeIndex(2, 3, 0)), n.GetChildAt(1));
    EXPECT_EQ(&tree.GetNodeByIndex(tree.GetNodeIndex(2, 2, 1)), n.GetChildAt(2));
    EXPECT_EQ(&tree.GetNodeByIndex(tree.GetNodeIndex(2, 3, 1)), n.GetChildAt(3));
    EXPECT_EQ(nullptr, tree.GetNodeByIndex(12).GetChildAt(0)) << "the deepest level has no children";
}

TEST(nQuadTreeTest, NodeBoxForLevelColumnAndRow)
{
    nQuadTree tree;
    tree.Initialize(3, bbox3(vector3(0, 1, 0), vector3(8, 1, 8)));
    ExpectBox(tree.GetBoundingBox(), vector3(0, 1, 0), vector3(8, 1, 8));
    // A base node is a level-2 cell: the full width 16 split into 4 gives 4 on x, while y keeps
    // the full height 2 (extents 1).
    EXPECT_FLOAT_EQ(4.0f, tree.GetBaseNodeSize().x);
    EXPECT_FLOAT_EQ(2.0f, tree.GetBaseNodeSize().y);

    struct Case
    {
        int level, col, row;
        vector3 center, extents;
    };
    // Level 1 splits the 16-wide box into cells of width 8 starting at x = -8, so column 1 is
    // centred at -8 + 1.5 * 8 = 4; level 2 uses width 4, so row 1 along z is at -8 + 1.5 * 4 = -2.
    const Case cases[] = {
        {0, 0, 0, vector3(0, 1, 0), vector3(8, 1, 8)},
        {1, 1, 0, vector3(4, 1, -4), vector3(4, 1, 4)},
        {2, 0, 0, vector3(-6, 1, -6), vector3(2, 1, 2)},
        {2, 3, 1, vector3(6, 1, -2), vector3(2, 1, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.col << " " << c.row);
        ExpectBox(tree.GetNodeByIndex(tree.GetNodeIndex(c.level, c.col, c.row)).GetBoundingBox(), c.center,
                  c.extents);
    }

    // the grid is centred on x = 0 and z = 0 whatever the box's position
    nQuadTree moved;
    moved.Initialize(1, bbox3(vector3(100, 5, 50), vector3(4, 2, 6)));
    EXPECT_EQ(1, moved.GetNumNodes());
    // y keeps the box's centre of 5 and all extents are kept; only x and z are moved to 0.
    ExpectBox(moved.GetNodeByIndex(0).GetBoundingBox(), vector3(0, 5, 0), vector3(4, 2, 6));
}

TEST(nQuadTreeTest, ReinitialisingNeedsAnotherDepth)
{
    nQuadTree tree;
    const bbox3 box(vector3(0, 0, 0), vector3(8, 1, 8));
    tree.Initialize(2, box);
    tree.Initialize(3, box);
    EXPECT_EQ(21, tree.GetNumNodes());
    // A second Initialize at a new depth is accepted, but repeating the depth just used stops the
    // program.
    EXPECT_OSTREL_FATAL(tree.Initialize(3, box), "this->level == -1");
    EXPECT_OSTREL_FATAL(tree.Initialize(0, box), "depth > 0");
    EXPECT_OSTREL_FATAL(tree.GetNodeIndex(2, 4, 0), "\\(col >= 0\\) && \\(col < \\(1 << level\\)\\)");
    EXPECT_OSTREL_FATAL(tree.GetNodeIndex(1, 0, -1), "\\(row >= 0\\) && \\(row < \\(1 << level\\)\\)");
    // A 21-node tree holds indices 0 to 20, so 21 is one past the end.
    EXPECT_OSTREL_FATAL(tree.GetNodeByIndex(21), "nFixedArray::operator\\[\\]: index out of bounds: 21, array size is 21");
}
