//------------------------------------------------------------------------------
//  navigation/path3d.cc
//------------------------------------------------------------------------------
#include "navigation/path3d.h"

VL_IMPLEMENT_FACTORY(Navigation::Path3D, Foundation::RefCounted)

namespace Navigation
{
Path3D::Path3D() :
    points(0, 16)
{
}

Path3D::~Path3D()
{
}
}
