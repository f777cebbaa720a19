//------------------------------------------------------------------------------
//  nCharJoint
//------------------------------------------------------------------------------
#include "character/ncharjoint.h"

#include <cmath>
#include <cstring>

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

/// one matrix row of four floats; element-wise products and sums round
/// exactly as the scalar matrix code does
typedef float Row __attribute__((vector_size(16)));

Row LoadRow(const matrix44& m, int r)
{
    Row v;
    memcpy(&v, m.m[r], sizeof(v));
    return v;
}

void StoreRow(matrix44& m, int r, const Row& v)
{
    memcpy(m.m[r], &v, sizeof(v));
}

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

/// row a of a full 4x4 product
Row ProductRow(const Row& a, const Row& b0, const Row& b1, const Row& b2, const Row& b3)
{
    return b0 * a[0] + b1 * a[1] + b2 * a[2] + b3 * a[3];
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
        StoreRow(this->localMatrix, 0, r0);
        StoreRow(this->localMatrix, 1, r1);
        StoreRow(this->localMatrix, 2, r2);
        StoreRow(this->localMatrix, 3, t);
        StoreRow(this->localScaledMatrix, 0, r0 * AxisScale(this->scale.x * this->variationScale.x));
        StoreRow(this->localScaledMatrix, 1, r1 * AxisScale(this->scale.y * this->variationScale.y));
        StoreRow(this->localScaledMatrix, 2, r2 * AxisScale(this->scale.z * this->variationScale.z));
        StoreRow(this->localScaledMatrix, 3, t);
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
            const Row p0 = LoadRow(parent->worldMatrix, 0);
            const Row p1 = LoadRow(parent->worldMatrix, 1);
            const Row p2 = LoadRow(parent->worldMatrix, 2);
            const Row p3 = LoadRow(parent->worldMatrix, 3);
            StoreRow(this->worldMatrix, 0, AffineRow(LoadRow(this->localMatrix, 0), p0, p1, p2));
            StoreRow(this->worldMatrix, 1, AffineRow(LoadRow(this->localMatrix, 1), p0, p1, p2));
            StoreRow(this->worldMatrix, 2, AffineRow(LoadRow(this->localMatrix, 2), p0, p1, p2));
            StoreRow(this->worldScaledMatrix, 0, AffineRow(LoadRow(this->localScaledMatrix, 0), p0, p1, p2));
            StoreRow(this->worldScaledMatrix, 1, AffineRow(LoadRow(this->localScaledMatrix, 1), p0, p1, p2));
            StoreRow(this->worldScaledMatrix, 2, AffineRow(LoadRow(this->localScaledMatrix, 2), p0, p1, p2));
            // the two translations differ while the joint stands in its
            // pose (animation has not written a transform yet)
            StoreRow(this->worldMatrix, 3,
                     AffineTranslationRow(LoadRow(this->localMatrix, 3) * parentScale, p0, p1, p2, p3));
            StoreRow(this->worldScaledMatrix, 3,
                     AffineTranslationRow(LoadRow(this->localScaledMatrix, 3) * parentScale, p0, p1, p2, p3));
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
    const Row w0 = LoadRow(this->worldScaledMatrix, 0);
    const Row w1 = LoadRow(this->worldScaledMatrix, 1);
    const Row w2 = LoadRow(this->worldScaledMatrix, 2);
    const Row w3 = LoadRow(this->worldScaledMatrix, 3);
    const Row k0 = ProductRow(LoadRow(this->inversePoseMatrix, 0), w0, w1, w2, w3);
    const Row k1 = ProductRow(LoadRow(this->inversePoseMatrix, 1), w0, w1, w2, w3);
    const Row k2 = ProductRow(LoadRow(this->inversePoseMatrix, 2), w0, w1, w2, w3);
    StoreRow(this->skinMatrix, 0, k0);
    StoreRow(this->skinMatrix, 1, k1);
    StoreRow(this->skinMatrix, 2, k2);
    StoreRow(this->skinMatrix, 3, ProductRow(LoadRow(this->inversePoseMatrix, 3), w0, w1, w2, w3));
    this->skinMatrix33.Set(k0[0], k0[1], k0[2], k1[0], k1[1], k1[2], k2[0], k2[1], k2[2]);
    this->upToDate = true;
}
