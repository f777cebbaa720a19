#ifndef GRAPHICS_ENTITY_H
#define GRAPHICS_ENTITY_H
//------------------------------------------------------------------------------
//  Graphics::Entity
//
//  Placeholder until the graphics layer is built: what others read of a
//  graphics entity (its resource name, transform, owner, clock and links);
//  it renders nothing.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Graphics
{
class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    enum LinkType
    {
        CameraLink = 0,
        LightLink = 1,
        PickLink = 2,
        NumLinkTypes = 3,
    };

    Entity();
    virtual ~Entity();

    /// starts the entity's clock
    virtual void OnActivate();
    virtual void OnDeactivate();
    bool IsActive() const { return this->active; }
    virtual void OnRenderBefore();
    virtual void Render();
    virtual void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }

    void SetResourceName(const nString& name) { this->resourceName = name; }
    const nString& GetResourceName() const { return this->resourceName; }
    /// unique id of the owning game entity, 0 when none
    void SetOwnerEntityId(int id) { this->ownerEntityId = id; }
    int GetOwnerEntityId() const { return this->ownerEntityId; }
    /// seconds since activation on the graphics server's clock
    double GetEntityTime() const;
    /// the graphics server's time when the entity was activated
    double GetActivationTime() const { return this->activationTime; }

    void AddLink(LinkType type, Entity* entity);
    void ClearLinks(LinkType type);
    int GetNumLinks(LinkType type) const;
    Entity* GetLinkAt(LinkType type, int index) const;

private:
    static void CheckLinkType(LinkType type);

    bool active;
    matrix44 transform;
    nString resourceName;
    int ownerEntityId;
    double activationTime;
    nArray<Ptr<Entity>> links[NumLinkTypes];
};
}
#endif
