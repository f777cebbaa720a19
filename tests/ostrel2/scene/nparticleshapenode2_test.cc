//------------------------------------------------------------------------------
//  The second particle shape node: defaults, the sampled table, its
//  commands and persisted form, and its emitters' life with the contexts.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "kernel/ntimeserver.h"
#include "particle/nparticle2emitter.h"
#include "scene/nparticleshapenode2.h"
#include "support/cmdcall.h"
#include "variable/nvariableserver.h"

using cmdcall::Call;

namespace
{
using E = nParticle2Emitter;

// The table is laid out row by row with CurveTypeCount floats per row, so row r starts at r *
// CurveTypeCount.
const float* Row(const float* table, int row)
{
    return table + row * E::CurveTypeCount;
}
}

class SecondNodeTest : public ParticleNodeTest
{
protected:
    nParticleShapeNode2* NewNode(const char* path = "/usr/fx2")
    {
        return ParticleNodeTest::NewNode<nParticleShapeNode2>("nparticleshapenode2", path);
    }
    /// one frame: the server simulates at t, then the scene draws at t
    void Step(nRenderContext* ctx, float t)
    {
        // The time server, the particle server's simulation and the context's time all move to t
        // before the scene draws. A frame therefore sees what was simulated for the same t.
        nTimeServer::Instance()->SetTime(double(t));
        particleServer2->Trigger();
        SetTime(ctx, t);
        Frame({ctx});
    }
    void SetUp() override
    {
        ParticleNodeTest::SetUp();
        // With the time server stopped, only the SetTime calls in Step move time forward.
        nTimeServer::Instance()->StopTime();
    }
};

TEST_F(SecondNodeTest, ANodeWithoutParametersHandsOverItsDefaultsAndEmitsNothing)
{
    nParticleShapeNode2* node = NewNode();
    nRenderContext* ctx = NewContext(node);
    for (int i = 0; i <= 10; i++)
    {
        Step(ctx, 0.5f * float(i));
    }
    nParticle2Emitter* e = node->GetEmitter(ctx);
    ASSERT_NE(nullptr, e);
    EXPECT_FLOAT_EQ(-9.81f, e->GetGravity());
    EXPECT_FLOAT_EQ(10.0f, e->GetActivityDistance());
    EXPECT_FLOAT_EQ(10.0f, e->GetEmissionDuration());
    EXPECT_TRUE(e->GetLoop());
    EXPECT_TRUE(e->GetRenderOldestFirst());
    EXPECT_EQ(1, e->GetTileTexture());
    EXPECT_EQ(1, e->GetStretchDetail());
    EXPECT_TRUE(e->IsSetUp());
    // No storage is reserved, since the default curves give nothing to emit over eleven frames.
    EXPECT_EQ(0, e->GetMaxParticles());
    EXPECT_EQ(0, e->GetNumParticles());
    // white everywhere, nothing else
    const float* table = node->GetSampledCurves();
    // The emitter reads the node's own table: the two pointers are the same.
    EXPECT_EQ(table, e->GetStaticCurvePtr());
    for (int row = 0; row < E::CurveSamples; row++)
    {
        for (int c = 0; c < E::CurveTypeCount; c++)
        {
            // Every row holds 0 except the RGB column, which holds white packed as the number
            // 0xffffff.
            EXPECT_EQ((E::StaticRGBCurve == c) ? float(0xffffff) : 0.0f, Row(table, row)[c]) << row << " " << c;
        }
    }
}

