//------------------------------------------------------------------------------
//  Blend shape node: its targets, what reaches the shader, loading, the
//  commands and the persisted form.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "gfx2/nmesharray.h"
#include "resource/nresourceserver.h"
#include "scene/nblendshapenode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
/// a target of 8 vertices and 12 indices in two groups: group 0 the first
/// 4 vertices and 6 indices, box (-size)-(size); group 1 the rest, box
/// (size - 1, -1, -1)-(size + 1, 1, 1)
meshfiles::Mesh Target(float size)
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord;
    m.width = 3;
    // The first four vertices span the group-0 box; the last four the group-1 box centred at
    // (size, 0, 0).
    m.vertices = {-size, -size, -size, size, size, size, 0, 0, 0, 0, 0, 0,
                  size - 1, -1, -1, size + 1, 1, 1, size, 0, 0, size, 0, 0};
    m.indices = {0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7};
    m.groups = {0, 4, 0, 2, 0, 0, 4, 4, 2, 2, 0, 0};
    return m;
}

class BlendShapeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Two weight vectors leave room for up to eight weights, more than the node's seven
        // targets.
        DefineEffect("solid", "float4 ModelLightPos; int VertexStreams; float4 VertexWeights1; float4 VertexWeights2;");
        Reopen(RenderPathXml(SolidPass));
        for (int i = 0; i < nBlendShapeNode::MaxShapes; i++)
        {
            // Target file i is built with size i + 1, so each target has different boxes.
            WriteMesh("face" + std::to_string(i) + ".ovx2", ::Target(float(i + 1)));
        }
        this->node = static_cast<nBlendShapeNode*>(ks->New("nblendshapenode", "/usr/blend"));
        Call(this->node, "setshader", {"solid"});
    }

    static std::string Target(int i) { return "meshes:face" + std::to_string(i) + ".ovx2"; }

    /// names targets 0 to num - 1 and gives target i the weight (i + 1) / 10
    void UseTargets(int num)
    {
        for (int i = 0; i < num; i++)
        {
            // Setting target i to a name also raises the target count to i + 1.
            Call(this->node, "setmeshat", {std::to_string(i), Target(i)});
        }
        for (int i = 0; i < nBlendShapeNode::MaxShapes; i++)
        {
            // Weights go to all seven shapes, also unused ones, so a weight reaching the shader
            // for an unused target would show.
            Call(this->node, "setweightat", {std::to_string(i), std::to_string(0.1f * float(i + 1))});
        }
    }

    nBlendShapeNode* node = nullptr;
};
}

TEST_F(BlendShapeTest, NamingATargetExtendsTheCountAndOnlyClearingTheLastShrinksIt)
{
    EXPECT_EQ("0", Call(node, "getnumshapes"));
    Call(node, "setmeshat", {"3", "meshes:a.ovx2"});
    EXPECT_EQ("4", Call(node, "getnumshapes"));
    EXPECT_EQ("(null) meshes:a.ovx2", Call(node, "getmeshat", {"0"}) + " " + Call(node, "getmeshat", {"3"}))
        << "targets 0 to 2 keep empty names";

    // Clearing the last named target lowers the count by one.
    node->SetMeshAt(3, nullptr);
    EXPECT_EQ("3", Call(node, "getnumshapes")) << "clearing the last one";

    Call(node, "setmeshat", {"3", "meshes:a.ovx2"});
    Call(node, "setmeshat", {"5", "meshes:b.ovx2"});
    EXPECT_EQ("6", Call(node, "getnumshapes"));
    Call(node, "setmeshat", {"3", ""});
    EXPECT_EQ("6", Call(node, "getnumshapes")) << "a target in the middle";
    Call(node, "setmeshat", {"5", ""});
    // The count falls to 5 and not to 3: only the last slot is dropped, and empty slot 3 and
    // unnamed slot 4 stay counted.
    EXPECT_EQ("5", Call(node, "getnumshapes"));
}

