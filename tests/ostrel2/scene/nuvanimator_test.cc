/*
 * Tests the UV animator, which holds position, Euler and scale keys separately for each of the uv
 * layers 0 to 3. At the context's "time", Animate writes interpolated values into a shader node
 * only for the layers and kinds that have keys. Euler keys are given and read back in degrees but
 * stored in radians, the saved form goes layer by layer, and commands with a bad layer or key
 * index log a message and change nothing.
 */
#include "animatortest.h"

#include "mathlib/nmath.h"
#include "scene/nabstractshadernode.h"
#include "scene/nuvanimator.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
nUvAnimator* NewUvAnimator(nKernelServer* ks, const char* path)
{
    return static_cast<nUvAnimator*>(ks->New("nuvanimator", path));
}
}

// Each kind is keyed on a different layer, so every other layer and kind must keep its preset
// (9,9).
TEST_F(AnimatorTest, UvAnimatorMovesOnlyTheLayersWithKeys)
{
    nAbstractShaderNode* node = static_cast<nAbstractShaderNode*>(ks->New("nabstractshadernode", "/usr/mat"));
    nUvAnimator* anim = NewUvAnimator(ks, "/usr/mat/uv");
    EXPECT_EQ(nAnimator::Shader, anim->GetAnimatorType());
    Call(anim, "addposkey", {"2", "0", "0", "0"});
    Call(anim, "addposkey", {"2", "1", "1", "0"});
    Call(anim, "addeulerkey", {"1", "0", "0", "0"});
    Call(anim, "addeulerkey", {"1", "2", "90", "0"});
    Call(anim, "addscalekey", {"3", "0", "1", "1"});
    Call(anim, "addscalekey", {"3", "1", "3", "1"});
    for (int layer = 0; layer < 4; layer++)
    {
        node->SetUvPos(layer, vector2(9.0f, 9.0f));
        node->SetUvEuler(layer, vector2(9.0f, 9.0f));
        node->SetUvScale(layer, vector2(9.0f, 9.0f));
    }
    nRenderContext ctx;
    // Under the default loop, 1.25 s wraps to 0.25 s on layer 2's one-second position keys, giving
    // 0.25 between 0 and 1. On layer 1's two-second Euler keys it is 1.25/2 of 90, or 56.25
    // degrees, and on layer 3's scale keys from 1 to 3 it is 1.5.
    SetFloat(ctx, "time", 1.25f);
    anim->Animate(node, &ctx);
    const vector2 untouched(9.0f, 9.0f);
    EXPECT_EQ(vector2(0.25f, 0.0f), node->GetUvPos(2));
    EXPECT_EQ(untouched, node->GetUvEuler(2));
    EXPECT_EQ(untouched, node->GetUvScale(2));
    EXPECT_TRUE(node->GetUvEuler(1).IsEqual(vector2(n_deg2rad(56.25f), 0.0f), 1e-5f)) << "radians inside";
    EXPECT_EQ(untouched, node->GetUvPos(1));
    EXPECT_TRUE(node->GetUvScale(3).IsEqual(vector2(1.5f, 1.0f), 1e-5f));
    for (int layer : {0, 1, 3})
    {
        EXPECT_EQ(untouched, node->GetUvPos(layer)) << layer;
    }
    EXPECT_EQ(untouched, node->GetUvScale(0));
    EXPECT_EQ(untouched, node->GetUvEuler(0));
}

TEST_F(AnimatorTest, UvEulerKeysAreDegreesOutsideAndTheSavedFormGoesLayerByLayer)
{
    nUvAnimator* anim = NewUvAnimator(ks, "/usr/uv");
    Call(anim, "addeulerkey", {"0", "0", "45", "0"});
    // 45 degrees is stored as about 0.7854 radians and read back by the command as 45.
    EXPECT_NEAR(0.7854f, anim->GetEulerKeys(0)[0].GetValue().x, 1e-4f);
    EXPECT_EQ("0 45 0", Call(anim, "geteulerkeyat", {"0", "0"}));
    Call(anim, "addscalekey", {"1", "0.5", "2", "2"});
    Call(anim, "addposkey", {"1", "0", "0.5", "0.25"});
    Call(anim, "addposkey", {"0", "1", "1", "1"});
    // Counts are per layer: one position key in layer 0, one scale key in layer 1 and none in
    // layer 3.
    EXPECT_EQ("1 1 0", Call(anim, "getnumposkeys", {"0"}) + " " + Call(anim, "getnumscalekeys", {"1"}) + " " +
                           Call(anim, "getnumeulerkeys", {"3"}));
    EXPECT_EQ("0.5 2 2", Call(anim, "getscalekeyat", {"1", "0"}));
    EXPECT_EQ("0 0.5 0.25", Call(anim, "getposkeyat", {"1", "0"}));
    const std::string text = SaveText(anim, "uv.o2");
    // Layer 0 is saved before layer 1 even though its position key was added later. Within a layer
    // the position keys come first, then Euler, then scale.
    EXPECT_NE(std::string::npos, text.find(".setlooptype \"loop\"\n"
                                           ".addposkey 0 1.000000 1.000000 1.000000\n"
                                           ".addeulerkey 0 0.000000 45.000000 0.000000\n"
                                           ".addposkey 1 0.000000 0.500000 0.250000\n"
                                           ".addscalekey 1 0.500000 2.000000 2.000000\n"
                                           "# ---"))
        << text;
}

TEST_F(AnimatorTest, UvCommandsRefuseLayersOutsideZeroToThreeAndKeysOutsideTheLayer)
{
    nUvAnimator* anim = NewUvAnimator(ks, "/usr/uv");
    struct Case
    {
        const char* cmd;
        std::vector<std::string> args;
        const char* result;
        const char* message;
    };
    // Add commands return nothing, while readers return 0 or a zero vector. A bad layer is
    // reported before any key check, and a key index is checked against the layer's count.
    const Case cases[] = {
        {"addposkey", {"4", "0", "1", "1"}, "", "*** addposkey: '/usr/uv' has no uv layer 4, only 0 to 3\n"},
        {"addeulerkey", {"-1", "0", "1", "1"}, "", "*** addeulerkey: '/usr/uv' has no uv layer -1, only 0 to 3\n"},
        {"addscalekey", {"7", "0", "1", "1"}, "", "*** addscalekey: '/usr/uv' has no uv layer 7, only 0 to 3\n"},
        {"getnumposkeys", {"4"}, "0", "*** getnumposkeys: '/usr/uv' has no uv layer 4, only 0 to 3\n"},
        {"getposkeyat", {"5", "0"}, "0 0 0", "*** getposkeyat: '/usr/uv' has no uv layer 5, only 0 to 3\n"},
        {"geteulerkeyat", {"0", "0"}, "0 0 0", "*** geteulerkeyat: no key 0 in uv layer 0 of '/usr/uv', it has 0\n"},
        {"getscalekeyat", {"3", "-2"}, "0 0 0",
         "*** getscalekeyat: no key -2 in uv layer 3 of '/usr/uv', it has 0\n"},
    };
    for (const Case& c : cases)
    {
        TakeLog();
        EXPECT_EQ(c.result, Call(anim, c.cmd, c.args)) << c.cmd;
        EXPECT_EQ(c.message, TakeLog()) << c.cmd;
    }
    // The refused add commands left no key in any layer.
    for (int layer = 0; layer < 4; layer++)
    {
        EXPECT_EQ(0, anim->GetPosKeys(layer).Size() + anim->GetEulerKeys(layer).Size() + anim->GetScaleKeys(layer).Size());
    }
}
