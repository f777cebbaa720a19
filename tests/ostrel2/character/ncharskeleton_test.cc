#include "character/ncharskeleton.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
quaternion TurnZ(float degrees)
{
    quaternion q;
    q.SetAxisAngle(vector3(0, 0, 1), n_deg2rad(degrees));
    return q;
}

void ExpectMatrixNear(const matrix44& expected, const matrix44& actual, const char* what)
{
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
        }
    }
}

/// a root at (0, 0, 5) and a child one unit along x from it
nCharSkeleton RootAndChild()
{
    nCharSkeleton skeleton;
    EXPECT_TRUE(skeleton.BeginJoints(2));
    skeleton.SetJoint(0, -1, vector3(0, 0, 5), quaternion(), vector3(1, 1, 1), "root");
    skeleton.SetJoint(1, 0, vector3(1, 0, 0), quaternion(), vector3(1, 1, 1), "child");
    skeleton.EndJoints();
    return skeleton;
}
}

TEST(CharSkeletonTest, ParentScaleMovesTheChildButDoesNotScaleIt)
{
    nCharSkeleton skeleton = RootAndChild();
    nCharJoint& root = skeleton.GetJointAt(0);
    nCharJoint& child = skeleton.GetJointAt(1);
    root.SetTranslation(vector3(0, 0, 5));
    root.SetScale(vector3(2, 2, 2));
    child.SetTranslation(vector3(1, 0, 0));
    child.SetScale(vector3(1, 1, 3));
    skeleton.Evaluate();

    // two units from the parent along x, since the parent's scale stretches
    // the child's offset
    EXPECT_TRUE(child.GetWorldScaledMatrix().Translation().IsEqual(vector3(2, 0, 5), 1e-6f));
    EXPECT_TRUE(child.GetWorldMatrix().Translation().IsEqual(vector3(2, 0, 5), 1e-6f));
    // the child's axes carry its own scale only, the parent keeps its own
    ExpectMatrixNear(matrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 2, 0, 5, 1), child.GetWorldScaledMatrix(),
                     "child world scaled");
    ExpectMatrixNear(matrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 5, 1), child.GetWorldMatrix(), "child world");
    EXPECT_NEAR(2.0f, root.GetWorldScaledMatrix().m[0][0], 1e-6f);
    EXPECT_NEAR(1.0f, root.GetWorldMatrix().m[0][0], 1e-6f);

    // a variation scale stretches like the scale
    root.SetScale(vector3(1, 1, 1));
    root.SetVariationScale(vector3(3, 1, 1));
    skeleton.Evaluate();
    EXPECT_TRUE(child.GetWorldScaledMatrix().Translation().IsEqual(vector3(3, 0, 5), 1e-6f));
    EXPECT_NEAR(3.0f, root.GetLocalScaledMatrix().m[0][0], 1e-6f);
}

TEST(CharSkeletonTest, BindPoseGivesIdentitySkinMatrices)
{
    // a chain with turns and offsets: posed exactly as bound, every vertex
    // stays where it was modelled
    nCharSkeleton skeleton;
    ASSERT_TRUE(skeleton.BeginJoints(3));
    const vector3 t[3] = {vector3(1, 2, 3), vector3(0, 4, 0), vector3(2, 0, -1)};
    const quaternion r[3] = {TurnZ(30), TurnZ(-75), TurnZ(10)};
    for (int j = 0; j < 3; j++)
    {
        ASSERT_TRUE(skeleton.SetJoint(j, j - 1, t[j], r[j], vector3(1, 1, 1), "j"));
    }
    for (int j = 0; j < 3; j++)
    {
        nCharJoint& joint = skeleton.GetJointAt(j);
        joint.SetTranslation(t[j]);
        joint.SetRotation(r[j]);
    }
    skeleton.Evaluate();
    for (int j = 0; j < 3; j++)
    {
        const nCharJoint& joint = skeleton.GetJointAt(j);
        ExpectMatrixNear(matrix44(), joint.GetSkinMatrix(), ("skin " + std::to_string(j)).c_str());
        ExpectMatrixNear(joint.GetPoseMatrix(), joint.GetWorldScaledMatrix(), ("world " + std::to_string(j)).c_str());
    }
    // the last joint's model-space position follows the chain: its offset
    // turned by the parents' turns (30 - 75 = -45 degrees)
    const vector3 mid = vector3(1, 2, 3) + TurnZ(30).Rotate(vector3(0, 4, 0));
    const vector3 end = mid + TurnZ(-45).Rotate(vector3(2, 0, -1));
    EXPECT_TRUE(skeleton.GetJointAt(2).GetPoseMatrix().Translation().IsEqual(end, 1e-5f));

    // moved one unit up, the root's skin matrix moves every vertex by it
    skeleton.GetJointAt(0).SetTranslation(t[0] + vector3(0, 0, 1));
    skeleton.Evaluate();
    const vector3 moved = skeleton.GetJointAt(2).GetSkinMatrix().TransformPoint(vector3(7, 8, 9));
    EXPECT_TRUE(moved.IsEqual(vector3(7, 8, 10), 1e-5f));
}

