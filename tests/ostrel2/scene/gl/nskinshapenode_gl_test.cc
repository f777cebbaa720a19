//------------------------------------------------------------------------------
//  A skinned mesh on the GL device (llvmpipe, one thread) through the
//  skinning effect: a strip of two bones bent 90 degrees at its middle
//  joint, seen by a fixed camera, against a reference image of our own.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nshader2.h"
#include "ostrel2/character/chartest.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"
#include "scene/ntransformnode.h"
#include "support/capturelog.h"
#include "support/glpicture.h"
#include "support/ostrel2/enginetest.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>


namespace
{
// Draws a skinned two-bone strip by hand through the skinning shader on a 64 by 64 GL back buffer,
// then checks both the skeleton and the picture. Strip builds the mesh with per-vertex weights and
// joint indices. BentAnimation builds a one-clip animation that holds the elbow turned. The test
// writes both to files, builds a transform node with a skin animator and a skin shape node under
// it, preloads resources and registers the render context. It then runs one frame itself: clear,
// camera, view, light, one shader pass, ApplyShader, ApplyGeometry, RenderGeometry, then a
// read-back. TearDown deregisters the context before the base teardown runs.
const int Size = 64;

/// A strip two units along x and 0.3 wide, cut into eight pieces: the
/// vertices up to x = 0.8 follow palette slot 0, those from x = 1.2 slot 1,
/// those between blend from one to the other.
meshfiles::Mesh Strip()
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Weights | nMesh2::JIndices;
    // Fourteen floats per vertex, in component order: coord xyz, normal xyz, four weights, four
    // joint indices.
    m.width = 14;
    const int columns = 9;
    for (int c = 0; c < columns; c++)
    {
        // Nine columns spread x over 0, 0.25, ..., 2.
        const float x = 2.0f * float(c) / float(columns - 1);
        // The weight of slot 1 ramps across 0.8 to 1.2. For example, x = 0.75 gives (−0.125)
        // clamped to 0, x = 1.0 gives 0.5, and x = 1.25 gives 1.125 clamped to 1.
        const float w1 = n_clamp((x - 0.8f) / 0.4f, 0.0f, 1.0f);
        for (float y : {-0.15f, 0.15f})
        {
            // Coord (x, y, 0), normal (0, 0, 1) facing the camera, weights (1 − w1, w1, 0, 0),
            // joint indices (0, 1, 0, 0).
            const float v[14] = {x, y, 0, 0, 0, 1, 1.0f - w1, w1, 0, 0, 0, 1, 0, 0};
            m.vertices.insert(m.vertices.end(), v, v + 14);
        }
    }
    // Vertex 2c is the bottom and 2c + 1 the top of column c, so each of the 8 pieces gives two
    // triangles: 16 triangles and 48 indices in all.
    for (int c = 0; c + 1 < columns; c++)
    {
        const int a = 2 * c;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // The fields follow the group layout also used for the dome: vertex start 0 and count 18,
    // triangle start 0 and count 16, then no edges.
    m.groups = {0, 2 * columns, 0, 2 * (columns - 1), 0, 0};
    return m;
}

/// the root still, the second joint turned 90 degrees about z
std::string BentAnimation()
{
    const quaternion identity;
    const quaternion bent = chartest::TurnZ(90.0f);
    // The elbow's keyed position matches its bind offset (1, 0, 0) from SetJoint, so only its
    // rotation changes the pose.
    const std::vector<vector4> at = {vector4(1, 0, 0, 0), vector4(1, 0, 0, 0)};
    const std::vector<vector4> turned = {chartest::Q(bent), chartest::Q(bent)};
    // Three curves per joint, root first. The root's curves are constant, and both rotation keys
    // of the elbow are the same turn, so every sample of the clip gives the same bent pose.
    const chartest::ClipDef clip{1.0f,
                                 1,
                                 {chartest::ConstPos(0, 0, 0), chartest::ConstRot(identity), chartest::UnitScale(),
                                  chartest::Keyed(at), chartest::Keyed(turned, 2), chartest::UnitScale()}};
    return animtest::Oanim2(chartest::Build({clip}));
}

class SkinGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        this->world.SetDisplaySize(Size, Size);
        // The animation server is needed to load the .oanim2 file named by the skin animator.
        this->world.Start({nServerTable::Anim, nServerTable::Scene});
        this->ks = this->world.Kernel();
        this->gfx = this->world.Gfx();
        this->sceneServer = this->world.Scene();
        this->dir = testenv::MakeTempDir("skingl");
        const std::string shaders = testenv::SourceDir() + "/data/shaders/";
        // The render path only declares the "skinned" shader and a clear pass; the test draws the
        // strip itself rather than through scene phases.
        ASSERT_TRUE(this->world.OpenScene("<?xml version=\"1.0\"?>\n"
                                          "<RenderPath name=\"skin\" shaderPath=\"" +
                                          shaders +
                                          "\">\n"
                                          "  <Shaders><Shader name=\"skinned\" "
                                          "file=\"shaders:skinned.fx\"/></Shaders>\n"
                                          "  <Section name=\"default\"><Pass name=\"clear\" "
                                          "clearColor=\"0 0 0.25 1\" clearDepth=\"1\"/></Section>\n"
                                          "</RenderPath>\n"))
            << this->log.text;
    }
    void TearDown() override
    {
        // The root is null when the test stopped before creating it. Otherwise the context is
        // released from the node tree before the engine world is torn down.
        if (this->root)
        {
            this->root->RenderContextDestroyed(&this->ctx);
        }
        EngineGLTest::TearDown();
    }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog& log = this->world.Log();
    nD3D9Server* gfx = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
    nTransformNode* root = nullptr;
    nRenderContext ctx;
};
}

