//------------------------------------------------------------------------------
//  The scene server's frame: groups, the limits of a frame, splitting into
//  buckets, bucket order, script commands and debug drawing.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "kernel/nenv.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"
#include "util/nwatched.h"

#include <memory>

using cmdcall::Call;

namespace
{
/// the names of the nodes of a bucket, in bucket order
std::vector<std::string> BucketNodes(nSceneServer* sceneServer, int bucket)
{
    std::vector<std::string> names;
    // A bucket holds indices into the frame's group array rather than groups, so each entry is
    // resolved through GetGroupAt; the names read this way only match the frame that filled the
    // buckets.
    const nArray<ushort>& groups = sceneServer->GetBucket(bucket);
    for (int i = 0; i < groups.Size(); i++)
    {
        names.push_back(sceneServer->GetGroupAt(groups[i]).sceneNode->GetName());
    }
    return names;
}

/// the z translations of the groups of a bucket, in bucket order
std::vector<float> BucketDepths(nSceneServer* sceneServer, int bucket)
{
    std::vector<float> depths;
    const nArray<ushort>& groups = sceneServer->GetBucket(bucket);
    for (int i = 0; i < groups.Size(); i++)
    {
        // The depth is the z of the group's model translation, not a distance from the viewer; the
        // tests place objects along -z, so a more negative value is farther away.
        depths.push_back(sceneServer->GetGroupAt(groups[i]).modelTransform.Translation().z);
    }
    return depths;
}

matrix44 Translation(const vector3& v)
{
    // The matrix starts as identity and gets only a translation, so a context given this transform
    // places its root at v with no rotation.
    matrix44 m;
    m.Translate(v);
    return m;
}
}

TEST_F(SceneTest, AnEmptySceneStillClearsAndPresents)
{
    // No context is attached, yet the expected lines show two scene blocks: the render path's pass
    // with its clear, then a second, empty scene before Present.
    Frame({});
    // the device's scenes: the pass, then the text over it before presenting
    EXPECT_EQ((std::vector<std::string>{"BeginScene()", "Clear 3 0.25 0.5 0.75 1 1 0", "EndScene()", "BeginScene()",
                                        "EndScene()", "Present()"}),
              RenderLines({"BeginScene()", "EndScene()", "Clear ", "Present("}));
    EXPECT_FALSE(gfx->InBeginFrame()) << "the frame ended";
    EXPECT_EQ(0, sceneServer->GetNumGroups());
}

TEST_F(SceneTest, AFailedFrameBeginLeavesTheSceneClosed)
{
    // the device is lost: the frame does not begin
    Device()->SetCooperativeLevel(platform::gfx::Result::DeviceLost);
    // While the device reports a lost state, BeginScene returns false and IsInBeginScene stays
    // false, so the caller must not go on to Attach or EndScene.
    EXPECT_FALSE(sceneServer->BeginScene(matrix44()));
    EXPECT_FALSE(sceneServer->IsInBeginScene());
    // Restoring the cooperative level lets the very next BeginScene succeed, so an earlier failure
    // does not block later frames.
    Device()->SetCooperativeLevel(platform::gfx::Result::Ok);
    EXPECT_TRUE(sceneServer->BeginScene(matrix44()));
    EXPECT_TRUE(sceneServer->IsInBeginScene());
    sceneServer->EndScene();
    EXPECT_FALSE(sceneServer->IsInBeginScene());
    // RenderScene and PresentScene finish the frame that the successful BeginScene opened.
    sceneServer->RenderScene();
    sceneServer->PresentScene();
}

