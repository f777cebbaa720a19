//------------------------------------------------------------------------------
//  The attachment node: a joint only under a skin shape node, following
//  the joint from the second render on, the saved joint, and without a
//  joint the behaviour of a transform node.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "character/ncharskeleton.h"
#include "scene/nattachmentnode.h"
#include "scene/nskinshapenode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
// Compared with the whole captured log, so a second copy of this line or any other message fails
// the first test.
const char* const ParentError = "Error: nAttachmentNode can only function if it is parented by an nSkinShapeNode\n";
}

TEST_F(SceneTest, AttachmentNodeOutsideASkinShapeNodeLogsAndStaysATransformNode)
{
    // Neither class is a skin shape node, so both must give the same refusal and the same
    // transform-node behaviour.
    const char* parentClasses[] = {"nshapenode", "ntransformnode"};
    for (const char* parentClass : parentClasses)
    {
        const std::string parentPath = std::string("/usr/") + parentClass;
        nTransformNode* parent = static_cast<nTransformNode*>(ks->New(parentClass, parentPath.c_str()));
        // The parent's offset of (10, 0, 0) and the node's own (0, 0, 1) add up to the (10, 0, 1)
        // expected on every frame below.
        parent->SetPosition(vector3(10.0f, 0.0f, 0.0f));
        nAttachmentNode* node =
            static_cast<nAttachmentNode*>(ks->New("nattachmentnode", (parentPath + "/weapon").c_str()));
        node->SetPosition(vector3(0.0f, 0.0f, 1.0f));

        // The handler is installed only around the two commands, so the log holds just what they
        // print; the expected text appears once, so setjointbyname adds nothing here.
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        Call(node, "setjointbyindex", {"5"});
        Call(node, "setjointbyname", {"hand_right"});
        ks->SetLogHandler(nullptr);
        EXPECT_EQ(ParentError, log.text) << parentClass << ": once, for the index only";
        // A refused joint leaves the node without one, which is why it then saves and draws as a
        // plain transform node.
        EXPECT_FALSE(node->IsJointSet()) << parentClass;

        // The saved script must carry no joint command at all, only the transform's position
        // written with six decimals.
        const std::string text = SaveText(node, "weapon.o2");
        EXPECT_EQ(std::string::npos, text.find("joint")) << text;
        EXPECT_NE(std::string::npos, text.find(".setposition 0.000000 0.000000 1.000000\n")) << text;

        // drawn twice: the node's own matrix under its parent's each time
        nRenderContext ctx;
        ctx.SetRootNode(parent);
        // Two frames, because under a skin shape node the first render differs from later ones;
        // without a joint both frames must match.
        for (int frame = 0; frame < 2; frame++)
        {
            Frame({&ctx});
            // Group 0 is the parent and group 1 the attachment node.
            ASSERT_EQ(2, sceneServer->GetNumGroups()) << parentClass;
            EXPECT_EQ(node, sceneServer->GetGroupAt(1).sceneNode);
            EXPECT_EQ(vector3(10.0f, 0.0f, 1.0f), sceneServer->GetGroupAt(1).modelTransform.Translation())
                << parentClass << " frame " << frame;
        }
        // Each parent class uses its own path under /usr, so the two runs work on separate nodes.
        parent->Release();
    }
}

TEST_F(SceneTest, AttachmentNodeLockedToTheViewerTakesItsPosition)
{
    nTransformNode* parent = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/p"));
    // A scale of 2 on the parent doubles whatever translation the child ends up with.
    parent->SetScale(vector3(2.0f, 2.0f, 2.0f));
    nAttachmentNode* node = static_cast<nAttachmentNode*>(ks->New("nattachmentnode", "/usr/p/a"));
    // This own position of (5, 5, 5) must not show in the result once the viewer lock is on.
    node->SetPosition(vector3(5.0f, 5.0f, 5.0f));
    node->SetLockViewer(true);
    matrix44 viewer;
    // The viewer matrix holds only a translation, so the viewer's position is (1, 2, 3), which
    // doubled gives the expected (2, 4, 6).
    viewer.Translate(vector3(1.0f, 2.0f, 3.0f));
    nRenderContext ctx;
    ctx.SetRootNode(parent);
    Frame({&ctx}, viewer);
    ASSERT_EQ(2, sceneServer->GetNumGroups());
    // the viewer's position replaces the node's own, then the parent scales
    EXPECT_EQ(vector3(2.0f, 4.0f, 6.0f), sceneServer->GetGroupAt(1).modelTransform.Translation());
}

