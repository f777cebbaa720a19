/*
 * Tests combining animations into one. The combined animation appends the groups and key pools of
 * its sources in the order they were added, and moves each copied curve's first key index by the
 * number of keys ahead of its source. While combining, it prints one stats line per group. The
 * fixture loads one source from the binary format and one from the text format, and creates the
 * combined resource through the resource server. Combined groups must sample like their source
 * groups and outlive the release of a source. Unloading drops their groups but keeps their keys.
 * An empty source list gives an empty result, and an unloaded source is fatal.
 */
#include "animtest.h"

#include "anim2/ncombinedanimation.h"

using namespace animtest;

namespace
{
/// 3 groups over 100 keys (x = key index): 25 keys of 0.1 s each; group 0
/// has two interleaved curves, group 2 a collapsed one besides its keys
AnimDesc FirstSource()
{
    AnimDesc a;
    a.groups.push_back({0, 25, 2, 0.1f, 0.0f, 1, {{3, 0, 1, vector4()}, {1, 1, 1, vector4()}}});
    a.groups.push_back({2, 25, 1, 0.1f, 3.0f, 0, {{3, 50, 1, vector4()}}});
    a.groups.push_back({0, 25, 1, 0.1f, 0.0f, 1, {{2, 75, 1, vector4()}, {3, -1, 0, vector4(7, 7, 7, 7)}}});
    a.keys = NumberedKeys(100, 0.0f);
    return a;
}

/// 2 groups over 40 keys (x = 1000 + key index); a curve starts at key 4
AnimDesc SecondSource()
{
    AnimDesc a;
    a.groups.push_back({1, 20, 1, 0.25f, 0.0f, 1, {{3, 4, 1, vector4()}, {0, -1, 0, vector4(1, 2, 3, 4)}}});
    a.groups.push_back({0, 20, 1, 0.5f, 0.0f, 0, {{1, 20, 1, vector4()}}});
    a.keys = NumberedKeys(40, 1000.0f);
    return a;
}

class CombinedTest : public AnimTest
{
protected:
    void SetUp() override
    {
        AnimTest::SetUp();
        this->first = this->LoadOk("first.oax2", Oax2(FirstSource()));
        this->second = this->LoadOk("second.oanim2", Oanim2(SecondSource()));
        // The cast assumes the class created by this name is an nCombinedAnimation.
        this->combined = static_cast<nCombinedAnimation*>(
            rsrcServer->NewResource("ncombinedanimation", "ship_c3anim", nResource::Animation));
    }
    void TearDown() override
    {
        for (nResource* r : {static_cast<nResource*>(this->first), static_cast<nResource*>(this->second),
                             static_cast<nResource*>(this->combined)})
        {
            // A test may release a source itself and null its pointer, so null entries are skipped
            // here.
            if (r)
            {
                r->Release();
            }
        }
        AnimTest::TearDown();
    }

    /// Combine(); what it printed goes to out
    void Combine(std::string& out)
    {
        testing::internal::CaptureStdout();
        this->combined->Combine();
        out = testing::internal::GetCapturedStdout();
    }

    nMemoryAnimation* first = nullptr;
    nMemoryAnimation* second = nullptr;
    nCombinedAnimation* combined = nullptr;
};

/// every curve of the group sampled at a few times
std::vector<vector4> SampleGroup(nAnimation* anim, int group)
{
    std::vector<vector4> values;
    const int numCurves = anim->GetGroupAt(group).GetNumCurves();
    // Times past the end and below zero are included, so the loop handling is compared too.
    for (float t : {0.0f, 0.37f, 1.6f, 4.05f, -0.7f})
    {
        std::vector<vector4> out(static_cast<size_t>(numCurves));
        anim->SampleCurves(t, group, 0, numCurves, out.data());
        values.insert(values.end(), out.begin(), out.end());
    }
    return values;
}
}

