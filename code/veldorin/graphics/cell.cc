//------------------------------------------------------------------------------
//  graphics/cell.cc
//------------------------------------------------------------------------------
#include "graphics/cell.h"
#include "graphics/server.h"

#include <cstdlib>

// Implements the cell tree that places entities and searches visibility. InsertEntity climbs and
// then descends the tree to the smallest cell holding an entity's box, and AttachEntity and
// RemoveEntity keep the per-type counts of that cell and all ancestors in step. An observer's
// links are dropped with ClearLinks and rebuilt by UpdateLinks, which walks down from the cell it
// is called on, tests cell boxes only until one lies wholly inside, links observer and entities
// both ways and reports cells and entities to the graphics server. Children are set up in one
// pass: BeginChildCells, SetChildCell for each slot, then EndChildCells.
VL_IMPLEMENT_FACTORY(Graphics::Cell, Foundation::RefCounted)

namespace Graphics
{
Cell::Cell() :
    parent(0),
    numEntitiesInHierarchyAllTypes(0),
    entityPool(Entity::NumTypes)
{
    // three draws in this order: green, red, blue
    const float green = float(rand()) / 32767.0f;
    const float red = float(rand()) / 32767.0f;
    const float blue = float(rand()) / 32767.0f;
    this->debugColor.Set(red, green, blue, 0.3f);
    for (int i = 0; i < Entity::NumTypes; i++)
    {
        this->numEntitiesInHierarchy[i] = 0;
        // Double growth keeps appends cheap for cells that collect many entities.
        this->entityPool[i].SetFlags(nArray<Ptr<Entity>>::DoubleGrowth);
    }
}

Cell::~Cell()
{
    // Releasing the children first lets their destructors, when they hold the last reference, take
    // their entities off this cell's counts before the final check.
    this->childCellArray.Delete();
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        nArray<Ptr<Entity>>& pool = this->entityPool[type];
        for (int i = 0; i < pool.Size(); i++)
        {
            // Each own entity takes one off this cell's count and every ancestor's.
            this->UpdateNumEntitiesInHierarchy(Entity::Type(type), -1);
            pool[i]->OnRemovedFromCell();
        }
        pool.Clear();
    }
    n_assert(0 == this->numEntitiesInHierarchyAllTypes);
}

void Cell::CheckType(Entity::Type type)
{
    n_assert((type >= 0) && (type < Entity::NumTypes));
}

void Cell::OnAttachToLevel(Level* level)
{
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->OnAttachToLevel(level);
    }
}

void Cell::OnRemoveFromLevel()
{
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->OnRemoveFromLevel();
    }
}

//------------------------------------------------------------------------------
//  Child cells
//------------------------------------------------------------------------------

void Cell::BeginChildCells(int num)
{
    n_assert(num > 0);
    n_assert(0 == this->childCellArray.Size());
    this->childCellArray.SetSize(num);
}

void Cell::SetChildCell(int index, Cell* cell)
{
    n_assert(cell);
    // Each slot is filled once; the parent pointer set here is what the counts and the containment
    // search climb through.
    n_assert(this->childCellArray[index] == 0);
    cell->parent = this;
    this->childCellArray[index] = cell;
}

void Cell::EndChildCells()
{
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        n_assert(this->childCellArray[i] != 0);
    }
}

Cell* Cell::GetChildCellAt(int index) const
{
    n_assert(this->childCellArray[index] != 0);
    return this->childCellArray[index];
}

//------------------------------------------------------------------------------
//  Entities
//------------------------------------------------------------------------------

void Cell::AttachEntity(Entity* entity)
{
    n_assert(entity);
    n_assert(entity->GetCell() == 0);
    entity->OnAttachedToCell(this);
    // Pools are chosen by the type the entity reports, here and in RemoveEntity, so that type must
    // stay the same while it is attached.
    const Entity::Type type = entity->GetType();
    this->entityPool[type].Append(entity);
    this->UpdateNumEntitiesInHierarchy(type, +1);
}

