//------------------------------------------------------------------------------
//  nCharJoint
//------------------------------------------------------------------------------
#include "character/ncharjoint.h"

#include <cmath>

namespace
{
/// identity x rotation of q, then the translation added: rotate, translate
void RotateTranslate(matrix44& m, const quaternion& q, const vector3& t)
{
    m.MultiplyAffine(matrix44(q));
    m.Translate(t);
}

/// m with the scale taken out of its three axis rows
void UnscaledFrom(const matrix44& m, matrix44& unscaled)
{
    unscaled = m;
    for (int r = 0; r < 3; r++)
    {
        const float len = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
        if (len > 0.0f)
        {
            unscaled.m[r][0] /= len;
            unscaled.m[r][1] /= len;
            unscaled.m[r][2] /= len;
        }
    }
}

/// the translation row stretched component-wise
void ScaleTranslation(matrix44& m, const vector3& s)
{
    m.m[3][0] *= s.x;
    m.m[3][1] *= s.y;
    m.m[3][2] *= s.z;
}
}

nCharJoint::nCharJoint() :
    poseScale(1.0f, 1.0f, 1.0f),
    scale(1.0f, 1.0f, 1.0f),
    variationScale(1.0f, 1.0f, 1.0f),
    parentIndex(-1),
    parentJoint(nullptr),
    matrixDirty(false),
    worldLocked(false),
    upToDate(false)
{
}

void nCharJoint::SetPose(const vector3& t, const quaternion& r, const vector3& s)
{
    this->poseTranslation = t;
    this->poseRotation = r;
    this->poseScale = s;

    this->poseMatrix.Ident();
    this->poseMatrix.Scale(s);
    RotateTranslate(this->poseMatrix, r, t);
    // until animation writes a transform, the joint stands in its pose
    this->localScaledMatrix = this->poseMatrix;
    this->worldScaledMatrix = this->poseMatrix;

    if (this->parentJoint)
    {
        this->poseMatrix.MultiplyAffine(this->parentJoint->poseMatrix);
    }
    this->inversePoseMatrix = this->poseMatrix;
    this->inversePoseMatrix.InvertAffine();
}

void nCharJoint::Evaluate()
{
    if (this->upToDate)
    {
        return;
    }
    if (this->matrixDirty)
    {
        this->rotation.normalize();
        this->localMatrix.Ident();
        RotateTranslate(this->localMatrix, this->rotation, this->translation);
        this->localScaledMatrix.Ident();
        this->localScaledMatrix.Scale(this->scale);
        this->localScaledMatrix.Scale(this->variationScale);
        RotateTranslate(this->localScaledMatrix, this->rotation, this->translation);
        this->matrixDirty = false;
    }
    if (!this->worldLocked)
    {
        this->worldScaledMatrix = this->localScaledMatrix;
        this->worldMatrix = this->localMatrix;
        if (this->parentJoint)
        {
            nCharJoint* parent = this->parentJoint;
            if (!parent->upToDate)
            {
                parent->Evaluate();
            }
            const vector3 parentScale(parent->scale.x * parent->variationScale.x,
                                      parent->scale.y * parent->variationScale.y,
                                      parent->scale.z * parent->variationScale.z);
            ScaleTranslation(this->worldMatrix, parentScale);
            ScaleTranslation(this->worldScaledMatrix, parentScale);
            this->worldMatrix.MultiplyAffine(parent->worldMatrix);
            this->worldScaledMatrix.MultiplyAffine(parent->worldMatrix);
        }
    }
    else
    {
        // children chain the unscaled matrix: it follows the written one,
        // or they would hang from where the joint was before it was locked
        UnscaledFrom(this->worldScaledMatrix, this->worldMatrix);
    }
    this->skinMatrix = this->inversePoseMatrix * this->worldScaledMatrix;
    const matrix44& m = this->skinMatrix;
    this->skinMatrix33.Set(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                           m.m[2][2]);
    this->upToDate = true;
}