TEST_F(BlendShapeTest, LoadingFillsOneMeshArrayAndOnlyChangesInvalidateIt)
{
    UseTargets(2);
    Call(node, "setgroupindex", {"1"});
    EXPECT_EQ("1", Call(node, "getgroupindex"));
    EXPECT_TRUE(node->LoadResources());
    EXPECT_TRUE(node->AreResourcesValid());
    nMeshArray* meshArray = node->GetMeshArray();
    ASSERT_NE(nullptr, meshArray);
    for (int i = 0; i < 2; i++)
    {
        // Slot i of the array takes target i's name, with static usage and the vertex-shader flag.
        EXPECT_STREQ(Target(i).c_str(), meshArray->GetFilenameAt(i).Get()) << i;
        EXPECT_EQ(nMesh2::UsageStatic | nMesh2::UsageNeedsVertexShader, meshArray->GetUsageAt(i)) << i;
        ASSERT_NE(nullptr, meshArray->GetMeshAt(i)) << i;
    }
    // Slot 2 stays empty because only two targets are named.
    EXPECT_TRUE(meshArray->GetFilenameAt(2).IsEmpty());
    // the local boxes come from the group of each target
    EXPECT_EQ("2 0 0 1 1 1", Call(node, "getlocalboxat", {"1"}));

    // the same name or group again keeps the resources; a new one does not
    Call(node, "setmeshat", {"0", Target(0)});
    Call(node, "setgroupindex", {"1"});
    // Setting a target or the group to the value it already has does not invalidate the loaded
    // resources.
    EXPECT_TRUE(node->AreResourcesValid());
    Call(node, "setgroupindex", {"0"});
    EXPECT_FALSE(node->AreResourcesValid());
    EXPECT_TRUE(node->LoadResources());
    Call(node, "setmeshat", {"1", Target(5)});
    EXPECT_FALSE(node->AreResourcesValid());
    EXPECT_TRUE(node->LoadResources());
    // Reloading after a change refills the array the node already has rather than making a new
    // one.
    EXPECT_EQ(meshArray, node->GetMeshArray()) << "one array for the node's life";
    EXPECT_STREQ(Target(5).c_str(), meshArray->GetFilenameAt(1).Get());

    // Unloading drops the array itself, not just its meshes.
    node->UnloadResources();
    EXPECT_EQ(nullptr, node->GetMeshArray());
    EXPECT_FALSE(node->AreResourcesValid());
}

TEST_F(BlendShapeTest, TheShaderGetsTheStreamsAndAWeightPerTargetInUse)
{
    nTestShader* solid = Shader("solid");
    struct Case
    {
        int targets;
        vector4 weights1;
        const char* weights2;
    };
    const Case cases[] = {
        {1, vector4(0.1f, 0.0f, 0.0f, 0.0f), nullptr},
        {3, vector4(0.1f, 0.2f, 0.3f, 0.0f), nullptr},
        {5, vector4(0.1f, 0.2f, 0.3f, 0.4f), "0.5 0 0 0"},
        {7, vector4(0.1f, 0.2f, 0.3f, 0.4f), "0.5 0.6 0.7 0"},
    };
    for (const Case& c : cases)
    {
        // Clearing from the highest index down, because only clearing the last target shrinks the
        // count; this brings it back to 0 for each case.
        for (int i = nBlendShapeNode::MaxShapes - 1; i >= 0; i--)
        {
            node->SetMeshAt(i, nullptr);
        }
        UseTargets(c.targets);
        nRenderContext ctx;
        ctx.SetRootNode(node);
        ClearRenderLog();
        Frame({&ctx});

        EXPECT_EQ(c.targets, EffectInt(solid, nShaderState::VertexStreams)) << c.targets;
        // The first vector takes the first four weights, and slots past the target count are 0
        // although those shapes have weights set.
        EXPECT_TRUE(c.weights1.isequal(EffectVector(solid, nShaderState::VertexWeights1), 1e-6f)) << c.targets;
        const std::vector<std::string> second = RenderLines({"shaders:solid.fx: VertexWeights2"});
        // The second vector is set only for more than four targets; with five it is (0.5, 0, 0,
        // 0), not 0.6 for the unused sixth shape.
        if (c.weights2)
        {
            ASSERT_EQ(1u, second.size()) << c.targets;
            EXPECT_EQ(std::string("shaders:solid.fx: VertexWeights2 ") + c.weights2, second[0]);
        }
        else
        {
            EXPECT_TRUE(second.empty()) << c.targets << ": left untouched";
        }
        // All targets draw in a single indexed call from the node's own mesh array.
        EXPECT_EQ(1u, RenderLines({"DrawIndexedNS"}).size()) << c.targets;
        EXPECT_EQ(node->GetMeshArray(), gfx->GetMeshArray());
        // These ranges are group 0 of the targets: 4 vertices and 6 indices.
        EXPECT_EQ(4, gfx->GetVertexRangeNum());
        EXPECT_EQ(6, gfx->GetIndexRangeNum());
    }
}

