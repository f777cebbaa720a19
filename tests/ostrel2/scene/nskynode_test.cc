/*
 * Drives an nSkyNode one frame at a time. A render context carries the variable "time" and has the
 * sky as its root; Update writes that variable and runs Frame. The asserts show the sky time
 * advancing by the elapsed global time times the time factor, wrapped into the period, and each
 * element's states around that time being blended into the element's shader parameters. Elements
 * are child shader nodes registered by type, states are nSkyState children added to an element at
 * a sky time and kept sorted, and links let a dome, light or cloud read a sun.
 */
#include "scenetest.h"

#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "scene/nskynode.h"
#include "scene/nskystate.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"
#include "variable/nvariableserver.h"

#include <cmath>

using cmdcall::Call;

namespace
{
::testing::AssertionResult Near(const vector4& expected, const vector4& actual, float tol = 1e-4f)
{
    // Passes when each of the four components lies within tol, the bound included; on failure both
    // vectors are printed.
    if ((std::fabs(expected.x - actual.x) <= tol) && (std::fabs(expected.y - actual.y) <= tol) &&
        (std::fabs(expected.z - actual.z) <= tol) && (std::fabs(expected.w - actual.w) <= tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << "), got (" << actual.x << ", " << actual.y << ", "
                                         << actual.z << ", " << actual.w << ")";
}

::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-4f)
{
    // Both w components are set to 0, so only x, y and z take part in the comparison.
    return Near(vector4(expected.x, expected.y, expected.z, 0.0f), vector4(actual.x, actual.y, actual.z, 0.0f), tol);
}

vector4 Vec(const nAbstractShaderNode* node, nShaderState::Param p)
{
    // A missing parameter fails the test but yields a zero vector instead of reading an argument
    // the node lacks; Flt and Int below do the same with 0.
    EXPECT_TRUE(node->HasParam(p)) << nShaderState::ParamToString(p);
    return node->HasParam(p) ? node->GetShaderArg(p).GetVector4() : vector4();
}

float Flt(const nAbstractShaderNode* node, nShaderState::Param p)
{
    EXPECT_TRUE(node->HasParam(p)) << nShaderState::ParamToString(p);
    return node->HasParam(p) ? node->GetShaderArg(p).GetFloat() : 0.0f;
}

int Int(const nAbstractShaderNode* node, nShaderState::Param p)
{
    EXPECT_TRUE(node->HasParam(p)) << nShaderState::ParamToString(p);
    return node->HasParam(p) ? node->GetShaderArg(p).GetInt() : 0;
}

/// a sky at /usr/sky attached with a context that carries "time"
class SkyTest : public SceneTest
{
protected:
    // The time variable starts at 0 in the context and the sky is the context's root, so every
    // Frame updates it; a test that swaps in another sky must reset the root.
    void SetUp() override
    {
        SceneTest::SetUp();
        this->sky = static_cast<nSkyNode*>(ks->New("nskynode", "/usr/sky"));
        this->timeHandle = nVariableServer::Instance()->GetVariableHandle("time");
        this->ctx.AddVariable(nVariable(this->timeHandle, 0.0f));
        this->ctx.SetRootNode(this->sky);
    }

    /// the sky replaced by a new one
    void FreshSky()
    {
        // The old sky is released before a new one is made at /usr/sky, and the context is pointed
        // at the new node so the next Update drives it.
        sky->Release();
        sky = static_cast<nSkyNode*>(ks->New("nskynode", "/usr/sky"));
        ctx.SetRootNode(sky);
    }

    /// one frame at the global time
    void Update(float globalTime, const matrix44& viewer = matrix44())
    {
        // Writing the variable before Frame is what hands the sky its global time; the viewer
        // matrix is passed on to Frame.
        this->ctx.GetVariable(this->timeHandle)->SetFloat(globalTime);
        Frame({&this->ctx}, viewer);
    }

    /// a state child of the sky
    nSkyState* NewState(const char* name)
    {
        return static_cast<nSkyState*>(ks->New("nskystate", (std::string("/usr/sky/") + name).c_str()));
    }

    /// an element child of that class, not yet added
    nAbstractShaderNode* NewChild(const char* className, const char* name)
    {
        return static_cast<nAbstractShaderNode*>(ks->New(className, (std::string("/usr/sky/") + name).c_str()));
    }

    /// a generic element with a state per (time, Intensity0) pair
    nAbstractShaderNode* GenericWithStates(const std::vector<std::pair<float, float>>& states)
    {
        // State i is named "s" plus i, sets only Intensity0 to the pair's second value and is
        // added to "gen" at the pair's first. With {{0, 0}, {50, 50}}, period 100 and factor 1,
        // Intensity0 equals the sky time between 0 and 50, which the NaN, refresh and inactive
        // tests read back.
        nAbstractShaderNode* node = NewChild("nabstractshadernode", "gen");
        sky->AddElement(nSkyNode::Generic, "gen");
        for (size_t i = 0; i < states.size(); i++)
        {
            const std::string name = "s" + std::to_string(i);
            NewState(name.c_str())->SetFloat(nShaderState::Intensity0, states[i].second);
            sky->AddState("gen", name.c_str(), states[i].first);
        }
        return node;
    }

    nSkyNode* sky = nullptr;
    nVariable::Handle timeHandle = nVariable::InvalidHandle;
    nRenderContext ctx;
};
}

//------------------------------------------------------------------------------
//  Time
//------------------------------------------------------------------------------

TEST_F(SkyTest, NewSkyRunsADayOf86400SkySecondsTwentyFourTimesFaster)
{
    EXPECT_EQ(86400.0f, sky->GetTimePeriode());
    EXPECT_EQ(24.0f, sky->GetTimeFactor());
    EXPECT_EQ(0.0f, sky->GetStartTime());
    EXPECT_EQ(0.0f, sky->GetSkyTime());
    EXPECT_EQ(0, sky->GetNumElements());
    EXPECT_TRUE(sky->GetLockViewer());
    EXPECT_TRUE(sky->HasTransform());

    // the first update counts the whole global time as elapsed
    Update(10.0f);
    // 10 global seconds times the factor 24 give 240.
    EXPECT_EQ(240.0f, sky->GetSkyTime());
    Update(10.5f);
    EXPECT_EQ(252.0f, sky->GetSkyTime()) << "half a second is 12 sky seconds";
    // an hour of global time is a sky day
    Update(3610.5f);
    // 3610.5 times 24 is 86652, which wraps once at 86400 to 252.
    EXPECT_NEAR(252.0f, sky->GetSkyTime(), 0.01f);
}

TEST_F(SkyTest, SkyTimeWrapsAtThePeriodBothWays)
{
    struct Case
    {
        float factor;
        float globalTime;
        float skyTime;
    };
    // Period 100 throughout: 130 wraps to 30; factor -1 at 5 gives -5, wrapped to 95; -1e6 is a
    // whole number of periods below 0 and wraps to 0; exactly 100 maps to 0, since the range is
    // [0, 100).
    const Case cases[] = {
        {1.0f, 130.0f, 30.0f},
        {-1.0f, 5.0f, 95.0f},     // backwards from 0 to just below the period
        {-1.0f, 1e6f, 0.0f},      // far below 0 in one step
        {1.0f, 100.0f, 0.0f},     // exactly a period
    };
    for (const Case& c : cases)
    {
        // A new node for each case, released at its end, so each case's single update counts the
        // whole global time.
        nSkyNode* s = static_cast<nSkyNode*>(ks->New("nskynode", "/usr/wrap"));
        s->SetTimePeriode(100.0f);
        s->SetTimeFactor(c.factor);
        ctx.SetRootNode(s);
        Update(c.globalTime);
        EXPECT_NEAR(c.skyTime, s->GetSkyTime(), 1e-3f) << c.factor << " " << c.globalTime;
        EXPECT_LE(0.0f, s->GetSkyTime());
        EXPECT_GT(100.0f, s->GetSkyTime());
        s->Release();
    }
}

TEST_F(SkyTest, AnUndefinedTimeLeavesTheSkyAsItWas)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    nAbstractShaderNode* node = GenericWithStates({{0.0f, 0.0f}, {50.0f, 50.0f}});
    Update(10.0f);
    // A NaN global time changes neither the sky time nor the blended Intensity0.
    Update(std::nanf(""));
    EXPECT_EQ(10.0f, sky->GetSkyTime());
    EXPECT_EQ(10.0f, Flt(node, nShaderState::Intensity0));
    Update(12.0f);
    EXPECT_EQ(12.0f, sky->GetSkyTime()) << "the time runs on from the last defined one";

