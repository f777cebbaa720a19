/*
 * Tests a texture animator that reads an integer channel variable from each render context and
 * writes the texture at that index into the context's shader overrides, under a chosen shader
 * parameter. The fixture writes five texture files and creates an abstract shader node with the
 * animator as its child at /usr/mat/flip, with the channel set to frame. SetFrame puts that
 * variable into a context. The tests cover loading and sharing textures by filename, the saved
 * script, giving back references on release, and the logged skips. A frame is skipped for a
 * missing parameter, a missing or non-integer channel, an index outside the list, or a target that
 * is not a shader node.
 */
#include "animatortest.h"

#include "gfx2/ntexture2.h"
#include "scene/nabstractshadernode.h"
#include "scene/ntextureanimator.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
class TextureAnimatorTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        // The files must exist before addtexture, which loads each texture at once.
        for (const char* name : {"fire0.dds", "fire1.dds", "fire2.dds", "a.dds", "b.dds"})
        {
            WriteTexture(name);
        }
        this->node = static_cast<nAbstractShaderNode*>(ks->New("nabstractshadernode", "/usr/mat"));
        // Log messages name the animator by this path.
        this->anim = static_cast<nTextureAnimator*>(ks->New("ntextureanimator", "/usr/mat/flip"));
        Call(this->anim, "setchannel", {"frame"});
    }

    /// a context whose channel picks the frame
    void SetFrame(nRenderContext& ctx, int frame)
    {
        ctx.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("frame"), frame));
    }

    nAbstractShaderNode* node = nullptr;
    nTextureAnimator* anim = nullptr;
};
}

TEST_F(TextureAnimatorTest, ChannelPicksTheTextureOfEachContextOnly)
{
    EXPECT_EQ(nAnimator::Shader, anim->GetAnimatorType());
    for (const char* name : {"textures:fire0.dds", "textures:fire1.dds", "textures:fire2.dds"})
    {
        Call(anim, "addtexture", {name});
    }
    Call(anim, "setshaderparam", {"DiffMap0"});
    ASSERT_EQ(3, anim->GetNumTextures());
    for (int i = 0; i < 3; i++)
    {
        ASSERT_NE(nullptr, anim->GetTextureAt(i));
        EXPECT_EQ("textures:fire" + std::to_string(i) + ".dds", anim->GetTextureAt(i)->GetFilename().Get());
        EXPECT_TRUE(anim->GetTextureAt(i)->IsLoaded());
    }
    // Index 3 is one past the three textures and answers null.
    EXPECT_EQ(nullptr, anim->GetTextureAt(3));

    nRenderContext one;
    nRenderContext two;
    SetFrame(one, 1);
    SetFrame(two, 2);
    // The two contexts are animated one after the other. Each keeps its own frame's texture, so
    // the animator writes only into the context it is given.
    anim->Animate(node, &one);
    anim->Animate(node, &two);
    ASSERT_TRUE(one.GetShaderOverrides().IsParameterValid(nShaderState::DiffMap0));
    EXPECT_EQ(anim->GetTextureAt(1), one.GetShaderOverrides().GetArg(nShaderState::DiffMap0).GetTexture());
    EXPECT_EQ(anim->GetTextureAt(2), two.GetShaderOverrides().GetArg(nShaderState::DiffMap0).GetTexture());
    // Only the named parameter is overridden.
    EXPECT_EQ(1, one.GetShaderOverrides().GetNumValidParams());
    EXPECT_FALSE(node->HasParam(nShaderState::DiffMap0)) << "the node itself is not changed";
    EXPECT_EQ("", TakeLog());
}

