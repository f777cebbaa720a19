//------------------------------------------------------------------------------
//  graphics/cell.cc
//------------------------------------------------------------------------------
#include "graphics/cell.h"

VL_IMPLEMENT_FACTORY(Graphics::Cell, Foundation::RefCounted)

namespace Graphics
{
Cell::Cell()
{
}

Cell::~Cell()
{
}

void Cell::AddChildCell(Cell* cell)
{
    n_assert(cell);
    this->childCells.Append(cell);
}
}
