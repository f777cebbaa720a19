//------------------------------------------------------------------------------
//  Characters assembled from their folders: skins, the default skin list,
//  clips from animation files in one combined animation, variations, and
//  what the character set switches per frame.
//------------------------------------------------------------------------------
#include "skintest.h"

#include "anim2/nanimation.h"
#include "character/ncharacter3set.h"
#include "file/nfileserver2.h"
#include "resource/nresourceserver.h"
#include "scene/ncharacter3node.h"
#include "scene/ncharacter3skinanimator.h"
#include "support/cmdcall.h"

#include <functional>

using cmdcall::Call;

namespace
{
class Character3Test : public SkinTest
{
protected:
    // The base setup runs first, then the gfxlib, anims and proj assigns are pointed at folders
    // under the test directory, so every path the character code resolves lands in files these
    // tests write.
    void SetUp() override
    {
        SkinTest::SetUp();
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("gfxlib", (this->dir + "gfxlib/").c_str());
        fs->SetAssign("anims", (this->dir + "anims/").c_str());
        fs->SetAssign("proj", (this->dir + "proj/").c_str());
    }

    /// a skin object file below the character's skins folder: a transform
    /// node at the position with a box around the centre
    void WriteSkin(const std::string& character, const std::string& rel, const vector3& position,
                   const vector3& center = vector3(0, 1, 0), const vector3& extents = vector3(0.5f, 1, 0.5f))
    {
        // The script is an ntclserver object of class ntransformnode that sets the local box from
        // centre and extents and then the position; with %g numbers the text stays well inside the
        // 512 bytes.
        char text[512];
        snprintf(text, sizeof(text),
                 "# ---\n# $parser:ntclserver$ $class:ntransformnode$\n# ---\n"
                 ".setlocalbox %g %g %g %g %g %g\n.setposition %g %g %g\n# ---\n# Eof\n",
                 center.x, center.y, center.z, extents.x, extents.y, extents.z, position.x, position.y,
                 position.z);
        // For example, character "hero" and rel "body/armor/mat.o2" give
        // gfxlib/characters/hero/skins/body/armor/mat.o2, a skin three folders deep below skins.
        ASSERT_TRUE(testenv::WriteFile(this->dir + "gfxlib/characters/" + character + "/skins/" + rel, text));
    }
    void WriteDefaultSkinList(const std::string& character, const std::string& skins)
    {
        // The skins argument is the inner XML, each skin nested three elements deep, such as
        // <body><armor><mat/></armor></body>, wrapped in one skins element.
        ASSERT_TRUE(testenv::WriteFile(this->dir + "proj/export/gfxlib/characters/" + character +
                                           "/skinlists/_auto_default_.xml",
                                       "<?xml version=\"1.0\"?>\n<skins>" + skins + "</skins>\n"));
    }

