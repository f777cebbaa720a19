//------------------------------------------------------------------------------
//  The scene server's lights: scissors and clip planes, the three light
//  modes of a phase, the shadow lights and the shadow pass, and the
//  occlusion pass.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "gfx2/ncamera2.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"
#include "support/cmdcall.h"
#include "util/nwatched.h"

#include <algorithm>
#include <cstring>
#include <memory>

using cmdcall::Call;

namespace
{
// A pass with one phase in the given light mode that draws "solid" shapes. For example,
// LightPass("Shader") writes lightMode="Shader" and firstLightAlpha="false".
std::string LightPass(const char* lightMode, const char* firstLightAlpha = "false")
{
    return std::string(R"(<Pass name="lit"><Phase name="p" shader="phase" sort="None" lightMode=")") + lightMode +
           R"("><Sequence shader="solid" firstLightAlpha=")" + firstLightAlpha + R"("/></Phase></Pass>)";
}

/// a pass drawing "solid" without lights
const char* const PlainPass =
    R"(<Pass name="plain"><Phase name="p" shader="phase" sort="None" lightMode="Off"><Sequence shader="solid"/></Phase></Pass>)";

// A pass that only runs the occlusion queries.
const char* const OcclusionPass = R"(<Pass name="occlusion" occlusionQuery="true"/>)";

// The number of lines exactly equal to the given line.
int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return int(std::count(lines.begin(), lines.end(), line));
}

/// owns the render contexts of a test
class Contexts
{
public:
    // The context is owned here until the test ends. It is also recorded in `all`, in the order
    // added, which the tests index into and pass to Frame.
    nRenderContext* Add(nSceneNode* root)
    {
        this->owned.emplace_back(new nRenderContext);
        this->owned.back()->SetRootNode(root);
        this->all.push_back(this->owned.back().get());
        return this->owned.back().get();
    }
    std::vector<nRenderContext*> all;

private:
    std::vector<std::unique_ptr<nRenderContext>> owned;
};

/// the global box of an object of half size 1 around the point
bbox3 BoxAt(const vector3& center)
{
    // A box from center - 1 to center + 1 on each axis.
    return bbox3(center, vector3(1.0f, 1.0f, 1.0f));
}
}

class SceneLightTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Every test projects through this camera, so the light rectangles and clip planes checked
        // below depend on it.
        nCamera2 camera(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
        gfx->SetCamera(camera);
    }

    /// a shadow node with a fresh caster
    nTestShadowNode* NewShadowNode(const char* path)
    {
        nTestShadowNode* node = static_cast<nTestShadowNode*>(ks->New("ntestshadownode", path));
        // The caster is a Mesh resource named after the node and loaded at once, so a shadow pass
        // has geometry to draw.
        node->caster = static_cast<nShadowCaster2*>(nResourceServer::Instance()->NewResource(
            "ntestshadowcaster", nString(node->GetName()), nResource::Mesh));
        node->caster->SetFilename("meshes:caster.ovx2");
        EXPECT_TRUE(node->caster->Load());
        return node;
    }

    /// the centres of the boxes the occlusion queries drew since the last
    /// ClearQueries, "x y z"
    std::vector<std::string> QueriedBoxes() const
    {
        std::vector<std::string> centres;
        // Each shape the test device has drawn since the last clear is treated as a query box, and
        // its model translation is taken as the box centre.
        for (const nTestGfxServer::ShapeCall& shape : gfx->shapes)
        {
            const vector3 c = shape.model.Translation();
            centres.push_back(nTestGfxServer::Num(c.x) + " " + nTestGfxServer::Num(c.y) + " " +
                              nTestGfxServer::Num(c.z));
        }
        return centres;
    }
    void ClearQueries()
    {
        // Both logs are cleared so the next frame's queries are counted from nothing.
        gfx->shapes.clear();
        ClearRenderLog();
    }

    /// the device's scissors, clip plane switches and the shapes drawn, from
    /// where the pass has bound its target (which sets the full scissor)
    std::vector<std::string> Fencing() const
    {
        std::vector<std::string> lines =
            RenderLines({"SetRenderTarget(", "SetScissorRect", "SetRenderState(ClipPlaneEnable", "draw"});
        size_t start = 0;
        for (size_t i = 0; i < lines.size(); i++)
        {
            // The last target binding wins, because later matches overwrite `start`.
            if (0 == lines[i].compare(0, 16, "SetRenderTarget("))
            {
                // Skips the binding itself and the full-screen scissor that follows it.
                start = i + 2;
            }
        }
        // Without a binding everything is kept. std::min keeps `start` within the lines when the
        // binding is near the end.
        return std::vector<std::string>(lines.begin() + long(std::min(start, lines.size())), lines.end());
    }

    /// the point in clip space
    vector4 Clip(const vector3& p)
    {
        // A clip plane's dot product with this point is not negative on the inside of the plane.
        return gfx->GetTransform(nGfxServer2::ViewProjection).TransformVector4(vector4(p.x, p.y, p.z, 1.0f));
    }
};

