#ifndef N_QUATERNION_H
#define N_QUATERNION_H
//------------------------------------------------------------------------------
//  quaternion: a rotation as (x, y, z, w), identity (0, 0, 0, 1).
//
//  The product a * b is the Hamilton product; for rotation matrices built
//  with matrix44::SetQuaternion it equals matrix(b) x matrix(a): b turns
//  first, then a (row vectors compose left to right).
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

class quaternion
{
public:
    quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    quaternion(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}

    void Set(float _x, float _y, float _z, float _w) { x = _x; y = _y; z = _z; w = _w; }
    void Ident() { x = 0.0f; y = 0.0f; z = 0.0f; w = 1.0f; }
    float LenSquared() const { return x * x + y * y + z * z + w * w; }
    float Len() const { return n_sqrt(LenSquared()); }
    /// divides by the length; a quaternion of no length becomes the identity
    void normalize()
    {
        float l2 = LenSquared();
        float l = l2 > 0.0f ? std::sqrt(l2) : 0.0f;
        if (l2 > 0.0f && l > 0.0f)
        {
            x /= l;
            y /= l;
            z /= l;
            w /= l;
        }
        else
        {
            Ident();
        }
    }
    void Conjugate() { x = -x; y = -y; z = -z; }
    /// rotation about a unit axis by the angle in radians (counter-clockwise
    /// looking down the axis, as vector3::Rotate)
    void SetAxisAngle(const vector3& axis, float angle)
    {
        float s = std::sin(angle * 0.5f);
        x = axis.x * s;
        y = axis.y * s;
        z = axis.z * s;
        w = std::cos(angle * 0.5f);
    }
    /// the vector turned by this (unit) quaternion
    vector3 Rotate(const vector3& v) const
    {
        // v + 2w (q x v) + 2 q x (q x v)
        vector3 q(x, y, z);
        vector3 t = vector3::Cross(q, v) * 2.0f;
        return v + t * w + vector3::Cross(q, t);
    }
    bool IsEqual(const quaternion& q, float tol) const
    {
        return std::fabs(q.x - x) <= tol && std::fabs(q.y - y) <= tol && std::fabs(q.z - z) <= tol &&
               std::fabs(q.w - w) <= tol;
    }

    static float Dot(const quaternion& a, const quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    /// Spherical interpolation from q0 (t = 0) to q1 (t = 1) along the short
    /// arc; the result is not normalised. Close quaternions interpolate
    /// linearly, where sin(theta) would lose all precision.
    void slerp(const quaternion& q0, const quaternion& q1, float t)
    {
        quaternion a(q0);
        float d = Dot(a, q1);
        if (d < 0.0f)
        {
            a = quaternion(-a.x, -a.y, -a.z, -a.w);
            d = -d;
        }
        float w0, w1;
        if ((1.0f - d) < 0.05f)
        {
            w0 = 1.0f - t;
            w1 = t;
        }
        else
        {
            float theta = ClampedAcos(d);
            float st = std::sin(theta);
            w0 = std::sin((1.0f - t) * theta) / st;
            w1 = std::sin(t * theta) / st;
        }
        x = w0 * a.x + w1 * q1.x;
        y = w0 * a.y + w1 * q1.y;
        z = w0 * a.z + w1 * q1.z;
        w = w0 * a.w + w1 * q1.w;
    }

    bool operator==(const quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const quaternion& q) const { return !(*this == q); }

    float x, y, z, w;
};

inline quaternion operator*(const quaternion& a, const quaternion& b)
{
    return quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

#endif
