#ifndef LOADER_ENTITYLOADER_H
#define LOADER_ENTITYLOADER_H
//------------------------------------------------------------------------------
//  Loader::EntityLoader
//
//  One game entity per instance row, built from the row's category
//  blueprint by the factory manager and attached to the entity manager.
//  Static scenery ("_Environment") and trees are left to other loaders.
//------------------------------------------------------------------------------
#include "loader/entityloaderbase.h"

namespace Loader
{
class EntityLoader : public EntityLoaderBase
{
    VL_DECLARE_FACTORY(EntityLoader)
public:
    EntityLoader();
    virtual ~EntityLoader();

    bool Load(Db::Reader* dbReader) override;
};
}
#endif
