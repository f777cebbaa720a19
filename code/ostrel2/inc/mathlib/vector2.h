/*
 * A two-float value type: member functions change the vector in place, while the free operators at
 * the end build new vectors. Norm gets its length from Len, which goes through n_sqrt. polar2::Set
 * relies on Norm's zero-length behaviour.
 */
#ifndef N_VECTOR2_H
#define N_VECTOR2_H
//------------------------------------------------------------------------------
//  vector2: two floats, a plain value with inline operations.
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"

class vector2
{
public:
    vector2() : x(0.0f), y(0.0f) {}
    vector2(float _x, float _y) : x(_x), y(_y) {}

    void Set(float _x, float _y) { x = _x; y = _y; }
    float Len() const { return n_sqrt(x * x + y * y); }
    /// divides by the length when it exceeds 1e-7, else leaves the vector as is
    void Norm()
    {
        float l = Len();
        // For example, (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector stays (0, 0),
        // which polar2::Set then maps to rho 0.
        if (l > N_NORM_TINY)
        {
            x /= l;
            y /= l;
        }
    }
    /// counter-clockwise by the angle in radians
    void Rotate(float a)
    {
        float c = std::cos(a);
        float s = std::sin(a);
        // Both results are taken from the old x and y before either is stored; writing x first
        // would corrupt ny. (1, 0) turned by pi/2 gives about (0, 1).
        float nx = x * c - y * s;
        float ny = x * s + y * c;
        x = nx;
        y = ny;
    }
    bool IsEqual(const vector2& v, float tol) const
    {
        return std::fabs(v.x - x) <= tol && std::fabs(v.y - y) <= tol;
    }
    // Moves in place; t = 0 keeps the vector, t = 1 reaches to.
    void Lerp(const vector2& to, float t) { x += (to.x - x) * t; y += (to.y - y) * t; }

    static float Dot(const vector2& a, const vector2& b) { return a.x * b.x + a.y * b.y; }

    vector2& operator+=(const vector2& v) { x += v.x; y += v.y; return *this; }
    vector2& operator-=(const vector2& v) { x -= v.x; y -= v.y; return *this; }
    vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Exact comparison; use IsEqual for a tolerance.
    bool operator==(const vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const vector2& v) const { return !(*this == v); }

    float x, y;
};

inline vector2 operator+(const vector2& a, const vector2& b) { return vector2(a.x + b.x, a.y + b.y); }
inline vector2 operator-(const vector2& a, const vector2& b) { return vector2(a.x - b.x, a.y - b.y); }
inline vector2 operator-(const vector2& a) { return vector2(-a.x, -a.y); }
inline vector2 operator*(const vector2& a, float s) { return vector2(a.x * s, a.y * s); }
inline vector2 operator*(float s, const vector2& a) { return vector2(a.x * s, a.y * s); }
inline vector2 operator/(const vector2& a, float s) { return vector2(a.x / s, a.y / s); }

#endif
