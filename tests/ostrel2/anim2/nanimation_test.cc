#include "animtest.h"

#include "mathlib/nmath.h"

#include <cmath>

using namespace animtest;

namespace
{
const float Sin45 = std::sin(n_deg2rad(45.0f));
const float Cos45 = std::cos(n_deg2rad(45.0f));

/// Groups of 10 keys of 0.1 s with two interleaved curves (stride 2): a
/// linear curve whose key k is (k, 0, 0, 1) and a step curve whose key k is
/// (100 + k, 0, 0, 1). Group 0 repeats from key 0, group 1 repeats from key
/// 3, group 2 clamps. Group 3 holds a collapsed curve of type none; group 4
/// two quaternion curves over two keys of 1 s.
AnimDesc SamplingAnim()
{
    AnimDesc a;
    const int loops[] = {1, 1, 0};
    const int startKeys[] = {0, 3, 0};
    for (int g = 0; g < 3; g++)
    {
        const int base = 20 * g;
        a.groups.push_back({startKeys[g], 10, 2, 0.1f, 0.0f, loops[g],
                            {{3, base, 1, vector4()}, {1, base + 1, 1, vector4()}}});
        for (int k = 0; k < 10; k++)
        {
            a.keys.push_back(vector4(float(k), 0.0f, 0.0f, 1.0f));
            a.keys.push_back(vector4(100.0f + float(k), 0.0f, 0.0f, 1.0f));
        }
    }
    a.groups.push_back({0, 1, 1, 1.0f, 0.0f, 0, {{0, -1, 0, vector4(1, 2, 3, 4)}}});
    a.groups.push_back({0, 2, 2, 1.0f, 0.0f, 0, {{2, 60, 1, vector4()}, {2, 61, 1, vector4()}}});
    // the second key of curve 0 is the 90 degree turn about z written with
    // the opposite sign, so the two keys have a negative dot product
    a.keys.push_back(vector4(0, 0, 0, 1));
    a.keys.push_back(vector4(0, 0, 0, 1));
    a.keys.push_back(vector4(0, 0, -Sin45, -Cos45));
    a.keys.push_back(vector4(0, 0, 0.1f, 0.995f));
    return a;
}

class SamplingTest : public AnimTest
{
protected:
    void SetUp() override
    {
        AnimTest::SetUp();
        this->anim = this->LoadOk("sampling.oax2", Oax2(SamplingAnim()));
    }
    void TearDown() override
    {
        this->anim->Release();
        AnimTest::TearDown();
    }

    nMemoryAnimation* anim = nullptr;
};
}

TEST_F(SamplingTest, KeysAndInbetweensFollowLoopTypeAndStartKey)
{
    const struct
    {
        int group;
        float time;
        float linear, step;
        float linearStart, stepStart;
    } cases[] = {
        // repeating from key 0: 1.05 s lies halfway between keys 0 and 1,
        // 0.95 s between the last key and the first
        {0, 1.05f, 0.5f, 100, 0, 100},
        {0, 0.95f, 4.5f, 109, 0, 100},
        {0, 0.0f, 0, 100, 0, 100},
        {0, 0.19f, 1.9f, 101, 0, 100},
        // frames truncate toward zero, negative indices wrap
        {0, -0.15f, 9, 109, 0, 100},
        // repeating from key 3: time 0 is key 7; the step start value is
        // still the curve's first key
        {1, 0.0f, 7, 107, 7, 100},
        {1, 0.05f, 7.5f, 107, 7, 100},
        {1, 0.15f, 8.5f, 108, 7, 100},
        // clamping: past the end the last key, before the start the first
        {2, 2.0f, 9, 109, 0, 100},
        {2, 0.95f, 9, 109, 0, 100},
        {2, -0.5f, 0, 100, 0, 100},
        {2, 0.45f, 4.5f, 104, 0, 100},
    };
    for (const auto& c : cases)
    {
        vector4 out[2];
        anim->SampleCurves(c.time, c.group, 0, 2, out);
        const nAnimation::Group& group = anim->GetGroupAt(c.group);
        EXPECT_NEAR(c.linear, out[0].x, 1e-4f) << "group " << c.group << " at " << c.time;
        EXPECT_EQ(c.step, out[1].x) << "group " << c.group << " at " << c.time;
        EXPECT_NEAR(c.linearStart, group.GetCurveAt(0).GetStartValue().x, 1e-4f) << c.group << " " << c.time;
        EXPECT_EQ(c.stepStart, group.GetCurveAt(1).GetStartValue().x) << c.group << " " << c.time;
    }

    // one curve out of the middle of a group
    vector4 one;
    anim->SampleCurves(0.95f, 0, 1, 1, &one);
    EXPECT_EQ(vector4(109, 0, 0, 1), one);

    // the indices are offsets into the interleaved pool
    int k0 = -1, k1 = -1;
    float inbetween = -1.0f;
    anim->GetGroupAt(0).TimeToIndex(0.95f, k0, k1, inbetween);
    EXPECT_EQ(18, k0);
    EXPECT_EQ(0, k1);
    EXPECT_NEAR(0.5f, inbetween, 1e-4f);
    EXPECT_NEAR(1.0f, anim->GetDuration(0), 1e-6f);
}

