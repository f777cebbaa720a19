#ifndef LOADER_NAVMAPLOADER_H
#define LOADER_NAVMAPLOADER_H
//------------------------------------------------------------------------------
//  Loader::NavMapLoader
//
//  Hands the navigation server the map named by the level's "_Navigation"
//  row. A level without such a row has no map of its own and leaves the
//  server's map as it is.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

namespace Loader
{
class NavMapLoader : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(NavMapLoader)
public:
    NavMapLoader();
    virtual ~NavMapLoader();

    /// true unless the map file cannot be opened, which is fatal
    static bool Load(const nString& levelName);
};
}
#endif