TEST_F(SecondNodeTest, CurvesAreSampledPerPercentWithAlphaAndColourPacked)
{
    nParticleShapeNode2* node = NewNode();
    // The first four numbers are key values, here at 0, 0.5, 0.75 and 1. At 0.99 the value lies
    // 0.24/0.25 of the way from 20 to 40, which gives 39.2.
    Call(node, "setemissionfrequency", {"0", "10", "20", "40", "0.5", "0.75", "0", "0", "0"});
    // 0.5 * 255 = 127.5 is cut to 127, and 1 * 255 gives 255.
    Call(node, "setparticlealpha", {"0.5", "0.5", "1", "1", "0.2", "0.8", "0", "0", "0"});
    // Colours are packed with red in the high byte and blue in the low one. At 0.5, halfway
    // between the keys at 0.2 and 0.8, red and blue are each 127.
    Call(node, "setparticlergb", {"1", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "1", "0.2", "0.8"});
    Call(node, "settimemanipulator", {"1", "1", "1", "1", "0.2", "0.8", "0", "0", "0"});
    // The table is built lazily. Setting curves only marks it stale, and GetSampledCurves rebuilds
    // it.
    EXPECT_FALSE(node->IsCurveTableValid());
    const float* table = node->GetSampledCurves();
    EXPECT_TRUE(node->IsCurveTableValid());
    // frequency at 0.25 (row 25) halfway to the first inner key
    EXPECT_FLOAT_EQ(5.0f, Row(table, 25)[E::EmissionFrequency]);
    EXPECT_FLOAT_EQ(10.0f, Row(table, 50)[E::EmissionFrequency]);
    EXPECT_NEAR(39.2f, Row(table, 99)[E::EmissionFrequency], 1e-4f);
    // alpha times 255, truncated
    EXPECT_EQ(127.0f, Row(table, 0)[E::ParticleAlpha]);
    // Row 90 lies past the 0.8 key, where alpha is 1.
    EXPECT_EQ(255.0f, Row(table, 90)[E::ParticleAlpha]);
    // red, then halfway to blue at row 50
    EXPECT_EQ(float(0xff0000), Row(table, 0)[E::StaticRGBCurve]);
    // Halfway from red to blue gives 127 in both the red and the blue byte.
    EXPECT_EQ(float((127 << 16) | 127), Row(table, 50)[E::StaticRGBCurve]);
    EXPECT_EQ(float(0x0000ff), Row(table, 90)[E::StaticRGBCurve]);
    EXPECT_FLOAT_EQ(1.0f, Row(table, 10)[E::TimeManipulator]);
}

