//------------------------------------------------------------------------------
//  The shadow skin shape node: the skin animator poses the character for
//  the shadow, the caster skins its mesh in that pose; far instances cast
//  nothing; the saved form.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "ostrel2/character/chartest.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nshadowskinshapenode.h"
#include "scene/nskinanimator.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"
#include "support/cmdcall.h"
#include "variable/nvariableserver.h"

using cmdcall::Call;

namespace
{
/// the tip of the arm one unit above the root in the bind pose, lifted by
/// one unit a second by the clip "lift"
std::string LiftAnimation()
{
    // Four keys put the tip at y = 1, 2, 3, 4. The test below finds the tip at 2 at time 1, one
    // unit above its bind-pose height of 1.
    std::vector<vector4> keys;
    for (int k = 0; k < 4; k++)
    {
        keys.push_back(vector4(0.0f, 1.0f + float(k), 0.0f, 0.0f));
    }
    quaternion identity;
    // The curves come in position, rotation and scale triples, one triple per joint: joint 0 stays
    // fixed at the root, and joint 1 is keyed only in position.
    const chartest::ClipDef lift{1.0f,
                                 1,
                                 {chartest::ConstPos(0, 0, 0), chartest::ConstRot(identity), chartest::UnitScale(),
                                  chartest::Keyed(keys), chartest::ConstRot(identity), chartest::UnitScale()}};
    return animtest::Oanim2(chartest::Build({lift}));
}
}

class ShadowSkinTest : public ShadowTest
{
protected:
    void SetUp() override
    {
        ShadowTest::SetUp();
        ks->New("nanimationserver", "/sys/servers/anim");
        WriteMesh("skin.o3d2", shadowmesh::SkinCube());
        const std::string animFile = dir + "lift.oanim2";
        ASSERT_TRUE(testenv::WriteFile(animFile, LiftAnimation()));

        this->root = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/char"));
        nSkinAnimator* animator = static_cast<nSkinAnimator*>(ks->New("nskinanimator", "/usr/char/anim"));
        const vector3 one(1.0f, 1.0f, 1.0f);
        // Joint 1 hangs from joint 0 one unit up. This bind pose matches the clip's first key at y
        // = 1.
        animator->BeginJoints(2);
        animator->SetJoint(0, -1, vector3(), quaternion(), one, "root");
        animator->SetJoint(1, 0, vector3(0.0f, 1.0f, 0.0f), quaternion(), one, "tip");
        animator->EndJoints();
        animator->SetAnim(animFile.c_str());
        animator->BeginClips(1);
        animator->SetClip(0, 0, "lift");
        animator->EndClips();
        // The shadow node names its animator by a path relative to itself, so from
        // /usr/char/shadow, ../anim is /usr/char/anim.
        this->shadow = static_cast<nShadowSkinShapeNode*>(ks->New("nshadowskinshapenode", "/usr/char/shadow"));
        Call(this->shadow, "setmesh", {"meshes:skin.o3d2"});
        Call(this->shadow, "setskinanimator", {"../anim"});
        // Preloading the tree is enough for Caster() to answer a caster before any frame, as the
        // first test asserts.
        this->root->PreloadResources();

        // Time is set before RenderContextCreated, so the context already carries the time
        // variable when the tree registers with it.
        this->ctx.SetRootNode(this->root);
        this->SetTime(1.0f);
        this->root->RenderContextCreated(&this->ctx);
    }
    void TearDown() override
    {
        // The render context is withdrawn from the tree before the tree is released, the reverse
        // of SetUp.
        this->root->RenderContextDestroyed(&this->ctx);
        this->root->Release();
        ShadowTest::TearDown();
    }
    // Reuses the context's time variable when it exists and adds it otherwise, so repeated calls
    // never add a second one. Each call also raises the frame id by one, so every SetTime begins a
    // new frame number.
    void SetTime(float t)
    {
        const nVariable::Handle h = nVariableServer::Instance()->GetVariableHandle("time");
        if (nVariable* var = this->ctx.GetVariable(h))
        {
            var->SetFloat(t);
        }
        else
        {
            this->ctx.AddVariable(nVariable(h, t));
        }
        this->ctx.SetFrameId(this->ctx.GetFrameId() + 1);
    }
    nSkinnedShadowCaster2* Caster() { return static_cast<nSkinnedShadowCaster2*>(this->shadow->GetShadowCaster()); }
    /// the node's shadow for one point light with the eye at the origin;
    /// answers the volume draws
    size_t DrawsAt(const matrix44& model)
    {
        // This works like the static node helper but renders through the fixture's context, which
        // carries the time variable the animator reads.
        gfx->SetTransform(nGfxServer2::View, matrix44());
        nLight light;
        matrix44 lightTransform;
        lightTransform.Translate(vector3(0.0f, 50.0f, 0.0f));
        light.SetTransform(lightTransform);
        Device()->ClearCalls();
        EXPECT_TRUE(gfx->BeginFrame());
        EXPECT_TRUE(gfx->BeginScene());
        EXPECT_TRUE(shadowServer->BeginScene());
        shadowServer->BeginLight(light);
        EXPECT_TRUE(this->shadow->RenderShadow(sceneServer, &this->ctx, model));
        shadowServer->EndLight();
        shadowServer->EndScene();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
        return IndexedDraws().size();
    }