    // An infinite factor leaves the sky at 12, yet 13 is still taken as the last global time: at
    // 14 the factor 1 adds one second, giving 13 and not 14.
    Call(sky, "settimefactor", {"inf"});
    Update(13.0f);
    EXPECT_EQ(12.0f, sky->GetSkyTime());
    EXPECT_EQ(12.0f, Flt(node, nShaderState::Intensity0));
    Call(sky, "settimefactor", {"1"});
    Update(14.0f);
    EXPECT_EQ(13.0f, sky->GetSkyTime());
}

TEST_F(SkyTest, StartTimeMovesTheNextUpdateByItsChange)
{
    // With factor 1, sky seconds equal global seconds, which keeps the numbers below readable.
    Call(sky, "settimefactor", {"1"});
    EXPECT_EQ("1", Call(sky, "gettimefactor"));
    Call(sky, "setstarttime", {"500"});
    Call(sky, "setstarttime", {"700"});
    EXPECT_EQ("700", Call(sky, "getstarttime"));
    Update(0.0f);
    EXPECT_EQ(200.0f, sky->GetSkyTime()) << "the second call replaces the pending offset by 700 - 500";
    Update(1.0f);
    EXPECT_EQ(201.0f, sky->GetSkyTime()) << "the offset is used once";

    // the editor's way to put the sky at a time s
    sky->SetStartTime(sky->GetStartTime() + 1000.0f - sky->GetSkyTime());
    // The sky stood at 201 with start 700. The new start 700 + 1000 - 201 = 1499 makes an offset
    // of 799, and this update, with no elapsed time, lands on 1000.
    Update(1.0f);
    EXPECT_EQ(1000.0f, sky->GetSkyTime());
}

TEST_F(SkyTest, APeriodOfZeroOrLessIsRefused)
{
    // Zero, negative, NaN and infinite periods each leave 86400 and log "no positive period"; the
    // handler is detached after each call.
    for (const char* bad : {"0", "-10", "nan", "inf"})
    {
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        Call(sky, "settimeperiode", {bad});
        ks->SetLogHandler(nullptr);
        EXPECT_EQ("86400", Call(sky, "gettimeperiode")) << bad;
        EXPECT_NE(std::string::npos, log.text.find("no positive period")) << log.text;
    }
    Call(sky, "settimeperiode", {"100"});
    EXPECT_EQ("100", Call(sky, "gettimeperiode"));
    Update(1.0f);
    // Period 100 and factor 24: one second gives 24, still below the period.
    EXPECT_EQ(24.0f, sky->GetSkyTime()) << "the update runs and ends";
}

//------------------------------------------------------------------------------
//  States and blending
//------------------------------------------------------------------------------

