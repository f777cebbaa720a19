#ifndef N_BBOX_H
#define N_BBOX_H
//------------------------------------------------------------------------------
//  bbox3: an axis-aligned box given by its minimum and maximum corners.
//------------------------------------------------------------------------------
#include "mathlib/matrix44.h"

#include <cfloat>

class bbox3
{
public:
    /// result of ClipStatus against a view-projection matrix
    enum ClipStatus
    {
        Outside = 0,
        Inside = 1,
        Clipped = 2,
    };

    bbox3() {}
    /// from the centre and the half sizes
    bbox3(const vector3& center, const vector3& extents) { Set(center, extents); }
    /// the bounds of the unit cube (-0.5 .. 0.5) transformed by m
    explicit bbox3(const matrix44& m)
    {
        Set(vector3(), vector3(0.5f, 0.5f, 0.5f));
        Transform(m);
    }

    void Set(const vector3& center, const vector3& extents)
    {
        minCorner = center - extents;
        maxCorner = center + extents;
    }
    vector3 Center() const
    {
        return vector3((minCorner.x + maxCorner.x) * 0.5f, (minCorner.y + maxCorner.y) * 0.5f,
                       (minCorner.z + maxCorner.z) * 0.5f);
    }
    /// half the size on every axis
    vector3 Extents() const { return (maxCorner - minCorner) * 0.5f; }
    vector3 Size() const { return maxCorner - minCorner; }
    float DiagonalSize() const { return Size().Len(); }

    /// makes the box empty so that the first Extend sets it
    void BeginExtend()
    {
        minCorner.Set(FLT_MAX, FLT_MAX, FLT_MAX);
        maxCorner.Set(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    }
    void Extend(const vector3& p)
    {
        minCorner = vector3::Min(minCorner, p);
        maxCorner = vector3::Max(maxCorner, p);
    }
    void Extend(const bbox3& box)
    {
        minCorner = vector3::Min(minCorner, box.minCorner);
        maxCorner = vector3::Max(maxCorner, box.maxCorner);
    }

    /// corner i (0..7): bit 0 picks max x, bit 1 max y, bit 2 max z
    vector3 Corner(int i) const
    {
        return vector3((i & 1) ? maxCorner.x : minCorner.x, (i & 2) ? maxCorner.y : minCorner.y,
                       (i & 4) ? maxCorner.z : minCorner.z);
    }

    /// false only when the boxes are apart on some axis; touching boxes intersect
    bool Intersects(const bbox3& box) const
    {
        if (maxCorner.x < box.minCorner.x || minCorner.x > box.maxCorner.x) return false;
        if (maxCorner.y < box.minCorner.y || minCorner.y > box.maxCorner.y) return false;
        if (maxCorner.z < box.minCorner.z || minCorner.z > box.maxCorner.z) return false;
        return true;
    }
    /// Strictly below the other's minimum on every axis, at or above its
    /// maximum; so a box does not contain its own copy.
    bool Contains(const bbox3& box) const
    {
        return minCorner.x < box.minCorner.x && minCorner.y < box.minCorner.y && minCorner.z < box.minCorner.z &&
               maxCorner.x >= box.maxCorner.x && maxCorner.y >= box.maxCorner.y && maxCorner.z >= box.maxCorner.z;
    }
    /// the point lies inside or on the box
    bool Contains(const vector3& p) const
    {
        return minCorner.x <= p.x && p.x <= maxCorner.x && minCorner.y <= p.y && p.y <= maxCorner.y &&
               minCorner.z <= p.z && p.z <= maxCorner.z;
    }

    /// identity scaled by the box size, translated to the centre
    matrix44 ToMatrix44() const
    {
        matrix44 m;
        m.Scale(Size());
        m.SetTranslation(Center());
        return m;
    }
    /// replaces the box by the bounds of its corners transformed by m
    void Transform(const matrix44& m)
    {
        bbox3 src(*this);
        BeginExtend();
        for (int i = 0; i < 8; i++)
        {
            Extend(m.TransformPoint(src.Corner(i)));
        }
    }
    /// as Transform, with the division by w (for projection matrices)
    void TransformDivW(const matrix44& m)
    {
        bbox3 src(*this);
        BeginExtend();
        for (int i = 0; i < 8; i++)
        {
            Extend(m.TransformCoord(src.Corner(i)));
        }
    }

    /// where the box lies against the clip volume of a view-projection matrix
    enum ClipStatus ClipStatus(const matrix44& viewProj) const;

    vector3 minCorner;
    vector3 maxCorner;
};

inline enum bbox3::ClipStatus bbox3::ClipStatus(const matrix44& viewProj) const
{
    int andFlags = 0xffff;
    int orFlags = 0;
    for (int i = 0; i < 8; i++)
    {
        vector4 p = viewProj.TransformVector4(vector4(Corner(i), 1.0f));
        int code = 0;
        if (p.x < -p.w) code |= 0x01;
        if (p.x > p.w) code |= 0x02;
        if (p.y < -p.w) code |= 0x04;
        if (p.y > p.w) code |= 0x08;
        if (p.z < -p.w) code |= 0x20;
        if (p.z > p.w) code |= 0x10;
        andFlags &= code;
        orFlags |= code;
    }
    if (0 == orFlags)
    {
        return Inside;
    }
    if (0 != andFlags)
    {
        return Outside;
    }
    return Clipped;
}

#endif
