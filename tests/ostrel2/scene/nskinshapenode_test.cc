//------------------------------------------------------------------------------
//  Skin shape nodes: fragments drawn with their joint palettes, the debug
//  bones, the saved form and the definitions they cannot draw.
//------------------------------------------------------------------------------
#include "skintest.h"

#include "gfx2/nmesh2.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

#include <cstdio>

using cmdcall::Call;

namespace
{
// Fixture shared by the skin tests. SetUp makes a test shader from an effect "skin" whose
// JointPalette holds 72 matrices, sets it on the gfx double, and creates /usr/char, under which
// NewStar, NewSkin and the contexts hang, so "../anim" from a skin node names the animator.
class SkinShapeNodeTest : public SkinTest
{
protected:
    /// a draw's ranges, read from the gfx double's note
    struct DrawRange
    {
        // Filled in this order from the "v first count i first count" part of a DrawIndexedNS
        // line.
        int firstVertex, numVertices, firstIndex, numIndices;
    };

    // The base SetUp must run first, since gfx and ks come from it. The ASSERTs end SetUp early
    // when the shader cannot be made or loaded; in the first case shader stays null and TearDown
    // skips it.
    void SetUp() override
    {
        SkinTest::SetUp();
        this->DefineEffect("skin", "float4x4 JointPalette[72];");
        this->shader = dynamic_cast<nTestShader*>(this->gfx->NewShader("skinshader"));
        ASSERT_NE(nullptr, this->shader);
        this->shader->SetFilename("shaders:skin.fx");
        ASSERT_TRUE(this->shader->Load());
        this->gfx->SetShader(this->shader);
        this->root = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/char"));
    }
    void TearDown() override
    {
        // The shader is taken off the gfx double before its release, so the double holds no
        // pointer to it; the base fixture tears down last.
        if (this->shader)
        {
            this->gfx->SetShader(nullptr);
            this->shader->Release();
        }
        SkinTest::TearDown();
    }

    /// the ranges of every DrawIndexedNS in the log
    std::vector<DrawRange> DrawRanges() const
    {
        std::vector<DrawRange> ranges;
        // A line in another format fails the expectation but still adds a range, zero where sscanf
        // stopped, since r starts zeroed. Example: "DrawIndexedNS 3 v 4 8 i 6 12" gives 4, 8, 6,
        // 12; the number after the command word goes to type and is dropped.
        for (const std::string& line : this->RenderLines({"DrawIndexedNS"}))
        {
            DrawRange r = {};
            int type = 0;
            EXPECT_EQ(5, sscanf(line.c_str(), "DrawIndexedNS %d v %d %d i %d %d", &type, &r.firstVertex,
                                &r.numVertices, &r.firstIndex, &r.numIndices))
                << line;
            ranges.push_back(r);
        }
        return ranges;
    }

    /// a skin shape node below the character on the animator "anim", with
    /// a mesh of joint weights and indices (groups 0 and 1), in the bucket
    /// of "solid"
    nSkinShapeNode* NewSkin(const char* name, const char* mesh = "meshes:skinned.ovx2")
    {
        // Given shader "solid", the mesh and "../anim", a node at /usr/char/<name> reaches the
        // animator that NewStar or NewArmAnimator makes at /usr/char/anim.
        nSkinShapeNode* node = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", name));
        Call(node, "setshader", {"solid"});
        Call(node, "setmesh", {mesh});
        Call(node, "setskinanimator", {"../anim"});
        return node;
    }
    /// a skin animator "anim" with joints 0 .. num-1, joint j > 0 hanging
    /// from the root one unit along the axis j % 3 (no animation)
    nSkinAnimator* NewStar(int num)
    {
        nSkinAnimator* anim = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/char/anim"));
        // Joint 0 is the root, with parent -1; every joint has the identity rotation and unit
        // scale, so the skin matrices depend only on the translations.
        anim->BeginJoints(num);
        quaternion identity;
        anim->SetJoint(0, -1, vector3(), identity, vector3(1, 1, 1), "root");
        for (int j = 1; j < num; j++)
        {
            // Component j % 3 is written through a pointer to x, taking x, y and z as adjacent
            // floats: joint 1 sits at (0, 1, 0), joint 2 at (0, 0, 1), joint 3 at (1, 0, 0).
            vector3 t;
            (&t.x)[j % 3] = 1.0f;
            anim->SetJoint(j, 0, t, identity, vector3(1, 1, 1), "j" + nString(std::to_string(j).c_str()));
        }
        return anim;
    }
    /// loads the node and draws it once for the context, in a pass of the
    /// skin shader
    bool Draw(nSkinShapeNode* node, nRenderContext* ctx)
    {
        // Resources load only while invalid, so a second Draw of a node reuses them; a node that
        // stays invalid still reaches RenderGeometry, whose false result the defects test checks.
        if (!node->AreResourcesValid())
        {
            node->LoadResources();
        }
        bool drawn = false;
        this->InScene([&] {
            // The shader is made current again and one pass opened around the draw; ApplyGeometry
            // comes before RenderGeometry, and pass and shader close whatever RenderGeometry
            // returns.
            this->gfx->SetShader(this->shader);
            this->shader->Begin(true);
            this->shader->BeginPass(0);
            node->ApplyGeometry(this->sceneServer);
            drawn = node->RenderGeometry(this->sceneServer, ctx);
            this->shader->EndPass();
            this->shader->End();
        });
        return drawn;
    }