TEST(CharSkeletonTest, JointEdgeCases)
{
    nCharSkeleton skeleton = RootAndChild();
    nCharJoint& root = skeleton.GetJointAt(0);
    nCharJoint& child = skeleton.GetJointAt(1);

    // before any transform is written a joint stands in its parent-free pose
    skeleton.Evaluate();
    ExpectMatrixNear(child.GetLocalScaledMatrix(), child.GetWorldScaledMatrix(), "unposed");
    EXPECT_TRUE(child.GetWorldScaledMatrix().Translation().IsEqual(vector3(1, 0, 0), 1e-6f));

    // a zero quaternion reads as no turn
    child.SetTranslation(vector3(1, 0, 0));
    child.SetRotation(quaternion(0, 0, 0, 0));
    skeleton.Evaluate();
    EXPECT_EQ(quaternion(), child.GetRotation());
    ExpectMatrixNear(matrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1), child.GetLocalMatrix(), "zero quat");

    // a locked joint keeps what was written into it; its skin matrix
    // follows that, and its children hang from it
    matrix44 held;
    held.SetTranslation(vector3(10, 20, 30));
    root.SetLocked(true);
    root.SetWorldScaledMatrix(held);
    root.SetTranslation(vector3(-5, -5, -5));
    for (int i = 0; i < 2; i++)
    {
        skeleton.Evaluate();
        ExpectMatrixNear(held, root.GetWorldScaledMatrix(), "locked");
        ExpectMatrixNear(root.GetInvPoseMatrix() * held, root.GetSkinMatrix(), "locked skin");
        EXPECT_TRUE(root.IsUptodate());
    }
    root.SetLocked(false);
    skeleton.Evaluate();
    EXPECT_TRUE(root.GetWorldScaledMatrix().Translation().IsEqual(vector3(-5, -5, -5), 1e-6f));
}

TEST(CharSkeletonTest, ChildrenOfALockedJointHangFromWhereItIsNow)
{
    nCharSkeleton skeleton = RootAndChild();
    nCharJoint& root = skeleton.GetJointAt(0);
    nCharJoint& child = skeleton.GetJointAt(1);
    child.SetTranslation(vector3(1, 0, 0));
    skeleton.Evaluate();

    // a body turned the root a quarter about z and moved it; the written
    // matrix carries the root's own scale of 2
    root.SetScale(vector3(2, 2, 2));
    matrix44 held;
    held.Scale(vector3(2, 2, 2));
    held.MultiplyAffine(matrix44(TurnZ(90)));
    held.Translate(vector3(10, 20, 30));
    root.SetLocked(true);
    root.SetWorldScaledMatrix(held);
    skeleton.Evaluate();

    matrix44 unscaled(TurnZ(90));
    unscaled.Translate(vector3(10, 20, 30));
    ExpectMatrixNear(unscaled, root.GetWorldMatrix(), "the root's unscaled matrix");
    EXPECT_TRUE(child.GetWorldScaledMatrix().Translation().IsEqual(vector3(10, 22, 30), 1e-5f))
        << "moved by the scale, turned and carried by the root";
    matrix44 childAxes = child.GetWorldScaledMatrix();
    childAxes.SetTranslation(vector3(10, 20, 30));
    ExpectMatrixNear(unscaled, childAxes, "turned with the root but not scaled by it");
}

TEST(CharSkeletonTest, ChildEvaluatedFirstPullsItsParentAlong)
{
    // two joints wired by hand, evaluated child first
    nCharJoint parent;
    nCharJoint child;
    child.SetParentIndex(0);
    child.SetParentJoint(&parent);
    parent.SetTranslation(vector3(0, 3, 0));
    parent.SetRotation(TurnZ(90));
    child.SetTranslation(vector3(1, 0, 0));
    child.Evaluate();
    EXPECT_TRUE(parent.IsUptodate());
    EXPECT_TRUE(child.GetWorldMatrix().Translation().IsEqual(vector3(0, 4, 0), 1e-5f));
    const matrix44 childFirst = child.GetWorldScaledMatrix();

    parent.ClearUptodateFlag();
    child.ClearUptodateFlag();
    parent.Evaluate();
    child.Evaluate();
    ExpectMatrixNear(childFirst, child.GetWorldScaledMatrix(), "parent first");
}

