//------------------------------------------------------------------------------
//  Shape and multi-layered nodes: their meshes, what they draw, their
//  commands and persisted forms.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "resource/nresourceserver.h"
#include "scene/nmultilayerednode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
// Makes a node of the given class with the solid shader. A null mesh leaves the mesh unset, which
// the no-mesh case needs.
nShapeNode* NewShapeNode(nKernelServer* ks, const char* path, const char* mesh, const char* className = "nshapenode")
{
    nShapeNode* node = static_cast<nShapeNode*>(ks->New(className, path));
    Call(node, "setshader", {"solid"});
    if (mesh)
    {
        Call(node, "setmesh", {mesh});
    }
    return node;
}
}

TEST_F(SceneTest, TheMeshResourceIsNamedByFileAndUsage)
{
    Reopen(RenderPathXml(SolidPass));
    nShapeNode* plain = NewShapeNode(ks, "/usr/plain", "meshes:cube.o3d2");
    nShapeNode* skinned = NewShapeNode(ks, "/usr/skinned", "meshes:cube.o3d2");
    nShapeNode* again = NewShapeNode(ks, "/usr/again", "meshes:cube.o3d2");
    // Needing a vertex shader adds a usage flag, and a mesh with another usage is a separate
    // resource.
    Call(skinned, "setneedsvertexshader", {"true"});
    EXPECT_EQ("true", Call(skinned, "getneedsvertexshader"));
    EXPECT_EQ(nMesh2::UsageStatic | nMesh2::UsageNeedsVertexShader, skinned->GetMeshUsage());
    EXPECT_TRUE(plain->LoadResources());
    EXPECT_TRUE(skinned->LoadResources());
    EXPECT_TRUE(again->LoadResources());

    nResourceServer* rs = nResourceServer::Instance();
    // The resource name joins the file name and the usage. So plain and again, with the same
    // usage, find one resource holding two references, while skinned gets its own.
    nMesh2* shared = static_cast<nMesh2*>(rs->FindResource("meshes:cube.o3d2_1", nResource::Mesh));
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, plain->GetMeshObject());
    EXPECT_EQ(shared, again->GetMeshObject()) << "one resource for one file and usage";
    EXPECT_EQ(2, shared->GetRefCount());
    EXPECT_EQ(skinned->GetMeshObject(), rs->FindResource("meshes:cube.o3d2_129", nResource::Mesh));
    EXPECT_STREQ("meshes:cube.o3d2", shared->GetFilename().Get());
    EXPECT_EQ(nMesh2::UsageStatic, shared->GetVertexUsage());
    EXPECT_EQ(nMesh2::UsageStatic, shared->GetIndexUsage());

    // the local box comes from the group
    EXPECT_EQ(vector3(-1.0f, -1.0f, -1.0f), plain->GetLocalBox().minCorner);
    // The box is taken at load time, so seeing group 1's box needs an unload and a load.
    plain->UnloadResources();
    Call(plain, "setgroupindex", {"1"});
    plain->LoadResources();
    EXPECT_EQ(vector3(2.0f, 4.0f, 6.0f), plain->GetLocalBox().maxCorner);
    // The reload drops the reference and takes it again, so the count stays at 2.
    EXPECT_EQ(2, shared->GetRefCount()) << "still shared";

    // a new mesh name releases the mesh at once and loads at the next load
    Call(again, "setmesh", {"meshes:sphere.o3d2"});
    EXPECT_EQ("meshes:sphere.o3d2", Call(again, "getmesh"));
    // The node drops its mesh at once: the pointer is null, its resources are invalid, and the
    // shared mesh keeps only plain's reference.
    EXPECT_EQ(nullptr, again->GetMeshObject());
    EXPECT_FALSE(again->AreResourcesValid());
    EXPECT_EQ(1, shared->GetRefCount());
}

