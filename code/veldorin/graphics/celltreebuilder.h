#ifndef GRAPHICS_CELLTREEBUILDER_H
#define GRAPHICS_CELLTREEBUILDER_H
//------------------------------------------------------------------------------
//  Graphics::CellTreeBuilder
//
//  Placeholder until the graphics layer is built: gives a level a quad tree
//  of cells over a box, one cell per tree node, split in x and z.
//------------------------------------------------------------------------------
#include "graphics/cell.h"
#include "graphics/level.h"
#include "mathlib/bbox.h"

namespace Graphics
{
class CellTreeBuilder
{
public:
    CellTreeBuilder();

    /// a tree of the given depth (1: the root cell alone) becomes the
    /// level's cell tree
    void BuildQuadTreeCells(Level* level, int depth, const bbox3& box);
    /// cells made so far
    int GetNumCells() const { return this->numCells; }

private:
    Cell* BuildCell(int depth, const bbox3& box);

    int numCells;
};
}
#endif