TEST_F(SecondNodeTest, ACurveChangedAfterTheFirstFrameCountsFromTheNextOne)
{
    nParticleShapeNode2* node = NewNode();
    node->SetCurve(E::EmissionFrequency, nEnvelopeCurve(4, 4, 4, 4, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::ParticleLifeTime, nEnvelopeCurve(5, 5, 5, 5, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::ParticleMass, nEnvelopeCurve(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::TimeManipulator, nEnvelopeCurve(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0));
    nRenderContext* ctx = NewContext(node);
    // the table and the set-up come with the first drawn frame, the
    // storage and the start with the next simulation
    Step(ctx, 0.0f);
    Step(ctx, 1.0f);
    nParticle2Emitter* e = node->GetEmitter(ctx);
    // The storage of 20 matches frequency 4 times lifetime 5. No particle exists yet after the
    // first simulation step.
    EXPECT_EQ(20, e->GetMaxParticles());
    EXPECT_EQ(0, e->GetNumParticles());
    Step(ctx, 2.0f);
    // One more second at frequency 4 gives 4 particles.
    EXPECT_EQ(4, e->GetNumParticles());

    Call(node, "setemissionfrequency", {"8", "8", "8", "8", "0.2", "0.8", "0", "0", "0"});
    // Changing a curve by script marks the sampled table stale right away.
    EXPECT_FALSE(node->IsCurveTableValid());
    Frame({ctx});
    EXPECT_TRUE(node->IsCurveTableValid());
    Step(ctx, 3.0f);
    // The second after the change runs at frequency 8: 4 + 8 = 12 particles.
    EXPECT_EQ(12, e->GetNumParticles());
    // the storage keeps its size
    EXPECT_EQ(20, e->GetMaxParticles());
}

TEST_F(SecondNodeTest, TheTileCountIsAtLeastOne)
{
    nParticleShapeNode2* node = NewNode();
    // A tile count below one is raised to one when it is handed to the emitter, for 0 as well as
    // -3.
    Call(node, "settiletexture", {"0"});
    nRenderContext* ctx = NewContext(node);
    Frame({ctx});
    EXPECT_EQ(1, node->GetEmitter(ctx)->GetTileTexture());
    Call(node, "settiletexture", {"-3"});
    Frame({ctx});
    EXPECT_EQ(1, node->GetEmitter(ctx)->GetTileTexture());
    Call(node, "settiletexture", {"4"});
    Frame({ctx});
    EXPECT_EQ(4, node->GetEmitter(ctx)->GetTileTexture());
}

TEST_F(SecondNodeTest, EveryParameterButInvisibilityIsSavedInItsOrder)
{
    nParticleShapeNode2* node = NewNode();
    const std::vector<std::pair<const char*, std::vector<std::string>>> commands = {
        {"setinvisible", {"true"}},
        {"setemissionduration", {"2.5"}},
        {"setloop", {"false"}},
        {"setactivitydistance", {"40"}},
        {"setrenderoldestfirst", {"false"}},
        {"setstartrotationmin", {"0.5"}},
        {"setstartrotationmax", {"1.5"}},
        {"setgravity", {"-2"}},
        {"setparticlestretch", {"0.25"}},
        {"settiletexture", {"4"}},
        {"setstretchtostart", {"true"}},
        {"setprecalctime", {"1.5"}},
        {"setstretchdetail", {"3"}},
        {"setviewanglefade", {"true"}},
        {"setstartdelay", {"0.75"}},
        {"setparticlevelocityrandomize", {"0.1"}},
        {"setparticlerotationrandomize", {"0.2"}},
        {"setparticlesizerandomize", {"0.3"}},
        {"setrandomrotdir", {"true"}},
        {"setparticlergb", {"1", "0", "0", "0", "1", "0", "0", "0", "1", "1", "1", "0", "0.1", "0.9"}},
    };
    for (const auto& c : commands)
    {
        // Every setter returns an empty string, so each command was accepted.
        EXPECT_EQ("", Call(node, c.first, c.second)) << c.first;
    }
    const char* curves[] = {
        "setemissionfrequency", "setparticlelifetime",  "setparticlespreadmin",  "setparticlespreadmax",
        "setparticlestartvelocity", "setparticlerotationvelocity", "setparticlesize", "setparticlealpha",
        "setparticlemass",      "settimemanipulator",   "setparticlevelocityfactor", "setparticleairresistance",
    };
    for (int i = 0; i < 12; i++)
    {
        const std::string k = std::to_string(i + 1);
        // The key values are k, k1, k2 and k3, the key positions 0.25 and 0.75, then 3 and 0.5.
        // The last integer alternates 0 and 1 with i, so the twelfth curve ends in 1.
        Call(node, curves[i], {k, k + "1", k + "2", k + "3", "0.25", "0.75", "3", "0.5", std::to_string(i % 2)});
    }

    const std::string text = SaveText(node, "fx2.o2");
    // The invisibility switch is never part of the saved form.
    EXPECT_EQ(std::string::npos, text.find(".setinvisible")) << text;
    // The mesh comes first, then the curves and the RGB curve, then the scalar settings in an
    // order of their own. Prefixes such as "2.0" match values written as 2.000000. Rotation
    // velocity is saved as given, with no angle conversion.
    const char* order[] = {
        ".setmesh ",
        ".setemissionfrequency 1.000000 11.000000 12.000000 13.000000 0.250000 0.750000 3.000000 0.500000 0\n",
        ".setparticlelifetime 2.0",
        ".setparticlespreadmin 3.0",
        ".setparticlespreadmax 4.0",
        ".setparticlestartvelocity 5.0",
        ".setparticlerotationvelocity 6.000000 61.000000",
        ".setparticlesize 7.0",
        ".setparticlealpha 8.0",
        ".setparticlemass 9.0",
        ".settimemanipulator 10.0",
        ".setparticlevelocityfactor 11.0",
        ".setparticleairresistance 12.000000 121.000000 122.000000 123.000000 0.250000 0.750000 3.000000 "
        "0.500000 1\n",
        ".setparticlergb 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
        "1.000000 1.000000 0.000000 0.100000 0.900000\n",
        ".setemissionduration 2.500000\n",
        ".setloop false\n",
        ".setactivitydistance 40.000000\n",
        ".setrenderoldestfirst false\n",
        ".setstartrotationmin 0.500000\n",
        ".setstartrotationmax 1.500000\n",
        ".setgravity -2.000000\n",
        ".setparticlestretch 0.250000\n",
        ".settiletexture 4\n",
        ".setstretchtostart true\n",
        ".setparticlevelocityrandomize 0.100000\n",
        ".setparticlerotationrandomize 0.200000\n",
        ".setparticlesizerandomize 0.300000\n",
        ".setprecalctime 1.500000\n",
        ".setrandomrotdir true\n",
        ".setstretchdetail 3\n",
        ".setviewanglefade true\n",
        ".setstartdelay 0.750000\n",
    };
    // Each search starts just past the previous match, so a line found only earlier in the text
    // fails the check.
    size_t at = 0;
    for (const char* line : order)
    {
        const size_t found = text.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << " in order in\n" << text;
        at = found + 1;
    }

    node->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nParticleShapeNode2* copy = static_cast<nParticleShapeNode2*>(Load(dir + "fx2.o2"));
    ks->SetCwd(nullptr);
    ASSERT_NE(nullptr, copy);
    // The flag was not saved, so the reloaded node is visible again.
    EXPECT_FALSE(copy->GetInvisible());
    EXPECT_EQ(text, SaveText(copy, "again.o2"));
}

TEST_F(SecondNodeTest, AnEmitterLivesExactlyAsLongAsItsContext)
{
    nParticleShapeNode2* node = NewNode();
    nRenderContext* a = NewContext(node);
    nRenderContext* b = NewContext(node);
    EXPECT_EQ(2, particleServer2->GetNumEmitters());
    EXPECT_NE(node->GetEmitter(a), node->GetEmitter(b));
    nParticle2Emitter* kept = node->GetEmitter(b);
    // Destroying a context removes its emitter from the particle server at once.
    node->RenderContextDestroyed(a);
    EXPECT_EQ(1, particleServer2->GetNumEmitters());
    EXPECT_EQ(kept, particleServer2->GetEmitterAt(0));
    // not drawn for a while, it is still the same emitter
    for (int i = 0; i < 5; i++)
    {
        // Simulation steps with no draw in between leave an emitter of the second node in place.
        particleServer2->Trigger();
    }
    Frame({b});
    EXPECT_EQ(kept, node->GetEmitter(b));
    this->contexts.erase(this->contexts.begin());
}

TEST_F(SecondNodeTest, EachContextFindsItsOwnEmitterWhateverItsVariableOrder)
{
    nParticleShapeNode2* node = NewNode();
    nRenderContext* a = NewContext(node);
    this->contexts.push_back(std::unique_ptr<nRenderContext>(new nRenderContext));
    nRenderContext* b = this->contexts.back().get();
    b->SetRootNode(node);
    nVariableServer* vs = nVariableServer::Instance();
    b->AddVariable(nVariable(vs->GetVariableHandle("time"), 0.0f));
    b->AddVariable(nVariable(vs->GetVariableHandle("wind"), nFloat4{0.0f, 0.0f, 0.0f, 0.0f}));
    // b's local variable must survive. The node stores its emitter without overwriting b's first
    // local variable.
    b->AddLocalVar(nVariable(vs->GetVariableHandle("other"), 777));
    node->RenderContextCreated(b);
    Frame({a, b});
    ASSERT_NE(nullptr, node->GetEmitter(a));
    ASSERT_NE(nullptr, node->GetEmitter(b));
    EXPECT_NE(node->GetEmitter(a), node->GetEmitter(b));
    EXPECT_TRUE(node->GetEmitter(a)->IsSetUp());
    EXPECT_TRUE(node->GetEmitter(b)->IsSetUp());
    // b's own local variable 0 still holds 777 after the frame.
    EXPECT_EQ(777, b->GetLocalVar(0).GetInt());
    node->RenderContextDestroyed(a);
    EXPECT_EQ(node->GetEmitter(b), particleServer2->GetEmitterAt(0));
    this->contexts.erase(this->contexts.begin());
}

TEST_F(SecondNodeTest, AnInvisibleNodeSimulatesButDrawsNothing)
{
    nParticleShapeNode2* node = NewNode();
    // Constant curves: 4 per second, a life of 5 and a size of 3.
    node->SetCurve(E::EmissionFrequency, nEnvelopeCurve(4, 4, 4, 4, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::ParticleLifeTime, nEnvelopeCurve(5, 5, 5, 5, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::TimeManipulator, nEnvelopeCurve(1, 1, 1, 1, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(E::ParticleSize, nEnvelopeCurve(3, 3, 3, 3, 0.2f, 0.8f, 0, 0, 0));
    Call(node, "setinvisible", {"true"});
    nRenderContext* ctx = NewContext(node);
    Step(ctx, 0.0f);
    Step(ctx, 1.0f);
    Step(ctx, 2.0f);
    // The invisible node's emitter still simulates: 4 particles after one second, but no vertex
    // reaches the gfx server.
    EXPECT_EQ(4, node->GetEmitter(ctx)->GetNumParticles());
    EXPECT_TRUE(DrawnVertices("particle2_").empty());

    Call(node, "setinvisible", {"false"});
    Step(ctx, 3.0f);
    const std::vector<float> v = DrawnVertices("particle2_");
    // At least six vertices of twelve floats each, one drawn particle.
    ASSERT_GE(v.size(), 12u * 6u);
    // Float 10 of the first vertex carries the size curve's value 3.
    EXPECT_FLOAT_EQ(3.0f, v[10]);
}

TEST_F(SecondNodeTest, ContextsWithoutTimeOrWindAreFatal)
{
    nParticleShapeNode2* node = NewNode();
    nRenderContext* noWind = NewContextWithout(node, "wind");
    // A context lacking either variable is fatal on its first frame, each with its own message.
    EXPECT_OSTREL_FATAL(Frame({noWind}), "No 'wind' variable provided by application!");
    nRenderContext* noTime = NewContextWithout(node, "time");
    EXPECT_OSTREL_FATAL(Frame({noTime}), "No 'time' variable provided by application!");
}
