//------------------------------------------------------------------------------
//  The classic particle shape node: its defaults, commands and persisted
//  form, and how it drives one emitter per render context.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "particle/nparticleemitter.h"
#include "scene/nparticleshapenode.h"
#include "support/cmdcall.h"
#include "variable/nvariableserver.h"

#include <cstring>
#include <iterator>

using cmdcall::Call;

namespace
{
// The eleven curve getters in the same order as the setters below. They are used for the defaults
// and for the reload comparison.
const char* const CurveGetters[] = {
    "getemissionfrequency",       "getparticlelifetime",        "getparticlestartvelocity",
    "getparticlerotationvelocity", "getparticlescale",           "getparticleweight",
    "getparticlealpha",           "getparticlesidevelocity1",   "getparticlesidevelocity2",
    "getparticleairresistance",   "getparticlevelocityfactor",
};
}

class ClassicNodeTest : public ParticleNodeTest
{
protected:
    nParticleShapeNode* NewNode(const char* path = "/usr/fx")
    {
        return ParticleNodeTest::NewNode<nParticleShapeNode>("nparticleshapenode", path);
    }
    // The emitter is looked up through the node's key for ctx. The result is null once the
    // particle server has dropped it.
    nParticleEmitter* EmitterOf(nParticleShapeNode* node, nRenderContext* ctx)
    {
        return particleServer->FindEmitter(node->GetEmitterKey(ctx));
    }
};

TEST_F(ClassicNodeTest, ANodeWithoutParametersEmitsNothing)
{
    nParticleShapeNode* node = NewNode();
    EXPECT_EQ("10", Call(node, "getemissionduration"));
    EXPECT_EQ("true", Call(node, "getloop"));
    EXPECT_EQ("10", Call(node, "getactivitydistance"));
    EXPECT_EQ("0", Call(node, "getspreadangle"));
    EXPECT_EQ("0", Call(node, "getbirthdelay"));
    EXPECT_EQ("0", Call(node, "getstartrotation"));
    EXPECT_EQ("true", Call(node, "getrenderoldestfirst"));
    for (const char* getter : CurveGetters)
    {
        // Only the velocity factor defaults to 1; every other curve defaults to zero key values.
        const bool factor = (0 == strcmp(getter, "getparticlevelocityfactor"));
        EXPECT_EQ(factor ? "1 1 1 1 0.2 0.8 0 0 0" : "0 0 0 0 0.2 0.8 0 0 0", Call(node, getter)) << getter;
    }
    // The default RGB curve is white at all four keys.
    EXPECT_EQ("1 1 1 1 1 1 1 1 1 1 1 1 0.2 0.8", Call(node, "getparticlergb"));

    // Here each frame draws before the server simulates, the opposite order to the second node's
    // Step.
    nRenderContext* ctx = NewContext(node);
    for (int i = 0; i <= 10; i++)
    {
        SetTime(ctx, 0.5f * float(i));
        Frame({ctx});
        particleServer->Trigger();
    }
    nParticleEmitter* e = EmitterOf(node, ctx);
    ASSERT_NE(nullptr, e);
    // With zero emission frequency the emitter reserves no ring and holds no particle.
    EXPECT_EQ(0, e->GetRingCapacity());
    EXPECT_EQ(nullptr, e->GetOldest());
    // the node's activity distance overrides the emitter's own
    EXPECT_FLOAT_EQ(10.0f, e->GetActivityDistance());
}