TEST_F(SkinGLTest, ABentTwoBoneStripMatchesItsReference)
{
    const std::string meshPath = this->dir + "/strip.ovx2";
    ASSERT_TRUE(testenv::WriteFile(meshPath, meshfiles::Ovx2(Strip())));
    const std::string animPath = this->dir + "/bend.oanim2";
    ASSERT_TRUE(testenv::WriteFile(animPath, BentAnimation()));

    this->root = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/strip"));
    nSkinAnimator* animator = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/strip/anim"));
    const quaternion identity;
    // The root sits at the origin with no parent (−1), and the elbow sits one unit along x under
    // it, so the strip bends at its middle, x = 1.
    animator->BeginJoints(2);
    animator->SetJoint(0, -1, vector3(0, 0, 0), identity, vector3(1, 1, 1), "root");
    animator->SetJoint(1, 0, vector3(1, 0, 0), identity, vector3(1, 1, 1), "elbow");
    animator->EndJoints();
    animator->SetAnim(animPath.c_str());
    animator->BeginClips(1);
    animator->SetClip(0, 0, "bend");
    nSkinShapeNode* skin = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", "/usr/strip/skin"));
    skin->SetShader("skinned");
    skin->SetMesh(meshPath.c_str());
    skin->SetSkinAnimator("../anim");
    skin->SetVector(nShaderState::MatDiffuse, vector4(1.0f, 0.6f, 0.2f, 1.0f));
    skin->SetInt(nShaderState::CullMode, 1);
    skin->BeginFragments(1);
    skin->SetFragGroupIndex(0, 0);
    // Fragment 0 draws mesh group 0 with a two-slot palette; the vertices' joint indices 0 and 1
    // refer to these slots, not directly to skeleton joints.
    skin->BeginJointPalette(0, 2);
    skin->SetJointIndices(0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    skin->EndJointPalette(0);
    skin->EndFragments();
    // Loads the mesh file; a null mesh object below means loading failed, and the log shows the
    // error.
    this->root->PreloadResources();
    ASSERT_NE(nullptr, skin->GetMeshObject()) << this->log.text;
    this->ctx.SetRootNode(this->root);
    this->ctx.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("time"), 0.5f));
    this->ctx.SetFrameId(1);
    // Registered only after the time variable is in the context, so the animator has its channel
    // when the node tree sees the context.
    this->root->RenderContextCreated(&this->ctx);

    nRenderPath2* renderPath = this->sceneServer->GetRenderPath();
    nShader2* shader = renderPath->GetShader(renderPath->FindShaderIndex("skinned")).GetShader();
    ASSERT_NE(nullptr, shader);
    // Guards against a shader that ignores the palette, where the picture would not exercise
    // skinning at all.
    ASSERT_TRUE(shader->IsParameterUsed(nShaderState::JointPalette));

    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.25f, 1.0f, 1.0f, 0);
    nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(camera);
    matrix44 view;
    // The camera is placed at (0.75, 0.5, 2.5) looking at (0.75, 0.5, 0) with y up; inverting this
    // camera matrix gives the view transform.
    view.SetTranslation(vector3(0.75f, 0.5f, 2.5f));
    view.LookAt(vector3(0.75f, 0.5f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    view.Invert();
    this->gfx->SetTransform(nGfxServer2::View, view);
    this->gfx->SetLightMode(nGfxServer2::Shader);
    this->gfx->AddLight(engineworld::Sun(vector3(0.3f, 0.3f, 0.9f)));
    this->gfx->SetTransform(nGfxServer2::Model, matrix44());
    this->gfx->SetShader(shader);
    const int numPasses = shader->Begin(true);
    // Only pass 0 is drawn below, so an effect with more passes would leave the picture
    // incomplete.
    ASSERT_EQ(1, numPasses);
    shader->BeginPass(0);
    // Shader parameters are applied first, then the mesh is bound, then RenderGeometry draws it
    // using the context, which carries the animation time.
    skin->ApplyShader(this->sceneServer);
    ASSERT_TRUE(skin->ApplyGeometry(this->sceneServer)) << this->log.text;
    ASSERT_TRUE(skin->RenderGeometry(this->sceneServer, &this->ctx)) << this->log.text;
    shader->EndPass();
    shader->End();
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
    const std::vector<uint32_t> pixels = testenv::ReadBackBuffer(this->gfx->GetD3DDevice());

    // the elbow turned the second bone straight up
    const nCharSkeleton* skeleton = skin->GetCharSkeleton();
    ASSERT_NE(nullptr, skeleton);
    // Elbow at (1, 0, 0) turned 90 degrees about z maps local (1, 0, 0) to (0, 1, 0); adding the
    // elbow's position gives a tip at (1, 1, 0).
    const vector3 tip = skeleton->GetJointAt(1).GetWorldScaledMatrix().TransformPoint(vector3(1, 0, 0));
    EXPECT_NEAR(1.0f, tip.x, 1e-5f);
    EXPECT_NEAR(1.0f, tip.y, 1e-5f);

    EXPECT_TRUE(testenv::MatchesReference(this->gfx, pixels, Size,
                                          testenv::SourceDir() + "/tests/ostrel2/scene/fixtures/skinnedstrip.png"));
}
