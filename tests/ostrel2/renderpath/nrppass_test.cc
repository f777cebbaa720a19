/*
 * Runs the sections and passes of the shared fixture.xml render path on the recording gfx server
 * and compares the logged calls with the expected sequence. RenderPathRunTest opens the path
 * afresh for each test and clears the log after opening, so each test sees only the calls of its
 * own run. Tests follow the nesting order the path needs: section Begin, pass Begin, phase and
 * sequence Begin, then each End in reverse. The cases cover target binding and reset, clears,
 * shader parameters and variable bindings, the full-screen quad's geometry, the shadow condition
 * that skips a pass, and fatal errors for an unknown target or a string variable.
 */
#include "rptest.h"

#include "renderpath/nrenderpath2.h"
#include "resource/nresourceserver.h"
#include "shadow2/nshadowserver2.h"
#include "variable/nvariableserver.h"

namespace
{
class RenderPathRunTest : public RenderPathTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the render path needs its gfx world.
        RenderPathTest::SetUp();
        this->rp = new nRenderPath2;
        this->rp->SetFilename(FixturePath("fixture.xml").c_str());
        ASSERT_TRUE(this->rp->OpenXml());
        ASSERT_TRUE(this->rp->Open());
        this->rp->CloseXml();
        // Cleared after Open, so that creation calls such as NewShader and NewRenderTarget stay
        // out of the run logs.
        RpLog().clear();
    }
    void TearDown() override
    {
        // The fixture owns rp and deletes it before the base TearDown.
        delete this->rp;
        RenderPathTest::TearDown();
    }

    // The section is looked up by name on every call.
    nRpSection& Default() { return this->rp->GetSection(this->rp->FindSectionIndex("default")); }

    nRenderPath2* rp = nullptr;
};
}

TEST_F(RenderPathRunTest, ScenePassBindsTargetsClearsAndRunsItsPhasesAndSequences)
{
    // Set to 0.75 so that the pass's Time binding shows the value at run time rather than the 0.25
    // the XML declares.
    nVariableServer::Instance()->SetFloatVariable("rpFloat", 0.75f);
    nRpSection& section = Default();
    // The counts come from fixture.xml: four passes in the section, two phases in pass 0 and two
    // sequences in phase 0.
    ASSERT_EQ(4, section.Begin());
    nRpPass& pass = section.GetPass(0);
    ASSERT_EQ(2, pass.Begin());
    nRpPhase& phase = pass.GetPhase(0);
    ASSERT_EQ(2, phase.Begin());
    nRpSequence& seq = phase.GetSequence(0);
    EXPECT_EQ(1, seq.Begin());
    // MvpOnly is on only while the sequence is begun; its End clears it again.
    EXPECT_TRUE(gfx->GetHints() & nGfxServer2::MvpOnly);
    seq.BeginPass(0);
    seq.EndPass();
    seq.End();
    EXPECT_FALSE(gfx->GetHints() & nGfxServer2::MvpOnly);
    // The second sequence has shader updates switched off, so its effect logs only SetTechnique,
    // Begin and End.
    nRpSequence& noUpdates = phase.GetSequence(1);
    noUpdates.Begin();
    noUpdates.End();
    phase.End();
    pass.End();
    section.End();

    // The pass binds halfRT, begins the scene and clears. After EndScene it puts the back buffer
    // back in slot 0 and empties slots 1 to 3.
    EXPECT_EQ((std::vector<std::string>{
                  "SetRenderTarget 0 halfRT",
                  "BeginScene",
                  "Clear 7 0 0 0 0 1 0",
                  // the bound variable's value is copied in at every use
                  "shaders:passes.fx: SetParams MatDiffuse=(0.5 0.25 0.125 1) Time=0.75",
                  "SetShader shaders:passes.fx",
                  "shaders:passes.fx: Begin save",
                  "shaders:passes.fx: BeginPass 0",
                  "SetShader shaders:phase.fx",
                  "shaders:phase.fx: Begin save",
                  "shaders:phase.fx: BeginPass 0",
                  "shaders:static.fx: SetParams MatEmissive=(1 2 3 4) DiffMap0=textures:detail.dds",
                  "shaders:static.fx: Begin",
                  "shaders:static.fx: BeginPass 0",
                  "shaders:static.fx: EndPass",
                  "shaders:static.fx: End",
                  // without shader updates only the technique is set
                  "shaders:alpha.fx: SetTechnique tAlpha",
                  "shaders:alpha.fx: Begin",
                  "shaders:alpha.fx: End",
                  "shaders:phase.fx: EndPass",
                  "shaders:phase.fx: End",
                  "shaders:passes.fx: EndPass",
                  "shaders:passes.fx: End",
                  "EndScene",
                  "SetRenderTarget 0 back buffer",
                  "SetRenderTarget 1 none",
                  "SetRenderTarget 2 none",
                  "SetRenderTarget 3 none",
              }),
              RpLog());
    // Pass 0 has stats switched off, and the hint is still off after it ends.
    EXPECT_FALSE(gfx->GetHints() & nGfxServer2::CountStats) << "stats switched off by the pass";
    // nullptr in slot 0 stands for the back buffer.
    EXPECT_EQ(nullptr, gfx->GetRenderTarget(0));
}

