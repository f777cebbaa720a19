#ifndef N_CHARJOINT_H
#define N_CHARJOINT_H
//------------------------------------------------------------------------------
//  nCharJoint: one joint of a character skeleton.
//
//  A joint keeps its bind pose (the pose the mesh was modelled in), the
//  transform animation writes into it every frame, and what follows from
//  both: local and world matrices, and the skin matrix that carries a
//  vertex from the bind pose into the animated pose.
//
//  A parent's scale moves its children but does not scale them: the world
//  matrices chain the parents' unscaled world matrices and only stretch the
//  child's translation by the parent's scale.
//
//  parentJoint points into the array that holds the joint and is copied
//  along with it; the owner of the array rebuilds it after a copy.
//------------------------------------------------------------------------------
#include "mathlib/matrix33.h"
#include "mathlib/matrix44.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector3.h"
#include "util/nstring.h"

class nCharJoint
{
public:
    nCharJoint();

    /// bind pose relative to the parent; the parent's pose must be set
    /// before, since the model-space pose is built from it
    void SetPose(const vector3& t, const quaternion& r, const vector3& s);
    const vector3& GetPoseTranslation() const { return this->poseTranslation; }
    const quaternion& GetPoseRotation() const { return this->poseRotation; }
    const vector3& GetPoseScale() const { return this->poseScale; }
    /// the bind pose in model space, and its inverse
    const matrix44& GetPoseMatrix() const { return this->poseMatrix; }
    const matrix44& GetInvPoseMatrix() const { return this->inversePoseMatrix; }

    /// the current transform relative to the parent; each marks the joint dirty
    void SetTranslation(const vector3& t)
    {
        this->translation = t;
        this->matrixDirty = true;
    }
    const vector3& GetTranslation() const { return this->translation; }
    void SetRotation(const quaternion& q)
    {
        this->rotation = q;
        this->matrixDirty = true;
    }
    const quaternion& GetRotation() const { return this->rotation; }
    void SetScale(const vector3& s)
    {
        this->scale = s;
        this->matrixDirty = true;
    }
    const vector3& GetScale() const { return this->scale; }
    /// a second scale multiplied onto the scale (a character's variation)
    void SetVariationScale(const vector3& s)
    {
        this->variationScale = s;
        this->matrixDirty = true;
    }
    const vector3& GetVariationScale() const { return this->variationScale; }

    /// rotation and translation of the current transform
    const matrix44& GetLocalMatrix() const { return this->localMatrix; }
    /// scale, rotation and translation of the current transform
    const matrix44& GetLocalScaledMatrix() const { return this->localScaledMatrix; }
    /// model space without the joint's own scale
    const matrix44& GetWorldMatrix() const { return this->worldMatrix; }
    /// model space with the joint's own scale (what attachments follow)
    const matrix44& GetWorldScaledMatrix() const { return this->worldScaledMatrix; }
    /// inverse pose x world scaled matrix, what the skinning uploads
    const matrix44& GetSkinMatrix() const { return this->skinMatrix; }
    const matrix33& GetSkinMatrix33() const { return this->skinMatrix33; }

    /// While locked, evaluation keeps the world scaled matrix written from
    /// outside (a rag doll's bodies) and derives the skin matrix and the
    /// unscaled world matrix, from which the children hang, from it.
    void SetLocked(bool b) { this->worldLocked = b; }
    bool IsLocked() const { return this->worldLocked; }
    /// the world scaled matrix of a locked joint
    void SetWorldScaledMatrix(const matrix44& m) { this->worldScaledMatrix = m; }

    /// -1 for a root
    void SetParentIndex(int i) { this->parentIndex = i; }
    int GetParentIndex() const { return this->parentIndex; }
    /// null for a root; never owned
    void SetParentJoint(nCharJoint* p) { this->parentJoint = p; }
    nCharJoint* GetParentJoint() const { return this->parentJoint; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }

    void ClearUptodateFlag() { this->upToDate = false; }
    bool IsUptodate() const { return this->upToDate; }
    /// Rebuilds what changed since the last evaluation, the parent first
    /// when it is not up to date yet.
    void Evaluate();

private:
    vector3 poseTranslation;
    quaternion poseRotation;
    vector3 poseScale;
    vector3 translation;
    quaternion rotation;
    vector3 scale;
    vector3 variationScale;
    matrix44 poseMatrix;
    matrix44 inversePoseMatrix;
    matrix44 localMatrix;
    matrix44 localScaledMatrix;
    matrix44 worldMatrix;
    matrix44 worldScaledMatrix;
    matrix44 skinMatrix;
    matrix33 skinMatrix33;
    int parentIndex;
    nCharJoint* parentJoint;
    bool matrixDirty;
    bool worldLocked;
    bool upToDate;
    nString name;
};

#endif
