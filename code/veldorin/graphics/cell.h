#ifndef GRAPHICS_CELL_H
#define GRAPHICS_CELL_H
//------------------------------------------------------------------------------
//  Graphics::Cell
//
//  Placeholder until the graphics layer is built: one node of a level's cell
//  tree, its box and its child cells.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/bbox.h"
#include "util/narray.h"

namespace Graphics
{
class Cell : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Cell)
public:
    Cell();
    virtual ~Cell();

    void SetBox(const bbox3& b) { this->box = b; }
    const bbox3& GetBox() const { return this->box; }
    void AddChildCell(Cell* cell);
    int GetNumChildCells() const { return this->childCells.Size(); }
    Cell* GetChildCellAt(int index) const { return this->childCells[index]; }

private:
    bbox3 box;
    nArray<Ptr<Cell>> childCells;
};
}
#endif