TEST_F(SamplingTest, OnlySamplingWritesTheStartValuesOfTheCurvesItSamples)
{
    nAnimation::Group& group = anim->GetGroupAt(1);
    nAnimation::Curve& linear = group.GetCurveAt(0);
    nAnimation::Curve& step = group.GetCurveAt(1);
    nAnimation::Curve& collapsed = anim->GetGroupAt(3).GetCurveAt(0);
    for (const nAnimation::Curve* curve : {&linear, &step, &collapsed})
    {
        EXPECT_EQ(vector4(0, 0, 0, 0), curve->GetStartValue()) << "nothing sampled yet";
    }

    // a value set by hand lasts until the curve is sampled, and only then
    const vector4 byHand(9, 9, 9, 9);
    linear.SetStartValue(byHand);
    step.SetStartValue(byHand);
    vector4 out[2];
    anim->SampleCurves(0.5f, 1, 1, 1, out);
    EXPECT_EQ(byHand, linear.GetStartValue());
    EXPECT_EQ(vector4(100, 0, 0, 1), step.GetStartValue());
    anim->SampleCurves(0.5f, 1, 0, 2, out);
    EXPECT_EQ(vector4(7, 0, 0, 1), linear.GetStartValue());

    collapsed.SetStartValue(byHand);
    anim->SampleCurves(0.5f, 3, 0, 1, out);
    EXPECT_EQ(vector4(1, 2, 3, 4), collapsed.GetStartValue());
}

TEST_F(SamplingTest, CollapsedCurveGivesItsConstantWhateverItsType)
{
    for (float t : {-3.0f, 0.0f, 0.5f, 1.0f, 250.0f})
    {
        vector4 out;
        anim->SampleCurves(t, 3, 0, 1, &out);
        EXPECT_EQ(vector4(1, 2, 3, 4), out) << t;
        EXPECT_EQ(vector4(1, 2, 3, 4), anim->GetGroupAt(3).GetCurveAt(0).GetStartValue());
    }
}

TEST_F(SamplingTest, QuaternionsTakeTheShortArc)
{
    vector4 out[2];
    anim->SampleCurves(0.5f, 4, 0, 2, out);
    // the first key is negated, so halfway is a 45 degree turn about z (with
    // the sign of the negated key), not the long way round
    const float s = std::sin(n_deg2rad(22.5f));
    const float c = std::cos(n_deg2rad(22.5f));
    EXPECT_TRUE(out[0].IsEqual(vector4(0, 0, -s, -c), 1e-5f))
        << out[0].x << " " << out[0].y << " " << out[0].z << " " << out[0].w;
    quaternion q(out[0].x, out[0].y, out[0].z, out[0].w);
    const vector3 turned = q.Rotate(vector3(1, 0, 0));
    EXPECT_NEAR(Cos45, turned.x, 1e-5f);
    EXPECT_NEAR(Sin45, turned.y, 1e-5f);
    // keys closer than the threshold interpolate linearly
    EXPECT_TRUE(out[1].IsEqual(vector4(0, 0, 0.05f, 0.9975f), 1e-6f)) << out[1].z << " " << out[1].w;
}

TEST_F(SamplingTest, IsInbetweenWrapsOnlyRepeatingGroups)
{
    const struct
    {
        int group;
        float t, s, e;
        bool inside;
    } cases[] = {
        {2, 0.5f, 0.2f, 0.8f, true},  {2, 0.9f, 0.2f, 0.8f, false}, {2, 1.5f, 1.2f, 1.8f, true},
        {0, 0.5f, 1.2f, 1.8f, true},  {0, 1.5f, 1.2f, 1.8f, false}, {0, 0.05f, 0.9f, 1.1f, true},
        {0, 0.95f, 0.9f, 1.1f, true}, {0, 0.5f, 0.9f, 1.1f, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.inside, anim->GetGroupAt(c.group).IsInbetween(c.t, c.s, c.e))
            << "group " << c.group << ": " << c.t << " in " << c.s << " .. " << c.e;
    }
}

TEST_F(AnimTest, KeyedCurveWithoutInterpolationEndsTheProgramWhenSampled)
{
    AnimDesc a;
    a.groups.push_back({0, 2, 1, 0.5f, 0.0f, 1, {{0, 0, 1, vector4()}}});
    a.keys = NumberedKeys(2, 0.0f);
    nMemoryAnimation* anim = this->LoadOk("none.oanim2", Oanim2(a));
    vector4 out;
    EXPECT_OSTREL_FATAL(anim->SampleCurves(0.2f, 0, 0, 1, &out),
                        "nMemoryAnimation::SampleCurves\\(\\): invalid curveIpolType 0!");
    anim->Release();
}

TEST(AnimationGroupTest, GroupWithoutKeysIndexesNothing)
{
    // a default group, as an oanim2 file leaves the groups it never fills
    nAnimation::Group group;
    EXPECT_EQ(nAnimation::Group::Repeat, group.GetLoopType());
    EXPECT_EQ(0, group.GetNumCurves());
    for (float t : {0.0f, 1.0f, -1.0f, NAN, INFINITY})
    {
        int k0 = -1, k1 = -1;
        float inbetween = -1.0f;
        group.TimeToIndex(t, k0, k1, inbetween);
        EXPECT_EQ(0, k0);
        EXPECT_EQ(0, k1);
        EXPECT_EQ(0.0f, inbetween);
    }

    // absurd times stay inside the keys
    group.SetNumKeys(10);
    group.SetKeyTime(0.1f);
    group.SetKeyStride(3);
    group.SetStartKey(-2000000000);
    for (float t : {1e30f, -1e30f, NAN, INFINITY, -INFINITY})
    {
        int k0 = -1, k1 = -1;
        float inbetween = -1.0f;
        group.TimeToIndex(t, k0, k1, inbetween);
        EXPECT_TRUE(k0 >= 0 && k0 <= 27 && k0 % 3 == 0) << t << ": " << k0;
        EXPECT_TRUE(k1 >= 0 && k1 <= 27 && k1 % 3 == 0) << t << ": " << k1;
        EXPECT_TRUE(inbetween >= 0.0f && inbetween <= 1.0f) << t;
    }
}