TEST_F(ClassicNodeTest, AnglesAreDegreesInScriptsAndRadiansInside)
{
    nParticleShapeNode* node = NewNode();
    // Scripts take degrees, the node keeps radians: 90 degrees become pi/2 and read back as 90.
    Call(node, "setstartrotation", {"90"});
    EXPECT_FLOAT_EQ(1.5707964f, node->GetStartRotation());
    EXPECT_FLOAT_EQ(90.0f, std::stof(Call(node, "getstartrotation")));

    // only the key values of the rotation velocity are angles
    Call(node, "setparticlerotationvelocity", {"180", "90", "45", "-180", "0.3", "0.6", "2", "0.5", "1"});
    // Only the four key values are converted: 180 becomes pi and -180 becomes -pi.
    const nEnvelopeCurve& c = node->GetCurve(nParticleEmitter::ParticleRotationVelocity);
    EXPECT_FLOAT_EQ(3.1415927f, c.keyFrameValues[0]);
    EXPECT_FLOAT_EQ(1.5707964f, c.keyFrameValues[1]);
    EXPECT_FLOAT_EQ(-3.1415927f, c.keyFrameValues[3]);
    // The key positions and the remaining three arguments 2, 0.5 and 1 are stored unchanged.
    EXPECT_EQ(nEnvelopeCurve(c.keyFrameValues[0], c.keyFrameValues[1], c.keyFrameValues[2], c.keyFrameValues[3],
                             0.3f, 0.6f, 2.0f, 0.5f, 1),
              c);
    // The getter converts back, so the script sees the values exactly as given.
    EXPECT_EQ("180 90 45 -180 0.3 0.6 2 0.5 1", Call(node, "getparticlerotationvelocity"));
}

TEST_F(ClassicNodeTest, SavedInTheirOrderAndReloadedWithEveryCurve)
{
    nParticleShapeNode* node = NewNode();
    Call(node, "setemissionduration", {"2.5"});
    Call(node, "setloop", {"false"});
    Call(node, "setactivitydistance", {"40"});
    Call(node, "setspreadangle", {"15"});
    Call(node, "setbirthdelay", {"0.25"});
    Call(node, "setstartrotation", {"30"});
    Call(node, "setrenderoldestfirst", {"false"});
    const char* setters[] = {
        "setemissionfrequency",       "setparticlelifetime",        "setparticlestartvelocity",
        "setparticlerotationvelocity", "setparticlescale",           "setparticleweight",
        "setparticlealpha",           "setparticlesidevelocity1",   "setparticlesidevelocity2",
        "setparticleairresistance",   "setparticlevelocityfactor",
    };
    for (int i = 0; i < 11; i++)
    {
        const std::string k = std::to_string(i + 1);
        // The same argument pattern as the second node, with eleven curves here.
        Call(node, setters[i], {k, k + "1", k + "2", k + "3", "0.25", "0.75", "3", "0.5", std::to_string(i % 2)});
    }
    // In this node's saved form the RGB curve sits between weight and alpha.
    Call(node, "setparticlergb", {"1", "0", "0", "0", "1", "0", "0", "0", "1", "1", "1", "0", "0.1", "0.9"});

    const std::string text = SaveText(node, "fx.o2");
    // angles go through radians and back: 41 degrees come out as 40.999996
    const char* order[] = {
        ".setmesh ",
        ".setemissionfrequency 1.000000 11.000000 12.000000 13.000000 0.250000 0.750000 3.000000 0.500000 0\n",
        ".setparticlelifetime 2.0",
        ".setparticlestartvelocity 3.0",
        ".setparticlerotationvelocity 4.0",
        ".setparticlescale 5.0",
        ".setparticleweight 6.0",
        (".setparticlergb 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
         "1.000000 1.000000 0.000000 0.100000 0.900000\n"),
        ".setparticlealpha 7.0",
        ".setparticlesidevelocity1 8.000000 81.000000 82.000000 83.000000 0.250000 0.750000 3.000000 0.500000 1\n",
        ".setparticlesidevelocity2 9.0",
        ".setparticleairresistance 10.0",
        ".setparticlevelocityfactor 11.0",
        ".setemissionduration 2.500000\n",
        ".setloop false\n",
        ".setactivitydistance 40.000000\n",
        ".setspreadangle 15.000000\n",
        ".setbirthdelay 0.250000\n",
        ".setstartrotation 29.99",
        ".setrenderoldestfirst false\n",
    };
    // The save puts the curves, interleaved with RGB, before the scalar settings. The start
    // rotation is matched by the prefix 29.99 because 30 degrees come back slightly below 30 after
    // conversion.
    size_t at = 0;
    for (const char* line : order)
    {
        const size_t found = text.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << " in order in\n" << text;
        // Each search starts past the previous match, so the order is enforced.
        at = found + 1;
    }

    // The getter outputs are collected before the release and compared as text after reloading.
    // Any value lost or changed in the round trip shows up here.
    std::vector<std::string> values;
    // The eleven curve getters first, then RGB and the scalar getters.
    std::vector<const char*> getters(std::begin(CurveGetters), std::end(CurveGetters));
    for (const char* getter : {"getparticlergb", "getemissionduration", "getloop", "getactivitydistance",
                               "getspreadangle", "getbirthdelay", "getstartrotation", "getrenderoldestfirst"})
    {
        getters.push_back(getter);
    }
    for (const char* getter : getters)
    {
        values.push_back(Call(node, getter));
    }
    node->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nParticleShapeNode* copy = static_cast<nParticleShapeNode*>(Load(dir + "fx.o2"));
    ks->SetCwd(nullptr);
    ASSERT_NE(nullptr, copy);
    for (size_t i = 0; i < getters.size(); i++)
    {
        // Getter outputs are compared as text, so the degree conversion must round-trip to the
        // same string.
        EXPECT_EQ(values[i], Call(copy, getters[i])) << getters[i];
    }
}

