#ifndef N_QUADTREE_H
#define N_QUADTREE_H
//------------------------------------------------------------------------------
//  nQuadTree: a complete quadtree over the x and z axes of a box (y is
//  never split), every node of every level in one flat array.
//
//  Level L holds 4^L nodes in one contiguous block, row by row, starting at
//  (4^L - 1) / 3; a node at (L, col, row) has its children at columns
//  2col, 2col+1 and rows 2row, 2row+1 of level L+1.
//
//  The grid is laid out symmetrically around x = 0 and z = 0 with the box's
//  width and depth, whatever the box's own x and z position; in y every
//  node spans the box.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "mathlib/bbox.h"
#include "mathlib/vector3.h"
#include "util/nfixedarray.h"

class nQuadTree
{
public:
    class Node
    {
    public:
        Node();
        /// set level, column and row, compute the box, then the children
        void Initialize(nQuadTree* tree, int level, int col, int row);
        signed char Level() const { return this->level; }
        ushort Column() const { return this->col; }
        ushort Row() const { return this->row; }
        const bbox3& GetBoundingBox() const { return this->box; }
        /// children (2c, 2r), (2c+1, 2r), (2c, 2r+1), (2c+1, 2r+1); null at
        /// the deepest level
        Node* GetChildAt(int i) const;

    private:
        Node* children[4];
        signed char level;
        ushort col;
        ushort row;
        bbox3 box;
    };

    /// depth 0, empty box, no nodes
    nQuadTree();
    ~nQuadTree();

    /// build the whole tree; the nodes must not be initialised yet, unless
    /// the depth differs and the array is rebuilt; depth 1 to 15
    void Initialize(uchar depth, const bbox3& box);
    uchar GetDepth() const { return this->treeDepth; }
    const bbox3& GetBoundingBox() const { return this->boundingBox; }
    /// the size of a node of the deepest level
    const vector3& GetBaseNodeSize() const { return this->baseNodeSize; }
    /// every node of a tree of that depth: (4^depth - 1) / 3
    static int NumNodesForDepth(int depth);
    /// index of the node at (level, column, row)
    int GetNodeIndex(int level, int col, int row) const;
    /// the node at an index; out of range is fatal
    Node& GetNodeByIndex(int index) const { return this->nodeArray[index]; }
    int GetNumNodes() const { return this->nodeArray.Size(); }

private:
    nQuadTree(const nQuadTree&) = delete;
    nQuadTree& operator=(const nQuadTree&) = delete;

    uchar treeDepth;
    bbox3 boundingBox;
    vector3 baseNodeSize;
    nFixedArray<Node> nodeArray;
};

#endif