namespace
{
/// joint 0 at the origin; joint 1 at (2, 0, 0) below it, scaled by 3 in z
void PoseArm(nCharSkeleton& skeleton, const vector3& tip)
{
    const vector3 one(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(skeleton.BeginJoints(2));
    ASSERT_TRUE(skeleton.SetJoint(0, -1, vector3(), quaternion(), one, "root"));
    ASSERT_TRUE(skeleton.SetJoint(1, 0, vector3(2.0f, 0.0f, 0.0f), quaternion(), one, "hand"));
    skeleton.EndJoints();
    // Joint 1's translation and scale are changed after the bind pose is set, and Evaluate
    // recomputes the joint matrices from them; the tests below change joint 1 the same way and
    // call Evaluate again before rendering.
    skeleton.GetJointAt(1).SetTranslation(tip);
    skeleton.GetJointAt(1).SetScale(vector3(1.0f, 1.0f, 3.0f));
    skeleton.Evaluate();
}
}

// A skin shape node at (10, 0, 0) with the attachment node as its child at (0, 0, 1), the
// two-joint skeleton posed with the hand at (2, 0, 0), and a context rooted at the character. The
// skeleton is a member whose address the character keeps, so it lives exactly as long as the
// fixture.
class AttachmentNodeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        this->character = static_cast<nSkinShapeNode*>(ks->New("nskinshapenode", "/usr/char"));
        this->character->SetPosition(vector3(10.0f, 0.0f, 0.0f));
        this->character->SetShader("solid");
        this->weapon = static_cast<nAttachmentNode*>(ks->New("nattachmentnode", "/usr/char/weapon"));
        this->weapon->SetPosition(vector3(0.0f, 0.0f, 1.0f));
        PoseArm(this->skeleton, vector3(2.0f, 0.0f, 0.0f));
        this->character->SetCharSkeleton(&this->skeleton);
        this->ctx.SetRootNode(this->character);
    }
    /// the attachment node's position after one more frame
    vector3 WeaponAfterFrame()
    {
        // EXPECT rather than ASSERT, so a wrong group count is reported and the translation is
        // still returned to the caller's own check.
        Frame({&this->ctx});
        EXPECT_EQ(2, sceneServer->GetNumGroups());
        EXPECT_EQ(this->weapon, sceneServer->GetGroupAt(1).sceneNode);
        return sceneServer->GetGroupAt(1).modelTransform.Translation();
    }

    nSkinShapeNode* character = nullptr;
    nAttachmentNode* weapon = nullptr;
    nCharSkeleton skeleton;
    nRenderContext ctx;
};

TEST_F(AttachmentNodeTest, FollowsTheJointFromTheSecondRenderOn)
{
    // Set through the script command, the same path a loaded file takes.
    Call(weapon, "setjointbyindex", {"1"});
    EXPECT_TRUE(weapon->IsJointSet());
    EXPECT_EQ(vector3(10.0f, 0.0f, 0.0f), WeaponAfterFrame()) << "the first render keeps the initial identity";
    // (0, 0, 1) in the joint's space: scaled to 3, at the joint (2, 0, 0),
    // under the character at (10, 0, 0)
    EXPECT_EQ(vector3(12.0f, 0.0f, 3.0f), WeaponAfterFrame());
    // Moving the joint to (4, 1, 0) gives (0, 0, 3) + (4, 1, 0) + (10, 0, 0) = (14, 1, 3).
    skeleton.GetJointAt(1).SetTranslation(vector3(4.0f, 1.0f, 0.0f));
    skeleton.Evaluate();
    EXPECT_EQ(vector3(14.0f, 1.0f, 3.0f), WeaponAfterFrame()) << "every render takes the joint again";
}

TEST_F(AttachmentNodeTest, AJointChosenAfterARenderIsFollowedAtOnce)
{
    // Once a joint is chosen after a render has already happened, the very next frame follows it,
    // with no identity frame in between.
    EXPECT_EQ(vector3(10.0f, 0.0f, 1.0f), WeaponAfterFrame()) << "no joint: a transform node";
    weapon->SetJointByIndex(1);
    EXPECT_EQ(vector3(12.0f, 0.0f, 3.0f), WeaponAfterFrame());
}

TEST_F(AttachmentNodeTest, AJointOutsideTheSkeletonIsReportedOnceAndChangesNothing)
{
    // Index 7 is accepted when set; only rendering finds that the skeleton has 2 joints.
    weapon->SetJointByIndex(7);
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    // Each of three frames uses the identity as the node's own matrix, so only the character's
    // (10, 0, 0) shows, yet the report is logged a single time.
    for (int frame = 0; frame < 3; frame++)
    {
        EXPECT_EQ(vector3(10.0f, 0.0f, 0.0f), WeaponAfterFrame()) << frame;
    }
    ks->SetLogHandler(nullptr);
    const std::string report = "nAttachmentNode: '/usr/char/weapon' follows joint 7, its character has 2 joints\n";
    EXPECT_EQ(report, log.text);
}

TEST_F(AttachmentNodeTest, TheJointIsSavedAfterTheTransformAndReadBack)
{
    // Index 5 is past the two joints but is saved as given, since the joint is checked only when
    // rendered.
    Call(weapon, "setjointbyindex", {"5"});
    const std::string text = SaveText(character, "char.o2");
    // The joint command follows the position inside the character's tab-indented child block.
    EXPECT_NE(std::string::npos, text.find("\t.setposition 0.000000 0.000000 1.000000\n"
                                           "\t.setjointbyindex 5\n"))
        << text;
    character->Release();
    nRoot* loaded = Load(dir + "char.o2");
    ASSERT_NE(nullptr, loaded);
    nAttachmentNode* again = static_cast<nAttachmentNode*>(loaded->Find("weapon"));
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->IsJointSet()) << "its parent is a skin shape node while the file is read";
    // The index comes back as saved, unchecked against any skeleton.
    EXPECT_EQ(5, again->GetJointIndex());
    loaded->Release();
}