TEST_F(SceneTest, TheViewIsTheInverseOfTheViewer)
{
    matrix44 viewer;
    viewer.RotateY(0.5f);
    viewer.Translate(vector3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(sceneServer->BeginScene(viewer));
    sceneServer->EndScene();
    // If the view transform is the inverse of the viewer, their product is identity and any point
    // maps to itself; (4,5,6) is just a sample point, and 1e-4 absorbs float error from the
    // rotation.
    const matrix44 product = viewer * gfx->GetTransform(nGfxServer2::View);
    const vector3 origin = product.TransformPoint(vector3(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(origin.IsEqual(vector3(4.0f, 5.0f, 6.0f), 1e-4f));
    sceneServer->RenderScene();
    sceneServer->PresentScene();
}

TEST_F(SceneTest, SixtyFourNestedGroupsAreAcceptedOneMoreIsFatal)
{
    // The chain holds MaxHierarchyDepth transform nodes, n0 at the origin and each child at +1 in
    // x, so the asserts below also pin that depth at 64.
    std::string path = "/usr/n0";
    ks->New("ntransformnode", path.c_str());
    for (int i = 1; i < nSceneServer::MaxHierarchyDepth; i++)
    {
        path += "/n" + std::to_string(i);
        static_cast<nTransformNode*>(ks->New("ntransformnode", path.c_str()))->SetPosition(vector3(1.0f, 0, 0));
    }
    nRenderContext ctx;
    // Only the top of the chain is given to the context; Attach walks down to every nested node.
    ctx.SetRootNode(static_cast<nSceneNode*>(ks->Lookup("/usr/n0")));
    Frame({&ctx});
    ASSERT_EQ(64, sceneServer->GetNumGroups());
    for (int i = 0; i < 64; i++)
    {
        // Group 0 has parent -1 and every later group points at the one before it, so groups are
        // appended in walk order with parents before children.
        EXPECT_EQ(i - 1, sceneServer->GetGroupAt(i).parentIndex) << i;
    }
    // Model transforms accumulate down the chain: 63 children each at +1 in x over a root at the
    // origin give x = 63.
    EXPECT_EQ(vector3(63.0f, 0.0f, 0.0f), sceneServer->GetGroupAt(63).modelTransform.Translation());

    // Adding n64 makes 65 nested transform nodes, one past the limit that Attach checks on its
    // node stack.
    path += "/n64";
    ks->New("ntransformnode", path.c_str());
    // Attach is only valid inside a begun scene, so BeginScene is part of the fatal block.
    EXPECT_OSTREL_FATAL(
        {
            sceneServer->BeginScene(matrix44());
            sceneServer->Attach(&ctx);
        },
        "stackDepth < MaxHierarchyDepth");
}

TEST_F(SceneTest, ATreeWithoutTransformNodesAddsNoGroup)
{
    // Plain scene nodes add no groups; both counters stay at zero even though the context has a
    // root.
    ks->New("nscenenode", "/usr/plain");
    ks->New("nscenenode", "/usr/plain/child");
    nRenderContext ctx;
    ctx.SetRootNode(static_cast<nSceneNode*>(ks->Lookup("/usr/plain")));
    Frame({&ctx});
    EXPECT_EQ(0, sceneServer->GetNumGroups());
    EXPECT_EQ(0, sceneServer->GetNumRootGroups());
}

TEST_F(SceneTest, AttachRecordsTheFirstGroupOfEveryContextAndClearsOcclusion)
{
    ks->New("ntransformnode", "/usr/a");
    ks->New("ntransformnode", "/usr/a/b");
    nRenderContext first;
    nRenderContext second;
    first.SetRootNode(static_cast<nSceneNode*>(ks->Lookup("/usr/a")));
    second.SetRootNode(static_cast<nSceneNode*>(ks->Lookup("/usr/a")));
    // Attach is expected to clear this Occluded flag, which the last check below confirms.
    second.SetFlag(nRenderContext::Occluded);
    second.SetTransform(Translation(vector3(0.0f, 5.0f, 0.0f)));
    // Each context walks the same two-node tree, so four groups result: 0 and 1 for first, 2 and 3
    // for second.
    Frame({&first, &second});
    ASSERT_EQ(4, sceneServer->GetNumGroups());
    ASSERT_EQ(2, sceneServer->GetNumRootGroups());
    // The root-group list records each context's first group, 0 and 2.
    EXPECT_EQ(0, sceneServer->GetRootGroupAt(0));
    EXPECT_EQ(2, sceneServer->GetRootGroupAt(1));
    EXPECT_EQ(-1, sceneServer->GetGroupAt(2).parentIndex) << "each context starts a tree of its own";
    EXPECT_EQ(2, sceneServer->GetGroupAt(3).parentIndex);
    EXPECT_EQ(&second, sceneServer->GetGroupAt(3).renderContext);
    // Group 3 inherits second's (0,5,0) context transform, since the child node has no offset of
    // its own.
    EXPECT_EQ(vector3(0.0f, 5.0f, 0.0f), sceneServer->GetGroupAt(3).modelTransform.Translation());
    // The context itself ends up holding 3, the last group attached for it and not its first.
    EXPECT_EQ(3, second.GetSceneGroupIndex());
    EXPECT_FALSE(second.GetFlag(nRenderContext::Occluded));

    // the next frame starts empty
    Frame({&second});
    // Only second is attached now, so its two groups and one root are all that remain from the
    // counts of the previous frame.
    EXPECT_EQ(2, sceneServer->GetNumGroups());
    EXPECT_EQ(1, sceneServer->GetNumRootGroups());
}

TEST_F(SceneTest, MoreGroupsThanAFrameHoldsStopAttachingWithOneMessage)
{
    // 256 groups per context: 255 contexts fit in 65535 groups, the 256th
    // does not
    nTransformNode* root = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/root"));
    // Root plus 255 children makes 256 groups per context; 255 contexts fill 65280 groups, and a
    // 256th would need 65536, one past 65535.
    for (int i = 0; i < 255; i++)
    {
        ks->New("ntransformnode", ("/usr/root/c" + std::to_string(i)).c_str());
    }
    testenv::CaptureLog log;
    // The capture collects kernel log text during the frame and is detached below, before the
    // local capture goes out of scope.
    ks->SetLogHandler(&log);
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    std::vector<nRenderContext*> attached;
    // 258 contexts leave three past the limit, so a repeated message would show up.
    for (int i = 0; i < 258; i++)
    {
        contexts.emplace_back(new nRenderContext);
        contexts.back()->SetRootNode(root);
        attached.push_back(contexts.back().get());
    }
    Frame(attached);
    ks->SetLogHandler(nullptr);

    EXPECT_EQ(255 * 256, sceneServer->GetNumGroups());
    EXPECT_EQ(255, sceneServer->GetNumRootGroups());
    // Context 254 holds the last group of its block, 255*256-1 = 65279.
    EXPECT_EQ(255 * 256 - 1, contexts[254]->GetSceneGroupIndex());
    // -1 shows that context 255 got no groups at all, not a partial tree cut off at the limit.
    EXPECT_EQ(-1, contexts[255]->GetSceneGroupIndex()) << "a context is attached whole or not at all";
    const std::string message = "more than 65535 groups in one frame";
    const size_t at = log.text.find(message);
    ASSERT_NE(std::string::npos, at) << log.text;
    // Searching again from one past the first match finds nothing, so the message was written
    // once.
    EXPECT_EQ(std::string::npos, log.text.find(message, at + 1)) << "once per frame";
}

TEST_F(SceneTest, GeometryGoesIntoTheBucketOfItsShader)
{
    // Reopen loads a render path with a solid pass and an alpha pass, whose shaders become buckets
    // 0 and 1.
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    nTestShapeNode* alpha = NewShape("/usr/alpha", "alpha");
    nTestShapeNode* hidden = NewShape("/usr/hidden", "solid");
    nRenderContext a;
    nRenderContext b;
    nRenderContext c;
    a.SetRootNode(solid);
    b.SetRootNode(alpha);
    c.SetRootNode(hidden);
    // With ShapeVisible cleared, the hidden shape's context is attached, but its geometry is not
    // sorted into any bucket.
    c.ClearFlag(nRenderContext::ShapeVisible);
    Frame({&a, &b, &c});

    // The shader index that each shape gets from its shader name is the bucket it lands in.
    EXPECT_EQ(0, solid->GetShaderIndex());
    EXPECT_EQ(1, alpha->GetShaderIndex());
    EXPECT_EQ((std::vector<std::string>{"solid"}), BucketNodes(sceneServer, 0));
    EXPECT_EQ((std::vector<std::string>{"alpha"}), BucketNodes(sceneServer, 1));
    for (int b = 2; b < nSceneServer::NUMBUCKETS; b++)
    {
        EXPECT_TRUE(sceneServer->GetBucket(b).Empty()) << b;
    }
    // Each bucket draws one run: geometry is set once, then a single draw for its one instance.
    EXPECT_EQ((std::vector<std::string>{"geometry solid", "draw solid lights 0", "geometry alpha",
                                        "draw alpha lights 0"}),
              RenderLines({"geometry", "draw"}));
}

TEST_F(SceneTest, BucketsSortByPriorityThenNodeThenFarthestFirst)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* rock = NewShape("/usr/rock", "solid");
    nTestShapeNode* tree = NewShape("/usr/tree", "solid");
    nTestShapeNode* sky = NewShape("/usr/sky", "solid");
    nTestShapeNode* glass = NewShape("/usr/glass", "alpha");
    // A priority of -10 puts sky ahead of the other solid nodes even though it is the nearest
    // object.
    sky->SetRenderPri(-10);
    // (node, distance along -z) in attach order
    const std::vector<std::pair<nSceneNode*, float>> placed = {
        {rock, 5.0f}, {tree, 30.0f}, {rock, 50.0f}, {sky, 1.0f}, {tree, 2.0f}, {rock, 20.0f},
        {glass, 3.0f}, {glass, 40.0f}, {glass, 10.0f},
    };
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    std::vector<nRenderContext*> attached;
    for (const auto& p : placed)
    {
        contexts.emplace_back(new nRenderContext);
        contexts.back()->SetRootNode(p.first);
        contexts.back()->SetTransform(Translation(vector3(0.0f, 0.0f, -p.second)));
        attached.push_back(contexts.back().get());
    }
    Frame(attached);

    // the nearest object has the lowest priority and still comes first
    const std::vector<std::string> nodes = BucketNodes(sceneServer, 0);
    // The solid bucket holds three rocks, two trees and the sky: six entries; the three glass
    // panes go to bucket 1.
    ASSERT_EQ(6u, nodes.size());
    EXPECT_EQ("sky", nodes[0]);
    const std::vector<float> depths = BucketDepths(sceneServer, 0);
    // The test does not fix whether rock or tree comes first; it only requires the instances of
    // each node to be adjacent.
    const bool rockFirst = ("rock" == nodes[1]);
    const std::vector<std::string> rocksThenTrees = {"sky", "rock", "rock", "rock", "tree", "tree"};
    const std::vector<std::string> treesThenRocks = {"sky", "tree", "tree", "rock", "rock", "rock"};
    EXPECT_EQ(rockFirst ? rocksThenTrees : treesThenRocks, nodes) << "instances of one node are adjacent";
    // Within a node, farthest first: the rocks at 50, 20 and 5 units give z values -50, -20 and
    // -5.
    const std::vector<float> rocks = {-50.0f, -20.0f, -5.0f};
    const std::vector<float> trees = {-30.0f, -2.0f};
    std::vector<float> expected = {-1.0f};
    const std::vector<float>& firstRun = rockFirst ? rocks : trees;
    const std::vector<float>& secondRun = rockFirst ? trees : rocks;
    for (const std::vector<float>* run : {&firstRun, &secondRun})
    {
        for (float depth : *run)
        {
            expected.push_back(depth);
        }
    }
    EXPECT_EQ(expected, depths) << "back to front within a node";
    EXPECT_EQ((std::vector<float>{-40.0f, -10.0f, -3.0f}), BucketDepths(sceneServer, 1))
        << "transparent geometry back to front";

    // effect state is set once per run of one node
    EXPECT_EQ(4, nWatched("watchSceneNumInstanceGroups", nArg::Int).GetI());
    EXPECT_EQ(9, nWatched("watchSceneNumInstances", nArg::Int).GetI());
}

TEST_F(SceneTest, InstancesAtEqualDistanceKeepTheirAttachOrder)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* rock = NewShape("/usr/rock", "solid");
    std::vector<std::unique_ptr<nRenderContext>> contexts;
    std::vector<nRenderContext*> attached;
    // equal distances from the viewer, and two that differ by less than
    // a thousandth
    const std::vector<vector3> positions = {vector3(10.0f, 0.0f, 0.0f), vector3(0.0f, 10.0f, 0.0f),
                                            vector3(0.0f, 0.0f, 10.0f), vector3(-10.0f, 0.0f, 0.0f),
                                            vector3(0.0f, 0.0f, -10.0001f)};
    for (const vector3& p : positions)
    {
        contexts.emplace_back(new nRenderContext);
        contexts.back()->SetRootNode(rock);
        contexts.back()->SetTransform(Translation(p));
        attached.push_back(contexts.back().get());
    }
    // Sorting twice shows the order does not depend on the order left by the previous frame.
    for (int frame = 0; frame < 2; frame++)
    {
        Frame(attached);
        const nArray<ushort>& bucket = sceneServer->GetBucket(0);
        ASSERT_EQ(5, bucket.Size());
        // Group 4 is the 10.0001 one; groups 0 to 3 follow in the order they were attached.
        EXPECT_EQ(4, bucket[0]) << "the farther one first";
        for (int i = 1; i < 5; i++)
        {
            EXPECT_EQ(i - 1, bucket[i]) << "equal keys keep the attach order";
        }
    }
}

TEST_F(SceneTest, ASequenceWithAnEmptyBucketIsNotBegun)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    nRenderContext ctx;
    ctx.SetRootNode(solid);
    // Only the solid bucket has geometry, so the alpha pass's shader must never be begun.
    Frame({&ctx});
    EXPECT_FALSE(RenderLines({"shaders:solid.fx: Begin"}).empty());
    EXPECT_TRUE(RenderLines({"shaders:alpha.fx: Begin"}).empty());
}