    /// a clip of the three-joint chain: the middle joint moves from (1, 0, 0)
    /// along dir one unit a second, scaled by scale
    static chartest::ClipDef ChainClip(const vector3& dir, float scale = 1.0f)
    {
        // Four keys, k = 0..3, at (1,0,0) + dir*k; for dir (0,1,0) they run (1,0,0), (1,1,0),
        // (1,2,0), (1,3,0), so at two seconds the middle joint is at (1,2,0).
        std::vector<vector4> keys;
        std::vector<vector4> scales;
        for (int k = 0; k < 4; k++)
        {
            const vector3 p = vector3(1, 0, 0) + dir * float(k);
            keys.push_back(vector4(p.x, p.y, p.z, 0.0f));
            scales.push_back(vector4(scale, scale, scale, 0.0f));
        }
        quaternion identity;
        // Nine curves, position, rotation and scale for each of the three joints in order; only
        // the middle joint's position and scale are keyed, the root stays at the origin and the
        // last joint at (1,0,0).
        return {1.0f,
                1,
                {chartest::ConstPos(0, 0, 0), chartest::ConstRot(identity), chartest::UnitScale(),
                 chartest::Keyed(keys), chartest::ConstRot(identity), chartest::Keyed(scales),
                 chartest::ConstPos(1, 0, 0), chartest::ConstRot(identity), chartest::UnitScale()}};
    }
    /// an animation file of one clip into the character's folder ("animations"
    /// or "variations"); oax2 or oanim2 by the extension
    void WriteClipFile(const std::string& character, const std::string& rel, const chartest::ClipDef& clip)
    {
        // Each file holds exactly one clip, so each becomes one group of the combined animation.
        const animtest::AnimDesc desc = chartest::Build({clip});
        // The test is whether ".oax2" appears anywhere in rel, not only at its end; every other
        // name is written as text oanim2.
        const bool binary = std::string::npos != rel.find(".oax2");
        ASSERT_TRUE(testenv::WriteFile(this->dir + "anims/characters/" + character + "/" + rel,
                                       binary ? animtest::Oax2(desc) : animtest::Oanim2(desc)));
    }
    /// the clip files run (along x) and walk (along y), a text file, and the
    /// variation big (scale 1.2 of the middle joint)
    void WriteAnimations(const std::string& character)
    {
        // walk is written before run; the first test relies on the clips coming back sorted by
        // name, not in writing order.
        this->WriteClipFile(character, "animations/walk.oanim2", ChainClip(vector3(0, 1, 0)));
        this->WriteClipFile(character, "animations/run.oax2", ChainClip(vector3(1, 0, 0)));
        // A file with neither animation extension, which loading must pass over without a log
        // line.
        ASSERT_TRUE(testenv::WriteFile(this->dir + "anims/characters/" + character + "/animations/notes.txt", "x"));
        // dir is zero, so the middle joint of big stays at (1,0,0) and only its scale of 1.2
        // differs from the rest pose.
        this->WriteClipFile(character, "variations/big.oanim2", ChainClip(vector3(0, 0, 0), 1.2f));
    }

    /// the character node below the parent and its character3 skin animator
    /// "anim" with the chain root - upper - lower, each one unit along x
    nCharacter3Node* NewCharacter(const std::string& parent, const std::string& name, bool withSkeleton = true)
    {
        // The parent is created only if missing, so several characters can share one parent such
        // as /usr/world.
        if (!this->ks->Lookup(parent.c_str()))
        {
            this->ks->New("ntransformnode", parent.c_str());
        }
        const std::string path = parent + "/" + name;
        nCharacter3Node* node = static_cast<nCharacter3Node*>(this->ks->New("ncharacter3node", path.c_str()));
        // The animator is named "anim", the name AnimatorOf looks up; the character's own code is
        // exercised against this child.
        nSkinAnimator* anim = static_cast<nSkinAnimator*>(this->ks->New("ncharacter3skinanimator", (path + "/anim").c_str()));
        // Passing false leaves the animator without joints, which the "boneless" case uses to get
        // a character with clips but no skeleton.
        if (withSkeleton)
        {
            quaternion identity;
            const vector3 one(1, 1, 1);
            // Parents are -1, 0, 1, each joint one unit along x from its parent, so the rest world
            // x of the joints is 0, 1 and 2.
            anim->BeginJoints(3);
            anim->SetJoint(0, -1, vector3(0, 0, 0), identity, one, "root");
            anim->SetJoint(1, 0, vector3(1, 0, 0), identity, one, "upper");
            anim->SetJoint(2, 1, vector3(1, 0, 0), identity, one, "lower");
            anim->EndJoints();
        }
        return node;
    }
    static nCharacter3SkinAnimator* AnimatorOf(nCharacter3Node* node)
    {
        // Find returns null when there is no "anim" child, and the cast then stays null.
        return static_cast<nCharacter3SkinAnimator*>(node->Find("anim"));
    }
    /// poses the character of the context through a skin shape node
    const nCharSkeleton* Pose(nCharacter3Node* node, nRenderContext* ctx)
    {
        // The skin shape node "poser" is made once per character and reused, so repeated poses
        // within a test do not add children.
        nSkinShapeNode* skin = static_cast<nSkinShapeNode*>(node->Find("poser"));
        if (!skin)
        {
            // PushCwd and PopCwd make New create "poser" relative to the character node instead of
            // the current working object.
            this->ks->PushCwd(node);
            skin = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", "poser"));
            this->ks->PopCwd();
        }
        // Animate writes the pose for this context into the skin node's skeleton, which is then
        // returned; the pointer belongs to that skin node.
        AnimatorOf(node)->Animate(skin, ctx);
        return skin->GetCharSkeleton();
    }
    static std::vector<bool> ActiveSkins(nCharacter3Node* node)
    {
        std::vector<bool> active;
        for (int i = 0; i < node->GetNumSkins(); i++)
        {
            // The flags come back in skin index order, so the expected vectors follow the sorted
            // skin order.
            active.push_back(static_cast<nTransformNode*>(node->GetSkinNodeAt(i))->GetActive());
        }
        return active;
    }
    static std::vector<std::string> Strings(const nArray<nString>& a)
    {
        std::vector<std::string> v;
        for (int i = 0; i < a.Size(); i++)
        {
            v.push_back(a[i].Get());
        }
        return v;
    }
};

/// the length of a row of the matrix: the scale along that axis
float RowScale(const matrix44& m, int row)
{
    // For a matrix without shear, row 0 scaled by 1.2 has length 1.2, whatever its rotation.
    return vector3(m.m[row][0], m.m[row][1], m.m[row][2]).Len();
}
}