TEST_F(SkyTest, StatesAroundTheSkyTimeAreBlendedAcrossTheDayBoundary)
{
    struct Case
    {
        std::vector<std::pair<float, float>> states;  // time, Intensity0
        float skyTime;
        float expected;
    };
    // f is (sky time - previous state time) / (next - previous), with the times taken around the
    // day. At 85 the next state is 0 of the next day, at 100, so f = 35 / 50 = 0.7 and 10 + (0 -
    // 10) * 0.7 = 3. At 5 the previous state is 50 of the day before, at -50, so f = 55 / 60 and
    // 60 - 55 = 5.
    const Case cases[] = {
        {{{0.0f, 0.0f}, {50.0f, 10.0f}}, 25.0f, 5.0f},   // f 0.5 between 0 and 50
        {{{0.0f, 0.0f}, {50.0f, 10.0f}}, 85.0f, 3.0f},   // from 50 on to 0 of the next day: f 0.7
        {{{0.0f, 0.0f}, {50.0f, 10.0f}}, 75.0f, 5.0f},   // f 0.5
        {{{10.0f, 0.0f}, {50.0f, 60.0f}}, 5.0f, 5.0f},   // before every state: 50 to 10, f 55/60
        {{{30.0f, 7.0f}}, 80.0f, 7.0f},                  // one state: its values
        {{{0.0f, 1.0f}, {50.0f, 2.0f}, {50.0f, 3.0f}}, 50.0f, 3.0f},  // equal times: the later one
    };
    for (const Case& c : cases)
    {
        // A fresh sky per case, so its first Update, at the sky time itself with factor 1 and
        // period 100, sets that time directly.
        FreshSky();
        sky->SetTimePeriode(100.0f);
        sky->SetTimeFactor(1.0f);
        nAbstractShaderNode* node = GenericWithStates(c.states);
        Update(c.skyTime);
        ASSERT_EQ(c.skyTime, sky->GetSkyTime());
        EXPECT_NEAR(c.expected, Flt(node, nShaderState::Intensity0), 1e-4f) << "at " << c.skyTime;
    }
}

TEST_F(SkyTest, EachTypeOfArgumentBlendsAndIntsRound)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    nAbstractShaderNode* node = NewChild("nabstractshadernode", "gen");
    node->SetFloat(nShaderState::Glow, 9.0f);
    // Glow is set on the node before it becomes an element, and no state names it.
    sky->AddElement(nSkyNode::Generic, "gen");
    nSkyState* a = NewState("a");
    nSkyState* b = NewState("b");
    a->SetInt(nShaderState::CullMode, 2);
    b->SetInt(nShaderState::CullMode, 5);
    a->SetVector(nShaderState::TopColor, vector4(0.0f, 1.0f, 2.0f, 3.0f));
    b->SetVector(nShaderState::TopColor, vector4(2.0f, 1.0f, 0.0f, 5.0f));
    a->SetFloat(nShaderState::Density, 0.25f);   // only the previous state
    b->SetVector(nShaderState::Move, vector4(1.0f, 1.0f, 1.0f, 1.0f));  // only the next state
    a->SetBool(nShaderState::AlphaBlendEnable, true);  // takes no part
    sky->AddState("gen", "a", 0.0f);
    sky->AddState("gen", "b", 50.0f);

    // At 25, f is 0.5: CullMode from 2 to 5 gives 3.5 and TopColor the midpoint. A parameter set
    // on one side only takes that side's value, and the bool is not copied.
    Update(25.0f);
    EXPECT_EQ(4, Int(node, nShaderState::CullMode)) << "3.5 rounds up to 4";
    EXPECT_TRUE(Near(vector4(1.0f, 1.0f, 1.0f, 4.0f), Vec(node, nShaderState::TopColor)));
    EXPECT_EQ(0.25f, Flt(node, nShaderState::Density)) << "one state's value whatever f is";
    EXPECT_TRUE(Near(vector4(1.0f, 1.0f, 1.0f, 1.0f), Vec(node, nShaderState::Move)));
    EXPECT_EQ(9.0f, Flt(node, nShaderState::Glow)) << "a parameter no state sets stays";
    EXPECT_FALSE(node->HasParam(nShaderState::AlphaBlendEnable));

    Update(40.0f);
    EXPECT_EQ(4, Int(node, nShaderState::CullMode)) << "2 * 0.2 + 5 * 0.8 = 4.4";
}

TEST_F(SkyTest, AddedStatesStaySortedByTime)
{
    NewChild("nabstractshadernode", "gen");
    sky->AddElement(nSkyNode::Generic, "gen");
    for (const char* name : {"s300", "s100", "s200", "t200"})
    {
        NewState(name);
    }
    // AddState returns the index the state lands at: s100 goes before s300, s200 between them, and
    // t200 after s200 as the later of equal times.
    EXPECT_EQ(0, sky->AddState("gen", "s300", 300.0f));
    EXPECT_EQ(0, sky->AddState("gen", "s100", 100.0f));
    EXPECT_EQ(1, sky->AddState("gen", "s200", 200.0f));
    EXPECT_EQ(2, sky->AddState("gen", "t200", 200.0f)) << "after the states of the same time";
    ASSERT_EQ(4, sky->GetNumStates(0));
    EXPECT_STREQ("s100", sky->GetState(0, 0)->GetName());
    EXPECT_STREQ("s300", sky->GetState(0, 3)->GetName());

    // Removing by element and state name closes the gap, leaving s100, s200 and s300.
    Call(sky, "removestate", {"gen", "t200"});
    ASSERT_EQ(3, sky->GetNumStates(0));
    EXPECT_STREQ("s300", sky->GetState(0, 2)->GetName());
}

TEST_F(SkyTest, ChangingAStateTimeKeepsTheOrder)
{
    struct Case
    {
        int index;
        float time;
        int newIndex;
        std::vector<float> times;
    };
    // States a, b and c start at 100, 200 and 300. SetStateTime returns the new index and the
    // moved node is found there; a moved state lands after every state of the same time.
    const Case cases[] = {
        {1, 250.0f, 1, {100.0f, 250.0f, 300.0f}},
        {1, 100.0f, 1, {100.0f, 100.0f, 300.0f}},  // not below the one before
        {1, 350.0f, 2, {100.0f, 300.0f, 350.0f}},
        {2, 50.0f, 0, {50.0f, 100.0f, 200.0f}},
        {1, 300.0f, 2, {100.0f, 300.0f, 300.0f}},  // equal to the next: after it
    };
    for (const Case& c : cases)
    {
        FreshSky();
        NewChild("nabstractshadernode", "gen");
        sky->AddElement(nSkyNode::Generic, "gen");
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; i++)
        {
            NewState(names[i]);
            sky->AddState("gen", names[i], 100.0f * float(i + 1));
        }
        nAbstractShaderNode* moved = sky->GetState(0, c.index);
        EXPECT_EQ(c.newIndex, sky->SetStateTime(0, c.index, c.time)) << c.index << " to " << c.time;
        EXPECT_EQ(moved, sky->GetState(0, c.newIndex));
        for (int i = 0; i < 3; i++)
        {
            EXPECT_EQ(c.times[i], sky->GetStateTime(0, i)) << c.index << " to " << c.time;
        }
    }
}

