//------------------------------------------------------------------------------
//  util/physicsgfxutil.cc
//------------------------------------------------------------------------------
#include "util/physicsgfxutil.h"

#include "character/ncharacter2.h"
#include "graphics/charentity.h"
#include "graphics/server.h"
#include "mathlib/transform44.h"
#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/ragdoll.h"
#include "physics/rigidbody.h"
#include "scene/ntransformnode.h"

nArray<Ptr<Graphics::Entity>> PhysicsGfxUtil::CreateGraphicsEntities(Physics::Entity* physicsEntity)
{
    n_assert(physicsEntity);
    const Ptr<Physics::Composite>& composite = physicsEntity->GetComposite();
    // Without a composite there are no bodies, so a single plain entity stands for the whole
    // physics entity.
    if (!composite.isvalid())
    {
        nArray<Ptr<Graphics::Entity>> entities;
        entities.Append(Graphics::Entity::Create());
        return entities;
    }
    // The rag-doll test must come before the general composite path, because a rag doll is also a
    // composite and would otherwise get per-body entities.
    Physics::Ragdoll* ragdoll = FindRagdoll(physicsEntity);
    if (ragdoll)
    {
        return CreateRagdollGraphicsEntities(ragdoll);
    }
    return CreateCompositeGraphicsEntities(composite);
}

void PhysicsGfxUtil::SetupGraphicsEntities(nString resourceName, Physics::Entity* physicsEntity,
                                           nArray<Ptr<Graphics::Entity>>& graphicsEntities)
{
    n_assert(physicsEntity);
    const Ptr<Physics::Composite>& composite = physicsEntity->GetComposite();
    // The branches are tested in the same order as in creation, so each setup receives the array
    // shape that was created for it. Any other array fails the size asserts.
    if (FindRagdoll(physicsEntity))
    {
        // A rag doll uses only the first entry, and creation makes exactly one.
        n_assert(graphicsEntities.Size() > 0);
        SetupRagdollGraphicsEntity(resourceName, physicsEntity, graphicsEntities[0]);
        return;
    }
    if (composite.isvalid())
    {
        SetupCompositeGraphicsEntities(resourceName, composite, graphicsEntities);
        return;
    }
    // With no composite, the single entity takes the whole resource and the physics entity's own
    // transform.
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert(graphicsLevel);
    n_assert(graphicsEntities.Size() == 1);
    graphicsEntities[0]->SetResourceName(resourceName);
    graphicsEntities[0]->SetTransform(physicsEntity->GetTransform());
    graphicsLevel->AttachEntity(graphicsEntities[0]);
}

void PhysicsGfxUtil::UpdateGraphicsEntities(Physics::Entity* physicsEntity,
                                            nArray<Ptr<Graphics::Entity>>& graphicsEntities)
{
    n_assert(physicsEntity);
    const Ptr<Physics::Composite>& composite = physicsEntity->GetComposite();
    if (FindRagdoll(physicsEntity))
    {
        n_assert(graphicsEntities.Size() > 0);
        UpdateRagdollGraphicsEntity(physicsEntity, graphicsEntities[0]);
        return;
    }
    if (composite.isvalid())
    {
        UpdateCompositeGraphicsEntities(composite, graphicsEntities);
        return;
    }
    // The transform is read once before the loop, and every entity gets the same one.
    const matrix44 transform = physicsEntity->GetTransform();
    for (int i = 0; i < graphicsEntities.Size(); i++)
    {
        graphicsEntities[i]->SetTransform(transform);
    }
}

Physics::Ragdoll* PhysicsGfxUtil::FindRagdoll(Physics::Entity* physicsEntity)
{
    const Ptr<Physics::Composite>& composite = physicsEntity->GetComposite();
    // The runtime type test makes a plain composite return null, so it takes the body path
    // instead.
    if (composite.isvalid() && composite->IsA(&Physics::Ragdoll::RTTI))
    {
        return static_cast<Physics::Ragdoll*>(composite.get());
    }
    return 0;
}

