#ifndef GRAPHICS_LEVEL_H
#define GRAPHICS_LEVEL_H
//------------------------------------------------------------------------------
//  Graphics::Level
//
//  Placeholder until the graphics layer is built: the root of a level's cell
//  tree and the graphics entities attached to the level.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/cell.h"
#include "graphics/entity.h"
#include "util/narray.h"

namespace Graphics
{
class Level : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Level)
public:
    Level();
    virtual ~Level();

    void SetRootCell(Cell* cell) { this->rootCell = cell; }
    /// null until a cell tree was built
    Cell* GetRootCell() const { return this->rootCell.isvalid() ? this->rootCell.get() : 0; }

    /// activates the entity and keeps it
    void AttachEntity(Entity* entity);
    /// deactivates the entity and lets it go
    void RemoveEntity(Entity* entity);
    int GetNumEntities() const { return this->entities.Size(); }

private:
    Ptr<Cell> rootCell;
    nArray<Ptr<Entity>> entities;
};
}
#endif