TEST_F(SceneLightTest, ADirectionalLightCoversTheScreenAndAPointLightIsFencedByItsBox)
{
    nLightNode* sun = NewLight("/usr/sun", nLight::Directional, vector3(0.0f, 100.0f, 0.0f));
    nLightNode* lamp = NewLight("/usr/lamp", nLight::Point, vector3(0.0f, 0.0f, -20.0f), 2.0f);
    nLightNode* spot = NewLight("/usr/spot", nLight::Spot, vector3(0.0f, 0.0f, -20.0f), 2.0f);
    Contexts c;
    c.Add(sun);
    c.Add(lamp);
    c.Add(spot);
    Frame(c.all);
    ASSERT_EQ(3, sceneServer->GetNumLights());
    EXPECT_EQ(0, c.all[0]->GetSceneLightIndex());
    EXPECT_EQ(2, c.all[2]->GetSceneLightIndex());

    const nSceneServer::LightInfo& sunInfo = sceneServer->GetLightAt(0);
    // A directional light's rectangle is the whole screen, 0 to 1, with no clip planes.
    EXPECT_EQ(vector2(0.0f, 0.0f), sunInfo.scissorRect.v0);
    EXPECT_EQ(vector2(1.0f, 1.0f), sunInfo.scissorRect.v1);
    EXPECT_EQ(0, sunInfo.numClipPlanes);
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 0.0f), sunInfo.shadowLightMask);

    // a spot light is fenced like a point light
    for (int i = 1; i < 3; i++)
    {
        const nSceneServer::LightInfo& info = sceneServer->GetLightAt(i);
        const rectangle& r = info.scissorRect;
        // A point light of range 2 at z -20, straight ahead, gets a rectangle that straddles the
        // screen centre and is narrower than 0.3.
        EXPECT_LT(r.v0.x, 0.5f);
        EXPECT_GT(r.v1.x, 0.5f);
        EXPECT_LT(r.v0.y, 0.5f);
        EXPECT_GT(r.v1.y, 0.5f);
        EXPECT_LT(r.v1.x - r.v0.x, 0.3f) << "a small light far away";
        EXPECT_NEAR(0.5f, (r.v0.x + r.v1.x) * 0.5f, 1e-4f);

        // One plane per face of the light's box.
        ASSERT_EQ(6, info.numClipPlanes);
        // 1.5 is inside a half size of 2 on every axis. 2.5 on x, or -2.5 on y, lies outside
        // exactly one face.
        const vector4 inside = Clip(vector3(1.5f, -1.5f, -21.5f));
        const vector4 beyondX = Clip(vector3(2.5f, 0.0f, -20.0f));
        const vector4 belowY = Clip(vector3(0.0f, -2.5f, -20.0f));
        int outsideX = 0;
        int outsideY = 0;
        for (int p = 0; p < 6; p++)
        {
            EXPECT_GE(vector4::Dot(info.clipPlanes[p], inside), 0.0f) << "plane " << p;
            outsideX += (vector4::Dot(info.clipPlanes[p], beyondX) < 0.0f) ? 1 : 0;
            outsideY += (vector4::Dot(info.clipPlanes[p], belowY) < 0.0f) ? 1 : 0;
        }
        EXPECT_EQ(1, outsideX);
        EXPECT_EQ(1, outsideY);
        EXPECT_LT(vector4::Dot(info.clipPlanes[0], beyondX), 0.0f) << "the +x face comes first";
        EXPECT_LT(vector4::Dot(info.clipPlanes[3], belowY), 0.0f) << "the -y face is the fourth";
    }

    // without fencing the lights keep no planes
    Call(sceneServer, "setclipplanefencing", {"false"});
    Frame(c.all);
    EXPECT_EQ(0, sceneServer->GetLightAt(1).numClipPlanes);
}