TEST_F(SceneTest, TheGroupIndexChangesTheDrawnRangesAtOnceButNotTheBox)
{
    Reopen(RenderPathXml(SolidPass));
    nShapeNode* node = NewShapeNode(ks, "/usr/s", "meshes:cube.o3d2");
    node->LoadResources();
    EXPECT_TRUE(node->ApplyGeometry(sceneServer));
    EXPECT_EQ(node->GetMeshObject(), gfx->GetMesh());
    // Group 0 covers vertices 0 to 3 and the first 6 indices.
    EXPECT_EQ(0, gfx->GetVertexRangeFirst());
    EXPECT_EQ(4, gfx->GetVertexRangeNum());
    EXPECT_EQ(6, gfx->GetIndexRangeNum());

    // The new group takes effect at the next ApplyGeometry without a reload: vertices from 4,
    // eight of them, and indices from 6, twelve of them. The box stays group 0's, with (1, 1, 1)
    // as its max corner.
    Call(node, "setgroupindex", {"1"});
    EXPECT_EQ("1", Call(node, "getgroupindex"));
    EXPECT_TRUE(node->ApplyGeometry(sceneServer));
    EXPECT_EQ(4, gfx->GetVertexRangeFirst());
    EXPECT_EQ(8, gfx->GetVertexRangeNum());
    EXPECT_EQ(6, gfx->GetIndexRangeFirst());
    EXPECT_EQ(12, gfx->GetIndexRangeNum());
    EXPECT_EQ(vector3(1.0f, 1.0f, 1.0f), node->GetLocalBox().maxCorner) << "the box of load time";
}

TEST_F(SceneTest, DebugDrawingShowsTheVertexNormals)
{
    Reopen(RenderPathXml(SolidPass));
    nShapeNode* node = NewShapeNode(ks, "/usr/s", "meshes:cube.o3d2");
    Call(node, "setgroupindex", {"1"});
    node->LoadResources();
    // vertex 4, the group's first: position (1, 2, 3), normal (4, 0, 0)
    Device()->SetKeepVertices(true);
    nRenderContext ctx;
    // The device keeps the vertices it draws, so the line ends can be read back below.
    InScene([&] { node->RenderDebug(sceneServer, &ctx, matrix44()); });
    // one line per vertex of the group, from the vertex along 0.025 normals;
    // the mesh has neither tangents nor binormals
    EXPECT_EQ((std::vector<std::string>{"ShapePrimitives 1 8"}), RenderLines({"ShapePrimitives"}));
    ASSERT_EQ(1u, gfx->shapePrimitives.size());
    // The normals are drawn in red.
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 1.0f), gfx->shapePrimitives[0].color);
    ASSERT_EQ(1u, Device()->Drawn().size());
    const std::vector<float>& lines = Device()->Drawn()[0].floats;
    ASSERT_LE(6u, lines.size());
    std::string first;
    // The first line runs from vertex 4 at (1, 2, 3) to (1, 2, 3) + 0.025 * (4, 0, 0) = (1.1, 2,
    // 3), six floats in all.
    for (size_t i = 0; i < 6; i++)
    {
        first += (i ? " " : "") + nTestGfxServer::Num(lines[i]);
    }
    EXPECT_EQ("1 2 3 1.1 2 3", first);

    node->UnloadResources();
    // A mesh that fails to load gives debug drawing nothing to draw.
    Call(node, "setmesh", {WriteMesh("broken.o3d2", Broken())});
    node->LoadResources();
    ClearRenderLog();
    InScene([&] { node->RenderDebug(sceneServer, &ctx, matrix44()); });
    EXPECT_TRUE(RenderLines({"ShapePrimitives"}).empty());
}