TEST_F(Character3Test, ClipsNamedAfterTheFilesPlayTheCombinedGroupsInSortedOrder)
{
    this->WriteAnimations("hero");
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    nCharacter3SkinAnimator* anim = AnimatorOf(hero);
    this->TakeLog();
    ASSERT_TRUE(anim->LoadResources());
    const std::string log = this->TakeLog();
    // The full resolved path shows the anims assign was applied and the binary oax2 file was read
    // alongside the text one.
    EXPECT_NE(std::string::npos, log.find("Loading animation " + this->dir + "anims/characters/hero/animations/run.oax2..."))
        << log;
    EXPECT_EQ(std::string::npos, log.find("notes.txt"));

    // Sorted by name, run comes first and gets group 0 although walk was written first.
    EXPECT_EQ((std::vector<std::string>{"run", "walk"}), Strings(anim->GetAnimationNames()));
    ASSERT_EQ(2, anim->GetNumClips());
    EXPECT_EQ("run", anim->GetClipAt(0).GetName());
    EXPECT_EQ(0, anim->GetClipAt(0).GetGroupIndex());
    EXPECT_EQ("walk", anim->GetClipAt(1).GetName());
    EXPECT_EQ(1, anim->GetClipAt(1).GetGroupIndex());
    EXPECT_EQ(9, anim->GetClipAt(1).GetNumCurves());
    nAnimation* combined = anim->GetAnimation();
    ASSERT_NE(nullptr, combined);
    // The combined animation is registered under the character name followed by "_c3anim", which
    // is what lets two animators of one character find and share it.
    EXPECT_EQ(combined, nResourceServer::Instance()->FindResource("hero_c3anim", nResource::Animation));
    EXPECT_TRUE(combined->IsA("ncombinedanimation"));
    EXPECT_EQ(2, combined->GetNumGroups());
    EXPECT_EQ(combined, anim->GetPrototype()->GetAnimation());
    EXPECT_EQ((std::vector<std::string>{"big"}), Strings(anim->GetVariationNames()));

    // walk is group 1: the upper joint moves along y; the enabled flag
    // has no say over these characters
    Call(anim, "setanimenabled", {"false"});
    nRenderContext* ctx = this->NewContext(hero);
    nCharacterSet* set = anim->GetCharacterSet(ctx);
    ASSERT_NE(nullptr, dynamic_cast<nCharacter3Set*>(set));
    // Weight 1 and no fade-in, so after the dirty flag the set plays only walk at full weight from
    // the next pose.
    set->AddClip("walk", 1.0f);
    set->SetFadeInTime(0.0f);
    set->SetDirty(true);
    // The first pose starts the clip at time 0; the frame two seconds later then lands on the key
    // (1,0,0) + (0,1,0)*2 = (1,2,0).
    this->Pose(hero, ctx);
    NextFrame(ctx, 2.0f);
    EXPECT_EQ(vector3(1, 2, 0), JointTranslation(this->Pose(hero, ctx), 1));
    EXPECT_TRUE(anim->GetCharacter(ctx)->IsAnimEnabled());

    // loaded again without an unload: the same clips once
    anim->SetAnim("");
    ASSERT_TRUE(anim->LoadResources());
    EXPECT_EQ((std::vector<std::string>{"run", "walk"}), Strings(anim->GetAnimationNames()));
    EXPECT_EQ(2, anim->GetNumClips());
    EXPECT_EQ(1, anim->GetVariationNames().Size());
    EXPECT_EQ(1, anim->GetAnimation()->GetRefCount());
}