//------------------------------------------------------------------------------
//  Elements and their defaults
//------------------------------------------------------------------------------

TEST_F(SkyTest, NewSunGetsTheSunDefaults)
{
    Call(sky, "newelement", {"sun", "sun"});
    ASSERT_EQ(1, sky->GetNumElements());
    EXPECT_EQ(nSkyNode::Sun, sky->GetElementType(0));
    nShapeNode* sun = static_cast<nShapeNode*>(sky->GetElement(0));
    EXPECT_EQ(sun, ks->Lookup("/usr/sky/sun"));
    EXPECT_TRUE(sun->IsInstanceOf("nshapenode"));
    EXPECT_STREQ("meshes:examples/skyElements_s_0.o3d2", sun->GetMesh());
    EXPECT_EQ(3, sun->GetGroupIndex());
    EXPECT_STREQ("sun", sun->GetShader());
    EXPECT_STREQ("textures:environment/sun.dds", sun->GetTexture(nShaderState::DiffMap0));
    EXPECT_FALSE(sun->GetLockViewer());
    EXPECT_EQ(vector4(40.0f, -90.0f, 20.0f, 0.0f), Vec(sun, nShaderState::Position));
    EXPECT_EQ(vector4(0.0f, 1.0f, 0.0f, 0.0f), Vec(sun, nShaderState::Move));
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.5f), Vec(sun, nShaderState::ScaleVector));
    EXPECT_EQ(vector4(0.1f, 0.1f, 0.15f, 1.0f), Vec(sun, nShaderState::LightDiffuse1));

    // an existing node keeps x, z and w of its position
    nAbstractShaderNode* other = NewChild("nshapenode", "other");
    Call(other, "setvector", {"Position", "10", "20", "30", "1"});
    Call(sky, "addelement", {"sun", "other"});
    EXPECT_EQ(vector4(10.0f, -90.0f, 30.0f, 1.0f), Vec(other, nShaderState::Position));
}

TEST_F(SkyTest, ValuesFromTheObjectFileWinOverTheDefaults)
{
    nShapeNode* dome = static_cast<nShapeNode*>(NewChild("nshapenode", "dome"));
    dome->SetMesh("meshes:mydome.n3d2");
    dome->SetGroupIndex(7);
    dome->SetVector(nShaderState::TopColor, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    // The values the node already has stay, and the sky element fills in the rest asserted here:
    // shader "sky", viewer lock, BottomColor and SunRange.
    Call(sky, "addelement", {"sky", "dome"});
    EXPECT_STREQ("meshes:mydome.n3d2", dome->GetMesh());
    EXPECT_EQ(7, dome->GetGroupIndex());
    EXPECT_EQ(vector4(0.5f, 0.5f, 0.5f, 1.0f), Vec(dome, nShaderState::TopColor));
    EXPECT_STREQ("sky", dome->GetShader());
    EXPECT_TRUE(dome->GetLockViewer());
    EXPECT_EQ(vector4(0.6f, 0.6f, 1.0f, 1.0f), Vec(dome, nShaderState::BottomColor));
    EXPECT_EQ(1.0f, Flt(dome, nShaderState::SunRange));

    // clouds: the cull mode and the scroll position are always reset
    nShapeNode* cloud = static_cast<nShapeNode*>(NewChild("nshapenode", "cloud"));
    cloud->SetInt(nShaderState::CullMode, 3);
    cloud->SetVector(nShaderState::CloudPos, vector4(0.5f, 0.5f, 0.5f, 0.5f));
    cloud->SetVector(nShaderState::Move, vector4(1.0f, 0.0f, 0.0f, 0.0f));
    cloud->SetTexture(nShaderState::DiffMap0, "textures:mine.dds");
    Call(sky, "addelement", {"cloud", "cloud"});
    // Beside the reset CullMode and CloudPos, the node's own Move and DiffMap0 stay, while
    // DiffMap1 and group 2 are filled in.
    EXPECT_EQ(1, Int(cloud, nShaderState::CullMode));
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 0.0f), Vec(cloud, nShaderState::CloudPos));
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 0.0f), Vec(cloud, nShaderState::Move));
    EXPECT_STREQ("textures:mine.dds", cloud->GetTexture(nShaderState::DiffMap0));
    EXPECT_STREQ("textures:environment/cloud_map_cloudy1.dds", cloud->GetTexture(nShaderState::DiffMap1));
    EXPECT_EQ(2, cloud->GetGroupIndex());
    EXPECT_STREQ("cloud", cloud->GetShader());
}

