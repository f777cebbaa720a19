/*
 * Holds a 3x3 float matrix and its algebra: determinant and cofactor inverse, in-place transpose,
 * scale and axis rotations that each append one step to what the matrix already does, and
 * transforms of 3D vectors and 2D points. Every construction starts from the identity, so a
 * freshly made matrix transforms to no effect until steps are applied. The free product operator
 * is the one place composition happens; operator*= copies its result back into the matrix.
 */
#ifndef N_MATRIX33_H
#define N_MATRIX33_H
//------------------------------------------------------------------------------
//  matrix33: 3x3 floats for row vectors, laid out and composed as matrix44
//  (m[r][c], v x M, A x B applies A first). Texture-coordinate transforms
//  use it with row 2 as the 2D translation.
//------------------------------------------------------------------------------
#include "mathlib/vector2.h"
#include "mathlib/vector3.h"

class matrix33
{
public:
    matrix33() { Ident(); }
    matrix33(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    {
        Set(m00, m01, m02, m10, m11, m12, m20, m21, m22);
    }

    void Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    {
        m[0][0] = m00; m[0][1] = m01; m[0][2] = m02;
        m[1][0] = m10; m[1][1] = m11; m[1][2] = m12;
        m[2][0] = m20; m[2][1] = m21; m[2][2] = m22;
    }
    void Ident() { Set(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f); }

    float Determinant() const
    {
        // Cofactor expansion along row 0; for the identity this gives 1 * (1 * 1 - 0) = 1.
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    /// inverse by cofactors; unchanged (and false) when the determinant is 0
    bool Invert()
    {
        float det = Determinant();
        // Only an exact zero is refused, so a nearly singular matrix still inverts, into very
        // large entries.
        if (det == 0.0f)
        {
            return false;
        }
        float d = 1.0f / det;
        // The transposed cofactors scaled by 1/det are gathered in a temporary because every one
        // of them reads the original elements; writing into m step by step would mix old and new
        // values.
        matrix33 r((m[1][1] * m[2][2] - m[1][2] * m[2][1]) * d, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d,
                   (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d,
                   (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * d, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d,
                   (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d,
                   (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * d, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d,
                   (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d);
        *this = r;
        return true;
    }
    void Transpose()
    {
        for (int r = 0; r < 3; r++)
        {
            // Starting at r + 1 swaps each off-diagonal pair once; starting at 0 would swap every
            // pair back.
            for (int c = r + 1; c < 3; c++)
            {
                float t = m[r][c];
                m[r][c] = m[c][r];
                m[c][r] = t;
            }
        }
    }
    /// this = this x scale(v)
    void Scale(const vector3& v)
    {
        // With row vectors this scales column c by the matching component: v = (2, 1, 1) doubles
        // every transformed x.
        for (int r = 0; r < 3; r++)
        {
            m[r][0] *= v.x;
            m[r][1] *= v.y;
            m[r][2] *= v.z;
        }
    }
    /// this = this x Rx(a), same element layout as matrix44::RotateX
    void RotateX(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 3; r++)
        {
            // Both old elements are saved first because each new element needs both of them.
            float m1 = m[r][1], m2 = m[r][2];
            m[r][1] = c * m1 - s * m2;
            m[r][2] = s * m1 + c * m2;
        }
    }
    void RotateY(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 3; r++)
        {
            float m0 = m[r][0], m2 = m[r][2];
            // Ry rows [c 0 -s] [0 1 0] [s 0 c], matching matrix44::RotateY.
            m[r][0] = c * m0 + s * m2;
            m[r][2] = c * m2 - s * m0;
        }
    }
    void RotateZ(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        for (int r = 0; r < 3; r++)
        {
            float m0 = m[r][0], m1 = m[r][1];
            m[r][0] = c * m0 - s * m1;
            m[r][1] = s * m0 + c * m1;
        }
    }
    /// v x M
    vector3 TransformVector(const vector3& v) const
    {
        return vector3(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                       v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                       v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
    }
    /// (p, 1) x M for a 2D point, row 2 acting as the translation
    vector2 TransformPoint2(const vector2& p) const
    {
        // With identity rows 0 and 1 and m[2][0] = 0.5, the point (0.1, 0.2) becomes (0.6, 0.2).
        return vector2(p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]);
    }

    matrix33& operator*=(const matrix33& b);
    bool operator==(const matrix33& b) const
    {
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                if (!(m[r][c] == b.m[r][c]))
                    return false;
        return true;
    }
    bool operator!=(const matrix33& b) const { return !(*this == b); }

    float m[3][3];
};

/// a x b: a applies first
inline matrix33 operator*(const matrix33& a, const matrix33& b)
{
    matrix33 r;
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            // Row i of a times column j of b, written into a separate result.
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    return r;
}

inline matrix33& matrix33::operator*=(const matrix33& b)
{
    *this = *this * b;
    return *this;
}

#endif