TEST(CharSkeletonTest, CopiesPointIntoThemselves)
{
    nCharSkeleton source = RootAndChild();
    nCharSkeleton copy(source);
    EXPECT_EQ(&copy.GetJointAt(0), copy.GetJointAt(1).GetParentJoint());
    EXPECT_EQ(nullptr, copy.GetJointAt(0).GetParentJoint());
    nCharSkeleton assigned;
    assigned = source;
    EXPECT_EQ(&assigned.GetJointAt(0), assigned.GetJointAt(1).GetParentJoint());

    // posing the copy leaves the source alone
    copy.GetJointAt(0).SetTranslation(vector3(0, 9, 0));
    copy.Evaluate();
    source.Evaluate();
    EXPECT_TRUE(copy.GetJointAt(1).GetWorldScaledMatrix().Translation().IsEqual(vector3(1, 9, 0), 1e-6f));
    // the source's root was never posed: its world matrix is still identity
    EXPECT_TRUE(source.GetJointAt(1).GetWorldScaledMatrix().Translation().IsEqual(vector3(1, 0, 0), 1e-6f));

    EXPECT_OSTREL_FATAL(copy = copy, "&src != this");
}

TEST(CharSkeletonTest, LookupAndRedefinition)
{
    nCharSkeleton skeleton;
    ASSERT_TRUE(skeleton.BeginJoints(3));
    skeleton.SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "hand");
    skeleton.SetJoint(1, 0, vector3(), quaternion(), vector3(1, 1, 1), "Hand");
    skeleton.SetJoint(2, 0, vector3(), quaternion(), vector3(1, 1, 1), "hand");
    EXPECT_EQ(0, skeleton.GetJointIndexByName("hand"));
    EXPECT_EQ(1, skeleton.GetJointIndexByName("Hand"));
    EXPECT_EQ(-1, skeleton.GetJointIndexByName("foot"));

    // the same count keeps the joints, another count replaces them
    EXPECT_TRUE(skeleton.BeginJoints(3));
    EXPECT_EQ(1, skeleton.GetJointIndexByName("Hand"));
    EXPECT_TRUE(skeleton.BeginJoints(2));
    EXPECT_EQ(2, skeleton.GetNumJoints());
    EXPECT_EQ(-1, skeleton.GetJointIndexByName("hand"));

    EXPECT_OSTREL_FATAL(skeleton.GetJointAt(2), "index out of bounds: 2, array size is 2");
    nCharSkeleton empty;
    EXPECT_OSTREL_FATAL(empty.GetJointAt(0), "index out of bounds: 0, array size is 0");
}

TEST(CharSkeletonTest, RefusesJointCountsAndParentsItCannotEvaluate)
{
    nCharSkeleton skeleton = RootAndChild();
    const struct
    {
        int count;
        const char* message;
    } counts[] = {
        {0, "0 joints: a skeleton has 1 to 1024 joints"},
        {-4, "-4 joints"},
        {1025, "1025 joints"},
    };
    for (const auto& c : counts)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(skeleton.BeginJoints(c.count));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(c.message)) << c.count;
        EXPECT_EQ(2, skeleton.GetNumJoints());
    }
    EXPECT_TRUE(skeleton.BeginJoints(1024));
    EXPECT_TRUE(skeleton.BeginJoints(2));
    skeleton = RootAndChild();

    const struct
    {
        int index, parent;
        const char* message;
    } joints[] = {
        // a parent after its child: wrong bind poses, and a cycle would
        // recurse forever
        {0, 1, "joint 0 'x' names 1 as its parent: a parent must be an earlier joint"},
        {1, 1, "joint 1 'x' names 1 as its parent"},
        {1, -2, "joint 1 'x' names -2 as its parent"},
        {2, 0, "joint 2 'x' lies outside the 2 joints"},
        {-1, -1, "joint -1 'x' lies outside"},
    };
    for (const auto& c : joints)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(skeleton.SetJoint(c.index, c.parent, vector3(7, 7, 7), quaternion(), vector3(1, 1, 1), "x"));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(c.message))
            << c.index << " " << c.parent;
    }
    EXPECT_EQ(0, skeleton.GetJointIndexByName("root"));
    EXPECT_EQ(1, skeleton.GetJointIndexByName("child"));
    EXPECT_EQ(0, skeleton.GetJointAt(1).GetParentIndex());
    skeleton.Evaluate();
}