    nTransformNode* root = nullptr;
    nShadowSkinShapeNode* shadow = nullptr;
    nRenderContext ctx;
};

TEST_F(ShadowSkinTest, TheShadowFollowsThePoseOfTheSkinAnimator)
{
    // Loading alone gives the caster no skeleton; a pose reaches it only through a frame.
    ASSERT_NE(nullptr, Caster());
    EXPECT_TRUE(shadow->HasShadow());
    EXPECT_EQ(nullptr, Caster()->GetCharSkeleton()) << "nothing posed yet";
    EXPECT_EQ(nullptr, shadow->GetCharSkeleton());

    // a frame with a shadow light: the animator poses the character at
    // time 1 (the tip one unit up) and the caster skins its mesh
    nLightNode* lamp = static_cast<nLightNode*>(ks->New("nlightnode", "/usr/lamp"));
    lamp->SetType(nLight::Point);
    lamp->SetPosition(vector3(0.0f, 8.0f, 0.0f));
    lamp->SetFloat(nShaderState::LightRange, 50.0f);
    lamp->SetCastShadows(true);
    lamp->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(50.0f, 50.0f, 50.0f)));
    nRenderContext lampCtx;
    lampCtx.SetRootNode(lamp);
    Device()->ClearCalls();
    Frame({&lampCtx}, vector3(0.0f, 3.0f, 10.0f));
    const size_t withoutShadows = IndexedDraws().size();
    Device()->ClearCalls();
    Frame({&ctx, &lampCtx}, vector3(0.0f, 3.0f, 10.0f));
    // Exactly one draw is added over the lamp-only frame: the single shadow skin node casts one
    // volume.
    EXPECT_EQ(withoutShadows + 1, IndexedDraws().size()) << "one volume";
    ASSERT_NE(nullptr, Caster()->GetCharSkeleton());
    // the node answers with the pose its caster was given: the tip one up
    ASSERT_EQ(Caster()->GetCharSkeleton(), shadow->GetCharSkeleton());
    // At time 1 the tip joint stands at 1 + 1 = 2 above the root.
    EXPECT_TRUE(vector3(0.0f, 2.0f, 0.0f)
                    .IsEqual(shadow->GetCharSkeleton()->GetJointAt(1).GetWorldScaledMatrix().Translation(), 1e-4f));
    // The first eight volume vertices match the skin cube corners at lift 1, showing the caster
    // skinned its mesh with the animator's pose.
    const std::vector<vector3> posed = VolumePositions(Caster()->GetVolumeMesh());
    for (int v = 0; v < 8; v++)
    {
        EXPECT_TRUE(shadowmesh::SkinCubeCorners(1.0f)[size_t(v)].IsEqual(posed[size_t(v)], 1e-4f)) << v;
    }

    // the next frame at time 2: posed and skinned again
    SetTime(2.0f);
    Frame({&ctx, &lampCtx}, vector3(0.0f, 3.0f, 10.0f));
    // Vertex 4 is checked at time 2 against the corners at lift 2. The match shows the second
    // frame posed and skinned again rather than keeping the first pose.
    EXPECT_TRUE(shadowmesh::SkinCubeCorners(2.0f)[4].IsEqual(VolumePositions(Caster()->GetVolumeMesh())[4], 1e-4f));
    lamp->Release();
}

