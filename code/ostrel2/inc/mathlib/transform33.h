#ifndef N_TRANSFORM33_H
#define N_TRANSFORM33_H
//------------------------------------------------------------------------------
//  transform33: a texture-coordinate transform described by its parts: a
//  position (u, v), two euler angles and a scale.
//
//  As with transform44 the matrix is composed lazily: setters only mark it
//  out of date and GetMatrix rebuilds it, for row vectors (u, v, 1): scale,
//  then the turn in the texture plane by the first angle, then the
//  position in row 2. The second angle is kept as given; no turn of the
//  plane itself is expressible in 2D.
//------------------------------------------------------------------------------
#include "mathlib/matrix33.h"
#include "mathlib/vector2.h"

#include <cmath>

class transform33
{
public:
    enum Flag
    {
        Dirty = 0x01,
    };

    transform33() : scale(1.0f, 1.0f), flags(0) {}

    void SetTranslation(const vector2& v) { translation = v; flags |= Dirty; }
    const vector2& GetTranslation() const { return translation; }
    /// stored without conversion
    void SetEuler(const vector2& v) { euler = v; flags |= Dirty; }
    const vector2& GetEuler() const { return euler; }
    void SetScale(const vector2& v) { scale = v; flags |= Dirty; }
    const vector2& GetScale() const { return scale; }

    bool IsDirty() const { return (flags & Dirty) != 0; }
    /// the composed matrix, rebuilt first when a part changed
    const matrix33& GetMatrix();

private:
    vector2 translation;
    vector2 euler;
    vector2 scale;
    matrix33 matrix;
    unsigned char flags;
};

inline const matrix33& transform33::GetMatrix()
{
    if (flags & Dirty)
    {
        const float c = std::cos(euler.x);
        const float s = std::sin(euler.x);
        matrix.Set(scale.x * c, scale.x * s, 0.0f, -scale.y * s, scale.y * c, 0.0f, translation.x, translation.y,
                   1.0f);
        flags &= ~Dirty;
    }
    return matrix;
}

#endif