TEST_F(SceneLightTest, InTheShaderModeTheFirstLightReplacesAndLaterLightsBlend)
{
    Reopen(RenderPathXml(LightPass("Shader") + LightPass("Shader")));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    Contexts c;
    c.Add(solid);
    c.Add(NewLight("/usr/sun", nLight::Directional, vector3()));
    c.Add(NewLight("/usr/moon", nLight::Directional, vector3()));
    Frame(c.all);
    // In the first pass the first light replaces what is there and the second one blends. In the
    // second pass every light blends.
    EXPECT_EQ((std::vector<std::string>{
                  "shaders:solid.fx: AlphaBlendEnable false", "draw solid lights 1",
                  "shaders:solid.fx: AlphaBlendEnable true", "draw solid lights 1",
                  // a later pass of the frame adds to what the first drew
                  "shaders:solid.fx: AlphaBlendEnable true", "draw solid lights 1",
                  "shaders:solid.fx: AlphaBlendEnable true", "draw solid lights 1",
              }),
              RenderLines({"shaders:solid.fx: AlphaBlendEnable", "draw"}));
    // Two passes times two lights give four phase Begins.
    EXPECT_EQ(4, Count(RenderLog(), "shaders:phase.fx: Begin save")) << "the phase once per light";

    // firstLightAlpha blends the first light too
    Reopen(RenderPathXml(LightPass("Shader", "true")));
    // Only the shape and the sun, so a single light, and that one now blends.
    Frame({c.all[0], c.all[1]});
    EXPECT_EQ((std::vector<std::string>{"shaders:solid.fx: AlphaBlendEnable true"}),
              RenderLines({"shaders:solid.fx: AlphaBlendEnable"}));
}