TEST_F(Character3Test, SkinsLoadAsChildrenAndTheDefaultListPicksTheVisibleOnes)
{
    this->WriteSkin("hero", "body/armor/mat.o2", vector3(0, 0, 0));
    this->WriteSkin("hero", "head/helmet/mat.o2", vector3(0, 2, 0));
    this->WriteSkin("hero", "deep/in/side/cape.o2", vector3(0, 0, -1));
    // A second skin whose last name z is unique, next to the two skins both named mat.
    this->WriteSkin("hero", "x/y/z.o2", vector3(0, 0, 0));
    ASSERT_TRUE(testenv::WriteFile(this->dir + "gfxlib/characters/hero/skins/readme.txt", "not a skin"));
    this->WriteDefaultSkinList("hero", "<body><armor><mat/></armor></body><in><side><cape/></side></in>");
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    ASSERT_TRUE(hero->LoadResources());

    // the two "mat" skins are told apart by their three parts
    EXPECT_EQ((std::vector<std::string>{"body/armor/mat", "deep/in/side/cape", "head/helmet/mat", "x/y/z"}).size(),
              size_t(hero->GetNumSkins()));
    EXPECT_EQ((std::vector<std::string>{"body/armor/mat", "in/side/cape", "head/helmet/mat", "x/y/z"}),
              Strings(hero->GetSkinPaths()));
    // A unique last name is used alone ("cape", "z"); the two "mat" skins clash, so their three
    // parts are joined with underscores. The order follows the sorted folder paths: body, deep,
    // head, x.
    EXPECT_EQ((std::vector<std::string>{"body_armor_mat", "cape", "head_helmet_mat", "z"}),
              Strings(hero->GetSkinNames()));
    EXPECT_EQ(hero, hero->GetSkinNodeAt(2)->GetParent());
    EXPECT_EQ(vector3(0, 2, 0), static_cast<nTransformNode*>(hero->GetSkinNodeAt(2))->GetPosition());
    // Only the two skins named in the default list start active; the cape matches through its last
    // three parts in/side/cape.
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), ActiveSkins(hero));

    // unloaded and loaded again: the same skins once, as freshly made
    const int numChildren = [&] {
        int n = 0;
        for (nRoot* c = hero->GetHead(); c; c = c->GetSucc())
        {
            n++;
        }
        return n;
    }();
    hero->UnloadResources();
    EXPECT_EQ(0, hero->GetNumSkins());
    EXPECT_EQ(nullptr, hero->Find("z"));
    // An empty file cannot be read as a skin list, so the reload falls back to showing every skin.
    ASSERT_TRUE(testenv::WriteFile(this->dir + "proj/export/gfxlib/characters/hero/skinlists/_auto_default_.xml", ""));
    ASSERT_TRUE(hero->LoadResources());
    EXPECT_EQ((std::vector<std::string>{"body_armor_mat", "cape", "head_helmet_mat", "z"}),
              Strings(hero->GetSkinNames()));
    int after = 0;
    for (nRoot* c = hero->GetHead(); c; c = c->GetSucc())
    {
        after++;
    }
    EXPECT_EQ(numChildren, after);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), ActiveSkins(hero)) << "a list that does not read changes none";
}

TEST_F(Character3Test, TheBoxHoldsTheSkinsAndTheOriginAndGrowsTheAncestors)
{
    // The rock's box spans x 99..101 and y, z -1..1 around its position at x 100.
    this->WriteSkin("hero", "far/away/rock.o2", vector3(100, 0, 0), vector3(0, 0, 0), vector3(1, 1, 1));
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    nTransformNode* world = static_cast<nTransformNode*>(this->ks->Lookup("/usr/world"));
    world->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(0.5f, 0.5f, 0.5f)));
    ASSERT_TRUE(hero->LoadResources());
    const bbox3& box = hero->GetLocalBox();
    // The minimum x is 0, not 99, because the box also holds the character's origin.
    EXPECT_EQ(vector3(0, -1, -1), box.minCorner);
    EXPECT_EQ(vector3(101, 1, 1), box.maxCorner);
    // The parent's box of half-size 0.5 grows to take in the character's box, giving x from -0.5
    // to 101.
    EXPECT_EQ(vector3(-0.5f, -1, -1), world->GetLocalBox().minCorner);
    EXPECT_EQ(vector3(101, 1, 1), world->GetLocalBox().maxCorner);
}