TEST_F(SkyTest, ElementTypesByText)
{
    struct Case
    {
        const char* text;
        const char* className;
        nSkyNode::ElementType stored;
        const char* shader;
        int group;
    };
    // newelement matches the type text exactly. Any other text, such as "Sun" or "clouds", makes a
    // Generic shape node with no shader and group 0, while StringToType reports InvalidType for
    // it.
    const Case cases[] = {
        {"sky", "nshapenode", nSkyNode::Sky, "sky", 0},
        {"star", "nshapenode", nSkyNode::Star, "stars", 1},
        {"cloud", "nshapenode", nSkyNode::Cloud, "cloud", 2},
        {"light", "nlightnode", nSkyNode::Light, nullptr, 0},
        {"generic", "nshapenode", nSkyNode::Generic, nullptr, 0},
        {"Sun", "nshapenode", nSkyNode::Generic, nullptr, 0},  // exact case only
        {"clouds", "nshapenode", nSkyNode::Generic, nullptr, 0},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string name = std::string("e") + std::to_string(index);
        Call(sky, "newelement", {c.text, name.c_str()});
        ASSERT_EQ(index + 1, sky->GetNumElements()) << c.text;
        nAbstractShaderNode* node = sky->GetElement(index);
        EXPECT_TRUE(node->IsInstanceOf(c.className)) << c.text;
        EXPECT_EQ(c.stored, sky->GetElementType(index)) << c.text;
        // Shader and group are checked only on shape nodes, which skips the light.
        if (node->IsA("nshapenode"))
        {
            nShapeNode* shape = static_cast<nShapeNode*>(node);
            EXPECT_STREQ(c.shader, shape->GetShader()) << c.text;
            EXPECT_EQ(c.group, shape->GetGroupIndex()) << c.text;
        }
        index++;
    }
    EXPECT_EQ(nSkyNode::InvalidType, nSkyNode::StringToType("Sun"));
    EXPECT_STREQ("light", nSkyNode::TypeToString(nSkyNode::Light));

    // Element 3 is the light: LightType 1, directional, range 5000, and a box whose extents are
    // 5000 on each axis.
    nLightNode* light = static_cast<nLightNode*>(sky->GetElement(3));
    EXPECT_EQ(1, Int(light, nShaderState::LightType));
    EXPECT_EQ(nLight::Directional, light->GetType()) << "only the direction of the sun's light counts";
    EXPECT_EQ(5000.0f, Flt(light, nShaderState::LightRange));
    EXPECT_EQ(vector3(5000.0f, 5000.0f, 5000.0f), light->GetLocalBox().Extents());
}

TEST_F(SkyTest, BadNamesAndNodesAreRefusedWithAMessage)
{
    NewChild("nshapenode", "dome");
    ks->New("ntransformnode", "/usr/sky/plain");
    ks->New("nshapenode", "/usr/elsewhere");
    ks->New("nmaterialnode", "/usr/sky/material");
    NewState("state");
    struct Case
    {
        std::vector<std::string> call;
        const char* message;
    };
    const Case cases[] = {
        {{"addelement", "sky", "nothing"}, "'/usr/sky' has no element node 'nothing'"},
        {{"addelement", "sky", "../elsewhere"}, "the element node '../elsewhere' is not a child of '/usr/sky'"},
        {{"addelement", "light", "dome"}, "the light element 'dome' of '/usr/sky' must be an 'nlightnode', not a 'nshapenode'"},
        {{"addelement", "sky", "material"}, "must be an 'nshapenode', not a 'nmaterialnode'"},
        {{"addelement", "generic", "plain"}, "'plain' of '/usr/sky' is a 'ntransformnode', not a shader node"},
        {{"newelement", "sun", "a/b"}, "'a/b' is no name for an element of '/usr/sky'"},
        {{"addstate", "nothing", "state", "1"}, "AddState(): '/usr/sky' has no element 'nothing'"},
        {{"addstate", "dome", "nostate", "1"}, "'/usr/sky' has no state node 'nostate'"},
        {{"removestate", "dome", "nostate"}, "the element 'dome' of '/usr/sky' has no state 'nostate'"},
        {{"removestate", "nothing", "state"}, "RemoveState(): '/usr/sky' has no element 'nothing'"},
        {{"deleteelement", "nothing"}, "DeleteElement(): '/usr/sky' has no element 'nothing'"},
        {{"linkto", "nothing", "dome"}, "LinkTo(): '/usr/sky' has no element 'nothing'"},
        {{"linkto", "dome", "nothing"}, "'/usr/sky' has no element 'nothing' for 'dome' to link to"},
        {{"setrefreshtime", "nothing", "2"}, "SetRefreshTime(): '/usr/sky' has no element 'nothing'"},
    };
    // The dome is added first, so the state, link and refresh cases find one existing element.
    Call(sky, "addelement", {"sky", "dome"});
    for (const Case& c : cases)
    {
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        // Each command runs with the log captured, and its message is searched for as a substring.
        Call(sky, c.call[0].c_str(), std::vector<std::string>(c.call.begin() + 1, c.call.end()));
        ks->SetLogHandler(nullptr);
        EXPECT_NE(std::string::npos, log.text.find(c.message)) << c.call[0] << " " << c.call.back() << ": " << log.text;
    }
    // After all refusals one element remains with no state, and its link to the missing element is
    // held as -1.
    EXPECT_EQ(1, sky->GetNumElements());
    EXPECT_EQ(0, sky->GetNumStates(0));
    EXPECT_EQ(nullptr, ks->Lookup("/usr/sky/a")) << "a refused name creates nothing";
    ASSERT_EQ(1, sky->GetNumLinks(0)) << "a link to a missing element is kept as -1";
    EXPECT_EQ(-1, sky->GetLink(0, 0));
    // A frame still runs with that -1 link in place.
    Update(1.0f);
}