TEST_F(ClassicNodeTest, TheEmitterGetsTheNodesTransformWindAndParametersEveryFrame)
{
    nParticleShapeNode* node = NewNode();
    node->SetPosition(vector3(1.0f, 2.0f, 3.0f));
    node->SetCurve(nParticleEmitter::EmissionFrequency, nEnvelopeCurve(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(nParticleEmitter::ParticleLifeTime, nEnvelopeCurve(5, 5, 5, 5, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(nParticleEmitter::ParticleScale, nEnvelopeCurve(2, 2, 2, 2, 0.2f, 0.8f, 0, 0, 0));
    node->SetSpreadAngle(12.0f);
    node->SetBirthDelay(0.0f);
    nRenderContext* ctx = NewContext(node);
    // The wind is set through the variable the fixture put into the context; its w is 3.
    ctx->GetVariable(nVariableServer::Instance()->GetVariableHandle("wind"))->SetFloat4({1.0f, 0.0f, 0.0f, 3.0f});
    Frame({ctx});
    nParticleEmitter* e = EmitterOf(node, ctx);
    ASSERT_NE(nullptr, e);
    // The emitter's transform carries the node's position (1,2,3).
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), e->GetTransform().Translation());
    EXPECT_EQ(3.0f, e->GetWind().w);
    EXPECT_EQ(emitterMesh, e->GetEmitterMesh());
    EXPECT_FLOAT_EQ(12.0f, e->GetSpreadAngle());
    // The whole curve is handed to the emitter, not just sampled values.
    EXPECT_EQ(node->GetCurve(nParticleEmitter::ParticleScale), e->GetCurve(nParticleEmitter::ParticleScale));

    // a change reaches the emitter at the next frame
    node->SetSpreadAngle(20.0f);
    // The spread angle changed after the first frame reaches the same emitter within these frames.
    for (int i = 1; i <= 3; i++)
    {
        SetTime(ctx, 0.1f * float(i) + 0.001f);
        Frame({ctx});
        particleServer->Trigger();
    }
    EXPECT_FLOAT_EQ(20.0f, e->GetSpreadAngle());
    EXPECT_EQ(e, EmitterOf(node, ctx));
    // two emitted, the first drawn: six vertices at the node's position
    const std::vector<float> v = DrawnVertices("particle_");
    // At least six vertices of thirteen floats each, one drawn particle.
    ASSERT_GE(v.size(), 13u * 6u);
    EXPECT_FLOAT_EQ(1.0f, v[0]);
    EXPECT_FLOAT_EQ(3.0f, v[2]);
    // Floats 0 and 2 are the node's x and z; float 8 carries the scale curve's value 2.
    EXPECT_FLOAT_EQ(2.0f, v[8]);
}

TEST_F(ClassicNodeTest, AContextNotDrawnForAFrameStartsAgainWithANewEmitter)
{
    nParticleShapeNode* node = NewNode();
    nRenderContext* ctx = NewContext(node);
    Frame({ctx});
    const int first = node->GetEmitterKey(ctx);
    // The first Trigger after a draw keeps the emitter.
    particleServer->Trigger();
    // a frame without drawing it
    particleServer->Trigger();
    // A second Trigger with no draw in between removes it from the server.
    EXPECT_EQ(nullptr, particleServer->FindEmitter(first));
    SetTime(ctx, 1.0f);
    Frame({ctx});
    const int second = node->GetEmitterKey(ctx);
    // The next draw makes a new emitter under a different key.
    EXPECT_NE(first, second);
    EXPECT_NE(nullptr, particleServer->FindEmitter(second));

    // time running backwards: replaced as well
    particleServer->Trigger();
    // Time goes back from 1 to 0.5.
    SetTime(ctx, 0.5f);
    Frame({ctx});
    particleServer->Trigger();
    // The emitter drawn with earlier time than before is dropped at the next simulation.
    EXPECT_EQ(nullptr, particleServer->FindEmitter(second));
    Frame({ctx});
    EXPECT_NE(nullptr, particleServer->FindEmitter(node->GetEmitterKey(ctx)));
}

TEST_F(ClassicNodeTest, EachContextFindsItsOwnEmitterWhateverItsVariableOrder)
{
    nParticleShapeNode* node = NewNode();
    nRenderContext* a = NewContext(node);
    nRenderContext* c = NewContext(node);
    // this context carries another node's variable first, so its own
    // variable sits where the others have none
    this->contexts.push_back(std::unique_ptr<nRenderContext>(new nRenderContext));
    // b gets time, wind and a foreign local variable, then is registered with RenderContextCreated
    // by hand.
    nRenderContext* b = this->contexts.back().get();
    b->SetRootNode(node);
    nVariableServer* vs = nVariableServer::Instance();
    b->AddVariable(nVariable(vs->GetVariableHandle("time"), 0.0f));
    b->AddVariable(nVariable(vs->GetVariableHandle("wind"), nFloat4{0.0f, 0.0f, 0.0f, 0.0f}));
    b->AddLocalVar(nVariable(vs->GetVariableHandle("other"), 777));
    node->RenderContextCreated(b);

    Frame({a, b, c});
    const int ka = node->GetEmitterKey(a);
    const int kb = node->GetEmitterKey(b);
    const int kc = node->GetEmitterKey(c);
    EXPECT_NE(ka, kb);
    EXPECT_NE(kb, kc);
    EXPECT_NE(ka, kc);
    // b's first local variable keeps 777, so the node kept its emitter key for b elsewhere.
    EXPECT_EQ(777, b->GetLocalVar(0).GetInt());
    // Three contexts, three distinct keys, three emitters.
    EXPECT_EQ(3, particleServer->GetNumEmitters());
}

TEST_F(ClassicNodeTest, ContextsWithoutTimeOrWindAreFatal)
{
    nParticleShapeNode* node = NewNode();
    nRenderContext* noWind = NewContextWithout(node, "wind");
    EXPECT_OSTREL_FATAL(Frame({noWind}), "No 'wind' variable provided by application!");
    nRenderContext* noTime = NewContextWithout(node, "time");
    EXPECT_OSTREL_FATAL(Frame({noTime}), "No 'time' variable provided by application!");

    // A negative time fails an assertion that the current time is at least zero.
    nRenderContext* negative = NewContext(node, -1.0f);
    EXPECT_OSTREL_FATAL(Frame({negative}), "curTime >= 0.0f");
}

TEST_F(ClassicNodeTest, ANodeWhoseMeshDidNotLoadEmitsNothing)
{
    nParticleShapeNode* node = NewNode();
    // The mesh file is written broken, so the emitter gets no mesh.
    node->SetMesh(WriteMesh("broken.ovx2", Broken()).c_str());
    node->SetCurve(nParticleEmitter::EmissionFrequency, nEnvelopeCurve(10, 10, 10, 10, 0.2f, 0.8f, 0, 0, 0));
    node->SetCurve(nParticleEmitter::ParticleLifeTime, nEnvelopeCurve(5, 5, 5, 5, 0.2f, 0.8f, 0, 0, 0));
    nRenderContext* ctx = NewContext(node);
    for (int i = 0; i <= 3; i++)
    {
        SetTime(ctx, float(i));
        Frame({ctx});
        particleServer->Trigger();
    }
    nParticleEmitter* e = EmitterOf(node, ctx);
    ASSERT_NE(nullptr, e);
    // Even with frequency 10 and lifetime 5, no particle is emitted without a mesh.
    EXPECT_EQ(nullptr, e->GetEmitterMesh());
    EXPECT_EQ(nullptr, e->GetOldest());
}
