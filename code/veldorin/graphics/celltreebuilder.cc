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

Cell* CellTreeBuilder::BuildCell(int depth, const bbox3& box)
{
    Cell* cell = Cell::Create();
    cell->SetBox(box);
    this->numCells++;
    if (depth > 1)
    {
        const vector3 center = box.Center();
        const vector3 half = box.Extents();
        const vector3 quarter(half.x * 0.5f, half.y, half.z * 0.5f);
        for (int i = 0; i < 4; i++)
        {
            const float dx = (i & 1) ? quarter.x : -quarter.x;
            const float dz = (i & 2) ? quarter.z : -quarter.z;
            cell->AddChildCell(this->BuildCell(depth - 1, bbox3(center + vector3(dx, 0.0f, dz), quarter)));
        }
    }
    return cell;
}

void CellTreeBuilder::BuildQuadTreeCells(Level* level, int depth, const bbox3& box)
{
    n_assert(level);
    n_assert(depth > 0);
    level->SetRootCell(this->BuildCell(depth, box));
}
}
