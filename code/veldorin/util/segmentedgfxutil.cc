//------------------------------------------------------------------------------
//  util/segmentedgfxutil.cc
//------------------------------------------------------------------------------
#include "util/segmentedgfxutil.h"

#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"

namespace
{
/// a direct child of the model node that forms a segment of its own
bool IsSegment(nRoot* child, const nClass* tformNodeClass)
{
    // Only transform nodes can be segments, and the static cast below depends on this class test
    // coming first.
    if (!child->IsA(tformNodeClass))
    {
        return false;
    }
    // A transform node without the segment hint stays part of the whole model and yields no entity
    // of its own.
    return static_cast<nSceneNode*>(child)->HasHints(SegmentedGfxUtil::SegmentHint);
}

/// a new entity of the resource at the transform, attached when a level is given
Ptr<Graphics::Entity> NewEntity(const nString& resourceName, const nString& shadowName, const matrix44& transform,
                                Graphics::Level* level)
{
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName(resourceName);
    // An empty shadow name leaves the entity's shadow resource unset.
    if (shadowName.IsValid())
    {
        entity->SetShadowResourceName(shadowName);
    }
    entity->SetTransform(transform);
    // With a null level the entity is returned unattached, and the caller attaches it later.
    if (level)
    {
        level->AttachEntity(entity);
    }
    return entity;
}
}

// The resources array starts with room for 128 entries and grows by 128 at a time, so a loader
// that makes many unattached entities rarely reallocates.
SegmentedGfxUtil::SegmentedGfxUtil() :
    resources(128, 128)
{
}

SegmentedGfxUtil::~SegmentedGfxUtil()
{
    // Dropping the kept pointers releases the resources that were loaded for entities made without
    // attaching them.
    this->resources.Clear();
}

nArray<Ptr<Graphics::Entity>> SegmentedGfxUtil::CreateGraphicsEntities(const nString& resourceName,
                                                                       const matrix44& transform,
                                                                       bool attachToLevel)
{
    // The level is asserted even when attachToLevel is false, so a graphics level must be current
    // for every call.
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert(graphicsLevel);
    Graphics::Level* attachLevel = attachToLevel ? graphicsLevel : 0;

    Ptr<Graphics::Resource> resource = Graphics::Resource::Create();
    resource->SetName(resourceName);
    // The resource is loaded here so its node tree can be searched for segments; when attaching,
    // only this local pointer keeps it past the call.
    resource->Load();
    if (!attachToLevel)
    {
        // the entities are attached later: their nodes stay loaded till then
        this->resources.Append(resource);
    }

    nArray<Ptr<Graphics::Entity>> entities;
    nSceneNode* rootNode = resource->GetNode();
    // Segments are only the direct children of the "model" node, so deeper transform nodes never
    // become entities.
    nRoot* modelNode = rootNode->Find("model");
    if (modelNode)
    {
        const nClass* tformNodeClass = nKernelServer::Instance()->FindClass("ntransformnode");
        n_assert(tformNodeClass);
        nRoot* shadowNode = rootNode->Find("shadow");
        // Trailing slashes are trimmed, so "res/" gives the segment resource "res/model/seg" and
        // not "res//model/seg".
        const nString trimmedName = resourceName.TrimRight("/");
        for (nRoot* child = modelNode->GetHead(); child; child = child->GetSucc())
        {
            if (!IsSegment(child, tformNodeClass))
            {
                continue;
            }
            const nString segmentName(child->GetName());
            nString shadowName;
            // The shadow node is searched by the segment's name, and a segment with no shadow
            // child of that name gets no shadow.
            if (shadowNode && shadowNode->Find(segmentName.Get()))
            {
                shadowName = resourceName + "/shadow/" + segmentName;
            }
            entities.Append(NewEntity(trimmedName + "/model/" + segmentName, shadowName, transform, attachLevel));
        }
    }
    // This falls back to one entity of the whole resource when there is no model node or none of
    // its children is a segment.
    if (0 == entities.Size())
    {
        entities.Append(NewEntity(resourceName, nString(), transform, attachLevel));
    }
    return entities;
}
