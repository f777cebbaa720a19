#ifndef NAVIGATION_PATH3D_H
#define NAVIGATION_PATH3D_H
//------------------------------------------------------------------------------
//  Navigation::Path3D
//
//  A route as the points to walk through, in travel order. The navigation
//  server makes one per request; the caller owns it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "util/narray.h"

namespace Navigation
{
class Path3D : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Path3D)
public:
    Path3D();
    virtual ~Path3D();

    void AddPoint(const vector3& p) { this->points.Append(p); }
    const nArray<vector3>& GetPoints() const { return this->points; }
    int GetNumPoints() const { return this->points.Size(); }
    const vector3& GetPoint(int i) const { return this->points[i]; }
    void Clear() { this->points.Clear(); }
    /// a small red box on every point, as the debug shapes of the gfx server,
    /// inside the caller's shape bracket
    void RenderDebug() const;

private:
    nArray<vector3> points;
};
}
#endif
