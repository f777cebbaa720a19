/*
 * Tests the transform node: script commands in degrees against radians stored inside, a matrix
 * composed from scale pivot, scale, rotation pivot, Euler angles or quaternion and position, a
 * saved form holding only non-default values, and a whole-matrix setter that overrides the
 * components. Further cases run nodes through the scene server, checking the groups Attach opens,
 * animators applied before composing, and viewer locking. Small helpers give a tolerant vector
 * comparison with a readable failure, parse three floats from a command reply, and create a node
 * at a kernel path.
 */
#include "scenetest.h"

#include "gfx2/ngfxserver2.h"
#include "mathlib/nmath.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-5f)
{
    // Succeeds when every component is within the tolerance; on failure the message prints both
    // vectors in full.
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Parses a three-float command reply such as "90 0 0" into a vector; a reply with fewer numbers
// fails the test but still returns the vector.
vector3 Floats3(const std::string& text)
{
    vector3 v;
    EXPECT_EQ(3, sscanf(text.c_str(), "%f %f %f", &v.x, &v.y, &v.z)) << text;
    return v;
}

nTransformNode* NewNode(nKernelServer* ks, const char* path)
{
    return static_cast<nTransformNode*>(ks->New("ntransformnode", path));
}
}

TEST_F(SceneTest, EulerDegreesInScriptsRadiansInside)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    Call(node, "seteuler", {"90", "0", "0"});
    EXPECT_TRUE(Near(vector3(90.0f, 0.0f, 0.0f), Floats3(Call(node, "geteuler")), 1e-4f));
    // Exact equality: the script's 90 degrees is stored as exactly the radian value n_deg2rad
    // gives.
    EXPECT_EQ(n_deg2rad(90.0f), node->GetEuler().x);
    // A 90 degree turn about x maps (0,1,0) to (0,0,1).
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 1.0f), node->GetTransform().TransformPoint(vector3(0.0f, 1.0f, 0.0f))))
        << "about x by 90 degrees, y goes to z";

    // the quaternion takes over, the euler angles are kept for reading
    Call(node, "setquat", {"0", "0.70710677", "0", "0.70710677"});
    EXPECT_TRUE(Near(vector3(90.0f, 0.0f, 0.0f), Floats3(Call(node, "geteuler")), 1e-4f));
    const vector3 byQuat = node->GetTransform().TransformPoint(vector3(1.0f, 0.0f, 0.0f));
    // The quaternion (0, sin 45°, 0, cos 45°) is 90 degrees about y, which maps (1,0,0) to
    // (0,0,-1).
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, -1.0f), byQuat)) << "90 degrees about y";
    // one euler component brings the euler angles back, all three of them
    Call(node, "seteulery", {"0"});
    // With y set to 0 the kept Euler angles are (90,0,0) again, so y once more maps to z, as
    // before the quaternion.
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 1.0f), node->GetTransform().TransformPoint(vector3(0.0f, 1.0f, 0.0f))));
}

TEST_F(SceneTest, ComposedMatrixScalesAndRotatesAboutThePivots)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    Call(node, "setscalepivot", {"1", "0", "0"});
    Call(node, "setscale", {"2", "2", "2"});
    Call(node, "setrotatepivot", {"0", "1", "0"});
    Call(node, "seteulerz", {"90"});
    Call(node, "setposx", {"10"});
    // scale about (1,0,0): (2,0,0) -> (3,0,0); rotate 90 about z around
    // (0,1,0): (3,-1,0) -> (1,3,0) -> (1,4,0); then +10 in x
    EXPECT_TRUE(Near(vector3(11.0f, 4.0f, 0.0f), node->GetTransform().TransformPoint(vector3(2.0f, 0.0f, 0.0f))));
    // Setting a pivot raises its flag, which the readers report as "true".
    EXPECT_EQ("true", Call(node, "hasscalepivot"));
    EXPECT_EQ("true", Call(node, "hasrotatepivot"));
    EXPECT_EQ("2 2 2", Call(node, "getscale"));
    EXPECT_EQ("10 0 0", Call(node, "getposition"));
}