TEST_F(SceneTest, AShapeWithoutAMeshDrawsNothing)
{
    Reopen(RenderPathXml(SolidPass));
    WriteMesh("wreck.o3d2", TwoGroups());
    WriteMesh("broken.o3d2", Broken());
    struct Case
    {
        const char* what;
        const char* mesh;
        int group;
        const char* message;
        const char* released;
    };
    // There are three ways to end up without a mesh: none named, a file that fails, and a group
    // past the mesh's groups. The last two must log once and release their mesh resource.
    const Case cases[] = {
        {"no mesh named", nullptr, 0, nullptr, nullptr},
        {"a mesh that fails", "meshes:broken.o3d2", 0, "nMeshNode: Error loading mesh 'meshes:broken.o3d2'\n",
         "meshes:broken.o3d2_1"},
        {"a group the mesh lacks", "meshes:wreck.o3d2", 5, "nMeshNode: mesh 'meshes:wreck.o3d2' has no group 5\n",
         "meshes:wreck.o3d2_1"},
    };
    for (const Case& c : cases)
    {
        nShapeNode* broken = NewShapeNode(ks, "/usr/broken", c.mesh);
        broken->SetGroupIndex(c.group);
        // A good shape drawn in the same frames shows that the broken one does not stop the others
        // from drawing.
        nShapeNode* good = NewShapeNode(ks, "/usr/good", "meshes:cube.o3d2");
        nRenderContext brokenCtx;
        nRenderContext goodCtx;
        brokenCtx.SetRootNode(broken);
        goodCtx.SetRootNode(good);
        testenv::CaptureLog log;
        // The handler captures messages only during the two frames.
        ks->SetLogHandler(&log);
        ClearRenderLog();
        // Over two frames the good shape draws once in each, so there are two indexed draws in
        // all.
        Frame({&goodCtx, &brokenCtx});
        Frame({&goodCtx, &brokenCtx});
        ks->SetLogHandler(nullptr);

        // The resources count as valid although there is no mesh, and the second frame does not
        // log the message again.
        EXPECT_TRUE(broken->AreResourcesValid()) << c.what;
        EXPECT_EQ(nullptr, broken->GetMeshObject()) << c.what;
        EXPECT_EQ(2u, RenderLines({"DrawIndexedNS"}).size()) << c.what << ": the good shape only, in both frames";
        if (c.message)
        {
            const size_t at = log.text.find(c.message);
            EXPECT_NE(std::string::npos, at) << c.what << ": " << log.text;
            // Searching again from one past the first hit checks that the message is not logged a
            // second time.
            EXPECT_EQ(std::string::npos, log.text.find(c.message, at + 1)) << c.what << ": once";
        }
        if (c.released)
        {
            EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource(c.released, nResource::Mesh))
                << c.what << ": the mesh is released";
        }
        // Both nodes are released so the next case can reuse their paths.
        broken->Release();
        good->Release();
    }
}

TEST_F(SceneTest, AShapeSavesItsMeshGroupLoaderAndUsage)
{
    nShapeNode* node = NewShapeNode(ks, "/usr/s", "meshes:ship.o3d2");
    Call(node, "setgroupindex", {"2"});
    // A loader path to nothing is not kept: the getter prints (null) and the save writes no loader
    // line.
    Call(node, "setmeshresourceloader", {"/usr/noloader"});
    EXPECT_EQ("(null)", Call(node, "getmeshresourceloader")) << "a path to nothing";
    std::string text = SaveText(node, "ship.o2");
    EXPECT_NE(std::string::npos, text.find(".setshader \"solid\"\n"
                                           ".setmesh \"meshes:ship.o3d2\"\n"
                                           ".setgroupindex 2\n"
                                           ".setneedsvertexshader false\n"))
        << text;

    ks->New("nresourceloader", "/usr/loader");
    Call(node, "setmeshresourceloader", {"/usr/loader"});
    // Once the path names an object, it is kept and saved between the group index and the
    // vertex-shader flag.
    EXPECT_EQ("/usr/loader", Call(node, "getmeshresourceloader"));
    text = SaveText(node, "ship2.o2");
    EXPECT_NE(std::string::npos, text.find(".setgroupindex 2\n"
                                           ".setmeshresourceloader \"/usr/loader\"\n"
                                           ".setneedsvertexshader false\n"))
        << text;

    nShapeNode* empty = static_cast<nShapeNode*>(ks->New("nshapenode", "/usr/empty"));
    // The mesh name and the group index are written even for a node without a mesh, as an empty
    // string and 0.
    EXPECT_NE(std::string::npos, SaveText(empty, "empty.o2").find(".setmesh \"\"\n.setgroupindex 0\n"))
        << "written always";
}

