#ifndef N_SPHERE_H
#define N_SPHERE_H
//------------------------------------------------------------------------------
//  sphere: a centre and a radius.
//------------------------------------------------------------------------------
#include "mathlib/bbox.h"
#include "mathlib/rectangle.h"

class sphere
{
public:
    sphere() : radius(1.0f) {}
    sphere(const vector3& c, float r) : center(c), radius(r) {}

    void Set(const vector3& c, float r) { center = c; radius = r; }

    /// the sphere's bounds lie strictly outside the box on every side
    bool BoundsContainBox(const bbox3& box) const
    {
        return center.x - radius < box.minCorner.x && center.y - radius < box.minCorner.y &&
               center.z - radius < box.minCorner.z && center.x + radius > box.maxCorner.x &&
               center.y + radius > box.maxCorner.y && center.z + radius > box.maxCorner.z;
    }
    /// the box comes within the radius of the centre (touching counts)
    bool IntersectsBox(const bbox3& box) const
    {
        float d = 0.0f;
        d += AxisDistSquared(center.x, box.minCorner.x, box.maxCorner.x);
        d += AxisDistSquared(center.y, box.minCorner.y, box.maxCorner.y);
        d += AxisDistSquared(center.z, box.minCorner.z, box.maxCorner.z);
        return d <= radius * radius;
    }
    bool Intersects(const sphere& s) const
    {
        float r = radius + s.radius;
        return (s.center - center).LenSquared() <= r * r;
    }

    /// The part of the screen (0..1 on both axes, y down) that the sphere
    /// covers as seen through view and projection; a centre closer than the
    /// near plane is pushed onto it.
    rectangle ScreenRect(const matrix44& view, const matrix44& projection, float nearDist) const
    {
        vector3 c = view.TransformPoint(center);
        if (c.z > -nearDist)
        {
            c.z = -nearDist;
        }
        vector3 p = projection.TransformCoord(c);
        p.y = -p.y;
        vector3 q = projection.TransformCoord(vector3(radius, radius, n_min(-nearDist, c.z + radius)));
        q.y = -q.y;
        return rectangle(Saturate((p.x - q.x + 1.0f) * 0.5f), Saturate((p.y + q.y + 1.0f) * 0.5f),
                         Saturate((p.x + q.x + 1.0f) * 0.5f), Saturate((p.y - q.y + 1.0f) * 0.5f));
    }

    vector3 center;
    float radius;

private:
    static float AxisDistSquared(float c, float lo, float hi)
    {
        if (c < lo) return (lo - c) * (lo - c);
        if (c > hi) return (c - hi) * (c - hi);
        return 0.0f;
    }
};

#endif
