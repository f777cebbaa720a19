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

typedef matrix44row Row;

/// s in the three axis columns, the fourth kept
Row AxisScale(float s)
{
    return Row{s, s, s, 1.0f};
}

/// row a of a x b for an axis row of an affine product: the 3x3 parts
/// only, the fourth column 0
Row AffineRow(const Row& a, const Row& b0, const Row& b1, const Row& b2)
{
    Row r = b0 * a[0] + b1 * a[1] + b2 * a[2];
    r[3] = 0.0f;
    return r;
}

/// the translation row of an affine product: rotated, then moved by b's
Row AffineTranslationRow(const Row& a, const Row& b0, const Row& b1, const Row& b2, const Row& b3)
{
    Row r = b0 * a[0] + b1 * a[1] + b2 * a[2] + b3;
    r[3] = 1.0f;
    return r;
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
    // Whole rows in registers, each matrix stored once: matrices assembled
    // from single floats on the stack and read back as rows stall the stores.
    if (this->matrixDirty)
    {
        // rotation, then translation; the scaled one stretches the rotation's
        // rows (what identity x scale x rotation comes to, without the
        // products of zeros)
        this->rotation.normalize();
        const quaternion& q = this->rotation;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
        const Row r0 = {1.0f - 2.0f * (yy + zz), 2.0f * (xy + zw), 2.0f * (xz - yw), 0.0f};
        const Row r1 = {2.0f * (xy - zw), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + xw), 0.0f};
        const Row r2 = {2.0f * (xz + yw), 2.0f * (yz - xw), 1.0f - 2.0f * (xx + yy), 0.0f};
        const Row t = {0.0f + this->translation.x, 0.0f + this->translation.y, 0.0f + this->translation.z, 1.0f};
        this->localMatrix.StoreRow(0, r0);
        this->localMatrix.StoreRow(1, r1);
        this->localMatrix.StoreRow(2, r2);
        this->localMatrix.StoreRow(3, t);
        this->localScaledMatrix.StoreRow(0, r0 * AxisScale(this->scale.x * this->variationScale.x));
        this->localScaledMatrix.StoreRow(1, r1 * AxisScale(this->scale.y * this->variationScale.y));
        this->localScaledMatrix.StoreRow(2, r2 * AxisScale(this->scale.z * this->variationScale.z));
        this->localScaledMatrix.StoreRow(3, t);
        this->matrixDirty = false;
    }
    if (!this->worldLocked)
    {
        if (this->parentJoint)
        {
            nCharJoint* parent = this->parentJoint;
            if (!parent->upToDate)
            {
                parent->Evaluate();
            }
            // the parent's scale stretches the translation only
            const Row parentScale = {parent->scale.x * parent->variationScale.x,
                                     parent->scale.y * parent->variationScale.y,
                                     parent->scale.z * parent->variationScale.z, 1.0f};
            const Row p0 = parent->worldMatrix.LoadRow(0);
            const Row p1 = parent->worldMatrix.LoadRow(1);
            const Row p2 = parent->worldMatrix.LoadRow(2);
            const Row p3 = parent->worldMatrix.LoadRow(3);
            this->worldMatrix.StoreRow(0, AffineRow(this->localMatrix.LoadRow(0), p0, p1, p2));
            this->worldMatrix.StoreRow(1, AffineRow(this->localMatrix.LoadRow(1), p0, p1, p2));
            this->worldMatrix.StoreRow(2, AffineRow(this->localMatrix.LoadRow(2), p0, p1, p2));
            this->worldScaledMatrix.StoreRow(0, AffineRow(this->localScaledMatrix.LoadRow(0), p0, p1, p2));
            this->worldScaledMatrix.StoreRow(1, AffineRow(this->localScaledMatrix.LoadRow(1), p0, p1, p2));
            this->worldScaledMatrix.StoreRow(2, AffineRow(this->localScaledMatrix.LoadRow(2), p0, p1, p2));
            // the two translations differ while the joint stands in its
            // pose (animation has not written a transform yet)
            this->worldMatrix.StoreRow(
                3, AffineTranslationRow(this->localMatrix.LoadRow(3) * parentScale, p0, p1, p2, p3));
            this->worldScaledMatrix.StoreRow(
                3, AffineTranslationRow(this->localScaledMatrix.LoadRow(3) * parentScale, p0, p1, p2, p3));
        }
        else
        {
            this->worldMatrix = this->localMatrix;
            this->worldScaledMatrix = this->localScaledMatrix;
        }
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
