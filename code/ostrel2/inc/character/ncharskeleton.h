#ifndef N_CHARSKELETON_H
#define N_CHARSKELETON_H
//------------------------------------------------------------------------------
//  nCharSkeleton: the joints of a skinned character in one fixed array.
//
//  Defined once (BeginJoints, SetJoint for every joint, EndJoints), copied
//  into every character instance and posed every frame. Every joint's
//  parent comes before it in the array: the bind pose of a joint is built
//  from its parent's, and a parent listed later could close a cycle that
//  evaluation would follow forever, so SetJoint refuses such a parent.
//------------------------------------------------------------------------------
#include "character/ncharjoint.h"
#include "util/nfixedarray.h"

class nCharSkeleton
{
public:
    /// the most joints a character can blend (three curves each)
    static const int MaxJoints = 1024;

    nCharSkeleton();
    /// copies the joints and points their parents into the copy
    nCharSkeleton(const nCharSkeleton& src);
    nCharSkeleton& operator=(const nCharSkeleton& src);

    /// Makes room for num joints: a different count replaces every joint by
    /// a default joint, the same count keeps them. A count outside
    /// 1 .. MaxJoints is refused with a message and changes nothing.
    bool BeginJoints(int num);
    /// Defines joint index from its parent (-1 for a root) and its bind
    /// pose. An index outside the array or a parent that is not an earlier
    /// joint is refused with a message and changes nothing.
    bool SetJoint(int index, int parentIndex, const vector3& poseTranslate, const quaternion& poseRotate,
                  const vector3& poseScale, const nString& name);
    void EndJoints() {}

    int GetNumJoints() const { return this->jointArray.Size(); }
    /// an index outside the joints is a fatal error
    nCharJoint& GetJointAt(int index) const;
    /// the first joint of that exact name, -1 when none has it
    int GetJointIndexByName(const nString& name) const;

    /// poses every joint once
    void Evaluate();
    /// points every joint's parent at the joint of its index in this array
    void UpdateParentJointPointers();

private:
    nFixedArray<nCharJoint> jointArray;
};

#endif
