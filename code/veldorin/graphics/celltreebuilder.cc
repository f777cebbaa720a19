//------------------------------------------------------------------------------
//  graphics/celltreebuilder.cc
//------------------------------------------------------------------------------
#include "graphics/celltreebuilder.h"

namespace Graphics
{
CellTreeBuilder::CellTreeBuilder() :
    numCells(0)
{
}

// Resets the count, then builds the whole tree recursively from node (level 0, col 0, row 0) and
// hands its root to the level. Depth 1 gives the root cell alone. Depth 3 gives 1 + 4 + 16 = 21
// cells.
void CellTreeBuilder::BuildQuadTreeCells(Level* level, int depth, const bbox3& box)
{
    n_assert(level);
    n_assert(depth > 0);
    // a quad tree initialises its nodes once: one per build
    nQuadTree quadTree;
    quadTree.Initialize(uchar(depth), box);
    this->numCells = 0;
    level->SetRootCell(this->CreateQuadTreeCell(quadTree, 0, 0, 0));
}

Cell* CellTreeBuilder::CreateQuadTreeCell(const nQuadTree& quadTree, int level, int col, int row)
{
    const nQuadTree::Node& node = quadTree.GetNodeByIndex(quadTree.GetNodeIndex(level, col, row));
    Cell* cell = Cell::Create();
    const bbox3& box = node.GetBoundingBox();
    cell->SetBox(box);
    matrix44 m;
    m.SetTranslation(box.Center());
    cell->SetTransform(m);
    this->numCells++;
    // Only levels above the last one split. With depth 3, levels 0 and 1 get four children each
    // and the cells of level 2 are leaves.
    if ((level + 1) < quadTree.GetDepth())
    {
        cell->BeginChildCells(4);
        for (int i = 0; i < 4; i++)
        {
            // Bit 0 of i picks the column half and bit 1 picks the row half. For col 1, row 0,
            // child i = 3 is col 3, row 1 one level down.
            const int childCol = col * 2 + (i & 1);
            const int childRow = row * 2 + ((i >> 1) & 1);
            cell->SetChildCell(i, this->CreateQuadTreeCell(quadTree, level + 1, childCol, childRow));
        }
        cell->EndChildCells();
    }
    return cell;
}
}
