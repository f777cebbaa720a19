#ifndef N_MATRIX44_H
#define N_MATRIX44_H
//------------------------------------------------------------------------------
//  matrix44: 4x4 floats for row vectors.
//
//  Layout: m[r][c], row by row. Rows 0, 1, 2 are the x, y and z axes of the
//  transformed space, row 3 the translation; affine matrices end every row
//  in (0, 0, 0, 1) as the last column. A point p is transformed as p x M,
//  so A x B applies A first. Every "this = this x R" operation below
//  therefore adds a step after the ones already in the matrix.
//  Projections are right-handed: the camera looks down -z and depth maps to
//  0..1.
//------------------------------------------------------------------------------
#include "mathlib/quaternion.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"

#include <cstring>

/// One matrix row as four floats a vector register holds. Element-wise
/// products and sums round exactly as the scalar formulas do, so row-wise
/// code gives the same numbers, four at a time.
typedef float matrix44row __attribute__((vector_size(16)));

class matrix44
{
public:
    /// the identity
    matrix44() { Ident(); }
    matrix44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    {
        Set(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
    }
    /// from its four rows
    matrix44(const vector4& r0, const vector4& r1, const vector4& r2, const vector4& r3)
    {
        SetRow(0, r0);
        SetRow(1, r1);
        SetRow(2, r2);
        SetRow(3, r3);
    }
    explicit matrix44(const quaternion& q) { SetQuaternion(q); }

    static matrix44 Identity() { return matrix44(); }

    void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    {
        m[0][0] = m00; m[0][1] = m01; m[0][2] = m02; m[0][3] = m03;
        m[1][0] = m10; m[1][1] = m11; m[1][2] = m12; m[1][3] = m13;
        m[2][0] = m20; m[2][1] = m21; m[2][2] = m22; m[2][3] = m23;
        m[3][0] = m30; m[3][1] = m31; m[3][2] = m32; m[3][3] = m33;
    }
    void Ident()
    {
        Set(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    void SetRow(int r, const vector4& v) { m[r][0] = v.x; m[r][1] = v.y; m[r][2] = v.z; m[r][3] = v.w; }
    vector4 GetRow(int r) const { return vector4(m[r][0], m[r][1], m[r][2], m[r][3]); }
    /// row r in a vector register, and back
    matrix44row LoadRow(int r) const
    {
        matrix44row v;
        memcpy(&v, m[r], sizeof(v));
        return v;
    }
    void StoreRow(int r, const matrix44row& v) { memcpy(m[r], &v, sizeof(v)); }

    /// the first three elements of rows 0, 1, 2 and 3
    vector3 XAxis() const { return vector3(m[0][0], m[0][1], m[0][2]); }
    vector3 YAxis() const { return vector3(m[1][0], m[1][1], m[1][2]); }
    vector3 ZAxis() const { return vector3(m[2][0], m[2][1], m[2][2]); }
    vector3 Translation() const { return vector3(m[3][0], m[3][1], m[3][2]); }
    void SetTranslation(const vector3& t) { m[3][0] = t.x; m[3][1] = t.y; m[3][2] = t.z; }
    /// adds to the translation row (this x T for an affine matrix)
    void Translate(const vector3& t) { m[3][0] += t.x; m[3][1] += t.y; m[3][2] += t.z; }

    float Determinant() const;
    /// General inverse by cofactors; a singular matrix (determinant exactly 0)
    /// is left unchanged and false returned.
    bool Invert();
    /// the name the animation code uses for Invert
    bool invert() { return Invert(); }
    /// Inverse of an affine matrix: the 3x3 part by cofactors, the translation
    /// as -(t x inverse3x3); unchanged (and false) when the determinant is 0.
    bool InvertAffine();
    void Transpose();

    /// this = this x b, reading only the 3x3 parts and the translations
    void MultiplyAffine(const matrix44& b);
    /// this = this x scale(v): columns 0..2 of every row, translation included
    void Scale(const vector3& v)
    {
        for (int r = 0; r < 4; r++)
        {
            m[r][0] *= v.x;
            m[r][1] *= v.y;
            m[r][2] *= v.z;
        }
    }
    /// this = this x Rx(a), Rx rows [1 0 0] [0 c s] [0 -s c]
    void RotateX(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 4; r++)
        {
            float m1 = m[r][1], m2 = m[r][2];
            m[r][1] = c * m1 - s * m2;
            m[r][2] = s * m1 + c * m2;
        }
    }
    /// this = this x Ry(a), Ry rows [c 0 -s] [0 1 0] [s 0 c]
    void RotateY(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 4; r++)
        {
            float m0 = m[r][0], m2 = m[r][2];
            m[r][0] = c * m0 + s * m2;
            m[r][2] = c * m2 - s * m0;
        }
    }
    /// this = this x Rz(a), Rz rows [c s 0] [-s c 0] [0 0 1]
    void RotateZ(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 4; r++)
        {
            float m0 = m[r][0], m1 = m[r][1];
            m[r][0] = c * m0 - s * m1;
            m[r][1] = s * m0 + c * m1;
        }
    }
    /// This = this x R(axis, angle), R laid out element for element as in
    /// vector3::Rotate. Note the sense: about +x this is RotateX(-angle).
    void Rotate(const vector3& axis, float angle);
    /// rotation part from a (unit) quaternion, translation 0, last column (0, 0, 0, 1)
    void SetQuaternion(const quaternion& q);
    /// the rotation of the 3x3 part (assumed orthonormal) as a quaternion
    quaternion GetQuaternion() const;
    /// Turns the axes so that z points from the target to the eye (the
    /// translation, which stays); x = up x z, y = z x x.
    void LookAt(const vector3& target, const vector3& up);