TEST_F(CombinedTest, GroupsAndKeysAreAppendedInSourceOrder)
{
    combined->ClearAnimations();
    combined->AddAnimation(first);
    combined->AddAnimation(second);
    std::string out;
    this->Combine(out);
    ASSERT_TRUE(combined->Load());
    EXPECT_EQ(nResource::Valid, combined->GetState());

    ASSERT_EQ(5, combined->GetNumGroups());
    ASSERT_EQ(140, combined->GetNumKeys());
    // Each key takes 16 bytes, so 140 keys give 2240.
    EXPECT_EQ(140 * 16, combined->GetByteSize());
    // Key 100 is the first key of the second source, whose x is 1000 plus its index 0.
    EXPECT_EQ(vector4(1000, 0, 0, 1), combined->GetKeyAt(100));
    const nAnimation::Group& shifted = combined->GetGroupAt(3);
    // Curve first keys move by the 100 keys of the first source: 4 becomes 104 here, and 20
    // becomes 120 in the next group, while a collapsed curve keeps -1.
    EXPECT_EQ(104, shifted.GetCurveAt(0).GetFirstKeyIndex());
    EXPECT_EQ(-1, shifted.GetCurveAt(1).GetFirstKeyIndex());
    EXPECT_EQ(vector4(1, 2, 3, 4), shifted.GetCurveAt(1).GetConstValue());
    EXPECT_EQ(120, combined->GetGroupAt(4).GetCurveAt(0).GetFirstKeyIndex());
    // the fade-in is not carried over
    EXPECT_EQ(0.0f, combined->GetGroupAt(1).GetFadeInFrames());

    // Durations print as whole numbers: 25 keys of 0.1 s show 2, and 20 keys of 0.25 s show 5.
    EXPECT_EQ("Combined Animation Stats : 5 Groups\n"
              "Group 0 : Duration = 2, NumKeys = 25, StartKey = 0\n"
              "Group 1 : Duration = 2, NumKeys = 25, StartKey = 2\n"
              "Group 2 : Duration = 2, NumKeys = 25, StartKey = 0\n"
              "Group 3 : Duration = 5, NumKeys = 20, StartKey = 1\n"
              "Group 4 : Duration = 10, NumKeys = 20, StartKey = 0\n",
              out);

    // every group samples like the source group it came from
    const struct
    {
        nMemoryAnimation* source;
        int group;
    } origins[] = {{first, 0}, {first, 1}, {first, 2}, {second, 0}, {second, 1}};
    std::vector<std::vector<vector4>> before;
    for (int g = 0; g < 5; g++)
    {
        before.push_back(SampleGroup(combined, g));
        EXPECT_EQ(SampleGroup(origins[g].source, origins[g].group), before.back()) << "group " << g;
    }

    // the sources may go; the combination keeps its copies
    second->Release();
    second = nullptr;
    EXPECT_EQ(first, combined->GetAnimationAt(0));
    // The test's release of the second source empties its slot, while the first source stays.
    EXPECT_EQ(nullptr, combined->GetAnimationAt(1));
    for (int g = 0; g < 5; g++)
    {
        EXPECT_EQ(before[size_t(g)], SampleGroup(combined, g)) << "group " << g;
    }

    // unloading drops the groups but keeps the keys for the next Combine()
    combined->Unload();
    EXPECT_TRUE(combined->IsUnloaded());
    EXPECT_EQ(0, combined->GetNumGroups());
    EXPECT_EQ(140, combined->GetNumKeys());
}

TEST_F(CombinedTest, NoSourcesGiveAnEmptyAnimation)
{
    combined->AddAnimation(first);
    combined->ClearAnimations();
    EXPECT_EQ(0, combined->GetNumAnimations());
    std::string out;
    this->Combine(out);
    EXPECT_EQ("Combined Animation Stats : 0 Groups\n", out);
    EXPECT_EQ(0, combined->GetNumGroups());
    EXPECT_EQ(0, combined->GetNumKeys());
}

TEST_F(CombinedTest, SourcesMustBeLoaded)
{
    first->Unload();
    combined->AddAnimation(first);
    EXPECT_OSTREL_FATAL(combined->Combine(), "only loaded animations can be combined");
}
