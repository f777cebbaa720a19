//------------------------------------------------------------------------------
//  nCharSkeleton
//------------------------------------------------------------------------------
#include "character/ncharskeleton.h"
#include "kernel/ntypes.h"

nCharSkeleton::nCharSkeleton()
{
}

// Copying the joint array also copies parent pointers that still point into src's joints, so
// UpdateParentJointPointers() re-aims each one at this skeleton's own joint with the same parent
// index.
nCharSkeleton::nCharSkeleton(const nCharSkeleton& src) : jointArray(src.jointArray)
{
    this->UpdateParentJointPointers();
}

nCharSkeleton& nCharSkeleton::operator=(const nCharSkeleton& src)
{
    // Self-assignment is asserted against rather than handled.
    n_assert(&src != this);
    this->jointArray = src.jointArray;
    this->UpdateParentJointPointers();
    return *this;
}

// Accepts 1 to MaxJoints joints and resizes the array only when the count changes; each joint is
// then filled through SetJoint().
bool nCharSkeleton::BeginJoints(int num)
{
    if (num < 1 || num > MaxJoints)
    {
        n_log_print("nCharSkeleton::BeginJoints(): %d joints: a skeleton has 1 to %d joints\n", num, MaxJoints);
        return false;
    }
    if (num != this->jointArray.Size())
    {
        this->jointArray.SetSize(num);
    }
    return true;
}

bool nCharSkeleton::SetJoint(int index, int parentIndex, const vector3& poseTranslate, const quaternion& poseRotate,
                             const vector3& poseScale, const nString& name)
{
    if (index < 0 || index >= this->jointArray.Size())
    {
        n_log_print("nCharSkeleton::SetJoint(): joint %d '%s' lies outside the %d joints of the skeleton\n", index,
                    name.Get(), this->jointArray.Size());
        return false;
    }
    // A parent must have a smaller index than its child, or be -1 for a root: joint 3 may name -1,
    // 0, 1 or 2. This keeps the hierarchy free of cycles and puts every parent before its
    // children.
    if (parentIndex < -1 || parentIndex >= index)
    {
        n_log_print("nCharSkeleton::SetJoint(): joint %d '%s' names %d as its parent: a parent must be an earlier "
                    "joint, or -1 for a root\n",
                    index, name.Get(), parentIndex);
        return false;
    }
    nCharJoint joint;
    joint.SetParentIndex(parentIndex);
    // The parent pointer aims into this skeleton's own array, which is why copies recompute it
    // from the stored parent index.
    joint.SetParentJoint(-1 == parentIndex ? nullptr : &this->jointArray[parentIndex]);
    joint.SetPose(poseTranslate, poseRotate, poseScale);
    joint.SetName(name);
    this->jointArray[index] = joint;
    return true;
}

// The method is const but hands out a non-const reference. An index outside 0..Size()-1 stops the
// program instead of reading out of bounds.
nCharJoint& nCharSkeleton::GetJointAt(int index) const
{
    if (index < 0 || index >= this->jointArray.Size())
    {
        // the array's own test asserts first on an empty array
        n_fatal_error("nFixedArray::operator[]: index out of bounds: %d, array size is %d", index,
                      this->jointArray.Size());
    }
    return this->jointArray[index];
}

// Linear search that returns the lowest index with that name, so with duplicate names the earlier
// joint wins; -1 when no joint matches or the skeleton is empty.
int nCharSkeleton::GetJointIndexByName(const nString& name) const
{
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        if (this->jointArray[i].GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

// Two passes: every up-to-date flag is cleared before any joint is evaluated, so no joint sees a
// flag left from the previous evaluation.
void nCharSkeleton::Evaluate()
{
    const int num = this->jointArray.Size();
    if (0 == num)
    {
        return;
    }
    nCharJoint* joints = &this->jointArray[0];
    for (int i = 0; i < num; i++)
    {
        joints[i].ClearUptodateFlag();
    }
    for (int i = 0; i < num; i++)
    {
        joints[i].Evaluate();
    }
}

void nCharSkeleton::UpdateParentJointPointers()
{
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        nCharJoint& joint = this->jointArray[i];
        const int parentIndex = joint.GetParentIndex();
        // Going through GetJointAt() makes a stored parent index outside the array fatal rather
        // than leaving a dangling pointer.
        joint.SetParentJoint(-1 == parentIndex ? nullptr : &this->GetJointAt(parentIndex));
    }
}
