#ifndef UTIL_PHYSICSGFXUTIL_H
#define UTIL_PHYSICSGFXUTIL_H
//------------------------------------------------------------------------------
//  PhysicsGfxUtil
//
//  Makes the graphics of a game entity match its physics entity: one
//  graphics entity per rigid body that names a model node (its resource
//  "<resource>/<model node>", with the shadow node likewise), or one entity
//  for the whole resource when no body names one; later it copies the
//  bodies' transforms to them. A body's link index is the position of its
//  graphics entity in the array made here.
//
//  A body's model node is drawn relative to the composite, the body's
//  transform is its world place: the node is corrected once by the inverse
//  of the body's pose in the composite (and then uses its matrix as is),
//  so an entity placed at the body shows the mesh where the composite puts
//  it. Entities sharing the node see it corrected once.
//
//  A rag doll gets one character entity instead: the rag doll is bound to
//  its engine character and poses the character's joints from its bodies.
//
//  A physics entity whose composite could not be loaded has no bodies: its
//  one graphics entity follows the physics entity's own transform.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSceneNode;

namespace Physics
{
class Composite;
class Entity;
class Ragdoll;
}
namespace Graphics
{
class CharEntity;
}

class PhysicsGfxUtil
{
public:
    /// the graphics entities that fit the physics entity's composite
    static nArray<Ptr<Graphics::Entity>> CreateGraphicsEntities(Physics::Entity* physicsEntity);
    /// resources, places, and attaches them to the current graphics level
    static void SetupGraphicsEntities(nString resourceName, Physics::Entity* physicsEntity,
                                      nArray<Ptr<Graphics::Entity>>& graphicsEntities);
    /// the bodies' transforms to the entities
    static void UpdateGraphicsEntities(Physics::Entity* physicsEntity,
                                       nArray<Ptr<Graphics::Entity>>& graphicsEntities);

    /// one character entity
    static nArray<Ptr<Graphics::Entity>> CreateRagdollGraphicsEntities(Physics::Ragdoll* ragdoll);
    static nArray<Ptr<Graphics::Entity>> CreateCompositeGraphicsEntities(Physics::Composite* composite);
    /// attaches the character entity and binds the rag doll to its character
    static bool SetupRagdollGraphicsEntity(nString resourceName, Physics::Entity* physicsEntity,
                                           Graphics::Entity* graphicsEntity);
    /// true when the bodies have entities of their own
    static bool SetupCompositeGraphicsEntities(nString resourceName, Physics::Composite* composite,
                                               nArray<Ptr<Graphics::Entity>>& graphicsEntities);
    /// places the character entity, the bodies pose its joints
    static bool UpdateRagdollGraphicsEntity(Physics::Entity* physicsEntity, Graphics::Entity* graphicsEntity);
    /// true when the bodies have entities of their own
    static bool UpdateCompositeGraphicsEntities(Physics::Composite* composite,
                                                nArray<Ptr<Graphics::Entity>>& graphicsEntities);

private:
    /// the physics entity's rag doll, null for any other composite
    static Physics::Ragdoll* FindRagdoll(Physics::Entity* physicsEntity);
    /// the two checks of the rag-doll set-up and update
    static Physics::Ragdoll* CheckRagdoll(Physics::Entity* physicsEntity, Graphics::Entity* graphicsEntity);
    /// the node's matrix, unless already corrected, times the inverse pose
    static void ConvertNode(nSceneNode* node, const matrix44& inversePose);
};
#endif
