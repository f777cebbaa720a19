//------------------------------------------------------------------------------
//  navigation/path3d.cc
//------------------------------------------------------------------------------
#include "navigation/path3d.h"

#include "gfx2/ngfxserver2.h"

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

// Unlike Map::RenderDebug, no BeginShapes or EndShapes call is made here; each box is scaled to a
// tenth and raised 0.1, below the map's spheres at 0.2.
void Path3D::RenderDebug() const
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const vector4 color(1.0f, 0.0f, 0.0f, 0.5f);
    for (int i = 0; i < this->points.Size(); i++)
    {
        matrix44 model;
        model.Scale(vector3(0.1f, 0.1f, 0.1f));
        model.Translate(this->points[i] + vector3(0.0f, 0.1f, 0.0f));
        gfx->DrawShape(nGfxServer2::Box, model, color);
    }
}
}
