//------------------------------------------------------------------------------
//  util/segmentedgfxutil.cc
//------------------------------------------------------------------------------
#include "util/segmentedgfxutil.h"
#include "graphics/server.h"

SegmentedGfxUtil::SegmentedGfxUtil()
{
}

nArray<Ptr<Graphics::Entity>> SegmentedGfxUtil::CreateGraphicsEntities(const nString& resourceName,
                                                                       const matrix44& transform,
                                                                       bool attachToLevel)
{
    nArray<Ptr<Graphics::Entity>> entities;
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName(resourceName);
    entity->SetTransform(transform);
    if (attachToLevel)
    {
        Graphics::Level* level = Graphics::Server::Instance()->GetLevel();
        n_assert(level);
        level->AttachEntity(entity);
    }
    entities.Append(entity);
    return entities;
}