TEST_F(SceneTest, TransformNodeSavesWhatDiffersFromTheDefaults)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    // 0.0001 is saved because position is compared to zero exactly, not within a tolerance.
    Call(node, "setposz", {"0.0001"});
    EXPECT_NE(std::string::npos, SaveText(node, "t.o2").find(".setposition 0.000000 0.000000 0.000100\n"))
        << "exact comparison, no tolerance";

    Call(node, "setactive", {"false"});
    Call(node, "setlockviewer", {"true"});
    // The quaternion (0,0,1,0) is a half turn about z.
    Call(node, "setquat", {"0", "0", "1", "0"});
    Call(node, "setscale", {"1", "1", "1.5"});
    Call(node, "setrotatepivot", {"0", "2", "0"});
    // A zero scale pivot equals the default, so it is left out of the saved text.
    Call(node, "setscalepivot", {"0", "0", "0"});
    const std::string text = SaveText(node, "t.o2");
    // After the rotation pivot the text goes straight on to "# ---": with a quaternion set no
    // Euler line is saved, and the zero scale pivot writes nothing.
    EXPECT_NE(std::string::npos, text.find(".setactive false\n"
                                           ".setlockviewer true\n"
                                           ".setposition 0.000000 0.000000 0.000100\n"
                                           ".setquat 0.000000 0.000000 1.000000 0.000000\n"
                                           ".setscale 1.000000 1.000000 1.500000\n"
                                           ".setrotatepivot 0.000000 2.000000 0.000000\n"
                                           "# ---"))
        << text;
    EXPECT_EQ("true", Call(node, "hasscalepivot")) << "set to zero: the flag stays, nothing is saved";

    // the whole-matrix setter is not saved
    nTransformNode* other = NewNode(ks, "/usr/o");
    matrix44 m;
    m.Translate(vector3(1.0f, 2.0f, 3.0f));
    other->SetTransform(m);
    // No ".set" line at all, so the translated matrix is lost on save.
    EXPECT_EQ(std::string::npos, SaveText(other, "o.o2").find(".set"));
}

// Once a whole matrix has been set, component setters still store their values, which the readers
// report, but the composed matrix is not rebuilt from them.
TEST_F(SceneTest, WholeMatrixWinsOverLaterComponents)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    matrix44 m;
    m.Translate(vector3(5.0f, 0.0f, 0.0f));
    node->SetTransform(m);
    Call(node, "setposition", {"0", "7", "0"});
    EXPECT_EQ("0 7 0", Call(node, "getposition"));
    EXPECT_EQ(vector3(5.0f, 0.0f, 0.0f), node->GetTransform().Translation()) << "the node does not move";
}

TEST_F(SceneTest, AttachOpensOneGroupPerActiveTransformNode)
{
    // ship (transform) > hull (transform) > turret (transform), plus a
    // plain scene node between hull and its child, and an inactive branch
    nTransformNode* ship = NewNode(ks, "/usr/ship");
    nTransformNode* hull = NewNode(ks, "/usr/ship/hull");
    ks->New("nscenenode", "/usr/ship/hull/plain");
    nTransformNode* turret = NewNode(ks, "/usr/ship/hull/plain/turret");
    nTransformNode* hidden = NewNode(ks, "/usr/ship/hidden");
    NewNode(ks, "/usr/ship/hidden/below");
    ship->SetPosition(vector3(100.0f, 0.0f, 0.0f));
    hull->SetScale(vector3(2.0f, 2.0f, 2.0f));
    turret->SetPosition(vector3(0.0f, 1.0f, 0.0f));
    hidden->SetActive(false);

    nRenderContext ctx;
    ctx.SetRootNode(ship);
    matrix44 world;
    world.Translate(vector3(0.0f, 0.0f, -50.0f));
    ctx.SetTransform(world);
    // BeginScene takes the viewer's matrix; identity here, so only the context's world transform
    // moves the groups.
    sceneServer->BeginScene(matrix44());
    sceneServer->Attach(&ctx);
    sceneServer->EndScene();

    // Three groups: ship, hull and turret. The inactive node opens none, and the node below it is
    // never reached.
    ASSERT_EQ(3, sceneServer->GetNumGroups()) << "the inactive node hides itself and what is below";
    EXPECT_EQ(ship, sceneServer->GetGroupAt(0).sceneNode);
    EXPECT_EQ(-1, sceneServer->GetGroupAt(0).parentIndex);
    EXPECT_EQ(hull, sceneServer->GetGroupAt(1).sceneNode);
    EXPECT_EQ(0, sceneServer->GetGroupAt(1).parentIndex);
    EXPECT_EQ(turret, sceneServer->GetGroupAt(2).sceneNode);
    EXPECT_EQ(1, sceneServer->GetGroupAt(2).parentIndex) << "a plain node opens no group";
    // The context's group index is left at the last group opened, the turret's.
    EXPECT_EQ(2, ctx.GetSceneGroupIndex());
    // turret (0,1,0) scaled by the hull: (0,2,0), + ship (100,2,0), + world
    EXPECT_EQ(vector3(100.0f, 2.0f, -50.0f), sceneServer->GetGroupAt(2).modelTransform.Translation());
}

