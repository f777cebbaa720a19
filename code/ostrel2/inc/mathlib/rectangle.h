#ifndef N_RECTANGLE_H
#define N_RECTANGLE_H
//------------------------------------------------------------------------------
//  rectangle: a 2D rectangle from its minimum corner v0 (left, top) to its
//  maximum corner v1 (right, bottom), in whatever units its user works in.
//------------------------------------------------------------------------------
#include "mathlib/vector2.h"

class rectangle
{
public:
    rectangle() {}
    rectangle(const vector2& _v0, const vector2& _v1) : v0(_v0), v1(_v1) {}
    rectangle(float left, float top, float right, float bottom) : v0(left, top), v1(right, bottom) {}

    void Set(const vector2& _v0, const vector2& _v1) { v0 = _v0; v1 = _v1; }
    float Left() const { return v0.x; }
    float Top() const { return v0.y; }
    float Right() const { return v1.x; }
    float Bottom() const { return v1.y; }
    float Width() const { return v1.x - v0.x; }
    float Height() const { return v1.y - v0.y; }
    float Area() const { return Width() * Height(); }
    vector2 Size() const { return v1 - v0; }
    vector2 Midpoint() const { return vector2((v0.x + v1.x) * 0.5f, (v0.y + v1.y) * 0.5f); }

    /// the point lies inside or on any of the four edges
    bool Inside(const vector2& p) const { return v0.x <= p.x && p.x <= v1.x && v0.y <= p.y && p.y <= v1.y; }

    /// The common part of a and b. Rectangles that only touch, or either of
    /// which has no area, give the zero-size rectangle at a's minimum.
    static rectangle Intersection(const rectangle& a, const rectangle& b)
    {
        float l = n_max(a.v0.x, b.v0.x);
        float t = n_max(a.v0.y, b.v0.y);
        float r = n_min(a.v1.x, b.v1.x);
        float bt = n_min(a.v1.y, b.v1.y);
        if (r > l && bt > t && a.Area() != 0.0f && b.Area() != 0.0f)
        {
            return rectangle(l, t, r, bt);
        }
        return rectangle(a.v0, a.v0);
    }

    bool operator==(const rectangle& r) const { return v0 == r.v0 && v1 == r.v1; }
    bool operator!=(const rectangle& r) const { return !(*this == r); }

    vector2 v0;
    vector2 v1;
};

#endif