    nTestShader* shader = nullptr;
    nTransformNode* root = nullptr;
};
}

// Fragment 0 draws group 1 with slots {joint 1, joint 0}, fragment 1 group 0 with {joint 0};
// SetJointIndices takes the fragment, the first slot and eight joints, of which only those inside
// the palette count.
TEST_F(SkinShapeNodeTest, EachFragmentDrawsItsGroupWithTheSkinMatricesOfItsPalette)
{
    this->NewArmAnimator("/usr/char/anim", this->WriteArmAnimation());
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    skin->BeginFragments(2);
    skin->SetFragGroupIndex(0, 1);
    skin->BeginJointPalette(0, 2);
    skin->SetJointIndices(0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    skin->SetFragGroupIndex(1, 0);
    skin->BeginJointPalette(1, 1);
    skin->SetJointIndices(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    skin->EndFragments();
    nRenderContext* ctx = this->NewContext(this->root, 1.0f);
    ClearRenderLog();
    ASSERT_TRUE(this->Draw(skin, ctx));

    // One mesh object is the source of both vertices and indices.
    EXPECT_EQ(skin->GetMeshObject(), this->gfx->GetMesh());
    EXPECT_EQ(skin->GetMeshObject(), this->gfx->GetIndexMesh());
    // Each palette is set just before its fragment's draw, and fragments draw in fragment order,
    // so group 1's ranges come first.
    EXPECT_EQ((std::vector<std::string>{"shaders:skin.fx: JointPalette 2 matrices", "DrawIndexedNS 3 v 4 8 i 6 12",
                                        "shaders:skin.fx: JointPalette 1 matrices", "DrawIndexedNS 3 v 0 4 i 0 6"}),
              RenderLines({"shaders:skin.fx: JointPalette", "DrawIndexedNS"}));
    // The same ranges again, read through DrawRanges to check its parsing field by field.
    const std::vector<DrawRange> ranges = this->DrawRanges();
    ASSERT_EQ(2u, ranges.size());
    const DrawRange& first = ranges[0];
    EXPECT_EQ(4, first.firstVertex);
    EXPECT_EQ(8, first.numVertices);
    EXPECT_EQ(6, first.firstIndex);
    EXPECT_EQ(12, first.numIndices);
    EXPECT_EQ(0, ranges[1].firstVertex);
    EXPECT_EQ(6, ranges[1].numIndices);

    // the tip stands at (2, 0, 0) after a second, one unit past its pose
    const nCharSkeleton* skeleton = skin->GetCharSkeleton();
    ASSERT_NE(nullptr, skeleton);
    // The shader double keeps one matrix array per palette set, in draw order, so index 0 is
    // fragment 0's.
    ASSERT_EQ(2u, this->shader->matrixArrays.size());
    const std::vector<matrix44>& palette = this->shader->matrixArrays[0];
    ASSERT_EQ(2u, palette.size());
    EXPECT_EQ(skeleton->GetJointAt(1).GetSkinMatrix(), palette[0]) << "slot 0 is joint 1";
    EXPECT_EQ(skeleton->GetJointAt(0).GetSkinMatrix(), palette[1]);
    EXPECT_EQ(vector3(1, 0, 0), palette[0].Translation());
    EXPECT_EQ(vector3(0, 0, 0), palette[1].Translation());
}

TEST_F(SkinShapeNodeTest, APaletteOf72JointsIsSetWithOneCall)
{
    // 72 joints, exactly the JointPalette size the effect declares.
    this->NewStar(72);
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    Call(skin, "beginfragments", {"1"});
    Call(skin, "setfraggroupindex", {"0", "0"});
    Call(skin, "beginjointpalette", {"0", "72"});
    // Nine rows of eight fill slots 0 to 71, each row naming its first slot; slot i gets joint 71
    // - i, reversed so a palette that mapped slots to joints unchanged would fail.
    for (int first = 0; first < 72; first += 8)
    {
        std::vector<std::string> args = {"0", std::to_string(first)};
        for (int i = first; i < first + 8; i++)
        {
            args.push_back(std::to_string(71 - i));
        }
        Call(skin, "setjointindices", args);
    }
    Call(skin, "endjointpalette", {"0"});
    Call(skin, "endfragments");
    EXPECT_EQ("72", Call(skin, "getjointpalettesize", {"0"}));
    // Slot 10 holds 71 - 10 = 61.
    EXPECT_EQ("61", Call(skin, "getjointindex", {"0", "10"}));

    nRenderContext* ctx = this->NewContext(this->root);
    ASSERT_TRUE(this->Draw(skin, ctx));
    ASSERT_EQ(1u, this->shader->matrixArrays.size());
    const std::vector<matrix44>& palette = this->shader->matrixArrays[0];
    ASSERT_EQ(72u, palette.size());
    // All 72 matrices arrive in one array, slot i carrying the skin matrix of joint 71 - i.
    for (int i = 0; i < 72; i++)
    {
        EXPECT_EQ(skin->GetCharSkeleton()->GetJointAt(71 - i).GetSkinMatrix(), palette[size_t(i)]) << i;
    }
    EXPECT_EQ(1u, this->DrawRanges().size());
}

TEST_F(SkinShapeNodeTest, AShaderWithoutAPaletteAndAnEmptyPaletteStillDraw)
{
    // Fragment 0 gets a two-slot palette whose indices are never set, fragment 1 gets group 1 and
    // no palette at all.
    this->NewStar(2);
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    skin->BeginFragments(2);
    skin->BeginJointPalette(0, 2);
    skin->SetFragGroupIndex(1, 1);
    nRenderContext* ctx = this->NewContext(this->root);

    ASSERT_TRUE(this->Draw(skin, ctx));
    EXPECT_EQ(1u, this->shader->matrixArrays.size()) << "the empty palette of fragment 1 sets nothing";
    EXPECT_EQ(2u, this->DrawRanges().size());

    // The effect is redefined with no JointPalette, and the record and log are cleared, so the
    // second draw is judged alone.
    this->DefineEffect("skin", "");
    this->shader->matrixArrays.clear();
    this->ClearRenderLog();
    ASSERT_TRUE(this->Draw(skin, ctx));
    EXPECT_TRUE(this->shader->matrixArrays.empty());
    EXPECT_EQ(2u, this->DrawRanges().size()) << "every fragment";
}

TEST_F(SkinShapeNodeTest, DebugBonesRunFromEachParentInColoursFromRedToBlue)
{
    // Bones 1, 2 and 3 run from the root at the origin to a unit point along y, z and x.
    this->NewStar(4);
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    skin->BeginFragments(1);
    nRenderContext* ctx = this->NewContext(this->root);
    skin->LoadResources();
    matrix44 model;
    model.Translate(vector3(5, 0, 0));
    // The device keeps each draw's vertex floats, so the line ends can be compared below.
    this->Device()->SetKeepVertices(true);
    this->InScene([&] { skin->RenderDebug(this->sceneServer, ctx, model); });

    const auto& calls = this->gfx->shapePrimitives;
    const auto& drawn = this->Device()->Drawn();
    ASSERT_LE(3u, calls.size());
    ASSERT_EQ(calls.size(), drawn.size()) << "the device drew each";
    // Green stays 1 while red falls through 0.5, 0.25 and 0 and blue rises through 0.5, 0.75 and
    // 1.
    const vector4 colors[3] = {vector4(0.5f, 1, 0.5f, 1), vector4(0.25f, 1, 0.75f, 1), vector4(0, 1, 1, 1)};
    for (int j = 1; j <= 3; j++)
    {
        const auto& call = calls[size_t(j - 1)];
        EXPECT_EQ(nGfxServer2::LineList, call.type);
        EXPECT_EQ(1, call.numPrimitives);
        vector3 end;
        (&end.x)[j % 3] = 1.0f;
        // The ends are in the skeleton's space; the (5, 0, 0) translation is not in the vertices
        // but passed as each call's model matrix.
        EXPECT_EQ((std::vector<float>{0, 0, 0, end.x, end.y, end.z}), drawn[size_t(j - 1)].floats) << "bone " << j;
        EXPECT_EQ(colors[j - 1], call.color) << "bone " << j;
        EXPECT_EQ(model, call.model);
    }
    // then the mesh's normals, as every shape node draws them
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(4, calls[3].numPrimitives);
}

TEST_F(SkinShapeNodeTest, SavedPalettesComeInRowsOfEightPaddedWithZeros)
{
    // Twelve joints, so every index written below names an existing joint.
    this->NewStar(12);
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    Call(skin, "setchar3variationflag");
    Call(skin, "beginfragments", {"2"});
    Call(skin, "setfraggroupindex", {"0", "1"});
    Call(skin, "beginjointpalette", {"0", "10"});
    Call(skin, "setjointindices", {"0", "0", "1", "2", "3", "4", "5", "6", "7", "8"});
    // This row starts at slot 8: slot 8 gets 9 and slot 9 gets 11, while 13 to 18 fall past the
    // palette of 10.
    Call(skin, "setjointindices", {"0", "8", "9", "11", "13", "14", "15", "16", "17", "18"});
    Call(skin, "endjointpalette", {"0"});
    // Fragment 1 gets group 0 but no palette, and is saved without palette commands.
    Call(skin, "setfraggroupindex", {"1", "0"});
    Call(skin, "endfragments");
    EXPECT_EQ("10", Call(skin, "getjointpalettesize", {"0"}));
    EXPECT_EQ("11", Call(skin, "getjointindex", {"0", "9"})) << "entries 8 and 9 written, the rest ignored";
    EXPECT_EQ("2", Call(skin, "getnumfragments"));
    EXPECT_EQ("1", Call(skin, "getfraggroupindex", {"0"}));
    EXPECT_EQ("../anim", Call(skin, "getskinanimator"));

    const std::string text = this->SaveText(skin, "skin.o2");
    // Rows are saved whole, so the last one pads the slots past 9 with zeros where 13 to 18 were
    // given.
    const std::string expected = ".setchar3variationflag\n"
                                 ".setskinanimator \"../anim\"\n"
                                 ".beginfragments 2\n"
                                 ".setfraggroupindex 0 1\n"
                                 ".beginjointpalette 0 10\n"
                                 ".setjointindices 0 0 1 2 3 4 5 6 7 8\n"
                                 ".setjointindices 0 8 9 11 0 0 0 0 0 0\n"
                                 ".endjointpalette 0\n"
                                 ".setfraggroupindex 1 0\n"
                                 ".endfragments\n";
    EXPECT_NE(std::string::npos, text.find(expected)) << text;

    // Loading under /usr/copy as the current directory keeps the loaded node apart from
    // /usr/char/skin.
    this->ks->PushCwd(this->ks->New("nroot", "/usr/copy"));
    nSkinShapeNode* loaded = static_cast<nSkinShapeNode*>(this->Load(this->dir + "skin.o2"));
    this->ks->PopCwd();
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->GetChar3VariationFlag());
    ASSERT_EQ(2, loaded->GetNumFragments());
    ASSERT_EQ(10, loaded->GetJointPaletteSize(0));
    for (int i = 0; i < 10; i++)
    {
        EXPECT_EQ(skin->GetJointIndex(0, i), loaded->GetJointIndex(0, i)) << i;
    }
    EXPECT_EQ(0, loaded->GetJointPaletteSize(1));
    // Saving the loaded node gives the same text, so load and save round-trip.
    EXPECT_EQ(text, this->SaveText(loaded, "skin.o2"));
}

TEST_F(SkinShapeNodeTest, DefinitionsItCannotDrawAreReportedOnceAndDrawNothing)
{
    this->NewStar(2);
    // plain.ovx2 gets two groups and, going by its case below, no joint weights or indices.
    this->WriteMesh("plain.ovx2", TwoGroups());
    struct Case
    {
        const char* what;
        const char* mesh;
        std::vector<std::vector<std::string>> calls;
        const char* message;
    };
    const Case cases[] = {
        {"a palette over 72 joints",
         "meshes:skinned.ovx2",
         {{"beginfragments", "1"}, {"beginjointpalette", "0", "73"}},
         "beginjointpalette: fragment 0 has a palette of 73 joints, at most 72 fit"},
        {"a fragment group past the mesh",
         "meshes:skinned.ovx2",
         {{"beginfragments", "1"}, {"setfraggroupindex", "0", "2"}},
         "fragment 0 draws group 2, but mesh 'meshes:skinned.ovx2' has 2 groups"},
        {"a fragment index outside the fragments",
         "meshes:skinned.ovx2",
         {{"beginfragments", "1"}, {"setfraggroupindex", "1", "0"}},
         "setfraggroupindex: fragment 1 lies outside its 1 fragments"},
        {"no fragments", "meshes:skinned.ovx2", {{"beginfragments", "0"}}, "beginfragments: 0 fragments"},
        {"an animator path that does not resolve",
         "meshes:skinned.ovx2",
         {{"beginfragments", "1"}, {"setskinanimator", "../nothere"}},
         "skin animator '../nothere' does not exist"},
        {"an animator path to another kind of object",
         "meshes:skinned.ovx2",
         {{"beginfragments", "1"}, {"setskinanimator", ".."}},
         "skin animator '..' is no skin animator"},
        {"a mesh without weights and joint indices",
         "meshes:plain.ovx2",
         {{"beginfragments", "1"}},
         "mesh 'meshes:plain.ovx2' has no joint weights and indices"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own node, skin0 to skin6, and TakeLog first drops what earlier cases
        // logged.
        const std::string path = "/usr/char/skin" + std::to_string(n++);
        this->TakeLog();
        nSkinShapeNode* skin = this->NewSkin(path.c_str(), c.mesh);
        for (const std::vector<std::string>& call : c.calls)
        {
            // The first string names the command, the rest are its arguments.
            Call(skin, call[0].c_str(), std::vector<std::string>(call.begin() + 1, call.end()));
        }
        nRenderContext* ctx = this->NewContext(this->root);
        this->ClearRenderLog();
        // Drawn twice across a frame step, the node refuses both times and draws nothing; the
        // second search starts one past the first hit, so the message must appear once.
        EXPECT_FALSE(this->Draw(skin, ctx)) << c.what;
        NextFrame(ctx, 1.0f);
        EXPECT_FALSE(this->Draw(skin, ctx)) << c.what;
        const std::string log = this->TakeLog();
        EXPECT_TRUE(this->DrawRanges().empty()) << c.what;
        const size_t at = log.find(c.message);
        EXPECT_NE(std::string::npos, at) << c.what << ": " << log;
        EXPECT_EQ(std::string::npos, log.find(c.message, at + 1)) << c.what << ": once";
    }
}

TEST_F(SkinShapeNodeTest, InAFrameTheSceneServerDrawsTheSkinInItsPose)
{
    // "solid" is redefined with a JointPalette and the render path reopened with the solid pass,
    // so the frame draws through the shader NewSkin names.
    this->DefineEffect("solid", "float4 ModelLightPos; float4x4 JointPalette[72];");
    this->Reopen(RenderPathXml(SolidPass));
    nTestShader* solid = this->Shader("solid");
    this->NewArmAnimator("/usr/char/anim", this->WriteArmAnimation());
    nSkinShapeNode* skin = this->NewSkin("/usr/char/skin");
    skin->BeginFragments(1);
    skin->BeginJointPalette(0, 2);
    // Slot 0 is the root and slot 1 joint 1; the group is never set and the draw covers group 0's
    // ranges.
    skin->SetJointIndices(0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    nRenderContext* ctx = this->NewContext(this->root, 1.5f);
    ClearRenderLog();
    // Frame runs the scene server over the context, which poses the arm at 1.5 before drawing.
    this->Frame({ctx});
    EXPECT_EQ((std::vector<std::string>{"shaders:solid.fx: JointPalette 2 matrices", "DrawIndexedNS 3 v 0 4 i 0 6"}),
              RenderLines({"shaders:solid.fx: JointPalette", "DrawIndexedNS"}));
    ASSERT_EQ(1u, solid->matrixArrays.size());
    EXPECT_EQ(vector3(1.5f, 0, 0), solid->matrixArrays[0][1].Translation()) << "the tip 1.5 units on";
}