TEST_F(BlendShapeTest, TargetsThatDoNotLoadLeaveTheNodeInvalidAndUndrawn)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> targets;
        int group;
        std::string message;
    };
    const Case cases[] = {
        {"a target that fails", {Target(0), WriteMesh("broken.ovx2", Broken())}, 0,
         "nOvx2Loader: 'meshes:broken.ovx2' has the index 99 past its 12 vertices\n"
         "nMesh2: could not read file 'meshes:broken.ovx2'!\n"
         "nBlendShapeNode: target 1 of '/usr/blend': mesh 'meshes:broken.ovx2' did not load, the node draws "
         "nothing\n"},
        {"a gap", {"", Target(1)}, 0, "nBlendShapeNode: target 0 of '/usr/blend': has no mesh, the node draws nothing\n"},
        {"a group the targets lack", {Target(0), Target(1)}, 5,
         "nBlendShapeNode: target 0 of '/usr/blend': mesh 'meshes:face0.ovx2' has no group 5, the node draws "
         "nothing\n"},
    };
    for (const Case& c : cases)
    {
        // Each case starts unloaded so it cannot reuse resources from the case before.
        node->UnloadResources();
        for (int i = 0; i < nBlendShapeNode::MaxShapes; i++)
        {
            // Slots past the case's list are cleared, so each case has exactly the targets it
            // names.
            node->SetMeshAt(i, i < int(c.targets.size()) ? c.targets[size_t(i)].c_str() : nullptr);
        }
        node->SetGroupIndex(c.group);
        nRenderContext ctx;
        ctx.SetRootNode(node);
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        ClearRenderLog();
        // Two frames: loading is tried on each, yet the message must appear only once.
        Frame({&ctx});
        Frame({&ctx});
        ks->SetLogHandler(nullptr);

        EXPECT_FALSE(node->AreResourcesValid()) << c.what;
        // A failed target stops the draw call and the stream count from being set at all.
        EXPECT_TRUE(RenderLines({"DrawIndexedNS", "shaders:solid.fx: VertexStreams"}).empty()) << c.what;
        EXPECT_EQ(c.message, log.text) << c.what << ": once, though every frame loads again";
    }

    // one good target draws again
    node->SetGroupIndex(0);
    // With group 0 back, clearing target 1 leaves face0 as the only target, which loads.
    node->SetMeshAt(1, nullptr);
    nRenderContext ctx;
    ctx.SetRootNode(node);
    ClearRenderLog();
    Frame({&ctx});
    EXPECT_TRUE(node->AreResourcesValid());
    EXPECT_EQ(1u, RenderLines({"DrawIndexedNS"}).size());
}

