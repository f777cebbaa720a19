#ifndef N_TRANSFORM44_H
#define N_TRANSFORM44_H
//------------------------------------------------------------------------------
//  transform44: a matrix described by its parts (translation, rotation as
//  euler angles or a quaternion, scale and the pivots they act about).
//
//  The matrix is composed lazily: setters only mark it dirty, GetMatrix
//  rebuilds it. A matrix given whole with SetMatrix locks the transform: the
//  parts may still be changed but no longer affect the matrix.
//------------------------------------------------------------------------------
#include "mathlib/matrix44.h"

class transform44
{
public:
    enum Flag
    {
        Dirty = 0x01,
        UseEuler = 0x02,
        HasRotatePivot = 0x04,
        HasRotatePivotTranslation = 0x08,
        HasScalePivot = 0x10,
        Locked = 0x20,
        UseMatrix = Locked,
    };

    transform44() : scale(1.0f, 1.0f, 1.0f), flags(0) {}

    void SetTranslation(const vector3& v) { translation = v; flags |= Dirty; }
    const vector3& GetTranslation() const { return translation; }
    /// euler angles in radians; rotation uses them from now on
    void SetEuler(const vector3& v) { euler = v; flags |= Dirty | UseEuler; }
    const vector3& GetEuler() const { return euler; }
    /// rotation uses the quaternion from now on
    void SetQuat(const quaternion& q) { quat = q; flags = (flags | Dirty) & ~UseEuler; }
    const quaternion& GetQuat() const { return quat; }
    void SetScale(const vector3& v) { scale = v; flags |= Dirty; }
    const vector3& GetScale() const { return scale; }
    void SetRotatePivot(const vector3& v) { rotatePivot = v; flags |= Dirty | HasRotatePivot; }
    const vector3& GetRotatePivot() const { return rotatePivot; }
    void SetRotatePivotTranslation(const vector3& v)
    {
        rotatePivotTranslation = v;
        flags |= Dirty | HasRotatePivotTranslation;
    }
    const vector3& GetRotatePivotTranslation() const { return rotatePivotTranslation; }
    void SetScalePivot(const vector3& v) { scalePivot = v; flags |= Dirty | HasScalePivot; }
    const vector3& GetScalePivot() const { return scalePivot; }

    /// stores the matrix as given and locks it against the parts
    void SetMatrix(const matrix44& m)
    {
        matrix = m;
        flags = (flags & ~Dirty) | Locked;
    }
    /// the composed matrix, rebuilt first when a part changed (and not locked)
    const matrix44& GetMatrix();

    bool IsDirty() const { return (flags & Dirty) != 0; }
    bool IsLocked() const { return (flags & Locked) != 0; }
    bool IsUsingEuler() const { return (flags & UseEuler) != 0; }
    bool HasRotatePivotSet() const { return (flags & HasRotatePivot) != 0; }
    bool HasRotatePivotTranslationSet() const { return (flags & HasRotatePivotTranslation) != 0; }
    bool HasScalePivotSet() const { return (flags & HasScalePivot) != 0; }
    int GetFlags() const { return flags; }

private:
    vector3 translation;
    vector3 euler;
    quaternion quat;
    vector3 scale;
    vector3 rotatePivot;
    vector3 rotatePivotTranslation;
    vector3 scalePivot;
    matrix44 matrix;
    unsigned char flags;
};

inline const matrix44& transform44::GetMatrix()
{
    if ((flags & Locked) || !(flags & Dirty))
    {
        return matrix;
    }
    matrix.Ident();
    if (flags & HasScalePivot)
    {
        matrix.Translate(-scalePivot);
    }
    matrix.Scale(scale);
    if (flags & HasScalePivot)
    {
        matrix.Translate(scalePivot);
    }
    if (flags & HasRotatePivot)
    {
        matrix.Translate(-rotatePivot);
    }
    if (flags & UseEuler)
    {
        matrix.RotateX(euler.x);
        matrix.RotateY(euler.y);
        matrix.RotateZ(euler.z);
    }
    else
    {
        matrix.MultiplyAffine(matrix44(quat));
    }
    if (flags & HasRotatePivot)
    {
        matrix.Translate(rotatePivot);
    }
    if (flags & HasRotatePivotTranslation)
    {
        matrix.Translate(rotatePivotTranslation);
    }
    matrix.Translate(translation);
    flags &= ~Dirty;
    return matrix;
}

#endif
