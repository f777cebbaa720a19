#ifndef GRAPHICS_ENTITY_H
#define GRAPHICS_ENTITY_H
//------------------------------------------------------------------------------
//  Graphics::Entity
//
//  One placed instance of a graphics resource: a world transform, the
//  resource's box in local and world space, one render context for the
//  resource and one for its optional shadow resource, and the links to the
//  entities that see it, light it or picked it. A level keeps every entity
//  in one cell of its cell tree; each frame the cells link what the camera
//  and the lights reach, and the camera makes its linked entities attach
//  their render contexts to the scene server.
//
//  Links are counted references kept in both directions; they live for one
//  frame (camera and light links) or until the next pick (pick links), and
//  leaving a cell or deactivating drops them all.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/resource.h"
#include "mathlib/bbox.h"
#include "mathlib/matrix.h"
#include "scene/nrendercontext.h"
#include "util/narray.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"
#include "variable/nvariable.h"

#include <cstddef>

namespace Game
{
class TimeSource;
}

namespace Graphics
{
class Cell;

class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    enum Type
    {
        Shape = 0,
        Light = 1,
        Camera = 2,
        NumTypes = 3,
    };
    enum LinkType
    {
        CameraLink = 0,
        LightLink = 1,
        PickLink = 2,
        NumLinkTypes = 3,
    };
    enum ClipStatus
    {
        Invalid = 0,
        Inside = 1,
        Outside = 2,
        Clipped = 3,
    };

    Entity();
    virtual ~Entity();

    virtual Type GetType() const;
    /// starts the entity's clock and loads its resources (cameras load none)
    virtual void OnActivate();
    /// drops the links and unloads the resources
    virtual void OnDeactivate();
    virtual void OnAttachedToCell(Cell* c);
    virtual void OnRemovedFromCell();
    /// where the box lies against this entity's own box
    virtual ClipStatus GetBoxClipStatus(const bbox3& box);
    virtual void OnRenderBefore();
    virtual void OnRenderAfter();
    /// attaches the render contexts to the scene server
    virtual void Render();
    /// moves the entity and lets it change cells
    virtual void SetTransform(const matrix44& m);
    /// the render box in the cell's debug colour
    virtual void RenderDebug();
    virtual void UpdateRenderContextVariables();
    virtual void UpdateGlobalBox();

    /// set before activation
    void SetResourceName(const nString& name) { this->resource.SetName(name); }
    const nString& GetResourceName() const { return this->resource.GetName(); }
    /// empty when the entity has no shadow
    void SetShadowResourceName(const nString& name) { this->shadowResource.SetName(name); }
    const nString& GetShadowResourceName() const { return this->shadowResource.GetName(); }

    /// an invisible entity keeps its cell but is neither linked nor rendered
    void SetVisible(bool b) { this->visible = b; }
    bool GetVisible() const { return this->visible; }
    const matrix44& GetTransform() const { return this->transform; }
    Cell* GetCell() const { return this->cell; }
    bool IsActive() const { return this->active; }

    /// Null for the graphics server's clock. Any counted clock with a
    /// GetTime() in seconds (the game's time sources): the entity reads it
    /// through a reader made where the clock's class is known.
    template <class CLOCK> void SetTimeSource(CLOCK* clock);
    void SetTimeSource(std::nullptr_t) { this->SetClock(nullptr, nullptr); }
    /// seconds since activation, scaled by the time factor, never below 0
    double GetEntityTime() const;
    /// the clock's time when the entity was activated
    double GetActivationTime() const { return this->activationTime; }

    /// set by the level from the graphics server's tables
    void SetMaxVisibleDistance(float d) { this->maxVisibleDistance = d; }
    float GetMaxVisibleDistance() const { return this->maxVisibleDistance; }
    void SetMinVisibleSize(float s) { this->minVisibleSize = s; }
    float GetMinVisibleSize() const { return this->minVisibleSize; }
    /// unique id of the owning game entity, 0 when none
    void SetOwnerEntityId(int id) { this->ownerEntityId = id; }
    int GetOwnerEntityId() const { return this->ownerEntityId; }

    /// the global box, brought up to date first
    const bbox3& GetBox();
    /// the global box grown by the shadows of the lights linked to the
    /// entity; computed once per graphics frame
    const bbox3& GetRenderBox();
    nRenderContext& GetRenderContext() { return this->renderContext; }
    nRenderContext& GetShadowRenderContext() { return this->shadowRenderContext; }
    /// the resource's node, null while unloaded
    nSceneNode* GetResourceNode() const { return this->resource.IsLoaded() ? this->resource.GetNode() : 0; }

    void AddLink(LinkType type, Entity* entity);
    void ClearLinks(LinkType type);
    int GetNumLinks(LinkType type) const { return this->linkArray[type].Size(); }
    Entity* GetLinkAt(LinkType type, int index) const;

    /// the current camera's distance and screen-size tests
    bool IsVisibleFromCamera();
    /// moves the entity to the cell that fits its box now
    void UpdateCell();

protected:
    /// loads the resources when unloaded and hands their nodes to the
    /// render contexts
    void ValidateResources();
    /// the clock's time, or the graphics server's
    double GetClockTime() const;

    bool active;
    bool visible;
    bool globalBoxDirty;
    Cell* cell;
    Resource resource;
    Resource shadowResource;
    bbox3 localBox;
    bbox3 globalBox;
    bbox3 renderBox;
    int renderBoxFrame;
    nVariable::Handle timeHandle;
    nVariable::Handle oneHandle;
    nVariable::Handle windHandle;
    nRenderContext renderContext;
    nRenderContext shadowRenderContext;
    matrix44 transform;
    nFixedArray<nArray<Ptr<Entity>>> linkArray;
    double activationTime;
    float timeFactor;
    float maxVisibleDistance;
    float minVisibleSize;
    int ownerEntityId;

private:
    typedef double (*ClockReader)(const Foundation::RefCounted* clock);
    void SetClock(Foundation::RefCounted* clock, ClockReader reader);
    /// adds the entity's variables to a render context
    void AddVariables(nRenderContext& ctx) const;
    /// the shadow each casting light throws, added to the render box
    void ExtendByShadows(bbox3& box);

    Ptr<Foundation::RefCounted> timeSource;
    ClockReader timeSourceReader;
};

template <class CLOCK> void Entity::SetTimeSource(CLOCK* clock)
{
    this->SetClock(clock, [](const Foundation::RefCounted* c) { return static_cast<const CLOCK*>(c)->GetTime(); });
}
}
#endif