TEST_F(BlendShapeTest, TargetIndicesPastTheLastAreRefusedWithAMessage)
{
    UseTargets(2);
    struct Case
    {
        const char* command;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"setmeshat", {"7", "meshes:x.ovx2"}, "*** setmeshat: no target 7 on '/usr/blend', targets are 0..6\n"},
        {"setweightat", {"-1", "0.5"}, "*** setweightat: no target -1 on '/usr/blend', targets are 0..6\n"},
        {"getweightat", {"9"}, "*** getweightat: no target 9 on '/usr/blend', targets are 0..6\n"},
        {"getmeshat", {"7"}, "*** getmeshat: no target 7 on '/usr/blend', targets are 0..6\n"},
        {"setlocalboxat", {"7", "1", "1", "1", "1", "1", "1"},
         "*** setlocalboxat: no target 7 on '/usr/blend', targets are 0..6\n"},
        {"getlocalboxat", {"-3"}, "*** getlocalboxat: no target -3 on '/usr/blend', targets are 0..6\n"},
    };
    for (const Case& c : cases)
    {
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        // Each out-of-range index, past 6 or below 0, prints the command, the index and the valid
        // range.
        Call(node, c.command, c.args);
        ks->SetLogHandler(nullptr);
        EXPECT_EQ(c.message, log.text) << c.command;
    }
    // The refused commands change nothing: still two targets, and weight 0 keeps its 0.1.
    EXPECT_EQ("2", Call(node, "getnumshapes"));
    EXPECT_EQ("0.1", Call(node, "getweightat", {"0"}));
}

TEST_F(BlendShapeTest, SavesGroupAndTargetsWithBoxesOnlyWhenSet)
{
    UseTargets(3);
    Call(node, "setgroupindex", {"1"});
    Call(node, "setlocalboxat", {"0", "1", "2", "3", "0.5", "0.5", "0.5"});
    // The box reads back as its centre followed by its half-size.
    EXPECT_EQ("1 2 3 0.5 0.5 0.5", Call(node, "getlocalboxat", {"0"}));
    // A box with a single small nonzero value is still written out, as the saved text below shows.
    Call(node, "setlocalboxat", {"2", "0", "0", "0", "0", "0", "0.000002"});
    const std::string text = SaveText(node, "blend.o2");
    // The group comes right after the shader, then per target its name, its box only if one was
    // set, and its weight.
    EXPECT_NE(std::string::npos, text.find(".setshader \"solid\"\n"
                                           ".setgroupindex 1\n"
                                           ".setmeshat 0 \"meshes:face0.ovx2\"\n"
                                           ".setlocalboxat 0 1.000000 2.000000 3.000000 0.500000 0.500000 0.500000\n"
                                           ".setweightat 0 0.100000\n"
                                           ".setmeshat 1 \"meshes:face1.ovx2\"\n"
                                           ".setweightat 1 0.200000\n"
                                           ".setmeshat 2 \"meshes:face2.ovx2\"\n"
                                           ".setlocalboxat 2 0.000000 0.000000 0.000000 0.000000 0.000000 0.000002\n"
                                           ".setweightat 2 0.300000\n"))
        << text;
    // Shapes 3 to 6 have weights but no names, and nothing about them is saved.
    EXPECT_EQ(std::string::npos, text.find(".setmeshat 3")) << "only the targets in use";

    // the saved form builds the same node again
    node->Release();
    // The loaded object is created under the current working object, here /usr.
    ks->SetCwd(ks->Lookup("/usr"));
    nBlendShapeNode* copy = static_cast<nBlendShapeNode*>(Load(dir + "blend.o2"));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3, copy->GetNumShapes());
    // Saving the loaded copy must give the very same text, so nothing is lost in the round trip.
    EXPECT_EQ(text, SaveText(copy, "again.o2"));
}

TEST_F(BlendShapeTest, UnloadingEveryMeshReleasesTheTargetsTheArrayHolds)
{
    UseTargets(2);
    EXPECT_TRUE(node->LoadResources());
    nResourceServer* rs = nResourceServer::Instance();
    // Both targets are registered as mesh resources once the node has loaded.
    ASSERT_NE(nullptr, rs->FindResource(Target(1).c_str(), nResource::Mesh));

    // the array drops its meshes while the pool is walked
    rs->UnloadResources(nResource::Mesh);
    EXPECT_EQ(nullptr, rs->FindResource(Target(0).c_str(), nResource::Mesh));
    EXPECT_EQ(nullptr, rs->FindResource(Target(1).c_str(), nResource::Mesh));
    EXPECT_TRUE(node->GetMeshArray()->IsUnloaded());

    // Loading again brings the targets back into the server.
    EXPECT_TRUE(node->LoadResources());
    EXPECT_NE(nullptr, rs->FindResource(Target(1).c_str(), nResource::Mesh));
}
