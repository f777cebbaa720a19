//------------------------------------------------------------------------------
//  The shadow node: its caster from its resources, the distance rule for
//  small casters, a frame through the scene server, and its saved form.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "resource/nresourceserver.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshadownode.h"
#include "shadow2/nshadowserver2.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
const char* const ShadowScene = "# ---\n"
                                "# $parser:ntclserver$ $class:ntransformnode$\n"
                                "# ---\n"
                                "new nshadownode rock\n"
                                "\tsel rock\n"
                                "\t.setlocalbox 0.000000 0.000000 0.000000 1.000000 1.000000 1.000000\n"
                                "\t.setmesh \"meshes:cubes.o3d2\"\n"
                                "\t.setgroupindex 1\n"
                                "sel ..\n"
                                "new nshadownode stone\n"
                                "\tsel stone\n"
                                "\t.setmesh \"meshes:cubes.o3d2\"\n"
                                "sel ..\n"
                                "# ---\n"
                                "# Eof\n";
}

class ShadowNodeTest : public ShadowTest
{
protected:
    // Creates the node under path without loading it; callers either call LoadResources or let the
    // scene server load it, and each caller releases the node itself.
    nShadowNode* NewNode(const char* path, const std::string& file, const bbox3& box)
    {
        nShadowNode* node = static_cast<nShadowNode*>(ks->New("nshadownode", path));
        node->SetMesh(file.c_str());
        node->SetLocalBox(box);
        return node;
    }
    /// draws the node's shadow for one point light with the eye at the
    /// origin and the node at the model matrix; answers the volume draws
    size_t DrawsAt(nShadowNode* node, const matrix44& model)
    {
        // An identity view puts the eye at the origin, so the length of the model's translation is
        // the node's distance from the eye.
        gfx->SetTransform(nGfxServer2::View, matrix44());
        nLight light;
        matrix44 lightTransform;
        lightTransform.Translate(vector3(0.0f, 50.0f, 0.0f));
        light.SetTransform(lightTransform);
        nRenderContext ctx;
        ctx.SetRootNode(node);
        // Clearing before the frame makes IndexedDraws count only this frame's draws, and with no
        // other node in the frame those are the node's shadow volume draws.
        Device()->ClearCalls();
        EXPECT_TRUE(gfx->BeginFrame());
        EXPECT_TRUE(gfx->BeginScene());
        EXPECT_TRUE(shadowServer->BeginScene());
        shadowServer->BeginLight(light);
        // The node casts only inside an open light of an open shadow scene, which is itself inside
        // the graphics frame and scene; every stage is then closed in reverse order.
        EXPECT_TRUE(node->RenderShadow(sceneServer, &ctx, model));
        shadowServer->EndLight();
        shadowServer->EndScene();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
        return IndexedDraws().size();
    }
};

TEST_F(ShadowNodeTest, SmallCastersFarFromTheEyeCastNoShadow)
{
    const std::string file = WriteMesh("cube.o3d2", shadowmesh::Cube(true));
    struct Case
    {
        float diagonal;
        float distance;
        size_t draws;
    };
    // Each case gives a diagonal, a distance and the expected draws. A 2.9 diagonal casts at 30.0
    // and 10.0 but not at 30.5, while a 3.0 diagonal casts even at 1000, so only casters smaller
    // than that are dropped beyond that distance.
    const Case cases[] = {
        {2.9f, 30.0f, 1}, {2.9f, 30.5f, 0}, {2.9f, 10.0f, 1}, {3.0f, 30.5f, 1}, {3.0f, 1000.0f, 1},
    };
    for (const Case& c : cases)
    {
        // a box of centre and extents
        const bbox3 box(vector3(0.0f, 0.0f, 0.0f), vector3(0.5f * c.diagonal, 0.0f, 0.0f));
        // The box built above has extents of half the diagonal along x alone, so a 2.9 diagonal
        // spans -1.45 to 1.45 and the box's diagonal length equals c.diagonal. Every case reuses
        // the same path, which is why the node is released at the end of each round.
        nShadowNode* node = NewNode("/usr/rock", file, box);
        ASSERT_TRUE(node->LoadResources());
        ASSERT_NE(nullptr, node->GetShadowCaster());
        EXPECT_TRUE(node->GetShadowCaster()->IsA("nstaticshadowcaster2"));
        matrix44 model;
        // eye at the origin, the instance along a diagonal
        model.Translate(vector3(0.6f, 0.0f, -0.8f) * c.distance);
        // (0.6, 0, -0.8) has length 1, so the translation puts the node exactly c.distance from
        // the eye; for example, 30.5 gives (18.3, 0, -24.4).
        EXPECT_EQ(c.draws, DrawsAt(node, model)) << c.diagonal << " at " << c.distance;
        node->Release();
    }
}

