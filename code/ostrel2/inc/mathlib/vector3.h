#ifndef N_VECTOR3_H
#define N_VECTOR3_H
//------------------------------------------------------------------------------
//  vector3: three floats, a plain value with inline operations.
//
//  Points are row vectors (p x M, see matrix44). A default-constructed
//  vector3 is (0, 0, 0).
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"

class vector3
{
public:
    vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    vector3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}

    void Set(float _x, float _y, float _z) { x = _x; y = _y; z = _z; }
    float LenSquared() const { return x * x + y * y + z * z; }
    /// a negative sum (impossible but for NaN noise) counts as 0
    float Len() const { return n_sqrt(x * x + y * y + z * z); }
    /// divides by the length when it exceeds 1e-7, else leaves the vector as is
    void Norm()
    {
        float l = Len();
        if (l > N_NORM_TINY)
        {
            x /= l;
            y /= l;
            z /= l;
        }
    }
    /// true when each component differs by at most the tolerance
    bool IsEqual(const vector3& v, float tol) const
    {
        return std::fabs(v.x - x) <= tol && std::fabs(v.y - y) <= tol && std::fabs(v.z - z) <= tol;
    }
    /// this becomes this + (to - this) * t
    void Lerp(const vector3& to, float t)
    {
        x += (to.x - x) * t;
        y += (to.y - y) * t;
        z += (to.z - z) * t;
    }
    /// every component clamped to [0, 1]
    void Saturate() { x = ::Saturate(x); y = ::Saturate(y); z = ::Saturate(z); }

    /// Rotates about a unit axis by the angle in radians, counter-clockwise when
    /// looking down the axis: v becomes R v (R as a column-vector rotation).
    void Rotate(const vector3& axis, float angle)
    {
        float c = std::cos(angle);
        float s = std::sin(angle);
        float t = 1.0f - c;
        float ax = axis.x, ay = axis.y, az = axis.z;
        float nx = (c + t * ax * ax) * x + (t * ax * ay - s * az) * y + (t * ax * az + s * ay) * z;
        float ny = (t * ax * ay + s * az) * x + (c + t * ay * ay) * y + (t * ay * az - s * ax) * z;
        float nz = (t * ax * az - s * ay) * x + (t * ay * az + s * ax) * y + (c + t * az * az) * z;
        x = nx;
        y = ny;
        z = nz;
    }

    static float Dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static vector3 Cross(const vector3& a, const vector3& b)
    {
        return vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    /// length of b - a
    static float Distance(const vector3& a, const vector3& b)
    {
        return vector3(b.x - a.x, b.y - a.y, b.z - a.z).Len();
    }
    /// angle in radians between the directions of a and b
    static float Angle(const vector3& a, const vector3& b)
    {
        vector3 na(a);
        vector3 nb(b);
        na.Norm();
        nb.Norm();
        return ClampedAcos(Dot(na, nb));
    }
    static vector3 Min(const vector3& a, const vector3& b)
    {
        return vector3(n_min(a.x, b.x), n_min(a.y, b.y), n_min(a.z, b.z));
    }
    static vector3 Max(const vector3& a, const vector3& b)
    {
        return vector3(n_max(a.x, b.x), n_max(a.y, b.y), n_max(a.z, b.z));
    }

    vector3& operator+=(const vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    vector3& operator-=(const vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    /// exact comparison, every component
    bool operator==(const vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const vector3& v) const { return !(*this == v); }

    float x, y, z;
};

inline vector3 operator+(const vector3& a, const vector3& b) { return vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline vector3 operator-(const vector3& a, const vector3& b) { return vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline vector3 operator-(const vector3& a) { return vector3(-a.x, -a.y, -a.z); }
inline vector3 operator*(const vector3& a, float s) { return vector3(a.x * s, a.y * s, a.z * s); }
inline vector3 operator*(float s, const vector3& a) { return vector3(a.x * s, a.y * s, a.z * s); }
inline vector3 operator/(const vector3& a, float s) { return vector3(a.x / s, a.y / s, a.z / s); }

#endif