Physics::Ragdoll* PhysicsGfxUtil::CheckRagdoll(Physics::Entity* physicsEntity, Graphics::Entity* graphicsEntity)
{
    n_assert(physicsEntity);
    // The graphics entity must be a character entity, because the setup then casts it statically
    // to one.
    n_assert2(graphicsEntity && graphicsEntity->IsA(&Graphics::CharEntity::RTTI),
              "graphicsEntity && graphicsEntity->IsA(Graphics::CharEntity::RTTI)");
    Physics::Ragdoll* ragdoll = FindRagdoll(physicsEntity);
    n_assert2(ragdoll && ragdoll->IsA(&Physics::Ragdoll::RTTI), "ragdoll && ragdoll->IsA(Physics::Ragdoll::RTTI)");
    return ragdoll;
}

nArray<Ptr<Graphics::Entity>> PhysicsGfxUtil::CreateRagdollGraphicsEntities(Physics::Ragdoll* ragdoll)
{
    n_assert(ragdoll);
    nArray<Ptr<Graphics::Entity>> entities;
    entities.Append(Graphics::CharEntity::Create());
    return entities;
}

bool PhysicsGfxUtil::SetupRagdollGraphicsEntity(nString resourceName, Physics::Entity* physicsEntity,
                                                Graphics::Entity* graphicsEntity)
{
    Physics::Ragdoll* ragdoll = CheckRagdoll(physicsEntity, graphicsEntity);
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert(graphicsLevel);
    Graphics::CharEntity* charEntity = static_cast<Graphics::CharEntity*>(graphicsEntity);
    charEntity->SetTransform(physicsEntity->GetTransform());
    charEntity->SetResourceName(resourceName);
    graphicsLevel->AttachEntity(charEntity);
    // The engine character is read only after AttachEntity and is asserted non-null. The rag doll
    // is then given that character before Bind.
    nCharacter2* ostCharacter = charEntity->GetOstCharacter();
    n_assert2(ostCharacter, "ostCharacter");
    ragdoll->SetCharacter(ostCharacter);
    // Binding follows SetCharacter. From then on, each update poses the character's joints through
    // WriteJointsToCharacter.
    ragdoll->Bind();
    return true;
}

bool PhysicsGfxUtil::UpdateRagdollGraphicsEntity(Physics::Entity* physicsEntity, Graphics::Entity* graphicsEntity)
{
    Physics::Ragdoll* ragdoll = CheckRagdoll(physicsEntity, graphicsEntity);
    // The entity takes the physics entity's transform, while the joints carry the individual body
    // poses.
    graphicsEntity->SetTransform(physicsEntity->GetTransform());
    ragdoll->WriteJointsToCharacter();
    return true;
}

nArray<Ptr<Graphics::Entity>> PhysicsGfxUtil::CreateCompositeGraphicsEntities(Physics::Composite* composite)
{
    n_assert(composite);
    nArray<Ptr<Graphics::Entity>> entities;
    if (composite->HasLinkType(Physics::RigidBody::ModelNode))
    {
        for (int i = 0; i < composite->GetNumBodies(); i++)
        {
            Physics::RigidBody* body = composite->GetBodyAt(i);
            if (body->IsLinkValid(Physics::RigidBody::ModelNode))
            {
                // The index written here is the position the new entity will take. Example: bodies
                // A with a model node, B without, and C with one get indices 0 for A and 1 for C.
                // B gets no entity, and its index is left untouched.
                body->SetLinkIndex(entities.Size());
                entities.Append(Graphics::Entity::Create());
            }
        }
    }
    else
    {
        // When no body names a model node, one entity stands for the whole resource.
        entities.Append(Graphics::Entity::Create());
    }
    return entities;
}