TEST_F(ShadowSkinTest, InstancesThirtyOrMoreFromTheEyeCastNothing)
{
    const struct
    {
        float distance;
        size_t draws;
    } cases[] = {{29.9f, 1}, {30.0f, 0}, {45.0f, 0}};
    for (const auto& c : cases)
    {
        matrix44 model;
        model.Translate(vector3(0.0f, 0.6f, -0.8f) * c.distance);
        EXPECT_EQ(c.draws, DrawsAt(model)) << c.distance;
    }

    // skipped instances are not even posed
    shadow->UnloadResources();
    EXPECT_EQ(nullptr, shadow->GetCharSkeleton()) << "no caster, no skeleton";
    ASSERT_TRUE(shadow->LoadResources());
    matrix44 far;
    // At exactly 30 straight ahead the instance is skipped, so the fresh caster still has no
    // skeleton afterwards: nothing posed it.
    far.Translate(vector3(0.0f, 0.0f, -30.0f));
    DrawsAt(far);
    EXPECT_EQ(nullptr, Caster()->GetCharSkeleton());
}

TEST_F(ShadowSkinTest, AnAnimatorPathThatNamesNoAnimatorIsReportedOnceAndTheBindPoseCasts)
{
    // From /usr/char/shadow, ../.. resolves to /usr, which is no skin animator.
    Call(shadow, "setskinanimator", {"../.."});
    EXPECT_EQ("../..", Call(shadow, "getskinanimator"));
    // The log is cleared so that only what these two draws report is compared.
    log.text.clear();
    // Both draws still cast one volume each, yet the report appears in the log a single time.
    EXPECT_EQ(1u, DrawsAt(matrix44()));
    EXPECT_EQ(1u, DrawsAt(matrix44()));
    const std::string report = "nShadowSkinShapeNode: '../..' of '/usr/char/shadow' is no skin animator\n";
    EXPECT_EQ(report, log.text);
    // With no animator, the volume holds the unskinned bind-pose corners, lift 0.
    EXPECT_EQ(shadowmesh::SkinCubeCorners(0.0f), VolumePositions(Caster()->GetVolumeMesh()));
}

TEST_F(ShadowSkinTest, SavesItsMeshAndAnimatorAfterTheTransform)
{
    // A position is set so that the saved text must show setposition ahead of the shadow node's
    // own commands.
    shadow->SetPosition(vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ("meshes:skin.o3d2", Call(shadow, "getmesh"));
    EXPECT_EQ("../anim", Call(shadow, "getskinanimator"));
    const std::string path = dir + "shadow.o2";
    ASSERT_TRUE(shadow->SaveAs(path.c_str()));
    // Searching for the three lines as one string checks their order and adjacency: transform
    // first, then mesh, then animator path.
    EXPECT_NE(std::string::npos, testenv::ReadFile(path).find(".setposition 0.000000 1.000000 0.000000\n"
                                                              ".setmesh \"meshes:skin.o3d2\"\n"
                                                              ".setskinanimator \"../anim\"\n"))
        << testenv::ReadFile(path);

    // A fresh node with no animator path is saved to check that it writes no setskinanimator
    // command at all.
    nShadowSkinShapeNode* bare = static_cast<nShadowSkinShapeNode*>(ks->New("nshadowskinshapenode", "/usr/bare"));
    const std::string barePath = dir + "bare.o2";
    ASSERT_TRUE(bare->SaveAs(barePath.c_str()));
    EXPECT_EQ(std::string::npos, testenv::ReadFile(barePath).find("setskinanimator")) << "no path, no command";
    bare->Release();
}