TEST_F(TextureAnimatorTest, SavesItsTexturesAndParameterAndSharesTexturesByName)
{
    Call(anim, "addtexture", {"textures:a.dds"});
    Call(anim, "addtexture", {"textures:b.dds"});
    // Adding a name again lists it a third time but reuses the same resource, which then holds two
    // references.
    Call(anim, "addtexture", {"textures:a.dds"});
    EXPECT_EQ(anim->GetTextureAt(0), anim->GetTextureAt(2)) << "one shared resource per name";
    EXPECT_EQ(2, anim->GetTextureAt(0)->GetRefCount());
    // With no shader parameter set, the saved script has no setshaderparam line.
    const std::string none = SaveText(anim, "none.o2");
    EXPECT_EQ(std::string::npos, none.find("setshaderparam")) << "nothing to save without a parameter";
    Call(anim, "setshaderparam", {"BumpMap0"});
    const std::string text = SaveText(anim, "flip.o2");
    EXPECT_NE(std::string::npos, text.find(".setchannel \"frame\"\n"
                                           ".setlooptype \"loop\"\n"
                                           ".addtexture \"textures:a.dds\"\n"
                                           ".addtexture \"textures:b.dds\"\n"
                                           ".addtexture \"textures:a.dds\"\n"
                                           ".setshaderparam \"BumpMap0\"\n"))
        << text;

    // an unknown parameter name is refused and the old one kept
    TakeLog();
    // The log names the animator by its path and the parameter stays BumpMap0.
    Call(anim, "setshaderparam", {"BumpMap9"});
    EXPECT_STREQ("BumpMap0", anim->GetShaderParam());
    EXPECT_EQ("*** /usr/mat/flip: 'BumpMap9' is no shader parameter, parameter unchanged\n", TakeLog());

    // the animator gives its counts back when it goes
    nTexture2* shared = anim->GetTextureAt(0);
    // Creating the texture by the same name hands back the shared resource and adds a third
    // reference. After the animator's release, only this one remains, so the animator returned
    // both of its references.
    nTexture2* held = static_cast<nTexture2*>(gfx->NewTexture("textures:a.dds"));
    EXPECT_EQ(3, shared->GetRefCount());
    anim->Release();
    EXPECT_EQ(1, held->GetRefCount());
    held->Release();
}

TEST_F(TextureAnimatorTest, FramesOutsideTheListOrWithoutAChannelOrParameterAreSkipped)
{
    Call(anim, "addtexture", {"textures:a.dds"});
    Call(anim, "addtexture", {"textures:b.dds"});
    nRenderContext ctx;
    // The missing parameter is reported first, even though this context also lacks the channel.
    anim->Animate(node, &ctx);
    EXPECT_EQ("*** /usr/mat/flip: no shader parameter set, frame skipped\n", TakeLog());

    Call(anim, "setshaderparam", {"DiffMap1"});
    anim->Animate(node, &ctx);
    EXPECT_EQ("*** /usr/mat/flip: the render context has no channel variable 'frame', frame skipped\n", TakeLog());

    struct Case
    {
        nVariable var;
        const char* message;
    };
    const nVariable::Handle frame = nVariableServer::Instance()->GetVariableHandle("frame");
    // With two textures the valid indices are 0 and 1. Index 2 and index -1 are both reported
    // against the count of 2, and 0.5 is refused as a non-integer.
    const Case cases[] = {
        {nVariable(frame, 0.5f), "*** /usr/mat/flip: channel variable 'frame' holds no integer, frame skipped\n"},
        {nVariable(frame, 2), "*** /usr/mat/flip: channel 'frame' picks texture 2 of 2, frame skipped\n"},
        {nVariable(frame, -1), "*** /usr/mat/flip: channel 'frame' picks texture -1 of 2, frame skipped\n"},
    };
    for (const Case& c : cases)
    {
        nRenderContext bad;
        bad.AddVariable(c.var);
        anim->Animate(node, &bad);
        // A skipped frame leaves the context's overrides empty.
        EXPECT_EQ(0, bad.GetShaderOverrides().GetNumValidParams()) << c.message;
        EXPECT_EQ(c.message, TakeLog());
    }

    // A valid frame and parameter still animate nothing when the target is a transform node, not a
    // shader node.
    nTransformNode* plain = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/plain"));
    SetFrame(ctx, 0);
    anim->Animate(plain, &ctx);
    EXPECT_EQ(0, ctx.GetShaderOverrides().GetNumValidParams());
    EXPECT_EQ("*** /usr/mat/flip: '/usr/plain' is no shader node, nothing animated\n", TakeLog());
}
