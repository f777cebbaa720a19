#ifndef PROPERTIES_GRAPHICSPROPERTY_H
#define PROPERTIES_GRAPHICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::GraphicsProperty
//
//  Puts its entity on screen: while active it holds the graphics entities
//  of the entity's resource in the current graphics level, each carrying
//  the game entity's unique id. An entity with enabled physics gets one
//  graphics entity per body that names a model node, and they follow the
//  bodies, whatever transform a Message::UpdateTransform carries; an entity
//  with a physics property that is not enabled keeps its graphics where
//  they are; any other entity gets its resource's segments, and they take
//  the message's transform. Message::GfxSetVisible shows or hides them all.
//  Graphics made before the entity's physics was enabled (a blueprint that
//  lists the graphics property first) follow the physics entity as a whole.
//
//  An entity that names no resource gets no graphics (and a line in the
//  log) rather than ending the program in the resource loader.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "mathlib/matrix.h"
#include "properties/abstractgraphicsproperty.h"
#include "util/narray.h"

namespace Properties
{
class AbstractPhysicsProperty;

class GraphicsProperty : public AbstractGraphicsProperty
{
    VL_DECLARE_FACTORY(GraphicsProperty)
public:
    GraphicsProperty();
    /// the property is deactivated first
    virtual ~GraphicsProperty();

    /// UpdateTransform and GfxSetVisible
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// Attr::Graphics: empty
    void SetupDefaultAttributes() override;
    /// then SetupGraphicsEntity
    void OnActivate() override;
    /// the entities leave their cells and are released
    void OnDeactivate() override;

    /// creates, places and attaches the graphics entities
    virtual void SetupGraphicsEntity();
    /// moves the graphics: by the bodies when the entity has enabled
    /// physics, not at all when its physics is off, else (or when forced)
    /// to the transform
    virtual void UpdateTransform(const matrix44& transform, bool force);

    const nArray<Ptr<Graphics::Entity>>& GetGraphicsEntities() const { return this->graphicsEntities; }

protected:
    /// the entity's first physics property, or null
    AbstractPhysicsProperty* FindPhysicsProperty() const;

    nArray<Ptr<Graphics::Entity>> graphicsEntities;

private:
    /// the entities were made for the bodies of the physics composite
    bool madeForBodies;
};
}
#endif
