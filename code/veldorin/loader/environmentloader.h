#ifndef LOADER_ENVIRONMENTLOADER_H
#define LOADER_ENVIRONMENTLOADER_H
//------------------------------------------------------------------------------
//  Loader::EnvironmentLoader
//
//  The level's "_Environment" rows. Static scenery is merged into a single
//  entity whose two properties carry all graphics entities and collide
//  shapes, so the level pays for one entity instead of hundreds. An object
//  that moves - along an animation path, or as a physics composite without
//  its own collide mesh - becomes an entity of its own.
//------------------------------------------------------------------------------
#include "loader/entityloaderbase.h"
#include "util/nstring.h"

namespace Loader
{
class EnvironmentLoader : public EntityLoaderBase
{
    VL_DECLARE_FACTORY(EnvironmentLoader)
public:
    EnvironmentLoader();
    virtual ~EnvironmentLoader();

    bool Load(Db::Reader* dbReader) override;

    /// the collide mesh file of a graphics resource, empty when none exists
    static nString FindCollideMesh(const nString& resourceName);
    /// a physics composite description exists for the resource
    static bool HasComposite(const nString& resourceName);

private:
    /// ends the program naming the row when its graphics name has fewer
    /// than two components
    static void CheckResourceName(Db::Reader* dbReader, const nString& name);
    /// an entity of its own for the reader's current row, with the two
    /// properties named, attached to the entity manager
    static void CreateOwnEntity(Db::Reader* dbReader, const char* firstProperty, const char* secondProperty);
};
}
#endif