TEST_F(SceneLightTest, ShaderModeLightsScissorTheirShapesAndFollowLightLinks)
{
    Reopen(RenderPathXml(LightPass("Shader")));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    Contexts c;
    nRenderContext* shape = c.Add(solid);
    nRenderContext* lamp = c.Add(NewLight("/usr/lamp", nLight::Point, vector3(0.0f, 0.0f, -20.0f), 2.0f));
    c.Add(NewLight("/usr/sun", nLight::Directional, vector3()));
    // Links the shape to the lamp, which only matters once links are obeyed.
    shape->AddLink(lamp);
    Frame(c.all);
    const std::vector<std::string> scissors = Fencing();
    const std::string full = "SetScissorRect(0, 0, 160, 120)";
    // the phase's Begin resets the scissor, then the light's own follows
    ASSERT_EQ(10u, scissors.size()) << testing::PrintToString(scissors);
    EXPECT_EQ(full, scissors[0]);
    EXPECT_EQ(0u, scissors[1].find("SetScissorRect(")) << scissors[1];
    EXPECT_NE(full, scissors[1]) << "the lamp's rectangle";
    // 63 is binary 111111, one bit for each of the six planes.
    EXPECT_EQ("SetRenderState(ClipPlaneEnable, 63)", scissors[2]) << "six planes";
    EXPECT_EQ("draw solid lights 1", scissors[3]);
    EXPECT_EQ(full, scissors[4]);
    EXPECT_EQ(full, scissors[5]) << "the sun covers the screen";
    EXPECT_EQ("SetRenderState(ClipPlaneEnable, 0)", scissors[6]);
    EXPECT_EQ("draw solid lights 1", scissors[7]);
    EXPECT_EQ(full, scissors[8]) << "reset after the last light";
    EXPECT_EQ("SetRenderState(ClipPlaneEnable, 0)", scissors[9]);

    // obeying light links: the shape is drawn under the lamp only
    Call(sceneServer, "setobeylightlinks", {"true"});
    ClearRenderLog();
    Frame(c.all);
    EXPECT_EQ(1, Count(RenderLog(), "draw solid lights 1"));

    // without fencing the scissors are still set, the clip planes not
    Call(sceneServer, "setclipplanefencing", {"false"});
    ClearRenderLog();
    Frame(c.all);
    EXPECT_TRUE(RenderLines({"SetRenderState(ClipPlaneEnable"}).empty());
    const std::vector<std::string> unfenced = Fencing();
    // The links are still obeyed from above, so only the scissor lines of this reduced run are
    // counted.
    EXPECT_EQ(4, std::count_if(unfenced.begin(), unfenced.end(),
                               [](const std::string& line) { return 0 == line.compare(0, 15, "SetScissorRect("); }));
}

TEST_F(SceneLightTest, FixedFunctionLightsAreSetOncePerPhaseAtMostEight)
{
    Reopen(RenderPathXml(LightPass("FFP")));
    Contexts c;
    nTestShapeNode* shape = NewShape("/usr/a", "solid");
    c.Add(shape);
    // A second instance of the same shape, linked below to the first two lights.
    nRenderContext* second = c.Add(shape);
    for (int i = 0; i < 9; i++)
    {
        nRenderContext* light =
            c.Add(NewLight(("/usr/l" + std::to_string(i)).c_str(), nLight::Point, vector3(0.0f, 0.0f, -5.0f)));
        if (i < 2)
        {
            second->AddLink(light);
        }
    }
    Frame(c.all);
    // At most eight lights reach the device, and the SetLight calls are made once for the phase,
    // not per shape.
    EXPECT_EQ((std::vector<std::string>{"draw a lights 8", "draw a lights 8"}), RenderLines({"draw"}));
    EXPECT_EQ(8u, RenderLines({"SetLight("}).size()) << "the device's lights, once for both shapes";

    // with light links each shape gets its own lights
    Call(sceneServer, "setobeylightlinks", {"true"});
    ClearRenderLog();
    Frame(c.all);
    // The first instance has no links and gets no lights. The second gets its two.
    EXPECT_EQ((std::vector<std::string>{"draw a lights 0", "draw a lights 2"}), RenderLines({"draw"}));
}

