#ifndef LOADER_ENTITYLOADERBASE_H
#define LOADER_ENTITYLOADERBASE_H
//------------------------------------------------------------------------------
//  Loader::EntityLoaderBase
//
//  Turns the instance rows of a level into game entities. The loader server
//  hands every attached loader the same open reader; each loader walks all
//  rows itself and picks the ones it serves by category.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

#include <initializer_list>
#include <string>

namespace Db
{
class Reader;
}

namespace Game
{
class Entity;
}

namespace Loader
{
class EntityLoaderBase : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(EntityLoaderBase)
public:
    EntityLoaderBase();
    virtual ~EntityLoaderBase();

    /// true when the rows were handled; the base handles none
    virtual bool Load(Db::Reader* dbReader);

protected:
    /// the loading screen's step for one loaded game entity
    void UpdateProgress(Game::Entity* gameEntity);
    /// the pieces joined into the kept step text
    const nString& ProgressLine(std::initializer_list<const char*> pieces);

private:
    /// the step's text and the buffer it is put together in; their
    /// storage is kept from one entity to the next
    nString progressLine;
    std::string progressBuffer;
};
}
#endif