TEST_F(RenderPathRunTest, BackBufferPassDrawsGuiAndTheFullScreenQuad)
{
    // A test GUI object at the GUI server's path; its Render shows in the log as "gui Render".
    ks->New("nrptestgui", "/sys/servers/gui");
    // A view translated by (4, 5, 6), checked afterwards to show that the pass restores it after
    // drawing the quad.
    const matrix44 view(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1);
    gfx->SetTransform(nGfxServer2::View, view);
    nRpSection& section = Default();
    section.Begin();
    nRpPass& pass = section.GetPass(1);
    // The compose pass has no phases, so Begin returns 0 and does all its drawing itself.
    EXPECT_EQ(0, pass.Begin());
    pass.End();
    section.End();

    // The quad is drawn with 4 vertices and 6 indices after the GUI renders.
    EXPECT_EQ((std::vector<std::string>{
                  "SetRenderTarget 0 back buffer",
                  "BeginScene",
                  "Clear 2 0 0 0 1 0.5 0",
                  "shaders:passes.fx: SetTechnique tCompose",
                  "shaders:passes.fx: SetParams",
                  "SetShader shaders:passes.fx",
                  "shaders:passes.fx: Begin save",
                  "shaders:passes.fx: BeginPass 0",
                  "gui Render",
                  "DrawIndexedNS 3 v 0 4 i 0 6",
                  "shaders:passes.fx: EndPass",
                  "shaders:passes.fx: End",
                  "EndScene",
              }),
              RpLog())
        << "the back buffer pass resets no render targets at its end";
    // The compose pass has stats enabled, so CountStats stays on after it.
    EXPECT_TRUE(gfx->GetHints() & nGfxServer2::CountStats);

    // one quad covering the 1024 x 768 back buffer, half a texel in
    nMesh2* quad = static_cast<nMesh2*>(ks->Lookup("/sys/share/rsrc/mesh/_rpmesh"));
    ASSERT_NE(nullptr, quad);
    const float w = 1024.0f;
    const float h = 768.0f;
    // Five floats per vertex: x, y, z, u, v. The right edge is 1 - 1/1024 and u sits half a texel
    // in, at 0.5 / 1024. The bottom edge is 1/768 - 1, with v at 1 - 0.5 / 768.
    const std::vector<float> expected = {
        -1.0f,          1.0f,           0.0f, 0.5f / w,        0.5f / h,
        -1.0f,          1.0f / h - 1.0f, 0.0f, 0.5f / w,        1.0f - 0.5f / h,
        1.0f - 1.0f / w, 1.0f,           0.0f, 1.0f - 0.5f / w, 0.5f / h,
        1.0f - 1.0f / w, 1.0f / h - 1.0f, 0.0f, 1.0f - 0.5f / w, 1.0f - 0.5f / h,
    };
    EXPECT_EQ(expected, this->LastDrawnVertices());
    const ushort* indices = quad->LockIndices();
    // Two triangles, 0-1-2 and 1-3-2, over the four corners.
    EXPECT_EQ((std::vector<ushort>{0, 1, 2, 1, 3, 2}), std::vector<ushort>(indices, indices + 6));
    quad->UnlockIndices();
    EXPECT_EQ(nMesh2::Coord | nMesh2::Uv0, quad->GetVertexComponents());
    EXPECT_EQ(nMesh2::UsageDynamic, quad->GetVertexUsage());
    // the transforms are back, the quad is unbound
    EXPECT_TRUE(view == gfx->GetTransform(nGfxServer2::View));
    EXPECT_EQ(nullptr, gfx->GetMesh());
}

TEST_F(RenderPathRunTest, QuadOnARenderTargetCoversTheTargetsSize)
{
    // Pass 0 renders into halfRT, 512 x 384; here its quad is switched on.
    nRpPass& scene = Default().GetPass(0);
    scene.SetDrawFullscreenQuad(true);
    // The mesh count is taken before the run, so the check below shows that Begin made no mesh of
    // its own.
    const int meshes = nResourceServer::Instance()->GetNumResources(nResource::Mesh);
    Default().Begin();
    scene.Begin();
    scene.End();
    Default().End();
    const std::vector<float> quad = this->LastDrawnVertices();
    ASSERT_EQ(20u, quad.size());
    // Index 10 is vertex 2's x (2 * 5 + 0), which is 1 - 1/512 = 0.998046875. Index 19 is vertex
    // 3's v (3 * 5 + 4).
    EXPECT_EQ(1.0f - 1.0f / 512.0f, quad[10]) << "x of vertex 2 on the 512 x 384 target";
    EXPECT_EQ(1.0f - 0.5f / 384.0f, quad[19]) << "v of vertex 3";
    EXPECT_EQ(meshes, nResourceServer::Instance()->GetNumResources(nResource::Mesh))
        << "every pass shares the mesh made at validation";
}