TEST_F(Character3Test, AVariationScalesItsJointAndMovesButDoesNotScaleTheChildren)
{
    this->WriteAnimations("hero");
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    nCharacter3SkinAnimator* anim = AnimatorOf(hero);
    ASSERT_TRUE(hero->LoadResources());
    nRenderContext* ctx = this->NewContext(hero);
    nCharacter3Set* set = static_cast<nCharacter3Set*>(anim->GetCharacterSet(ctx));
    // The set must be given the skin names and variations before it can switch variations by name.
    set->Init(hero->GetSkinNames(), hero->GetAvailableVariations());
    ASSERT_EQ(1, set->GetNumAvailableVariations());

    const nCharSkeleton* skeleton = this->Pose(hero, ctx);
    EXPECT_EQ(-1, anim->GetCurrentVariation());
    for (int j = 0; j < 3; j++)
    {
        EXPECT_EQ(vector3(1, 1, 1), skeleton->GetJointAt(j).GetVariationScale()) << j;
    }
    // With no variation the lowest joint sits at the rest x of 1 + 1 = 2.
    EXPECT_FLOAT_EQ(2.0f, skeleton->GetJointAt(2).GetWorldScaledMatrix().Translation().x);

    set->SetVariation("big");
    NextFrame(ctx, 0.0f);
    skeleton = this->Pose(hero, ctx);
    // Selecting "big" makes the current variation index 0, the first and only variation; -1 above
    // means none.
    EXPECT_EQ(0, anim->GetCurrentVariation());
    const nCharJoint& upper = skeleton->GetJointAt(1);
    const nCharJoint& lower = skeleton->GetJointAt(2);
    EXPECT_FLOAT_EQ(1.2f, upper.GetVariationScale().x);
    EXPECT_EQ(vector3(1, 1, 1), skeleton->GetJointAt(0).GetVariationScale());
    EXPECT_EQ(vector3(1, 1, 1), lower.GetVariationScale());
    EXPECT_FLOAT_EQ(1.2f, RowScale(upper.GetLocalScaledMatrix(), 0)) << "on top of the animated scale 1";
    // 2.2 = 1 + 1.2 * 1: the upper joint's scale stretches the one-unit offset to the lowest
    // joint.
    EXPECT_FLOAT_EQ(2.2f, lower.GetWorldScaledMatrix().Translation().x) << "moved by the parent's scale";
    // The upper joint's scale is not passed on to the scale of its child, whose rows keep length
    // 1.
    EXPECT_FLOAT_EQ(1.0f, RowScale(lower.GetWorldScaledMatrix(), 0)) << "but not scaled";

    // A name that matches no variation clears it, and the scale returns to 1 on the next pose.
    set->SetVariation("none");
    NextFrame(ctx, 0.0f);
    EXPECT_EQ(vector3(1, 1, 1), this->Pose(hero, ctx)->GetJointAt(1).GetVariationScale());
}

TEST_F(Character3Test, AnimatorsOfOneCharacterShareTheCombinedAnimation)
{
    this->WriteAnimations("hero");
    nCharacter3Node* first = this->NewCharacter("/usr/a", "hero");
    nCharacter3Node* second = this->NewCharacter("/usr/b", "hero");
    ASSERT_TRUE(AnimatorOf(first)->LoadResources());
    ASSERT_TRUE(AnimatorOf(second)->LoadResources());
    nAnimation* combined = AnimatorOf(second)->GetAnimation();
    ASSERT_NE(nullptr, combined);
    EXPECT_EQ(combined, AnimatorOf(first)->GetAnimation());
    // Each loaded animator holds one reference on the shared combined animation.
    EXPECT_EQ(2, combined->GetRefCount());

    AnimatorOf(first)->UnloadResources();
    EXPECT_EQ(nullptr, AnimatorOf(first)->GetAnimation());
    // Unloading one animator drops only its own reference; the groups stay for the other.
    EXPECT_EQ(1, combined->GetRefCount());
    EXPECT_EQ(2, combined->GetNumGroups());
    nRenderContext* ctx = this->NewContext(second, 1.0f);
    // At one second the middle joint is at run's key (1,0,0) + (1,0,0)*1 = (2,0,0).
    EXPECT_EQ(vector3(2, 0, 0), JointTranslation(this->Pose(second, ctx), 1)) << "run plays on";
}

