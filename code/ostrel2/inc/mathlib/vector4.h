/*
 * A four-float value type with inline component-wise arithmetic, in-place interpolation and
 * clamping, a dot product and normalisation, all over every component including w. It converts to
 * and from vector3 by carrying w separately.
 */
#ifndef N_VECTOR4_H
#define N_VECTOR4_H
//------------------------------------------------------------------------------
//  vector4: four floats, a plain value with inline operations.
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

class vector4
{
public:
    vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    vector4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}
    // Takes the three components of v and adds w, so vector4(v, 1.0f).xyz() gives v back.
    vector4(const vector3& v, float _w) : x(v.x), y(v.y), z(v.z), w(_w) {}

    void Set(float _x, float _y, float _z, float _w) { x = _x; y = _y; z = _z; w = _w; }
    /// the first three components
    vector3 xyz() const { return vector3(x, y, z); }
    /// length over all four components
    float Len() const { return n_sqrt(x * x + y * y + z * z + w * w); }
    /// divides all four by the length when it exceeds 1e-7
    void Norm()
    {
        float l = Len();
        // At or below the threshold the vector is left unchanged, which avoids dividing a zero
        // vector by zero; (3, 0, 0, 4) has length 5 and becomes (0.6, 0, 0, 0.8).
        if (l > N_NORM_TINY)
        {
            x /= l;
            y /= l;
            z /= l;
            w /= l;
        }
    }
    /// true when each of the four components differs by at most the tolerance
    bool IsEqual(const vector4& v, float tol) const
    {
        // The test is inclusive, so a tolerance of 0 means exact equality and a negative one never
        // matches.
        return std::fabs(v.x - x) <= tol && std::fabs(v.y - y) <= tol && std::fabs(v.z - z) <= tol &&
               std::fabs(v.w - w) <= tol;
    }
    /// the name the animation code uses for IsEqual
    bool isequal(const vector4& v, float tol) const { return IsEqual(v, tol); }
    // t is not clamped: 0 keeps this, 1 gives to, and 2 goes past it; x 1 toward 3 with t 0.5
    // becomes 2.
    void Lerp(const vector4& to, float t)
    {
        x += (to.x - x) * t;
        y += (to.y - y) * t;
        z += (to.z - z) * t;
        w += (to.w - w) * t;
    }
    // The leading :: is needed because this member's name hides the global Saturate.
    void Saturate() { x = ::Saturate(x); y = ::Saturate(y); z = ::Saturate(z); w = ::Saturate(w); }

    // Includes w, so it differs from vector3::Dot of the two xyz() parts whenever both w are
    // non-zero.
    static float Dot(const vector4& a, const vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    vector4& operator+=(const vector4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    vector4& operator-=(const vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    bool operator==(const vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const vector4& v) const { return !(*this == v); }

    float x, y, z, w;
};

inline vector4 operator+(const vector4& a, const vector4& b) { return vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline vector4 operator-(const vector4& a, const vector4& b) { return vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline vector4 operator-(const vector4& a) { return vector4(-a.x, -a.y, -a.z, -a.w); }
inline vector4 operator*(const vector4& a, float s) { return vector4(a.x * s, a.y * s, a.z * s, a.w * s); }
inline vector4 operator*(float s, const vector4& a) { return vector4(a.x * s, a.y * s, a.z * s, a.w * s); }

#endif