TEST_F(SkyTest, DeletingAnElementKeepsTheOtherLinksPointingAtTheirElements)
{
    // Indices: sunA 0, sunB 1, dome 2, cloud 3; dome links sunB, cloud links sunA and then sunB.
    for (const char* name : {"sunA", "sunB"})
    {
        Call(sky, "newelement", {"sun", name});
    }
    Call(sky, "newelement", {"sky", "dome"});
    Call(sky, "newelement", {"cloud", "cloud"});
    Call(sky, "linkto", {"dome", "sunB"});
    Call(sky, "linkto", {"cloud", "sunA"});
    Call(sky, "linkto", {"cloud", "sunB"});

    // Deleting index 0 shifts the rest down to sunB 0, dome 1 and cloud 2; links past it drop by
    // one and links to it become -1.
    Call(sky, "deleteelement", {"sunA"});
    ASSERT_EQ(3, sky->GetNumElements());
    EXPECT_EQ(0, sky->FindElement("sunB")) << "the former second element";
    EXPECT_EQ(-1, sky->FindElement("sunA"));
    EXPECT_NE(nullptr, ks->Lookup("/usr/sky/sunA")) << "the node stays";
    EXPECT_EQ(0, sky->GetLink(1, 0)) << "dome still reads sunB";
    EXPECT_EQ(-1, sky->GetLink(2, 0)) << "a link to the deleted element is cleared";
    EXPECT_EQ(0, sky->GetLink(2, 1));

    // deleting the last linked one leaves no link that reaches past the array
    Call(sky, "deleteelement", {"sunB"});
    EXPECT_EQ(-1, sky->GetLink(0, 0));
    EXPECT_EQ(-1, sky->GetLink(1, 1));
    // Dome and cloud get a state, so the frame updates them with only -1 links.
    NewState("st");
    sky->AddState("dome", "st", 0.0f);
    sky->AddState("cloud", "st", 0.0f);
    Update(1.0f);
    // Links of -1 are left out of the saved form.
    const std::string text = SaveText(sky, "sky.o2");
    EXPECT_EQ(std::string::npos, text.find(".linkto")) << text;
}

//------------------------------------------------------------------------------
//  Element updates
//------------------------------------------------------------------------------

TEST_F(SkyTest, SunRunsTheShortWayThroughZeroAndFacesTheCentre)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    Call(sky, "newelement", {"sun", "sun"});
    nShapeNode* sun = static_cast<nShapeNode*>(sky->GetElement(0));
    nSkyState* a = NewState("a");
    nSkyState* b = NewState("b");
    a->SetVector(nShaderState::Position, vector4(350.0f, 30.0f, 10.0f, 0.0f));
    b->SetVector(nShaderState::Position, vector4(10.0f, 10.0f, 30.0f, 0.0f));
    // a's Move is zero and b sets none, so the blended Move is zero and the sun stays on the
    // blended Position instead of drifting.
    a->SetVector(nShaderState::Move, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    sky->AddState("sun", "a", 0.0f);
    sky->AddState("sun", "b", 50.0f);

    Update(25.0f);
    // x 350 to 370, y 30 to 370: both run up through 360
    EXPECT_TRUE(Near(vector4(0.0f, 200.0f, 20.0f, 0.0f), Vec(sun, nShaderState::Position)));
    // GetPosition is a unit direction; it is compared below with the formula built from the
    // blended angles.
    const vector3 dir = sun->GetPosition();
    EXPECT_NEAR(1.0f, dir.Len(), 1e-5f);
    // x 0: (sin 90 cos 200, sin 90 sin 200, cos 90) tilted by 20 about x
    const float b200 = 200.0f * 0.017453292f;
    const float c20 = 20.0f * 0.017453292f;
    const vector3 expected(std::cos(b200), std::sin(b200) * std::cos(c20), std::sin(b200) * std::sin(c20));
    EXPECT_TRUE(Near(expected, dir));
    // the sun's z axis points back to the centre, its scale is the scale vector's
    vector3 z = sun->GetTransform().TransformDirection(vector3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Near(vector3(1.5f, 1.5f, 1.0f), sun->GetScale()));
    z.Norm();
    EXPECT_TRUE(Near(-dir, z, 1e-4f));

    // running backwards (w below 0) the angles go down through 0
    a->SetVector(nShaderState::Position, vector4(10.0f, 10.0f, 0.0f, -1.0f));
    b->SetVector(nShaderState::Position, vector4(350.0f, 350.0f, 0.0f, -1.0f));
    Update(25.0f);
    EXPECT_TRUE(Near(vector4(0.0f, 0.0f, 0.0f, -1.0f), Vec(sun, nShaderState::Position)));
}

TEST_F(SkyTest, SunAndCloudsMoveWithTheGlobalTime)
{
    // "empty" sets no parameter, but it gives each element a state, and the stateless sun of a
    // later test shows that an element without one is not moved.
    Call(sky, "newelement", {"sun", "sun"});
    Call(sky, "newelement", {"cloud", "cloud"});
    NewState("empty");
    sky->AddState("sun", "empty", 0.0f);
    sky->AddState("cloud", "empty", 0.0f);
    nAbstractShaderNode* sun = sky->GetElement(0);
    nAbstractShaderNode* cloud = sky->GetElement(1);

    // Move (0, 1, 0, 0) at factor 24: 0.1 degree per second
    Update(10.0f);
    EXPECT_NEAR(-89.0f, Vec(sun, nShaderState::Position).y, 1e-4f);
    Update(15.0f);
    EXPECT_NEAR(-88.5f, Vec(sun, nShaderState::Position).y, 1e-4f);
    EXPECT_EQ(40.0f, Vec(sun, nShaderState::Position).x);
    // Move x 0.2: 0.0024 per second, wrapping at 1
    EXPECT_NEAR(15.0f * 0.0024f, Vec(cloud, nShaderState::CloudPos).x, 1e-5f);
    // 415 * 0.0024 = 0.996, still below 1; at 450, 1.08 wraps to 0.08.
    Update(415.0f);
    EXPECT_NEAR(415.0f * 0.0024f - 0.0f, Vec(cloud, nShaderState::CloudPos).x, 1e-4f);
    Update(450.0f);
    EXPECT_NEAR(450.0f * 0.0024f - 1.0f, Vec(cloud, nShaderState::CloudPos).x, 1e-4f);
    EXPECT_NEAR(-90.0f + 45.0f, Vec(sun, nShaderState::Position).y, 1e-3f);

    // a start time change moves them once by its sky seconds
    sky->SetStartTime(3600.0f);
    // 3600 sky seconds at 24 per global second are 150 global seconds, which at 0.1 degree each
    // add 15.
    Update(450.0f);
    EXPECT_NEAR(-90.0f + 45.0f + 15.0f, Vec(sun, nShaderState::Position).y, 1e-3f);
}

