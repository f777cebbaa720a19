#ifndef TESTS_OSTREL2_SCENE_SKINTEST_H
#define TESTS_OSTREL2_SCENE_SKINTEST_H
//------------------------------------------------------------------------------
//  The animator fixture plus skinned characters: a two-joint arm ("root" at
//  the origin, "tip" one unit along x) with an animation file of two clips
//  of four keys one second apart, repeating:
//
//      group 0 "walk": the tip at (1 + t, 0, 0)
//      group 1 "run":  the tip at (1, 1 + t, 0)
//
//  and render contexts with a "time" variable that are announced to their
//  root node and destroyed again at the end of the test.
//------------------------------------------------------------------------------
#include "animatortest.h"

#include "character/ncharacter2.h"
#include "character/ncharacterset.h"
#include "ostrel2/character/chartest.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"

#include <memory>

class SkinTest : public AnimatorTest
{
protected:
    void TearDown() override
    {
        for (auto& ctx : this->contexts)
        {
            ctx->GetRootNode()->RenderContextDestroyed(ctx.get());
        }
        this->contexts.clear();
        AnimatorTest::TearDown();
    }

    /// a repeating clip of four keys 1 s apart moving the tip from start
    /// along dir, one unit a second
    static chartest::ClipDef TipClip(const vector3& start, const vector3& dir)
    {
        std::vector<vector4> keys;
        for (int k = 0; k < 4; k++)
        {
            const vector3 p = start + dir * float(k);
            keys.push_back(vector4(p.x, p.y, p.z, 0.0f));
        }
        quaternion identity;
        return {1.0f,
                1,
                {chartest::ConstPos(0, 0, 0), chartest::ConstRot(identity), chartest::UnitScale(),
                 chartest::Keyed(keys), chartest::ConstRot(identity), chartest::UnitScale()}};
    }

    /// the arm's animation file ("walk" and "run"); its path
    std::string WriteArmAnimation(const char* fileName = "arm.oanim2")
    {
        return this->WriteAnimation(
            fileName, animtest::Oanim2(chartest::Build({TipClip(vector3(1, 0, 0), vector3(1, 0, 0)),
                                                        TipClip(vector3(1, 1, 0), vector3(0, 1, 0))})));
    }

    /// defines the arm's two joints
    static void DefineArm(nSkinAnimator* animator)
    {
        quaternion identity;
        const vector3 one(1, 1, 1);
        animator->BeginJoints(2);
        animator->SetJoint(0, -1, vector3(0, 0, 0), identity, one, "root");
        animator->SetJoint(1, 0, vector3(1, 0, 0), identity, one, "tip");
        animator->EndJoints();
    }

    /// a skin animator of the arm with the clips walk (group 0) and run
    /// (group 1) of the animation file
    nSkinAnimator* NewArmAnimator(const char* path, const std::string& animFile)
    {
        nSkinAnimator* animator = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", path));
        DefineArm(animator);
        animator->SetAnim(animFile.c_str());
        animator->BeginClips(2);
        animator->SetClip(0, 0, "walk");
        animator->SetClip(1, 1, "run");
        animator->EndClips();
        return animator;
    }

    /// a context of the root node at the time, announced to the node
    nRenderContext* NewContext(nSceneNode* root, float time = 0.0f)
    {
        this->contexts.push_back(std::make_unique<nRenderContext>());
        nRenderContext* ctx = this->contexts.back().get();
        ctx->SetRootNode(root);
        SetFloat(*ctx, "time", time);
        root->RenderContextCreated(ctx);
        return ctx;
    }

    /// the context at the time in another frame
    static void NextFrame(nRenderContext* ctx, float time)
    {
        ctx->SetFrameId(ctx->GetFrameId() + 1);
        SetFloat(*ctx, "time", time);
    }

    /// the translation of a posed joint relative to its parent
    static vector3 JointTranslation(const nCharSkeleton* skeleton, int joint)
    {
        return skeleton->GetJointAt(joint).GetTranslation();
    }

    std::vector<std::unique_ptr<nRenderContext>> contexts;
};

#endif
