#ifndef NAVIGATION_MAP_H
#define NAVIGATION_MAP_H
//------------------------------------------------------------------------------
//  Navigation::Map
//
//  Placeholder until the navigation layer is built: a navigation mesh file
//  that was found and has a known form ("ovx2" binary, "o3d2" text); its
//  contents are not read yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

namespace Navigation
{
class Map : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Map)
public:
    Map();
    virtual ~Map();

    /// false, with a log line saying why, for an unknown form or a missing file
    bool Open(const nString& fileName);
    const nString& GetFileName() const { return this->fileName; }

private:
    nString fileName;
};
}
#endif