TEST_F(SkyTest, DomeLightAndCloudsFollowTheirLinks)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    // the dome before the sun reads the sun of the previous refresh
    Call(sky, "newelement", {"sky", "dome"});
    Call(sky, "newelement", {"sun", "sun"});
    Call(sky, "newelement", {"light", "light"});
    Call(sky, "newelement", {"cloud", "cloud"});
    Call(sky, "newelement", {"light", "moon"});
    Call(sky, "linkto", {"dome", "sun"});
    Call(sky, "linkto", {"light", "sun"});
    Call(sky, "linkto", {"cloud", "sun"});
    nAbstractShaderNode* dome = sky->GetElement(0);
    nAbstractShaderNode* sun = sky->GetElement(1);
    nAbstractShaderNode* light = sky->GetElement(2);
    nAbstractShaderNode* cloud = sky->GetElement(3);
    nAbstractShaderNode* moon = sky->GetElement(4);
    nSkyState* st = NewState("st");
    st->SetVector(nShaderState::MatDiffuse, vector4(2.0f, 0.5f, -1.0f, 0.2f));
    st->SetVector(nShaderState::LightDiffuse, vector4(0.9f, 0.8f, 0.7f, 1.0f));
    st->SetVector(nShaderState::Position, vector4(0.0f, 90.0f, 90.0f, 0.0f));
    st->SetVector(nShaderState::Move, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    NewState("empty");
    for (const char* e : {"dome", "sun", "light", "cloud"})
    {
        sky->AddState(e, "st", 0.0f);
    }
    sky->AddState("moon", "empty", 0.0f);
    // The moon has no link, so its position is set by hand to show whether an update moves it.
    moon->SetPosition(vector3(1.0f, 2.0f, 3.0f));

    matrix44 viewer;
    viewer.RotateY(0.5f);
    viewer.Translate(vector3(5.0f, 6.0f, 7.0f));
    Update(1.0f, viewer);
    // Position (0, 90, 90): straight up, tilted 90 degrees about x to +z
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 1.0f), sun->GetPosition()));
    EXPECT_TRUE(Near(vector4(0.0f, 0.0f, 0.0f, 1.0f), Vec(dome, nShaderState::Position)))
        << "the sun's translation before its first refresh";
    EXPECT_TRUE(Near(vector4(1.0f, 1.0f, 1.0f, 1.0f), Vec(dome, nShaderState::SunColor)))
        << "the sun's colour before its first refresh";
    // The linked light stands 1000 units along the sun's direction (0, 0, 1).
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 1000.0f), light->GetPosition()));
    // (5, 6, 8) is the viewer's translation (5, 6, 7) plus the sun's direction.
    EXPECT_TRUE(Near(vector4(5.0f, 6.0f, 8.0f, 0.0f), Vec(cloud, nShaderState::Position), 1e-3f))
        << "the sun seen from the viewer";
    EXPECT_TRUE(Near(vector4(0.9f, 0.8f, 0.7f, 1.0f), Vec(cloud, nShaderState::LightDiffuse)));
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), moon->GetPosition()) << "no sun and no Position in its states";

    Update(2.0f, viewer);
    // From the second frame on, the dome reads the sun's direction, with w 1.
    EXPECT_TRUE(Near(vector4(0.0f, 0.0f, 1.0f, 1.0f), Vec(dome, nShaderState::Position)));
    EXPECT_TRUE(Near(vector4(1.0f, 0.5f, 0.0f, 1.0f), Vec(dome, nShaderState::SunColor))) << "clamped, w 1";

    // a light without a sun takes the direction of its states' Position
    Call(sky, "addstate", {"moon", "st", "50"});
    Update(3.0f, viewer);
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), moon->GetPosition()) << "one of its states has no Position";
    Call(sky, "removestate", {"moon", "empty"});
    // Once every state of the unlinked moon carries a Position, its direction is the blended one,
    // not scaled by 1000 like the linked light's.
    Update(4.0f, viewer);
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 1.0f), moon->GetPosition()));
}

TEST_F(SkyTest, RefreshTimeThrottlesAnElement)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    nAbstractShaderNode* node = GenericWithStates({{0.0f, 0.0f}, {50.0f, 50.0f}});
    // Intensity0 equals the sky time here, as in GenericWithStates, so each step reads the sky
    // time of the element's last refresh.
    Call(sky, "setrefreshtime", {"gen", "2"});
    EXPECT_EQ(2.0f, sky->GetRefreshTime(0));
    struct Step
    {
        float globalTime;
        float intensity;
    };
    const Step steps[] = {
        {3.0f, 3.0f},   // due: last refresh 0 + 2
        {4.0f, 3.0f},   // 3 + 2 is later
        {5.0f, 5.0f},
        {1.0f, 1.0f},   // the global time went back: at once
        {2.0f, 1.0f},
    };
    for (const Step& s : steps)
    {
        Update(s.globalTime);
        EXPECT_NEAR(s.intensity, Flt(node, nShaderState::Intensity0), 1e-4f) << "at " << s.globalTime;
    }
    Call(sky, "setrefreshtime", {"gen", "-1"});
    Update(30.0f);
    EXPECT_NEAR(1.0f, Flt(node, nShaderState::Intensity0), 1e-4f) << "-1 never refreshes";
}

TEST_F(SkyTest, ElementsWithoutStatesOrAsleepAreNotChanged)
{
    Call(sky, "newelement", {"sun", "sun"});
    nAbstractShaderNode* sun = sky->GetElement(0);
    // Without states the sun keeps its default Position, and its translation stays zero.
    const vector4 before = Vec(sun, nShaderState::Position);
    Update(100.0f);
    EXPECT_EQ(before, Vec(sun, nShaderState::Position));
    EXPECT_EQ(vector3(0.0f, 0.0f, 0.0f), sun->GetPosition());
}

