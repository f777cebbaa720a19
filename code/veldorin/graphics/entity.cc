//------------------------------------------------------------------------------
//  graphics/entity.cc
//------------------------------------------------------------------------------
#include "graphics/entity.h"
#include "gfx2/ngfxserver2.h"
#include "graphics/cameraentity.h"
#include "graphics/cell.h"
#include "graphics/lightentity.h"
#include "graphics/server.h"
#include "mathlib/sphere.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "variable/nvariableserver.h"

VL_IMPLEMENT_FACTORY(Graphics::Entity, Foundation::RefCounted)

namespace Graphics
{
// Each entity adds the time, one and wind variables to both of its contexts up front. Rendering
// later fetches them by handle without a null check.
Entity::Entity() :
    active(false),
    visible(true),
    globalBoxDirty(false),
    cell(0),
    renderBoxFrame(0),
    timeHandle(nVariable::InvalidHandle),
    oneHandle(nVariable::InvalidHandle),
    windHandle(nVariable::InvalidHandle),
    linkArray(NumLinkTypes),
    activationTime(0.0),
    timeFactor(1.0f),
    maxVisibleDistance(10000.0f),
    minVisibleSize(0.0f),
    ownerEntityId(0),
    timeSourceReader(0)
{
    nVariableServer* varServer = nVariableServer::Instance();
    this->timeHandle = varServer->GetVariableHandle("time");
    this->oneHandle = varServer->GetVariableHandle("one");
    this->windHandle = varServer->GetVariableHandle("wind");
    this->AddVariables(this->renderContext);
    this->AddVariables(this->shadowRenderContext);
    for (int i = 0; i < NumLinkTypes; i++)
    {
        // links are refilled every frame: the arrays keep their storage
        this->linkArray[i].SetFlags(nArray<Ptr<Entity>>::DoubleGrowth);
    }
}

Entity::~Entity()
{
    // The entity must be out of its cell before it dies. A CharEntity has already deactivated
    // itself by the time this runs.
    n_assert(this->cell == 0);
    if (this->active)
    {
        this->OnDeactivate();
    }
    this->timeSource = 0;
}

void Entity::AddVariables(nRenderContext& ctx) const
{
    ctx.AddVariable(nVariable(this->timeHandle, 0.0f));
    ctx.AddVariable(nVariable(this->oneHandle, 1.0f));
    ctx.AddVariable(nVariable(this->windHandle, nFloat4{1.0f, 0.0f, 0.0f, 0.5f}));
}

Entity::Type Entity::GetType() const
{
    return Shape;
}

//------------------------------------------------------------------------------
//  Activation and resources
//------------------------------------------------------------------------------

void Entity::OnActivate()
{
    // The activation time taken here is the zero of GetEntityTime. Camera entities load no
    // resource on activation.
    n_assert(!this->active);
    n_assert(!this->resource.IsLoaded());
    n_assert(!this->shadowResource.IsLoaded());
    this->activationTime = this->GetClockTime();
    if (Camera != this->GetType())
    {
        this->ValidateResources();
    }
    this->active = true;
}

void Entity::OnDeactivate()
{
    n_assert(this->active);
    // Clearing the links drops the references they hold to other entities.
    for (int i = 0; i < NumLinkTypes; i++)
    {
        this->linkArray[i].Clear();
    }
    if (this->resource.IsLoaded())
    {
        // Each node is told its context is gone before the resource is unloaded, while the node
        // still exists.
        this->resource.GetNode()->RenderContextDestroyed(&this->renderContext);
        this->resource.Unload();
    }
    if (this->shadowResource.IsLoaded())
    {
        this->shadowResource.GetNode()->RenderContextDestroyed(&this->shadowRenderContext);
        this->shadowResource.Unload();
    }
    this->active = false;
}

void Entity::ValidateResources()
{
    // Render calls this every frame, so it returns at once once the resource is loaded.
    if (this->resource.IsLoaded())
    {
        return;
    }
    this->resource.Load();
    nSceneNode* node = this->resource.GetNode();
    n_assert(node);
    this->renderContext.SetRootNode(node);
    node->RenderContextCreated(&this->renderContext);
    this->localBox = node->GetLocalBox();
    this->globalBoxDirty = true;
    // The shadow resource is only looked at when the main resource loads. A shadow name set later
    // is never loaded.
    if (!this->shadowResource.GetName().IsEmpty())
    {
        this->shadowResource.Load();
        nSceneNode* shadowNode = this->shadowResource.GetNode();
        this->shadowRenderContext.SetRootNode(shadowNode);
        shadowNode->RenderContextCreated(&this->shadowRenderContext);
    }
}

//------------------------------------------------------------------------------
//  Cells and boxes
//------------------------------------------------------------------------------

void Entity::OnAttachedToCell(Cell* c)
{
    n_assert(c);
    n_assert(this->cell == 0);
    this->cell = c;
}

void Entity::OnRemovedFromCell()
{
    // Links are cleared with the cell, since they were gathered for that cell.
    n_assert(this->cell != 0);
    this->cell = 0;
    for (int i = 0; i < NumLinkTypes; i++)
    {
        this->linkArray[i].Clear();
    }
}

void Entity::SetTransform(const matrix44& m)
{
    this->transform = m;
    // The box is marked dirty before UpdateCell, so any GetBox call during the cell search
    // recomputes from the new transform.
    this->globalBoxDirty = true;
    this->UpdateCell();
}

void Entity::UpdateCell()
{
    if (!this->cell)
    {
        return;
    }
    Cell* newCell = this->cell->FindEntityContainmentCell(this);
    n_assert(newCell);
    if (newCell != this->cell)
    {
        // the old cell's pool may hold the last reference
        Ptr<Entity> self(this);
        // Removal comes before attaching, since OnAttachedToCell asserts that no cell is set.
        this->cell->RemoveEntity(this);
        newCell->AttachEntity(this);
    }
}

void Entity::UpdateGlobalBox()
{
    n_assert(this->globalBoxDirty);
    this->globalBox = this->localBox;
    this->globalBoxDirty = false;
    // When the root node is a transform node, its own transform applies before the entity's.
    // Otherwise the entity's transform is the only one.
    nTransformNode* node =
        this->resource.IsLoaded() ? dynamic_cast<nTransformNode*>(this->resource.GetNode()) : 0;
    if (node)
    {
        this->globalBox.Transform(node->GetTransform() * this->transform);
    }
    else
    {
        this->globalBox.Transform(this->transform);
    }
}

const bbox3& Entity::GetBox()
{
    if (this->globalBoxDirty)
    {
        this->UpdateGlobalBox();
    }
    return this->globalBox;
}

Entity::ClipStatus Entity::GetBoxClipStatus(const bbox3& box)
{
    const bbox3& own = this->GetBox();
    // Inside means the given box lies wholly within this entity's box. Clipped means they only
    // overlap, and Outside means they are disjoint.
    if (own.Contains(box))
    {
        return Inside;
    }
    return own.Intersects(box) ? Clipped : Outside;
}

const bbox3& Entity::GetRenderBox()
{
    const int frame = Server::Instance()->GetFrameCount();
    // The first call of a frame computes the box. Later calls in the same frame reuse it even if
    // the transform changed in between.
    if (this->renderBoxFrame != frame)
    {
        this->renderBoxFrame = frame;
        this->renderBox = this->GetBox();
        if (this->shadowResource.IsLoaded())
        {
            this->ExtendByShadows(this->renderBox);
        }
    }
    return this->renderBox;
}

void Entity::ExtendByShadows(bbox3& box)
{
    // Only links to shadow-casting lights widen the box. Every light link must be a LightEntity,
    // which is asserted below.
    const float height = box.maxCorner.y - box.minCorner.y;
    const nArray<Ptr<Entity>>& lights = this->linkArray[LightLink];
    for (int i = 0; i < lights.Size(); i++)
    {
        Entity* link = lights[i];
        n_assert2(link->IsA(&LightEntity::RTTI), "lightEntity->IsA(LightEntity::RTTI)");
        LightEntity* lightEntity = static_cast<LightEntity*>(link);
        const nLight& light = lightEntity->GetLight();
        if (!light.GetCastShadows())
        {
            continue;
        }
        if (nLight::Directional == light.GetType())
        {
            vector3 v = lightEntity->GetTransform().ZAxis();
            v.Norm();
            // A directional light widens the box by both corners moved against its z axis by the
            // box height. With z axis (0,0,1) and height 2, the corners also reach 2 lower in z.
            v *= height;
            const vector3 minCorner = box.minCorner;
            const vector3 maxCorner = box.maxCorner;
            box.Extend(minCorner - v);
            box.Extend(maxCorner - v);
        }
        else if (nLight::Point == light.GetType())
        {
            const vector3 lightPos = lightEntity->GetTransform().Translation();
            vector3 v = this->transform.Translation() - lightPos;
            v.Norm();
            // A point light widens the box to the point at the light's range, on the line from the
            // light through the entity's origin.
            box.Extend(lightPos + v * light.GetRange());
        }
    }
}

bool Entity::IsVisibleFromCamera()
{
    CameraEntity* camera = Server::Instance()->GetCamera();
    n_assert(camera);
    // Distance is measured between the positions of the camera and the entity, not to the box.
    const vector3 toEntity = this->transform.Translation() - camera->GetTransform().Translation();
    if (toEntity.Len() > this->maxVisibleDistance)
    {
        return false;
    }
    const bbox3& box = this->GetBox();
    // no screen size is below 0: the projection is only needed for a limit
    if (this->minVisibleSize > 0.0f)
    {
        nCamera2& projection = camera->GetCamera();
        const sphere bounds(box.Center(), box.DiagonalSize() * 0.5f);
        const rectangle rect =
            bounds.ScreenRect(camera->GetView(), projection.GetProjection(), projection.GetNearPlane());
        // Only the larger side of the bounding sphere's screen rectangle has to reach the limit.
        if (n_max(rect.Width(), rect.Height()) < this->minVisibleSize)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
//  Links
//------------------------------------------------------------------------------

void Entity::AddLink(LinkType type, Entity* entity)
{
    n_assert(entity);
    // Duplicates are not filtered out, so adding the same entity twice links it twice.
    this->linkArray[type].Append(entity);
}

void Entity::ClearLinks(LinkType type)
{
    this->linkArray[type].Clear();
}

Entity* Entity::GetLinkAt(LinkType type, int index) const
{
    n_assert(this->linkArray[type][index] != 0);
    return this->linkArray[type][index];
}

//------------------------------------------------------------------------------
//  Clock
//------------------------------------------------------------------------------

void Entity::SetClock(Foundation::RefCounted* clock, ClockReader reader)
{
    this->timeSource = clock;
    // With no clock the reader is dropped too, so GetClockTime falls back to the graphics server's
    // time.
    this->timeSourceReader = clock ? reader : 0;
}

double Entity::GetClockTime() const
{
    if (this->timeSource.isvalid())
    {
        return this->timeSourceReader(this->timeSource.get());
    }
    return Server::Instance()->GetTime();
}

double Entity::GetEntityTime() const
{
    // For an activation at 100, a clock of 103 and timeFactor 0.5, the entity time is 1.5. A clock
    // of 99 gives 0.
    const double t = (this->GetClockTime() - this->activationTime) * this->timeFactor;
    return (t < 0.0) ? 0.0 : t;
}

//------------------------------------------------------------------------------
//  Rendering
//------------------------------------------------------------------------------

void Entity::UpdateRenderContextVariables()
{
    const float t = float(this->GetEntityTime());
    // A CharEntity overwrites this transform afterwards with its turned one.
    this->renderContext.SetTransform(this->transform);
    this->renderContext.GetVariable(this->timeHandle)->SetFloat(t);
    if (this->shadowResource.IsLoaded())
    {
        this->shadowRenderContext.SetTransform(this->transform);
        this->shadowRenderContext.GetVariable(this->timeHandle)->SetFloat(t);
    }
}

void Entity::OnRenderBefore()
{
}

void Entity::OnRenderAfter()
{
}

void Entity::Render()
{
    if (!this->visible)
    {
        return;
    }
    this->ValidateResources();
    this->UpdateRenderContextVariables();
    this->renderContext.SetFrameId(uint(Server::Instance()->GetFrameCount()));

    // the lights that light a shape; the shapes that a light lights
    const bool hasShadow = this->shadowResource.IsLoaded();
    const nArray<Ptr<Entity>>& lights = this->linkArray[LightLink];
    // Light links are rebuilt from the LightLink array every call, so a link removed from the
    // array is gone the same frame.
    this->renderContext.ClearLinks();
    if (hasShadow)
    {
        this->shadowRenderContext.ClearLinks();
    }
    for (int i = 0; i < lights.Size(); i++)
    {
        this->renderContext.AddLink(&lights[i]->GetRenderContext());
        if (hasShadow)
        {
            this->shadowRenderContext.AddLink(&lights[i]->GetRenderContext());
        }
    }

    // Lights use their plain box. Every other type uses the render box, which shadow casting may
    // widen. The shadow context gets the same box below.
    this->renderContext.SetGlobalBox((Light == this->GetType()) ? this->GetBox() : this->GetRenderBox());
    nSceneServer* sceneServer = nSceneServer::Instance();
    sceneServer->Attach(&this->renderContext);
    if (hasShadow)
    {
        this->shadowRenderContext.SetGlobalBox(this->renderContext.GetGlobalBox());
        sceneServer->Attach(&this->shadowRenderContext);
    }
}

void Entity::RenderDebug()
{
    n_assert2(this->cell, "the cells draw the boxes of their own entities");
    // The render box drawn is whatever GetRenderBox last cached. It is not recomputed here.
    nGfxServer2::Instance()->DrawShape(nGfxServer2::Box, this->renderBox.ToMatrix44(), this->cell->GetDebugColor());
}
}
