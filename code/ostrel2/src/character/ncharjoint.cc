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
    // The matrices are worked out in locals and stored once: writing a
    // member piecewise and reading it back whole stalls the stores.
    if (this->matrixDirty)
    {
        // rotation, then translation; the scaled one stretches the rotation's
        // rows first (what identity x scale x rotation comes to, without
        // the products of zeros)
        this->rotation.normalize();
        matrix44 local(this->rotation);
        local.Translate(this->translation);
        const float s[3] = {this->scale.x * this->variationScale.x, this->scale.y * this->variationScale.y,
                            this->scale.z * this->variationScale.z};
        matrix44 localScaled(local);
        for (int r = 0; r < 3; r++)
        {
            for (int c = 0; c < 3; c++)
            {
                localScaled.m[r][c] *= s[r];
            }
        }
        this->localMatrix = local;
        this->localScaledMatrix = localScaled;
        this->matrixDirty = false;
    }
    if (!this->worldLocked)
    {
        matrix44 worldScaled(this->localScaledMatrix);
        matrix44 world(this->localMatrix);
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
            ScaleTranslation(world, parentScale);
            ScaleTranslation(worldScaled, parentScale);
            world.MultiplyAffine(parent->worldMatrix);
            worldScaled.MultiplyAffine(parent->worldMatrix);
        }
        this->worldMatrix = world;
        this->worldScaledMatrix = worldScaled;
    }
    else
    {
        // children chain the unscaled matrix: it follows the written one,
        // or they would hang from where the joint was before it was locked
        UnscaledFrom(this->worldScaledMatrix, this->worldMatrix);
    }
    const matrix44 skin = this->inversePoseMatrix * this->worldScaledMatrix;
    this->skinMatrix = skin;
    this->skinMatrix33.Set(skin.m[0][0], skin.m[0][1], skin.m[0][2], skin.m[1][0], skin.m[1][1], skin.m[1][2],
                           skin.m[2][0], skin.m[2][1], skin.m[2][2]);
    this->upToDate = true;
}