    /// right-handed perspective projection from a vertical field of view
    void PerspFovRh(float fovy, float aspect, float zn, float zf);
    /// right-handed off-centre perspective projection
    void SetPerspectiveOffCenter(float l, float r, float b, float t, float zn, float zf);
    /// right-handed orthogonal projection
    void OrthoRh(float w, float h, float zn, float zf);

    /// (p, 1) x M, w dropped
    vector3 TransformPoint(const vector3& p) const
    {
        return vector3(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                       p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                       p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
    }
    /// (p, 1) x M divided by the resulting w
    vector3 TransformCoord(const vector3& p) const
    {
        float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
        vector3 r = TransformPoint(p);
        return vector3(r.x / w, r.y / w, r.z / w);
    }
    /// (v, 0) x M: a direction, translation ignored
    vector3 TransformDirection(const vector3& v) const
    {
        return vector3(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                       v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                       v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
    }
    /// v x M
    vector4 TransformVector4(const vector4& v) const
    {
        return vector4(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
                       v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
                       v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
                       v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3]);
    }

    /// this = this x b
    matrix44& operator*=(const matrix44& b);
    bool IsEqual(const matrix44& b, float tol) const
    {
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                if (std::fabs(m[r][c] - b.m[r][c]) > tol)
                    return false;
        return true;
    }
    /// exact comparison of all sixteen elements
    bool operator==(const matrix44& b) const
    {
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                if (!(m[r][c] == b.m[r][c]))
                    return false;
        return true;
    }
    bool operator!=(const matrix44& b) const { return !(*this == b); }

    float m[4][4];
};

/// a x b: a applies first
inline matrix44 operator*(const matrix44& a, const matrix44& b)
{
    // row i = a[i][0] b0 + a[i][1] b1 + a[i][2] b2 + a[i][3] b3, summed in
    // that order for every element
    const matrix44row b0 = b.LoadRow(0), b1 = b.LoadRow(1), b2 = b.LoadRow(2), b3 = b.LoadRow(3);
    matrix44 r;
    for (int i = 0; i < 4; i++)
    {
        r.StoreRow(i, b0 * a.m[i][0] + b1 * a.m[i][1] + b2 * a.m[i][2] + b3 * a.m[i][3]);
    }
    return r;
}

inline matrix44& matrix44::operator*=(const matrix44& b)
{
    *this = *this * b;
    return *this;
}

inline float matrix44::Determinant() const
{
    // 2x2 minors of rows 0/1 and rows 2/3 (Laplace expansion over row pairs)
    float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

inline bool matrix44::Invert()
{
    const float (*a)[4] = m;
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == 0.0f)
    {
        return false;
    }
    float d = 1.0f / det;
    matrix44 r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * d;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * d;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * d;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * d;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * d;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * d;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * d;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * d;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * d;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * d;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * d;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * d;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * d;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * d;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * d;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * d;
    *this = r;
    return true;
}

inline bool matrix44::InvertAffine()
{
    // cofactors of the 3x3 part
    float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (det == 0.0f)
    {
        return false;
    }
    float d = 1.0f / det;
    float i[3][3];
    i[0][0] = c00 * d;
    i[1][0] = c01 * d;
    i[2][0] = c02 * d;
    i[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d;
    i[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d;
    i[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d;
    i[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d;
    i[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d;
    i[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d;
    float tx = m[3][0], ty = m[3][1], tz = m[3][2];
    for (int r = 0; r < 3; r++)
    {
        m[r][0] = i[r][0];
        m[r][1] = i[r][1];
        m[r][2] = i[r][2];
        m[r][3] = 0.0f;
    }
    m[3][0] = -(tx * i[0][0] + ty * i[1][0] + tz * i[2][0]);
    m[3][1] = -(tx * i[0][1] + ty * i[1][1] + tz * i[2][1]);
    m[3][2] = -(tx * i[0][2] + ty * i[1][2] + tz * i[2][2]);
    m[3][3] = 1.0f;
    return true;
}

inline void matrix44::Transpose()
{
    for (int r = 0; r < 4; r++)
    {
        for (int c = r + 1; c < 4; c++)
        {
            float t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
    }
}

inline void matrix44::MultiplyAffine(const matrix44& b)
{
    matrix44 a(*this);
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
        }
        m[r][3] = 0.0f;
    }
    m[3][0] += b.m[3][0];
    m[3][1] += b.m[3][1];
    m[3][2] += b.m[3][2];
    m[3][3] = 1.0f;
}

inline void matrix44::Rotate(const vector3& axis, float angle)
{
    vector3 n(axis);
    n.Norm();
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    matrix44 r(c + t * n.x * n.x, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y, 0.0f,
               t * n.x * n.y + s * n.z, c + t * n.y * n.y, t * n.y * n.z - s * n.x, 0.0f,
               t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, c + t * n.z * n.z, 0.0f,
               0.0f, 0.0f, 0.0f, 1.0f);
    *this *= r;
}

inline void matrix44::SetQuaternion(const quaternion& q)
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
    Set(1.0f - 2.0f * (yy + zz), 2.0f * (xy + zw), 2.0f * (xz - yw), 0.0f,
        2.0f * (xy - zw), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + xw), 0.0f,
        2.0f * (xz + yw), 2.0f * (yz - xw), 1.0f - 2.0f * (xx + yy), 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f);
}

inline quaternion matrix44::GetQuaternion() const
{
    float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        float w = std::sqrt(trace + 1.0f) * 0.5f;
        float s = 1.0f / (4.0f * w);
        return quaternion((m[1][2] - m[2][1]) * s, (m[2][0] - m[0][2]) * s, (m[0][1] - m[1][0]) * s, w);
    }
    // the largest diagonal element gives the best-conditioned component
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    int j = (i + 1) % 3;
    int k = (j + 1) % 3;
    float q[3];
    q[i] = n_sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f) * 0.5f;
    float s = 1.0f / (4.0f * q[i]);
    float w = (m[j][k] - m[k][j]) * s;
    q[j] = (m[i][j] + m[j][i]) * s;
    q[k] = (m[i][k] + m[k][i]) * s;
    return quaternion(q[0], q[1], q[2], w);
}

inline void matrix44::LookAt(const vector3& target, const vector3& up)
{
    vector3 eye = Translation();
    vector3 z = eye - target;
    z.Norm();
    vector3 x = vector3::Cross(up, z);
    x.Norm();
    vector3 y = vector3::Cross(z, x);
    m[0][0] = x.x; m[0][1] = x.y; m[0][2] = x.z; m[0][3] = 0.0f;
    m[1][0] = y.x; m[1][1] = y.y; m[1][2] = y.z; m[1][3] = 0.0f;
    m[2][0] = z.x; m[2][1] = z.y; m[2][2] = z.z; m[2][3] = 0.0f;
}

inline void matrix44::PerspFovRh(float fovy, float aspect, float zn, float zf)
{
    float f = 1.0f / std::tan(fovy * 0.5f);
    Set(f / aspect, 0.0f, 0.0f, 0.0f,
        0.0f, f, 0.0f, 0.0f,
        0.0f, 0.0f, zf / (zn - zf), -1.0f,
        0.0f, 0.0f, zn * zf / (zn - zf), 0.0f);
}

inline void matrix44::SetPerspectiveOffCenter(float l, float r, float b, float t, float zn, float zf)
{
    Set(2.0f * zn / (r - l), 0.0f, 0.0f, 0.0f,
        0.0f, 2.0f * zn / (t - b), 0.0f, 0.0f,
        (l + r) / (r - l), (t + b) / (t - b), zf / (zn - zf), -1.0f,
        0.0f, 0.0f, zn * zf / (zn - zf), 0.0f);
}

inline void matrix44::OrthoRh(float w, float h, float zn, float zf)
{
    Set(2.0f / w, 0.0f, 0.0f, 0.0f,
        0.0f, 2.0f / h, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f / (zn - zf), 0.0f,
        0.0f, 0.0f, zn / (zn - zf), 1.0f);
}

#endif