TEST_F(SceneTest, OnlyTheFirstEffectPassesOfAShaderDrawAndEachStartsANewRun)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    nRenderContext a;
    nRenderContext b;
    a.SetRootNode(solid);
    b.SetRootNode(solid);
    // The solid effect is given two passes, so the bucket's run is drawn once in each pass.
    DefineEffect("solid", "float4 ModelLightPos;", 2);
    Frame({&a, &b});
    // Each pass repeats the whole run: geometry once, then one draw per instance, between
    // BeginPass and EndPass.
    EXPECT_EQ((std::vector<std::string>{"shaders:solid.fx: Begin", "shaders:solid.fx: BeginPass 0", "geometry solid",
                                        "draw solid lights 0", "draw solid lights 0", "shaders:solid.fx: EndPass",
                                        "shaders:solid.fx: BeginPass 1", "geometry solid", "draw solid lights 0",
                                        "draw solid lights 0", "shaders:solid.fx: EndPass", "shaders:solid.fx: End"}),
              RenderLines({"shaders:solid.fx: Begin", "shaders:solid.fx: End", "geometry", "draw"}));
}

TEST_F(SceneTest, ScriptCommandsReadAndWriteTheSettings)
{
    struct Case
    {
        const char* setter;
        const char* getter;
        const char* initial;
    };
    // Each case lists a script setter and getter with the initial value, which the loop checks,
    // flips and reads back.
    const Case cases[] = {
        {"setobeylightlinks", "getobeylightlinks", "false"},
        {"setrenderdebug", "getrenderdebug", "false"},
        {"setocclusionquery", "getocclusionquery", "true"},
        {"setclipplanefencing", "getclipplanefencing", "true"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.initial, Call(sceneServer, c.getter)) << c.getter;
        const std::string flipped = (std::string("true") == c.initial) ? "false" : "true";
        Call(sceneServer, c.setter, {flipped});
        EXPECT_EQ(flipped, Call(sceneServer, c.getter)) << c.getter;
    }
    // After the loop, obeylightlinks went from false to true and clipplanefencing from true to
    // false; the C++ getters see the script writes.
    EXPECT_TRUE(sceneServer->GetObeyLightLinks());
    EXPECT_FALSE(sceneServer->GetClipPlaneFencing());
}