void Cell::RemoveEntity(Entity* entity)
{
    n_assert(entity);
    n_assert(entity->GetCell() == this);
    entity->OnRemovedFromCell();
    const Entity::Type type = entity->GetType();
    nArray<Ptr<Entity>>& pool = this->entityPool[type];
    const int index = pool.FindIndex(entity);
    n_assert2(-1 != index, "0 != iter");
    this->UpdateNumEntitiesInHierarchy(type, -1);
    pool.Erase(index);
}

void Cell::InsertEntity(Entity* entity)
{
    // The search may climb to the root, so any cell of the tree works as a starting point.
    Cell* cell = this->FindEntityContainmentCell(entity);
    n_assert(cell);
    cell->AttachEntity(entity);
}

Cell* Cell::FindEntityContainmentCell(Entity* entity)
{
    const bbox3& entityBox = entity->GetBox();
    // up until a cell holds the box; the root holds whatever is left
    Cell* cell = this;
    // Example: an entity straddling two sibling quadrants fits neither, climbs to their parent,
    // and the descent then finds no child holding it, so it stays in the parent.
    while (cell->parent && !cell->box.Contains(entityBox))
    {
        cell = cell->parent;
    }
    // down into the first child that holds it, as long as one does
    bool descended = true;
    while (descended)
    {
        descended = false;
        // The first child whose box holds the entity wins; where child boxes overlap, the child
        // order decides.
        for (int i = 0; i < cell->childCellArray.Size(); i++)
        {
            Cell* child = cell->childCellArray[i];
            if (child->box.Contains(entityBox))
            {
                cell = child;
                descended = true;
                break;
            }
        }
    }
    return cell;
}

int Cell::GetNumEntities(Entity::Type type) const
{
    CheckType(type);
    return this->entityPool[type].Size();
}

Entity* Cell::GetEntityAt(Entity::Type type, int index) const
{
    CheckType(type);
    n_assert(this->entityPool[type][index] != 0);
    return this->entityPool[type][index];
}

int Cell::GetNumEntitiesInHierarchy(Entity::Type type) const
{
    CheckType(type);
    return this->numEntitiesInHierarchy[type];
}

void Cell::UpdateNumEntitiesInHierarchy(Entity::Type type, int num)
{
    CheckType(type);
    // Walks up through the parents, so the root counts the whole tree; attaching a shape to a
    // grandchild of the root adds 1 to three cells.
    for (Cell* p = this; p; p = p->parent)
    {
        p->numEntitiesInHierarchyAllTypes += num;
        p->numEntitiesInHierarchy[type] += num;
        n_assert(p->numEntitiesInHierarchyAllTypes >= 0);
    }
}

//------------------------------------------------------------------------------
//  Visibility
//------------------------------------------------------------------------------

void Cell::ClearLinks(Entity::LinkType linkType)
{
    // A subtree without entities of any type has no links to drop, so the walk stops here.
    if (0 == this->numEntitiesInHierarchyAllTypes)
    {
        return;
    }
    for (int type = 0; type < Entity::NumTypes; type++)
    {
        const nArray<Ptr<Entity>>& pool = this->entityPool[type];
        for (int i = 0; i < pool.Size(); i++)
        {
            pool[i]->ClearLinks(linkType);
        }
    }
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->ClearLinks(linkType);
    }
}

void Cell::SetRenderFlag(Entity* entity, nRenderContext::Flag flag, bool on)
{
    nRenderContext& ctx = entity->GetRenderContext();
    nRenderContext& shadowCtx = entity->GetShadowRenderContext();
    // Entities without a shadow root node leave the shadow context untouched.
    const bool hasShadow = (0 != shadowCtx.GetRootNode());
    if (on)
    {
        ctx.SetFlag(flag);
        if (hasShadow)
        {
            shadowCtx.SetFlag(flag);
        }
    }
    else
    {
        ctx.ClearFlag(flag);
        if (hasShadow)
        {
            shadowCtx.ClearFlag(flag);
        }
    }
}

