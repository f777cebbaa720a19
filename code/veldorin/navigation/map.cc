//------------------------------------------------------------------------------
//  navigation/map.cc
//------------------------------------------------------------------------------
#include "navigation/map.h"
#include "file/nfileserver2.h"

VL_IMPLEMENT_FACTORY(Navigation::Map, Foundation::RefCounted)

namespace Navigation
{
Map::Map()
{
}

Map::~Map()
{
}

bool Map::Open(const nString& name)
{
    if (!name.CheckExtension("ovx2") && !name.CheckExtension("o3d2"))
    {
        n_log_print("Map: No loader for navigation mesh '%s'!\n", name.Get());
        return false;
    }
    if (!nFileServer2::Instance()->FileExists(name))
    {
        n_log_print("Map: Failed to open file '%s'!\n", name.Get());
        return false;
    }
    this->fileName = name;
    return true;
}
}