TEST_F(SkyTest, AttachClearsCastShadowsAndAnInactiveSkyStillRuns)
{
    sky->SetTimePeriode(100.0f);
    sky->SetTimeFactor(1.0f);
    nAbstractShaderNode* node = GenericWithStates({{0.0f, 0.0f}, {50.0f, 50.0f}});
    // A shader animator on state s0 lets the scene log show whether the sky's children were
    // attached.
    nTestAnimator* anim = static_cast<nTestAnimator*>(ks->New("ntestanimator", "/usr/sky/s0/anim"));
    anim->type = nAnimator::Shader;
    Call(ks->Lookup("/usr/sky/s0"), "addanimator", {"anim"});
    ctx.SetFlag(nRenderContext::CastShadows);

    Update(10.0f);
    // Attaching the sky cleared CastShadows in the context.
    EXPECT_FALSE(ctx.GetFlag(nRenderContext::CastShadows));
    EXPECT_EQ((std::vector<std::string>{"anim@s0 cwd s0"}), SceneLog()) << "a state's shader animators run";
    EXPECT_FALSE(static_cast<nSkyState*>(ks->Lookup("/usr/sky/s0"))->HasTransform());

    SceneLog().clear();
    // Inactive, the sky still advances and blends its elements, but it attaches no child and opens
    // no group.
    sky->SetActive(false);
    Update(20.0f);
    EXPECT_EQ(20.0f, sky->GetSkyTime());
    EXPECT_NEAR(20.0f, Flt(node, nShaderState::Intensity0), 1e-4f);
    EXPECT_TRUE(SceneLog().empty()) << "the children are not attached";
    EXPECT_EQ(0, sceneServer->GetNumGroups());
}

//------------------------------------------------------------------------------
//  Persisted form
//------------------------------------------------------------------------------

TEST_F(SkyTest, SavedSkyWritesItsChildrenFirstAndResumesAtItsSkyTime)
{
    // Factor 2, period 1000, start 100: the first Update at 200 gives 200 * 2 + 100 = 500.
    sky->SetTimeFactor(2.0f);
    sky->SetTimePeriode(1000.0f);
    Call(sky, "newelement", {"sky", "dome"});
    Call(sky, "newelement", {"sun", "sun"});
    Call(sky, "newelement", {"light", "light"});
    Call(sky, "linkto", {"dome", "sun"});
    Call(sky, "linkto", {"dome", "nothing"});
    Call(sky, "linkto", {"light", "sun"});
    Call(sky, "setrefreshtime", {"sun", "5"});
    NewState("day")->SetVector(nShaderState::TopColor, vector4(0.0f, 0.0f, 1.0f, 1.0f));
    NewState("night")->SetVector(nShaderState::TopColor, vector4(0.0f, 0.0f, 0.1f, 1.0f));
    sky->AddState("dome", "day", 300.0f);
    sky->AddState("dome", "night", 800.0f);
    sky->AddState("sun", "day", 300.0f);
    sky->SetStartTime(100.0f);
    Update(200.0f);
    ASSERT_EQ(500.0f, sky->GetSkyTime());

    const std::string text = SaveText(sky, "sky.o2");
    const size_t dayNode = text.find("nskystate day");
    // The start time is saved as 500, the sky time, not the 100 set above; the link to "nothing"
    // and the refresh time are not written.
    const size_t factor = text.find(".settimefactor 2.000000\n"
                                    ".settimeperiode 1000.000000\n"
                                    ".setstarttime 500.000000\n"
                                    ".addelement \"sky\" \"dome\"\n"
                                    ".addelement \"sun\" \"sun\"\n"
                                    ".addelement \"light\" \"light\"\n"
                                    ".linkto \"dome\" \"sun\"\n"
                                    ".linkto \"light\" \"sun\"\n"
                                    ".addstate \"dome\" \"day\" 300.000000\n"
                                    ".addstate \"dome\" \"night\" 800.000000\n"
                                    ".addstate \"sun\" \"day\" 300.000000\n");
    ASSERT_NE(std::string::npos, dayNode) << text;
    ASSERT_NE(std::string::npos, factor) << text;
    EXPECT_LT(dayNode, factor) << "the children come before the commands that name them";
    EXPECT_EQ(std::string::npos, text.find("setrefreshtime"));

    // The original is released so the loaded sky can take /usr/sky, with /usr as the current
    // directory during the load.
    sky->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nSkyNode* loaded = static_cast<nSkyNode*>(Load(this->dir + "sky.o2"));
    ks->SetCwd(ks->GetRoot());
    ASSERT_NE(nullptr, loaded);
    ASSERT_STREQ("/usr/sky", loaded->GetFullName().Get());
    EXPECT_EQ(2.0f, loaded->GetTimeFactor());
    EXPECT_EQ(1000.0f, loaded->GetTimePeriode());
    EXPECT_EQ(500.0f, loaded->GetStartTime());
    ASSERT_EQ(3, loaded->GetNumElements());
    const nSkyNode::ElementType types[] = {nSkyNode::Sky, nSkyNode::Sun, nSkyNode::Light};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(types[i], loaded->GetElementType(i));
        EXPECT_EQ(0.0f, loaded->GetRefreshTime(i)) << "refresh times are not saved";
    }
    ASSERT_EQ(1, loaded->GetNumLinks(0));
    EXPECT_EQ(1, loaded->GetLink(0, 0));
    ASSERT_EQ(2, loaded->GetNumStates(0));
    EXPECT_STREQ("night", loaded->GetState(0, 1)->GetName());
    EXPECT_EQ(800.0f, loaded->GetStateTime(0, 1));
    EXPECT_EQ(loaded->GetState(0, 0), loaded->GetState(1, 0)) << "one state node shared by two elements";
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.1f, 1.0f), Vec(loaded->GetState(0, 1), nShaderState::TopColor));
    // The sun's Position is the default again, set when the saved addelement runs.
    EXPECT_EQ(vector4(40.0f, -90.0f, 20.0f, 0.0f), Vec(loaded->GetElement(1), nShaderState::Position));

    // the first update of the loaded sky resumes at 500
    ctx.SetRootNode(loaded);
    // The first update, at global time 0, adds no elapsed time, only the pending start offset of
    // 500.
    Update(0.0f);
    EXPECT_EQ(500.0f, loaded->GetSkyTime());
}
