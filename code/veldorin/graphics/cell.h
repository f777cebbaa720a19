#ifndef GRAPHICS_CELL_H
#define GRAPHICS_CELL_H
//------------------------------------------------------------------------------
//  Graphics::Cell
//
//  One node of a level's cell tree: a box, 0 or 4 child cells, and the
//  entities whose box fits this cell but none of its children, kept per
//  entity type in attach order. Every cell also counts the entities of its
//  whole subtree per type, so the visibility search skips subtrees without
//  the wanted kind of entity; a cell found wholly inside an observer's
//  reach hands that down, so nothing below it is tested again.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "mathlib/bbox.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nfixedarray.h"

namespace Graphics
{
class Level;

class Cell : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Cell)
public:
    Cell();
    /// releases the children, then lets go of its entities
    virtual ~Cell();

    /// both only pass the call on to the children
    virtual void OnAttachToLevel(Level* level);
    virtual void OnRemoveFromLevel();

    Cell* GetParent() const { return this->parent; }
    /// num empty child slots
    void BeginChildCells(int num);
    void SetChildCell(int index, Cell* cell);
    /// every slot must be filled
    void EndChildCells();
    int GetNumChildCells() const { return this->childCellArray.Size(); }
    Cell* GetChildCellAt(int index) const;

    void SetBox(const bbox3& b) { this->box = b; }
    const bbox3& GetBox() const { return this->box; }
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    const vector4& GetDebugColor() const { return this->debugColor; }

    /// the entity must be in no cell
    void AttachEntity(Entity* entity);
    /// the entity must be in this cell
    void RemoveEntity(Entity* entity);
    /// into the smallest cell of the tree that holds the entity's box
    void InsertEntity(Entity* entity);
    /// the smallest cell, searched from here, that holds the entity's box
    Cell* FindEntityContainmentCell(Entity* entity);

    /// this cell's own entities
    int GetNumEntities(Entity::Type type) const;
    Entity* GetEntityAt(Entity::Type type, int index) const;
    /// this cell's and all descendants' entities
    int GetNumEntitiesInHierarchy(Entity::Type type) const;
    int GetNumEntitiesInHierarchyAllTypes() const { return this->numEntitiesInHierarchyAllTypes; }
    /// adds num to this cell's counts and every ancestor's
    void UpdateNumEntitiesInHierarchy(Entity::Type type, int num);

    /// every entity of the subtree drops its links of that type
    void ClearLinks(Entity::LinkType linkType);
    /// links the observer with the entities of that type it reaches
    void UpdateLinks(Entity* observerEntity, Entity::Type entityType, Entity::LinkType linkType,
                     Entity::ClipStatus clipStatus = Entity::Invalid);
    /// the boxes of the subtree's shapes
    void RenderDebug();

private:
    static void CheckType(Entity::Type type);
    /// links both ways
    static void Link(Entity* observer, Entity* entity, Entity::LinkType linkType);
    static void SetRenderFlag(Entity* entity, nRenderContext::Flag flag, bool on);
    /// the entities of this cell's own pool; counts them visible
    void LinkEntities(Entity* observer, Entity::Type entityType, Entity::LinkType linkType,
                      Entity::ClipStatus cellStatus);

    Cell* parent;
    nFixedArray<Ptr<Cell>> childCellArray;
    matrix44 transform;
    bbox3 box;
    vector4 debugColor;
    int numEntitiesInHierarchyAllTypes;
    int numEntitiesInHierarchy[Entity::NumTypes];
    nFixedArray<nArray<Ptr<Entity>>> entityPool;
};
}
#endif
