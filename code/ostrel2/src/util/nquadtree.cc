//------------------------------------------------------------------------------
//  nQuadTree
//------------------------------------------------------------------------------
#include "util/nquadtree.h"

// A complete quadtree over a bounding box, stored flat in nodeArray level by level, row-major
// within each level. The tree's Initialize sizes the array and initializes the root, which
// recursively places each node's box from its level, column and row and links its four children. A
// level of -1 marks a node not yet reached, and the tree checks afterwards that every node was
// reached.
nQuadTree::Node::Node() :
    level(-1),
    col(0),
    row(0)
{
    for (int i = 0; i < 4; i++)
    {
        this->children[i] = nullptr;
    }
}

nQuadTree::Node* nQuadTree::Node::GetChildAt(int i) const
{
    n_assert((i >= 0) && (i < 4));
    return this->children[i];
}

void nQuadTree::Node::Initialize(nQuadTree* tree, int _level, int _col, int _row)
{
    n_assert(tree);
    n_assert(this->level == -1);
    // The narrow fields stay in range because depth is below 16, which keeps col and row below
    // 2^15.
    n_assert((_col >= 0) && (_col < (1 << _level)));
    n_assert((_row >= 0) && (_row < (1 << _level)));
    this->level = (signed char)_level;
    this->col = ushort(_col);
    this->row = ushort(_row);

    // the node's edge, counted in nodes of the deepest level
    const float s = float(1 << (tree->treeDepth - _level - 1));
    const vector3& base = tree->baseNodeSize;
    const bbox3& treeBox = tree->boundingBox;
    const vector3 treeSize = treeBox.Size();
    // x and z count from minus half the tree size, while y is the box's vertical middle, so every
    // node spans the full height.
    const vector3 center(s * (float(_col) + 0.5f) * base.x - treeSize.x * 0.5f,
                         (treeBox.maxCorner.y + treeBox.minCorner.y) * 0.5f,
                         s * (float(_row) + 0.5f) * base.z - treeSize.z * 0.5f);
    const vector3 extents(s * base.x * 0.5f, treeSize.y * 0.5f, s * base.z * 0.5f);
    this->box.Set(center, extents);

    // Nodes on the deepest level keep null children.
    if ((_level + 1) < tree->treeDepth)
    {
        for (int i = 0; i < 4; i++)
        {
            // Bit 0 of i picks the column and bit 1 the row: 0 is (2c, 2r), 1 is (2c+1, 2r), 2 is
            // (2c, 2r+1) and 3 is (2c+1, 2r+1).
            const int childCol = 2 * _col + (i & 1);
            const int childRow = 2 * _row + ((i >> 1) & 1);
            Node* child = &tree->nodeArray[tree->GetNodeIndex(_level + 1, childCol, childRow)];
            this->children[i] = child;
            child->Initialize(tree, _level + 1, childCol, childRow);
        }
    }
}

nQuadTree::nQuadTree() :
    treeDepth(0)
{
}

nQuadTree::~nQuadTree()
{
    this->nodeArray.Delete();
}

int nQuadTree::NumNodesForDepth(int depth)
{
    // Counts the nodes of all levels above depth, as 1 + 4 + 16 + ...; depth 3 gives (64 - 1) / 3
    // = 21.
    return ((1 << (2 * depth)) - 1) / 3;
}

int nQuadTree::GetNodeIndex(int level, int col, int row) const
{
    n_assert((col >= 0) && (col < (1 << level)));
    n_assert((row >= 0) && (row < (1 << level)));
    // The level's start plus its row-major position. For example, level 2, col 1, row 3 gives 5 +
    // 3*4 + 1 = 18.
    return NumNodesForDepth(level) + row * (1 << level) + col;
}

void nQuadTree::Initialize(uchar depth, const bbox3& box)
{
    n_assert(depth > 0);
    n_assert2(depth < 16, "the node count must fit an int");
    this->treeDepth = depth;
    this->boundingBox = box;
    // The deepest level has 2^(depth-1) nodes per side, which sets the base node size in x and z.
    const float cells = float(1 << (depth - 1));
    const vector3 size = box.Size();
    this->baseNodeSize = vector3(size.x / cells, size.y, size.z / cells);

    const int numNodes = NumNodesForDepth(depth);
    if (this->nodeArray.Size() != numNodes)
    {
        this->nodeArray.SetSize(numNodes);
    }
    this->nodeArray[0].Initialize(this, 0, 0, 0);
    // Every node must have been reached by the recursion from the root.
    for (int i = 0; i < numNodes; i++)
    {
        n_assert(this->nodeArray[i].Level() >= 0);
    }
}