TEST_F(SceneTest, TransformAnimatorsRunBeforeTheMatrixIsComposed)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    // The test animator writes a fixed position into the node it animates.
    nTestAnimator* anim = static_cast<nTestAnimator*>(ks->New("ntestanimator", "/usr/t/move"));
    anim->position = vector3(0.0f, 3.0f, 0.0f);
    // The animator is named relative to the node, and it is a child of the node.
    Call(node, "addanimator", {"move"});
    nRenderContext ctx;
    ctx.SetRootNode(node);
    sceneServer->BeginScene(matrix44());
    sceneServer->Attach(&ctx);
    sceneServer->EndScene();
    ASSERT_EQ(1, sceneServer->GetNumGroups());
    // The group's matrix already carries the animated (0,3,0), so the animator ran before the
    // matrix was composed.
    EXPECT_EQ(vector3(0.0f, 3.0f, 0.0f), sceneServer->GetGroupAt(0).modelTransform.Translation());
    // Exactly one log entry, so the animator ran once, for node t.
    EXPECT_EQ((std::vector<std::string>{"move@t cwd t"}), SceneLog());
}

// The locked node's translation becomes the viewer's position. Its own position (1,1,1) and the
// parent's offset drop out, while the parent's scale and the node's rotation stay.
TEST_F(SceneTest, LockedToTheViewerOnlyTheTranslationFollowsTheCamera)
{
    nTransformNode* parent = NewNode(ks, "/usr/sky");
    nTransformNode* node = NewNode(ks, "/usr/sky/dome");
    parent->SetScale(vector3(3.0f, 3.0f, 3.0f));
    node->SetPosition(vector3(1.0f, 1.0f, 1.0f));
    Call(node, "seteulerz", {"90"});
    Call(node, "setlockviewer", {"true"});
    EXPECT_EQ("true", Call(node, "getlockviewer"));
    // the scene's view is the inverse of the viewer's world matrix
    matrix44 viewer;
    viewer.Translate(vector3(7.0f, 8.0f, 9.0f));

    nRenderContext ctx;
    ctx.SetRootNode(parent);
    sceneServer->BeginScene(viewer);
    sceneServer->Attach(&ctx);
    sceneServer->EndScene();
    ASSERT_EQ(2, sceneServer->GetNumGroups());
    const matrix44& m = sceneServer->GetGroupAt(1).modelTransform;
    EXPECT_EQ(vector3(7.0f, 8.0f, 9.0f), m.Translation()) << "the viewer's position";
    // rotation by the node and scale by the parent still apply
    EXPECT_TRUE(Near(vector3(7.0f, 11.0f, 9.0f), m.TransformPoint(vector3(1.0f, 0.0f, 0.0f))));
}

// Each one-component command changes only its own component, and the cases run in order, so every
// expected value keeps the changes made before it.
TEST_F(SceneTest, OneComponentCommandsKeepTheOtherTwoAndTheReadersAnswerWhatWasSet)
{
    nTransformNode* node = NewNode(ks, "/usr/t");
    Call(node, "setposition", {"1", "2", "3"});
    Call(node, "seteuler", {"10", "20", "30"});
    const struct
    {
        const char* cmd;
        const char* value;
        const char* reader;
        vector3 expected;
    } cases[] = {
        {"setposx", "7", "getposition", vector3(7.0f, 2.0f, 3.0f)},
        {"setposy", "8", "getposition", vector3(7.0f, 8.0f, 3.0f)},
        {"setposz", "9", "getposition", vector3(7.0f, 8.0f, 9.0f)},
        {"seteulerx", "40", "geteuler", vector3(40.0f, 20.0f, 30.0f)},
        {"seteulery", "50", "geteuler", vector3(40.0f, 50.0f, 30.0f)},
        {"seteulerz", "60", "geteuler", vector3(40.0f, 50.0f, 60.0f)},
    };
    for (const auto& c : cases)
    {
        Call(node, c.cmd, {c.value});
        EXPECT_TRUE(Near(c.expected, Floats3(Call(node, c.reader)), 1e-4f)) << c.cmd;
    }

    Call(node, "setscalepivot", {"1", "-2", "3"});
    Call(node, "setrotatepivot", {"-4", "5", "0.5"});
    // Readers reply in the shortest float form, "0.5" rather than "0.500000", unlike the saved
    // text.
    EXPECT_EQ("1 -2 3", Call(node, "getscalepivot"));
    EXPECT_EQ("-4 5 0.5", Call(node, "getrotatepivot"));
    Call(node, "setquat", {"0", "0.6", "0", "0.8"});
    EXPECT_EQ("0 0.6 0 0.8", Call(node, "getquat"));
    EXPECT_EQ("true", Call(node, "getactive"));
    Call(node, "setactive", {"false"});
    EXPECT_EQ("false", Call(node, "getactive"));
}