TEST_F(SceneTest, ANewRenderPathFileNameCountsFromTheNextOpen)
{
    // The new file clears red, unlike the path that is open now.
    const std::string other = WriteFile(RenderPathXml(R"(<Pass name="red" clearColor="1 0 0 1"/>)"));
    Call(sceneServer, "setrenderpathfilename", {other});
    EXPECT_EQ(other, Call(sceneServer, "getrenderpathfilename"));
    Frame({});
    // The frame still shows the clear color of the open render path, because the new file name is
    // only read on Open.
    EXPECT_EQ((std::vector<std::string>{"Clear 3 0.25 0.5 0.75 1 1 0"}), RenderLines({"Clear "}));

    sceneServer->Close();
    ASSERT_TRUE(sceneServer->Open());
    // Lines logged before the reopen are dropped, so only the red clear of the new path is
    // checked.
    ClearRenderLog();
    Frame({});
    EXPECT_EQ((std::vector<std::string>{"Clear 1 1 0 0 1 1 0"}), RenderLines({"Clear "}));
}

TEST_F(SceneTest, RenderSceneWalksTheChosenSectionAndAMissingOneIsFatal)
{
    // The default section clears blue; the extra section named loading clears red.
    Reopen(RenderPathXml(R"(<Pass name="blue" clearColor="0 0 1 1"/>)",
                         R"(  <Section name="loading"><Pass name="red" clearColor="1 0 0 1"/></Section>
)"));
    EXPECT_STREQ("default", sceneServer->GetRenderSection().Get());
    sceneServer->SetRenderSection("loading");
    Frame({});
    sceneServer->SetRenderSection("default");
    Frame({});
    // The loading frame clears red first, then the default frame clears blue, in the order the
    // sections were chosen.
    EXPECT_EQ((std::vector<std::string>{"Clear 1 1 0 0 1 1 0", "Clear 1 0 0 1 1 1 0"}), RenderLines({"Clear "}));

    sceneServer->SetRenderSection("missing");
    // Choosing a section the render path lacks is fatal when the frame renders it.
    EXPECT_OSTREL_FATAL(Frame({}), "the render path has the section the scene server renders");
}

TEST_F(SceneTest, AMissingRenderPathFileIsFatalWithItsName)
{
    sceneServer->Close();
    sceneServer->SetRenderPathFilename((dir + "missing.xml").c_str());
    // The pattern matches any directory before missing.xml, so only the file name in the message
    // is checked.
    EXPECT_OSTREL_FATAL(sceneServer->Open(), "nSceneServer could not open render path file '.*missing.xml'!");
}

TEST_F(SceneTest, DebugDrawingShowsScissorsAndShapesOnlyWhenTheSceneWasRendered)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* solid = NewShape("/usr/solid", "solid");
    nLightNode* sun = NewLight("/usr/sun", nLight::Directional, vector3());
    nRenderContext shape;
    nRenderContext light;
    shape.SetRootNode(solid);
    light.SetRootNode(sun);
    Frame({&shape, &light});
    // Debug drawing is off until the renderdebug setting is turned on.
    EXPECT_TRUE(RenderLines({"Lines2d", "debug"}).empty()) << "off by default";

    Call(sceneServer, "setrenderdebug", {"true"});
    ClearRenderLog();
    Frame({&shape, &light});
    // the light's scissor outlined in red, then the shapes' own debug drawing
    EXPECT_EQ((std::vector<std::string>{"Lines2d 5", "debug solid"}), RenderLines({"Lines2d", "debug"}));
    ASSERT_FALSE(gfx->lines2d.empty());
    // The scissor outline is the last 2D line and is drawn in red.
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 1.0f), gfx->lines2d.back().color);

    // the gfx server refused the scene: nothing is drawn over it
    ClearRenderLog();
    ASSERT_TRUE(sceneServer->BeginScene(matrix44()));
    sceneServer->Attach(&shape);
    sceneServer->Attach(&light);
    sceneServer->EndScene();
    // The gfx server turns down the scene for this render only and takes scenes again afterwards.
    gfx->refuseScenes = true;
    sceneServer->RenderScene();
    sceneServer->PresentScene();
    gfx->refuseScenes = false;
    // With the scene refused, no debug lines, present or primitives appear, yet the frame still
    // ends, as the next check shows.
    EXPECT_TRUE(RenderLines({"Lines2d", "debug", "Present(", "DrawPrimitiveUP("}).empty());
    EXPECT_FALSE(gfx->InBeginFrame()) << "the frame ended";
}
