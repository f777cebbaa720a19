#ifndef GRAPHICS_CELLTREEBUILDER_H
#define GRAPHICS_CELLTREEBUILDER_H
//------------------------------------------------------------------------------
//  Graphics::CellTreeBuilder
//
//  Gives a level a quad tree of cells, one per node of an engine quad tree
//  over a box: split in x and z, each cell spanning the box's whole height.
//  The quad tree lays its grid out around x = 0 and z = 0 whatever the box's
//  own position, so only a box centred there is covered exactly.
//------------------------------------------------------------------------------
#include "graphics/cell.h"
#include "graphics/level.h"
#include "mathlib/bbox.h"
#include "util/nquadtree.h"

namespace Graphics
{
class CellTreeBuilder
{
public:
    CellTreeBuilder();

    /// a tree of the given depth (1: the root cell alone) becomes the
    /// level's cell tree; a builder may build any number of trees
    void BuildQuadTreeCells(Level* level, int depth, const bbox3& box);
    /// the cells the last build made
    int GetNumCells() const { return this->numCells; }

private:
    /// the cell of one quad-tree node and, below the last level, its children
    Cell* CreateQuadTreeCell(const nQuadTree& quadTree, int level, int col, int row);

    int numCells;
};
}
#endif
