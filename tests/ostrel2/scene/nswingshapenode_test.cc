//------------------------------------------------------------------------------
//  Swing shape node: its commands and persisted form, the box and the
//  per-instance rotation it hands the shader.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nswingshapenode.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"
#include "variable/nvariableserver.h"

#include <cmath>

using cmdcall::Call;

namespace
{
class SwingShapeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        DefineEffect("solid", "float4 ModelLightPos; float4x4 Swing; float4 Wind;");
        WriteMesh("plant.o3d2", TwoGroups());
        Reopen(RenderPathXml(SolidPass));
        this->node = static_cast<nSwingShapeNode*>(ks->New("nswingshapenode", "/usr/plant"));
        Call(this->node, "setshader", {"solid"});
        Call(this->node, "setmesh", {"meshes:plant.o3d2"});
        this->solid = Shader("solid");
    }

    /// a context with the instance's time and wind
    static void SetTimeAndWind(nRenderContext& ctx, float time, const vector4& wind)
    {
        nVariableServer* vs = nVariableServer::Instance();
        nFloat4 w = {wind.x, wind.y, wind.z, wind.w};
        ctx.GetVariableContext().Clear();
        ctx.AddVariable(nVariable(vs->GetVariableHandle("time"), time));
        ctx.AddVariable(nVariable(vs->GetVariableHandle("wind"), w));
    }

    /// the swing matrix the shader gets for an instance at the position
    matrix44 SwingAt(const vector3& position, float time, const vector4& wind)
    {
        nRenderContext ctx;
        SetTimeAndWind(ctx, time, wind);
        matrix44 model;
        model.Translate(position);
        gfx->SetTransform(nGfxServer2::Model, model);
        EXPECT_TRUE(this->node->ApplyShader(sceneServer));
        EXPECT_TRUE(this->node->RenderShader(sceneServer, &ctx));
        return EffectMatrix(this->solid, nShaderState::Swing);
    }

    nSwingShapeNode* node = nullptr;
    nTestShader* solid = nullptr;
};

/// the angle of a rotation about -x, read from how far up (+y) turns
/// towards +z
float AngleAboutMinusX(const matrix44& m)
{
    return std::atan2(m.m[1][2], m.m[1][1]);
}
}

TEST_F(SwingShapeTest, AnglesAreDegreesOnTheScriptSideAndTheDefaultsAreSaved)
{
    std::string text = SaveText(node, "plant.o2");
    EXPECT_NE(std::string::npos, text.find(".setneedsvertexshader false\n"
                                           ".setswingangle 45.000000\n"
                                           ".setswingtime 5.000000\n"))
        << text;

    Call(node, "setswingangle", {"30"});
    EXPECT_EQ("30", Call(node, "getswingangle"));
    EXPECT_FLOAT_EQ(0.5235988f, node->GetSwingAngle());
    Call(node, "setswingtime", {"2.5"});
    EXPECT_EQ("2.5", Call(node, "getswingtime"));

    // a period that is none is refused
    for (const char* bad : {"0", "-1"})
    {
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        Call(node, "setswingtime", {bad});
        ks->SetLogHandler(nullptr);
        EXPECT_NE(std::string::npos, log.text.find("*** setswingtime: ")) << bad;
        EXPECT_EQ("2.5", Call(node, "getswingtime")) << bad;
    }

    text = SaveText(node, "plant2.o2");
    node->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nSwingShapeNode* loaded = static_cast<nSwingShapeNode*>(Load(dir + "plant2.o2"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("30 2.5", Call(loaded, "getswingangle") + " " + Call(loaded, "getswingtime"));
    EXPECT_EQ(text, SaveText(loaded, "again.o2"));
}

TEST_F(SwingShapeTest, TheShaderGetsTheBoxOnceAndTheSwingPerInstance)
{
    DefineEffect("solid", "float4 ModelLightPos; float4x4 Swing; float4 Wind; float4 BoxMinPos; float4 BoxCenter;");
    Call(node, "setgroupindex", {"1"});
    nRenderContext ctx;
    ctx.SetRootNode(node);
    SetTimeAndWind(ctx, 0.0f, vector4(0.0f, 0.0f, 1.0f, 0.5f));
    Frame({&ctx});

    // the test mesh's group 1 box: (0,0,0)-(2,4,6)
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 1.0f), EffectVector(solid, nShaderState::BoxMinPos));
    EXPECT_EQ(vector4(1.0f, 2.0f, 3.0f, 1.0f), EffectVector(solid, nShaderState::BoxCenter));
    EXPECT_TRUE(RenderLines({"shaders:solid.fx: BoxMaxPos"}).empty()) << "unused, not set";
    EXPECT_EQ(vector4(0.0f, 0.0f, 1.0f, 0.5f), EffectVector(solid, nShaderState::Wind));

    // at time 0 and the origin the angle is 0.3 of the largest: a wind
    // along +z tilts about -x
    const float angle = 0.3f * node->GetSwingAngle();
    const matrix44 swing = EffectMatrix(solid, nShaderState::Swing);
    EXPECT_TRUE(swing.TransformDirection(vector3(1.0f, 0.0f, 0.0f)).IsEqual(vector3(1.0f, 0.0f, 0.0f), 1e-6f))
        << "the axis stays";
    EXPECT_TRUE(swing.TransformDirection(vector3(0.0f, 1.0f, 0.0f))
                    .IsEqual(vector3(0.0f, std::cos(angle), std::sin(angle)), 1e-6f))
        << "up leans with the wind, towards +z";
    EXPECT_EQ(1u, RenderLines({"DrawIndexedNS"}).size());
}

TEST_F(SwingShapeTest, InstancesHalfAPeriodApartSwingOppositeWays)
{
    ASSERT_TRUE(node->LoadResources());
    const vector4 wind(0.0f, 0.0f, 2.0f, 0.0f);
    const float largest = node->GetSwingAngle();
    // a quarter period in: sin is 1 at the origin and -1 half a period on
    const float time = 1.25f;
    EXPECT_NEAR(largest, AngleAboutMinusX(SwingAt(vector3(0.0f, 0.0f, 0.0f), time, wind)), 1e-5f);
    EXPECT_NEAR(-0.4f * largest, AngleAboutMinusX(SwingAt(vector3(1.0f, 1.0f, 0.5f), time, wind)), 1e-5f);
    // the phase is the same wherever the coordinates sum to the same
    EXPECT_NEAR(-0.4f * largest, AngleAboutMinusX(SwingAt(vector3(3.0f, 0.0f, -0.5f), time, wind)), 1e-5f);
}

TEST_F(SwingShapeTest, StillOrUpwardAirLeavesTheShapeUnturnedAndUnscaled)
{
    ASSERT_TRUE(node->LoadResources());
    for (const vector4& wind : {vector4(0.0f, 0.0f, 0.0f, 0.0f), vector4(0.0f, 3.0f, 0.0f, 0.0f)})
    {
        EXPECT_EQ(matrix44(), SwingAt(vector3(0.0f, 0.0f, 0.0f), 1.25f, wind)) << wind.y;
    }
}