TEST_F(Character3Test, EachFrameTheSetSwitchesTheSkins)
{
    this->WriteSkin("hero", "body/armor/mat.o2", vector3(0, 0, 0));
    this->WriteSkin("hero", "x/y/z.o2", vector3(0, 0, 0));
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    nRenderContext* ctx = this->NewContext(hero);
    nCharacter3Set* set = static_cast<nCharacter3Set*>(AnimatorOf(hero)->GetCharacterSet(ctx));
    EXPECT_FALSE(set->IsValid());

    // The first frame loads the character's resources and sets up the set from them.
    this->Frame({ctx});
    EXPECT_TRUE(hero->AreResourcesValid());
    ASSERT_TRUE(set->IsValid()) << "set up on first use";
    EXPECT_EQ(2, set->GetNumAvailableSkins());
    EXPECT_EQ("z", set->GetAvailableSkinAt(1));
    // A set just set up marks no skin visible, and the frame turns every skin node off to match.
    EXPECT_EQ((std::vector<bool>{false, false}), ActiveSkins(hero)) << "a new set shows nothing";

    // Visibility is set by skin name and takes effect on the skin nodes only with the next frame.
    set->SetSkinVisible("z", true);
    this->Frame({ctx});
    EXPECT_EQ((std::vector<bool>{false, true}), ActiveSkins(hero));
}

TEST_F(Character3Test, TheCharactersOwnAnimatorNamesTheVariationsNotASiblings)
{
    this->WriteAnimations("hero");
    this->WriteClipFile("villain", "animations/idle.oanim2", ChainClip(vector3(0, 0, 0)));
    this->WriteClipFile("villain", "variations/tall.oanim2", ChainClip(vector3(0, 0, 0), 2.0f));
    nCharacter3Node* hero = this->NewCharacter("/usr/world", "hero");
    nCharacter3Node* villain = this->NewCharacter("/usr/world", "villain");
    ASSERT_TRUE(AnimatorOf(hero)->LoadResources());
    ASSERT_TRUE(AnimatorOf(villain)->LoadResources());
    EXPECT_EQ((std::vector<std::string>{"big"}), Strings(hero->GetAvailableVariations()));
    EXPECT_EQ((std::vector<std::string>{"tall"}), Strings(villain->GetAvailableVariations()));

    nClass* cl = this->ks->FindClass("ncharacter3skinanimator");
    // Searching by class from hero finds the villain's animator, not hero's own child, so the
    // variations must come from the character's own "anim" child, as the lists above show.
    EXPECT_EQ(AnimatorOf(villain), nCharacter3Node::FindFirstNodeOfClass(hero, cl))
        << "the class-level search looks at the siblings' subtrees first";
    // The node itself is checked first, so a search for its own class returns it.
    EXPECT_EQ(hero, nCharacter3Node::FindFirstNodeOfClass(hero, this->ks->FindClass("ncharacter3node")));
}