void Cell::Link(Entity* observer, Entity* entity, Entity::LinkType linkType)
{
    observer->AddLink(linkType, entity);
    entity->AddLink(linkType, observer);
}

void Cell::LinkEntities(Entity* observer, Entity::Type entityType, Entity::LinkType linkType,
                        Entity::ClipStatus cellStatus)
{
    // only the camera's view of shapes counts their shadows and hides a
    // body out of view whose shadow still reaches in
    const bool cameraShape = (Entity::CameraLink == linkType) && (Entity::Shape == entityType);
    const nArray<Ptr<Entity>>& pool = this->entityPool[entityType];
    int numLinked = 0;
    for (int i = 0; i < pool.Size(); i++)
    {
        Entity* entity = pool[i];
        // Hidden entities and those not visible from cameras are never linked, whatever the
        // observer.
        if (!entity->GetVisible() || !entity->IsVisibleFromCamera())
        {
            continue;
        }
        // In a cell wholly inside, each remaining entity is linked and fully shown without a box
        // test.
        if (Entity::Inside == cellStatus)
        {
            Link(observer, entity, linkType);
            numLinked++;
            SetRenderFlag(entity, nRenderContext::ShadowVisible, true);
            SetRenderFlag(entity, nRenderContext::ShapeVisible, true);
            continue;
        }
        // For camera-shape links the render box decides linking and the entity's box decides
        // whether the body shows: a render box reaching into view while the box does not keeps
        // ShadowVisible on and turns ShapeVisible off.
        const bbox3& tested = cameraShape ? entity->GetRenderBox() : entity->GetBox();
        if (Entity::Outside == observer->GetBoxClipStatus(tested))
        {
            continue;
        }
        Link(observer, entity, linkType);
        numLinked++;
        // Other link types leave the render flags as they are.
        if (cameraShape)
        {
            SetRenderFlag(entity, nRenderContext::ShadowVisible, true);
            const bool bodyInView = (Entity::Outside != observer->GetBoxClipStatus(entity->GetBox()));
            SetRenderFlag(entity, nRenderContext::ShapeVisible, bodyInView);
        }
    }
    // one addition per pool: the counter ends the frame the same
    if (numLinked > 0)
    {
        Server::Instance()->AddNumVisibleEntities(entityType, linkType, numLinked);
    }
}

void Cell::UpdateLinks(Entity* observerEntity, Entity::Type entityType, Entity::LinkType linkType,
                       Entity::ClipStatus clipStatus)
{
    n_assert(observerEntity);
    CheckType(entityType);
    // Subtrees without an entity of the wanted type are skipped before any test or statistic.
    if (0 == this->numEntitiesInHierarchy[entityType])
    {
        return;
    }
    Server* server = Server::Instance();
    server->AddNumCellsVisited(linkType, 1);
    // below a cell wholly inside, nothing is tested again
    if ((Entity::Invalid == clipStatus) || (Entity::Clipped == clipStatus))
    {
        // Invalid, the default, and Clipped ask the observer again; Inside is passed down as
        // found, so a child found Inside spares all its descendants their tests.
        clipStatus = observerEntity->GetBoxClipStatus(this->box);
    }
    if (Entity::Outside == clipStatus)
    {
        server->AddNumCellsOutside(linkType, 1);
        return;
    }
    server->AddNumCellsVisible(linkType, 1);
    // This cell's own entities are linked before the children are visited.
    this->LinkEntities(observerEntity, entityType, linkType, clipStatus);
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->UpdateLinks(observerEntity, entityType, linkType, clipStatus);
    }
}

void Cell::RenderDebug()
{
    // Only shapes draw debug boxes; the other types are skipped.
    const nArray<Ptr<Entity>>& shapes = this->entityPool[Entity::Shape];
    for (int i = 0; i < shapes.Size(); i++)
    {
        shapes[i]->RenderDebug();
    }
    for (int i = 0; i < this->childCellArray.Size(); i++)
    {
        this->childCellArray[i]->RenderDebug();
    }
}
}
