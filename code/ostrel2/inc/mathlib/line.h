#ifndef N_LINE_H
#define N_LINE_H
//------------------------------------------------------------------------------
//  line3: a start point and a direction; the point at parameter t is
//  start + t * direction, so t = 1 is the end of a segment.
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

class line3
{
public:
    line3() {}
    line3(const vector3& startPoint, const vector3& dir) : start(startPoint), direction(dir) {}

    /// the segment from p0 to p1
    static line3 FromPoints(const vector3& p0, const vector3& p1) { return line3(p0, p1 - p0); }

    vector3 Start() const { return start; }
    vector3 End() const { return start + direction; }
    float Length() const { return direction.Len(); }
    vector3 Point(float t) const { return start + direction * t; }

    /// parameter of the point on the line closest to p; 0 for a zero direction
    float ClosestParam(const vector3& p) const
    {
        float l = vector3::Dot(direction, direction);
        if (l <= 0.0f)
        {
            return 0.0f;
        }
        return vector3::Dot(direction, p - start) / l;
    }
    vector3 ClosestPoint(const vector3& p) const { return Point(ClosestParam(p)); }
    /// distance of p from the (infinite) line
    float Distance(const vector3& p) const { return vector3::Distance(p, ClosestPoint(p)); }

    vector3 start;
    vector3 direction;
};

#endif