TEST_F(Character3Test, BrokenFolderContentIsReportedAndSkipped)
{
    struct Case
    {
        const char* what;
        const char* character;
        std::function<void()> write;
        bool skeleton;
        const char* message;
    };
    // Each case uses a fresh character folder so the broken content of one case cannot reach
    // another.
    const Case cases[] = {
        {"a skin file that does not load", "broken",
         [this] {
             this->WriteSkin("broken", "a/b/good.o2", vector3());
             // A skin file that is not an object script; the message checked is only the start of
             // the report, "skin '".
             ASSERT_TRUE(testenv::WriteFile(this->dir + "gfxlib/characters/broken/skins/a/b/bad.o2", "no object\n"));
         },
         true, "skin '" },
        {"variations without clips", "bare",
         [this] { this->WriteClipFile("bare", "variations/big.oanim2", ChainClip(vector3(), 1.2f)); },
         true, "has no clips to pose its 1 variations with, they are skipped"},
        {"clips without a skeleton", "boneless",
         [this] { this->WriteClipFile("boneless", "animations/run.oanim2", ChainClip(vector3())); },
         false, "defines no skeleton, so its 1 clip files are not used"},
    };
    for (const Case& c : cases)
    {
        // The files are written before the node is made, so its first load sees them.
        c.write();
        nCharacter3Node* node = this->NewCharacter("/usr/world", c.character, c.skeleton);
        this->TakeLog();
        // Each kind of broken content is logged and skipped; loading as a whole still succeeds.
        EXPECT_TRUE(node->LoadResources()) << c.what;
        EXPECT_TRUE(AnimatorOf(node)->LoadResources()) << c.what;
        const std::string log = this->TakeLog();
        EXPECT_NE(std::string::npos, log.find(c.message)) << c.what << ": " << log;
        // None of the three cases leaves a variation: the first has none, the second's are skipped
        // for lack of clips, the third has no skeleton.
        EXPECT_EQ(0, AnimatorOf(node)->GetVariationNames().Size()) << c.what;
    }
    nCharacter3Node* broken = static_cast<nCharacter3Node*>(this->ks->Lookup("/usr/world/broken"));
    // The bad skin is dropped, and with "good" now unique its last name is used alone.
    EXPECT_EQ((std::vector<std::string>{"good"}), Strings(broken->GetSkinNames()));
    EXPECT_EQ(0, AnimatorOf(static_cast<nCharacter3Node*>(this->ks->Lookup("/usr/world/boneless")))->GetNumClips());

    // a character without its animator has no variations
    nCharacter3Node* lone = static_cast<nCharacter3Node*>(this->ks->New("ncharacter3node", "/usr/lone"));
    EXPECT_EQ(0, lone->GetAvailableVariations().Size());
    EXPECT_NE(std::string::npos, this->TakeLog().find("'/usr/lone' has no character3 skin animator"));
}

TEST_F(Character3Test, ASkinListIsReadAsItsNameTriplesAndItsVariation)
{
    const struct Case
    {
        const char* what;
        const char* text;  // null: no file
        bool read;
        const char* skins;
        const char* variation;
    } cases[] = {
        {"no file", nullptr, false, "", ""},
        {"not XML", "<skins><a>", false, "", ""},
        {"no skins element", "<list><a><b><c/></b></a></list>", false, "", ""},
        {"two skins and a variation",
         "<skins><body><armor><mat/></armor></body><in><side><cape/></side></in></skins><variation><fat/><thin/>"
         "</variation>",
         true, "body armor mat in side cape ", "fat"},
        {"a variation naming none", "<skins><a><b><c/></b></a></skins><variation/>", true, "a b c ", ""},
        {"an entry lacking its third name drops everything",
         "<skins><a><b><c/></b></a><d><e/></d></skins><variation><fat/></variation>", true, "", ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own file name, list0.xml to list5.xml, so no case reads the file of
        // another; the "no file" case reads list0.xml, which is never written.
        const std::string name = "list" + std::to_string(n++) + ".xml";
        if (c.text)
        {
            ASSERT_TRUE(testenv::WriteFile(this->dir + "proj/" + name, c.text));
        }
        // Both outputs start as "old" so each case shows they are overwritten, emptied even when
        // reading fails.
        nString skins("old");
        nString variation("old");
        // The proj assign makes the path resolve into the test directory, where the file was
        // written.
        EXPECT_EQ(c.read, nCharacter3Node::ReadSkinList(nString(("proj:" + name).c_str()), skins, variation));
        // Skins come back as their names in order, each followed by a space, three per skin; only
        // the first name under variation is kept, and an entry lacking its third name empties both
        // outputs while the read still counts as done.
        EXPECT_STREQ(c.skins, skins.Get());
        EXPECT_STREQ(c.variation, variation.Get());
    }
}