TEST_F(SceneTest, MultiLayerStretchesLandInTheirMatrices)
{
    Reopen(RenderPathXml(SolidPass));
    nMultiLayeredNode* node =
        static_cast<nMultiLayeredNode*>(NewShapeNode(ks, "/usr/ml", "meshes:cube.o3d2", "nmultilayerednode"));
    // Two texture layers are in use, so the stretch 16 given to layer 2 lies past the count.
    Call(node, "settexcount", {"2"});
    Call(node, "setuvstretch", {"0", "4"});
    Call(node, "setuvstretch", {"1", "8"});
    Call(node, "setuvstretch", {"2", "16"});
    // The old-style stretches are 2 for layer 0 and 5 for layer 3; the other layers stay at 1.
    Call(node, "setdx7uvstretch", {"0", "2"});
    Call(node, "setdx7uvstretch", {"3", "5"});
    Call(node, "setpartindex", {"7"});
    // The effect declares the parameters the shader takes, here all five per-layer matrices.
    DefineEffect("solid", "float4 ModelLightPos; float4x4 MLPUVStretch; float4x4 UVStretch0; float4x4 UVStretch1; "
                          "float4x4 UVStretch2; float4x4 UVStretch3; float4x4 UVStretch4;");
    nTestShader* solid = Shader("solid");
    nRenderContext ctx;
    ctx.SetRootNode(node);
    Frame({&ctx});

    // the first two factors in the first row, the rest the identity
    const matrix44 stretch(4.0f, 8.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           1.0f);
    // Only the stretches of the two layers in use, 4 and 8, appear in the first row; layer 2's 16
    // does not.
    EXPECT_EQ(stretch, EffectMatrix(solid, nShaderState::MLPUVStretch));
    // Each UVStretch matrix is the old-style factor times the identity, giving 2, 1, 1, 5 and 1
    // for layers 0 to 4.
    const float second[5] = {2.0f, 1.0f, 1.0f, 5.0f, 1.0f};
    for (int i = 0; i < 5; i++)
    {
        const float f = second[i];
        EXPECT_EQ(matrix44(f, 0, 0, 0, 0, f, 0, 0, 0, 0, f, 0, 0, 0, 0, f),
                  EffectMatrix(solid, nShaderState::Param(nShaderState::UVStretch0 + i)))
            << i;
    }
    EXPECT_EQ(1u, RenderLines({"DrawIndexedNS"}).size());

    // unused parameters are not set
    DefineEffect("solid", "float4 ModelLightPos; float4x4 MLPUVStretch; float4x4 UVStretch0; float4x4 UVStretch1; "
                          "float4x4 UVStretch2; float4x4 UVStretch4;");
    ClearRenderLog();
    Frame({&ctx});
    // UVStretch3 is now undeclared and so not set: the lines ending in " matrix" are MLPUVStretch
    // and four layer matrices, five in all.
    size_t matrices = 0;
    for (const std::string& line : RenderLines({"shaders:solid.fx: "}))
    {
        matrices += (line.size() > 7 && 0 == line.compare(line.size() - 7, 7, " matrix")) ? 1 : 0;
    }
    EXPECT_EQ(5u, matrices);

    // bad layers are refused, the saved form lists the layers in use
    testenv::CaptureLog log;
    // Layer 6 and a count of 7 are both refused with a message, and the count stays at 2.
    ks->SetLogHandler(&log);
    Call(node, "setuvstretch", {"6", "3"});
    Call(node, "settexcount", {"7"});
    ks->SetLogHandler(nullptr);
    EXPECT_NE(std::string::npos, log.text.find("*** setuvstretch: no texture layer 6")) << log.text;
    EXPECT_NE(std::string::npos, log.text.find("*** settexcount: 7 texture layers")) << log.text;
    EXPECT_EQ(2, node->GetTexCount());
    const std::string text = SaveText(node, "ml.o2");
    // The save lists only layers 0 and 1 for both kinds of stretch, with 1 for the old-style layer
    // 1 that was never set.
    EXPECT_NE(std::string::npos, text.find(".setneedsvertexshader false\n"
                                           ".setpartindex 7\n"
                                           ".settexcount 2\n"
                                           ".setuvstretch 0 4.000000\n"
                                           ".setuvstretch 1 8.000000\n"
                                           ".setdx7uvstretch 0 2.000000\n"
                                           ".setdx7uvstretch 1 1.000000\n"))
        << text;
}