TEST_F(SceneLightTest, TheBestShadowLightsAreKeptWithTheirChannels)
{
    Reopen(RenderPathXml(R"(<Pass name="shadow" drawShadows="Simple"/>)"));
    // point lights at distance d with range 10: priority -d/10
    struct Placed
    {
        const char* name;
        nLight::Type type;
        float distance;
    };
    const Placed lights[] = {
        {"p5", nLight::Point, 5.0f}, {"p1", nLight::Point, 1.0f}, {"p4", nLight::Point, 4.0f},
        {"p2", nLight::Point, 2.0f}, {"p3", nLight::Point, 3.0f}, {"sun", nLight::Directional, 50.0f},
        {"p3b", nLight::Point, 3.0f}, {"off", nLight::Point, 0.5f}, {"nocast", nLight::Point, 0.5f},
    };
    Contexts c;
    for (const Placed& p : lights)
    {
        nLightNode* node = NewLight((std::string("/usr/") + p.name).c_str(), p.type, vector3(0.0f, 0.0f, -p.distance));
        // "nocast" casts no shadows at all, through its node.
        node->SetCastShadows(0 != strcmp(p.name, "nocast"));
        nRenderContext* ctx = c.Add(node);
        if (0 == strcmp(p.name, "off"))
        {
            // "off" is refused through its context flag instead.
            ctx->ClearFlag(nRenderContext::CastShadows);
        }
        if (0 == strcmp(p.name, "p1"))
        {
            // This value shows up as p1's channel weight, 0.5.
            ctx->SetShadowIntensity(0.5f);
        }
    }
    Frame(c.all);

    // p5 p1 p4 p2 fill the four slots; p3 replaces p5 (the lowest), the sun
    // replaces p4, p3b only ties with p3, the two that cast no shadow are
    // never chosen
    ASSERT_EQ(4, sceneServer->GetNumShadowLights());
    const char* const expectedNames[] = {"p3", "p1", "sun", "p2"};
    const vector4 expectedMasks[] = {vector4(1.0f, 0.0f, 0.0f, 0.0f), vector4(0.0f, 0.5f, 0.0f, 0.0f),
                                     vector4(0.0f, 0.0f, 1.0f, 0.0f), vector4(0.0f, 0.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 4; i++)
    {
        const nSceneServer::LightInfo& info = sceneServer->GetShadowLightAt(i);
        EXPECT_STREQ(expectedNames[i], sceneServer->GetGroupAt(info.groupIndex).sceneNode->GetName()) << i;
        EXPECT_EQ(expectedMasks[i], info.shadowLightMask) << i;
    }
    // Light 1 is p1, the second context added.
    EXPECT_EQ(expectedMasks[1], sceneServer->GetLightAt(1).shadowLightMask) << "the light keeps its channel";

    // the next frame chooses again from nothing
    Frame({c.all[0], c.all[7]});
    ASSERT_EQ(1, sceneServer->GetNumShadowLights());
    EXPECT_STREQ("p5", sceneServer->GetGroupAt(sceneServer->GetShadowLightAt(0).groupIndex).sceneNode->GetName());
}

TEST_F(SceneLightTest, ASimpleShadowPassDrawsTheFirstLightMultiLightEveryLightInItsChannel)
{
    Contexts c;
    for (int i = 0; i < 4; i++)
    {
        c.Add(NewLight(("/usr/l" + std::to_string(i)).c_str(), nLight::Point, vector3(0.0f, 0.0f, -1.0f - i)));
    }
    nRenderContext* hidden = c.Add(NewShadowNode("/usr/hidden"));
    // This caster is skipped by the shadow pass.
    hidden->ClearFlag(nRenderContext::ShadowVisible);
    c.Add(NewShadowNode("/usr/rock"));
    c.Add(NewShadowNode("/usr/tree"));

    Reopen(RenderPathXml(R"(<Pass name="shadow" drawShadows="Simple"/>)"));
    Frame(c.all);
    // A Simple pass draws each visible caster once.
    EXPECT_EQ((std::vector<std::string>{"shadow rock", "volume rock setup", "volume rock draw", "shadow tree",
                                        "volume tree setup", "volume tree draw"}),
              RenderLines({"shadow", "volume"}));
    EXPECT_EQ(2, nWatched("watchSceneNumInstances", nArg::Int).GetI());

    Reopen(RenderPathXml(R"(<Pass name="shadow" drawShadows="MultiLight" shader="alpha" renderTarget="shadowRT"/>)"));
    Frame(c.all);
    // Multi-light draws the caster once per shadow light, and each time ShadowIndex selects that
    // light's channel.
    EXPECT_EQ(4, Count(RenderLog(), "shadow rock"));
    EXPECT_EQ((std::vector<std::string>{"shaders:alpha.fx: ShadowIndex 1 0 0 0",
                                        "shaders:alpha.fx: ShadowIndex 0 1 0 0",
                                        "shaders:alpha.fx: ShadowIndex 0 0 1 0",
                                        "shaders:alpha.fx: ShadowIndex 0 0 0 1"}),
              RenderLines({"shaders:alpha.fx: ShadowIndex"}));
    // The shadow target is bound and cleared before drawing, and the back buffer is bound again
    // afterwards.
    EXPECT_EQ((std::vector<std::string>{"SetRenderTarget 0 shadowRT", "Clear 1 0 0 0 0 1 0",
                                        "SetRenderTarget 0 back buffer"}),
              RenderLines({"SetRenderTarget ", "Clear "}));

    // without stencil bits the shadow server draws nothing, the frame goes on
    gfx->stencilBits = 0;
    ClearRenderLog();
    Frame(c.all);
    EXPECT_TRUE(RenderLines({"shadow", "volume"}).empty());
    EXPECT_FALSE(gfx->InBeginFrame()) << "the frame ended";
}

TEST_F(SceneLightTest, ShadowsFollowLightLinksWhenObeyed)
{
    Reopen(RenderPathXml(R"(<Pass name="shadow" drawShadows="Simple"/>)"));
    Contexts c;
    nRenderContext* lamp = c.Add(NewLight("/usr/lamp", nLight::Point, vector3(0.0f, 0.0f, -1.0f)));
    nRenderContext* rock = c.Add(NewShadowNode("/usr/rock"));
    c.Add(NewShadowNode("/usr/tree"));
    rock->AddLink(lamp);
    Call(sceneServer, "setobeylightlinks", {"true"});
    Frame(c.all);
    // The tree has no link to the lamp, so only the rock casts a shadow.
    EXPECT_EQ((std::vector<std::string>{"shadow rock"}), RenderLines({"shadow"}));
}

TEST_F(SceneLightTest, TheOcclusionPassHidesWhatIsBehindAWall)
{
    Reopen(RenderPathXml(std::string(OcclusionPass) + PlainPass + LightPass("Shader")));
    // a wall at z = -20 hides every box behind it: the device finds no
    // pixel of the queries behind it
    Device()->QueueOcclusionResults({1, 0, 0, 0});
    Contexts c;
    nRenderContext* front = c.Add(NewShape("/usr/front", "solid"));
    nRenderContext* behind = c.Add(NewShape("/usr/behind", "solid"));
    nRenderContext* around = c.Add(NewShape("/usr/around", "solid"));
    nRenderContext* flat = c.Add(NewShape("/usr/flat", "solid"));
    nRenderContext* lamp = c.Add(NewLight("/usr/lamp", nLight::Point, vector3(0.0f, 0.0f, -30.0f), 1.0f));
    front->SetGlobalBox(BoxAt(vector3(0.0f, 0.0f, -10.0f)));
    behind->SetGlobalBox(BoxAt(vector3(0.0f, 0.0f, -30.0f)));
    lamp->SetGlobalBox(BoxAt(vector3(0.0f, 0.0f, -30.0f)));
    around->SetGlobalBox(BoxAt(vector3(50.0f, 0.0f, -31.0f)));
    // Only 0.0005 high, and the flat object is left out of the queries.
    flat->SetGlobalBox(bbox3(vector3(0.0f, 0.0f, -40.0f), vector3(5.0f, 0.0005f, 5.0f)));

    const matrix44 viewerBefore = ViewerAt(vector3(0.0f, 0.0f, 0.0f));
    Frame(c.all, viewerBefore);
    EXPECT_EQ((std::vector<std::string>{"0 0 -10", "0 0 -30", "50 0 -31", "0 0 -30"}), QueriedBoxes())
        << "the flat object is never tested";
    EXPECT_FALSE(front->GetFlag(nRenderContext::Occluded));
    EXPECT_TRUE(behind->GetFlag(nRenderContext::Occluded));
    EXPECT_TRUE(lamp->GetFlag(nRenderContext::Occluded));
    // Three of the four tested boxes are hidden.
    EXPECT_EQ(3, nWatched("watchSceneNumOccluded", nArg::Int).GetI());
    EXPECT_EQ(1, nWatched("watchSceneNumNotOccluded", nArg::Int).GetI());
    std::vector<std::string> drawn = RenderLines({"draw"});
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ((std::vector<std::string>{"draw flat lights 0", "draw front lights 0"}), drawn)
        << "the hidden ones are skipped, and the hidden light lights nothing";

    // the viewer inside an object's enlarged box: that object is never
    // tested, so never hidden
    ClearQueries();
    // Around is skipped this time, so only three results are needed.
    Device()->QueueOcclusionResults({1, 0, 0});
    // The viewer at z -32.1 is just outside around's box, which ends at -32, so the box must be
    // enlarged before the viewer counts as inside.
    Frame(c.all, ViewerAt(vector3(50.0f, 0.0f, -32.1f)));
    EXPECT_EQ((std::vector<std::string>{"0 0 -10", "0 0 -30", "0 0 -30"}), QueriedBoxes());
    EXPECT_FALSE(around->GetFlag(nRenderContext::Occluded));

    // switched off: nothing is tested, nothing hidden, the counters stay 0
    Call(sceneServer, "setocclusionquery", {"false"});
    ClearQueries();
    Frame(c.all, viewerBefore);
    EXPECT_TRUE(QueriedBoxes().empty());
    EXPECT_FALSE(behind->GetFlag(nRenderContext::Occluded));
    EXPECT_EQ(0, nWatched("watchSceneNumOccluded", nArg::Int).GetI());
    EXPECT_EQ(0, nWatched("watchSceneNumNotOccluded", nArg::Int).GetI());
    // Each of the four shapes is drawn once unlit by the plain pass and once under the lamp.
    EXPECT_EQ(8u, RenderLines({"draw"}).size()) << "four shapes, unlit and under the lamp";
}

TEST_F(SceneLightTest, AnOccludedLightIsSkippedInTheShaderModeAndCastsNoShadow)
{
    Reopen(RenderPathXml(std::string(OcclusionPass) + R"(<Pass name="shadow" drawShadows="Simple"/>)" +
                         LightPass("Shader")));
    Contexts c;
    c.Add(NewShape("/usr/solid", "solid"));
    c.Add(NewShadowNode("/usr/rock"));
    nRenderContext* hiddenLamp = c.Add(NewLight("/usr/hidden", nLight::Point, vector3(0.0f, 0.0f, -30.0f), 1.0f));
    nRenderContext* lamp = c.Add(NewLight("/usr/lamp", nLight::Point, vector3(0.0f, 0.0f, -5.0f), 1.0f));
    hiddenLamp->SetGlobalBox(BoxAt(vector3(0.0f, 0.0f, -30.0f)));
    lamp->SetGlobalBox(BoxAt(vector3(0.0f, 0.0f, -5.0f)));
    // a wall at z = -20 hides the light behind it
    Device()->QueueOcclusionResults({0, 1});
    Frame(c.all);
    EXPECT_EQ((std::vector<std::string>{"0 0 -30", "0 0 -5"}), QueriedBoxes()) << "the lights' boxes";
    // The hidden lamp gets no phase, no shadow-light slot and no shadow draw.
    EXPECT_EQ(1, Count(RenderLog(), "shaders:phase.fx: Begin save")) << "no phase for the hidden light";
    EXPECT_EQ(1, sceneServer->GetNumShadowLights());
    EXPECT_EQ(1, Count(RenderLog(), "shadow rock"));
}