bool PhysicsGfxUtil::SetupCompositeGraphicsEntities(nString resourceName, Physics::Composite* composite,
                                                    nArray<Ptr<Graphics::Entity>>& graphicsEntities)
{
    n_assert(resourceName.IsValid());
    n_assert(composite);
    n_assert(graphicsEntities.Size() > 0);
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert(graphicsLevel);

    if (!composite->HasLinkType(Physics::RigidBody::ModelNode))
    {
        // The single-entity case returns false, which tells the caller the bodies have no entities
        // of their own.
        n_assert(graphicsEntities.Size() == 1);
        graphicsEntities[0]->SetResourceName(resourceName);
        graphicsEntities[0]->SetTransform(composite->GetTransform());
        graphicsLevel->AttachEntity(graphicsEntities[0]);
        return false;
    }

    // Trailing slashes are trimmed, so "props/box/" and a node "lid" give "props/box/lid" without
    // a double slash.
    const nString trimmedName = resourceName.TrimRight("/");
    for (int i = 0; i < composite->GetNumBodies(); i++)
    {
        Physics::RigidBody* body = composite->GetBodyAt(i);
        if (!body->IsLinkValid(Physics::RigidBody::ModelNode))
        {
            continue;
        }
        // The link index from creation selects the entity. This array must therefore be the one
        // CreateCompositeGraphicsEntities made for this same composite.
        Graphics::Entity* entity = graphicsEntities[body->GetLinkIndex()];
        entity->SetTransform(body->GetTransform());
        entity->SetResourceName(trimmedName + "/" + body->GetLinkName(Physics::RigidBody::ModelNode));
        const bool hasShadow = body->IsLinkValid(Physics::RigidBody::ShadowNode);
        if (hasShadow)
        {
            entity->SetShadowResourceName(trimmedName + "/" + body->GetLinkName(Physics::RigidBody::ShadowNode));
        }
        // Conversion runs after AttachEntity, and it reads the resource node and the shadow root
        // node from the attached entity.
        graphicsLevel->AttachEntity(entity);

        const matrix44& inversePose = body->GetInverseInitialTransform();
        // Example: a body that starts 2 units up in the composite has a node also 2 units up.
        // Multiplied by the inverse pose, the node sits at 0, and placing the entity at the body's
        // transform lifts it back.
        ConvertNode(entity->GetResourceNode(), inversePose);
        if (hasShadow)
        {
            // The shadow root is corrected with the same inverse pose, so the shadow lines up with
            // the mesh.
            ConvertNode(entity->GetShadowRenderContext().GetRootNode(), inversePose);
        }
    }
    return true;
}

bool PhysicsGfxUtil::UpdateCompositeGraphicsEntities(Physics::Composite* composite,
                                                     nArray<Ptr<Graphics::Entity>>& graphicsEntities)
{
    n_assert(composite);
    n_assert(graphicsEntities.Size() > 0);
    if (!composite->HasLinkType(Physics::RigidBody::ModelNode))
    {
        // A composite without model nodes moves every entity with the composite's own transform.
        const matrix44& transform = composite->GetTransform();
        for (int i = 0; i < graphicsEntities.Size(); i++)
        {
            graphicsEntities[i]->SetTransform(transform);
        }
        return false;
    }
    for (int i = 0; i < composite->GetNumBodies(); i++)
    {
        Physics::RigidBody* body = composite->GetBodyAt(i);
        if (body->IsLinkValid(Physics::RigidBody::ModelNode))
        {
            const int linkIndex = body->GetLinkIndex();
            // The index must lie within the array. An array made for another composite can fail
            // this check.
            n_assert(linkIndex >= 0 && linkIndex < graphicsEntities.Size());
            graphicsEntities[linkIndex]->SetTransform(body->GetTransform());
        }
    }
    return true;
}

void PhysicsGfxUtil::ConvertNode(nSceneNode* node, const matrix44& inversePose)
{
    nTransformNode* tformNode = dynamic_cast<nTransformNode*>(node);
    // Only unlocked transform nodes change. Any other scene node, or a node whose flags carry
    // Locked, keeps its matrix.
    if (!tformNode || (tformNode->GetTransformFlags() & transform44::Locked))
    {
        return;
    }
    // The product starts from the node's current matrix, so converting the same node twice would
    // apply the inverse pose twice.
    const matrix44 converted = tformNode->GetTransform() * inversePose;
    tformNode->SetTransform(converted);
}