TEST_F(ShadowNodeTest, TwoNodesOnOneFileHaveTheirOwnCastersAndShareItsMeshes)
{
    WriteMesh("cubes.o3d2", shadowmesh::Cubes(2, true));
    const std::string objectFile = dir + "shadows.o2";
    ASSERT_TRUE(testenv::WriteFile(objectFile, ShadowScene));
    // Loading the object file runs its script and builds rock and stone under one root; if it
    // fails, the log text shows why.
    nSceneNode* root = static_cast<nSceneNode*>(ks->Load(objectFile.c_str()));
    ASSERT_NE(nullptr, root) << log.text;
    nShadowNode* rock = static_cast<nShadowNode*>(root->Find("rock"));
    nShadowNode* stone = static_cast<nShadowNode*>(root->Find("stone"));
    ASSERT_NE(nullptr, rock);
    ASSERT_NE(nullptr, stone);
    EXPECT_TRUE(rock->HasShadow());
    EXPECT_EQ("1", Call(rock, "getgroupindex"));
    EXPECT_EQ("meshes:cubes.o3d2", Call(stone, "getmesh"));

    // a frame with a shadow-casting light: the scene server asks each
    // node once for its volume
    nLightNode* lamp = static_cast<nLightNode*>(ks->New("nlightnode", "/usr/lamp"));
    lamp->SetType(nLight::Point);
    lamp->SetPosition(vector3(0.0f, 8.0f, 0.0f));
    lamp->SetFloat(nShaderState::LightRange, 50.0f);
    lamp->SetCastShadows(true);
    lamp->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(50.0f, 50.0f, 50.0f)));
    nRenderContext shadowCtx;
    nRenderContext lampCtx;
    shadowCtx.SetRootNode(root);
    lampCtx.SetRootNode(lamp);
    Device()->ClearCalls();
    // The first frame holds only the lamp and gives the baseline draw count. The second adds the
    // shadow nodes, so the difference between them counts the shadow volumes alone.
    Frame({&lampCtx}, vector3(0.0f, 3.0f, 10.0f));
    const size_t withoutShadows = IndexedDraws().size();
    Device()->ClearCalls();
    Frame({&shadowCtx, &lampCtx}, vector3(0.0f, 3.0f, 10.0f));
    const size_t volumes = IndexedDraws().size() - withoutShadows;
    EXPECT_EQ(2u, volumes) << "one volume per node";

    nShadowCaster2* rockCaster = rock->GetShadowCaster();
    nShadowCaster2* stoneCaster = stone->GetShadowCaster();
    ASSERT_NE(nullptr, rockCaster) << "loaded by the scene server";
    ASSERT_NE(nullptr, stoneCaster);
    // Each node gets its own caster for the same file, carrying its own group index (rock 1, stone
    // the default 0). Both casters point at the one index mesh registered as the file name plus
    // _ib.
    EXPECT_NE(rockCaster, stoneCaster);
    EXPECT_EQ(1, rockCaster->GetGroupIndex());
    EXPECT_EQ(0, stoneCaster->GetGroupIndex());
    nResource* ib = nResourceServer::Instance()->FindResource("meshes:cubes.o3d2_ib", nResource::Mesh);
    ASSERT_NE(nullptr, ib);
    EXPECT_EQ(ib, rockCaster->GetIndexMesh());
    EXPECT_EQ(ib, stoneCaster->GetIndexMesh());

    // unloading drops the caster; the meshes go with the last one
    rock->UnloadResources();
    EXPECT_EQ(nullptr, rock->GetShadowCaster());
    // The index mesh survives rock's unload because stone's caster still uses it; only stone's
    // unload removes it from the resource server.
    EXPECT_EQ(ib, nResourceServer::Instance()->FindResource("meshes:cubes.o3d2_ib", nResource::Mesh));
    stone->UnloadResources();
    EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("meshes:cubes.o3d2_ib", nResource::Mesh));

    // loaded again: a fresh caster that reads the file again
    ASSERT_TRUE(rock->LoadResources());
    EXPECT_NE(nullptr, rock->GetShadowCaster());
    lamp->Release();
    root->Release();
}

TEST_F(ShadowNodeTest, SavesItsMeshAndGroupAfterTheTransform)
{
    nShadowNode* node = static_cast<nShadowNode*>(ks->New("nshadownode", "/usr/rock"));
    Call(node, "setposition", {"1", "2", "3"});
    Call(node, "setmesh", {"meshes:rock.o3d2"});
    Call(node, "setgroupindex", {"2"});
    EXPECT_EQ("2", Call(node, "getgroupindex"));
    const std::string path = dir + "rock.o2";
    ASSERT_TRUE(node->SaveAs(path.c_str()));
    const std::string text = testenv::ReadFile(path);
    // Finding the three lines as one string checks their text, their order and that nothing lies
    // between them: the transform's setposition first, then setmesh, then setgroupindex.
    EXPECT_NE(std::string::npos, text.find(".setposition 1.000000 2.000000 3.000000\n"
                                           ".setmesh \"meshes:rock.o3d2\"\n"
                                           ".setgroupindex 2\n"))
        << text;
}

TEST_F(ShadowNodeTest, ACasterThatDoesNotLoadIsFatal)
{
    // With its edge list removed, the cube cannot become a shadow volume. For a node, that failed
    // caster load is a fatal failure, checked by the assertion the expectation names, rather than
    // a false return.
    WriteMesh("noedges.o3d2", [] {
        meshfiles::Mesh m = shadowmesh::Cube(true);
        m.edges.clear();
        m.groups = {0, 8, 0, 12, 0, 0};
        return m;
    }());
    // The empty box plays no part here, because the failure is expected already inside
    // LoadResources.
    nShadowNode* node = NewNode("/usr/rock", "meshes:noedges.o3d2", bbox3());
    EXPECT_OSTREL_FATAL(node->LoadResources(), "shadowCasterLoaded");
}