TEST_F(RenderPathRunTest, ShadowConditionAndFailedScenesSkipThePassQuietly)
{
    struct Case
    {
        const char* what;
        int stencilBits;
        bool shadowServer;
        bool shadowsOn;
        bool beginScene;
        int phases;
    };
    // Pass 3 carries the shadow condition; each case takes away one thing it needs, and only "all
    // there" draws. Begin returns 0 phases in every case.
    const Case cases[] = {
        {"no stencil bits", 0, true, true, true, 0},
        {"no shadow server", 8, false, true, true, 0},
        {"shadows switched off", 8, true, false, true, 0},
        {"no scene", 8, true, true, false, 0},
        {"all there", 8, true, true, true, 0},
    };
    nRpPass& pass = Default().GetPass(3);
    for (const Case& c : cases)
    {
        // beginScene false makes the gfx double refuse the scene.
        gfx->stencilBits = c.stencilBits;
        gfx->refuseScenes = !c.beginScene;
        nShadowServer2* shadowServer = nullptr;
        if (c.shadowServer)
        {
            // Each case with a server gets a fresh one, released at the end of its iteration, so
            // the next case starts without one.
            shadowServer = static_cast<nShadowServer2*>(ks->New("nshadowserver2", "/sys/servers/shadow"));
            shadowServer->SetEnableShadows(c.shadowsOn);
        }
        RpLog().clear();
        EXPECT_EQ(c.phases, pass.Begin()) << c.what;
        pass.End();
        pass.End();
        const bool drew = !RpLogLines("Clear").empty();
        // strcmp picks out the one case by its label; a clear in the log means the pass drew.
        EXPECT_EQ(0 == strcmp(c.what, "all there"), drew) << c.what;
        EXPECT_EQ(drew ? 1u : 0u, RpLogLines("EndScene").size()) << c.what << ": a skipped pass ends nothing";
        if (shadowServer)
        {
            shadowServer->Release();
        }
    }
}

TEST_F(RenderPathRunTest, UnknownRenderTargetEndsAtPassBegin)
{
    nRpPass& pass = Default().GetPass(0);
    // Slot 1 gets a name the path has no target for; Begin resolves the names and stops with a
    // fatal message.
    pass.SetRenderTargetName(1, "nope");
    EXPECT_OSTREL_FATAL(pass.Begin(), "nRpPass: invalid render target name: nope!");
}

TEST_F(RenderPathRunTest, BoundVariablesOfEveryTypeReachTheEffect)
{
    nVariableServer* vs = nVariableServer::Instance();
    nRpPass& pass = Default().GetPass(1);
    nVariableContext& bindings = pass.GetVarContext();
    struct Binding
    {
        const char* var;
        nShaderState::Param param;
    };
    // One variable of each type: int, float, vector4 and texture. rpNoise is the texture global
    // from fixture.xml, so it is not set below.
    const Binding table[] = {
        {"vInt", nShaderState::AlphaRef},
        {"vFloat", nShaderState::Intensity0},
        {"vVector", nShaderState::MatAmbient},
        {"rpNoise", nShaderState::DiffMap1},
    };
    for (const Binding& b : table)
    {
        // The binding stores the target parameter's index as the nVariable's int value.
        bindings.AddVariable(nVariable(vs->GetVariableHandle(b.var), int(b.param)));
    }
    vs->SetIntVariable(vs->GetVariableHandle("vInt"), 9);
    vs->SetFloatVariable("vFloat", 1.5f);
    vs->SetVectorVariable("vVector", vector4(1.0f, 0.0f, 0.5f, 1.0f));
    Default().Begin();
    pass.Begin();
    pass.End();
    Default().End();
    // The values reach the effect in a single SetParams, in parameter order, with the texture
    // shown by its filename.
    EXPECT_EQ((std::vector<std::string>{"shaders:passes.fx: SetParams AlphaRef=9 Intensity0=1.5 "
                                        "MatAmbient=(1 0 0.5 1) DiffMap1=textures:noise.dds"}),
              RpLogLines("shaders:passes.fx: SetParams"));

    // a string is no shader value
    bindings.AddVariable(nVariable(vs->GetVariableHandle("vText"), int(nShaderState::Intensity1)));
    // The section is begun again, so the failing pass Begin runs inside a begun section, as in the
    // first half.
    vs->SetStringVariable(vs->GetVariableHandle("vText"), "text");
    Default().Begin();
    EXPECT_OSTREL_FATAL(pass.Begin(), "nRpPass: Invalid shader arg datatype!");
}
