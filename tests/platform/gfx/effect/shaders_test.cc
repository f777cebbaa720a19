// The engine's base effects in data/shaders load and carry what the engine
// sets on them.
#include "platform/gfx/effect/effect.h"

#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfx/null/nulldevice.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

namespace
{
class BaseEffects : public ::testing::Test
{
protected:
    // The include handler is built from folder, so folder has to stay declared before include; the
    // one pool joins every loaded effect, so a shared parameter set on one effect is the value in
    // every other.
    BaseEffects() : device(Caps(), PresentParams(), 0), folder(testenv::SourceDir() + "/data/shaders"), include(folder) {}

    std::unique_ptr<Effect> Load(const std::string& name)
    {
        // Each effect is compiled with vs_3_0 and ps_3_0 as the profile macros; an empty file or a
        // compile error becomes a test failure with the compiler's message, and a null effect
        // comes back.
        const std::string text = testenv::ReadFile(this->folder + "/" + name);
        EXPECT_FALSE(text.empty()) << name;
        std::string errors;
        auto e = Effect::Create(&this->device, text, name, {{"VS_PROFILE", "vs_3_0"}, {"PS_PROFILE", "ps_3_0"}},
            &this->include, &this->pool, &errors);
        EXPECT_TRUE(e) << errors;
        return e;
    }

    NullDevice device;
    std::string folder;
    EffectFolderInclude include;
    EffectPool pool;
};
}

TEST_F(BaseEffects, SharedDeclaresTheParametersTheEngineSets)
{
    auto shared = this->Load("shared.fx");
    ASSERT_TRUE(shared);
    // Each name must exist in shared.fx with this type and be marked shared.
    const struct
    {
        const char* name;
        EffectParamType type;
    } expected[] = {
        {"Model", EffectParamType::Float4x4},        {"InvModel", EffectParamType::Float4x4},
        {"View", EffectParamType::Float4x4},         {"InvView", EffectParamType::Float4x4},
        {"Projection", EffectParamType::Float4x4},   {"ModelView", EffectParamType::Float4x4},
        {"InvModelView", EffectParamType::Float4x4}, {"ModelViewProjection", EffectParamType::Float4x4},
        {"TextureTransform0", EffectParamType::Float4x4}, {"EyePos", EffectParamType::Float4},
        {"EyeDir", EffectParamType::Float4},         {"ModelEyePos", EffectParamType::Float4},
        {"LightPos", EffectParamType::Float4},       {"LightType", EffectParamType::Int},
        {"LightRange", EffectParamType::Float},      {"LightDiffuse", EffectParamType::Float4},
        {"LightSpecular", EffectParamType::Float4},  {"LightAmbient", EffectParamType::Float4},
        {"ShadowIndex", EffectParamType::Float4},    {"Time", EffectParamType::Float},
        {"DisplayResolution", EffectParamType::Float4}, {"HalfPixelSize", EffectParamType::Float4},
    };
    for (const auto& x : expected)
    {
        EffectParameterInfo info;
        ASSERT_EQ(shared->GetParameterDesc(shared->GetParameterByName(x.name), &info), Result::Ok) << x.name;
        EXPECT_EQ(info.type, x.type) << x.name;
        EXPECT_TRUE(info.shared) << x.name;
    }
    // the engine selects the first technique of every effect it loads
    Effect::TechniqueHandle t = nullptr;
    // A search from null yields the first technique that validates, which has to be technique 0.
    ASSERT_EQ(shared->FindNextValidTechnique(nullptr, &t), Result::Ok);
    EXPECT_EQ(t, shared->GetTechnique(0));
}

TEST_F(BaseEffects, ShapeHasOnePassTechniquesAndTheMaterialParameters)
{
    auto shared = this->Load("shared.fx");
    // shape.fx joins the same pool as shared.fx, so the shape's shared parameters are the ones the
    // shared effect sets.
    auto shape = this->Load("shape.fx");
    ASSERT_TRUE(shared && shape);
    for (const char* name : {"tShape", "tShapeVertexColor"})
    {
        EffectTechniqueInfo info;
        ASSERT_EQ(shape->GetTechniqueDesc(shape->GetTechniqueByName(name), &info), Result::Ok) << name;
        EXPECT_EQ(info.passes, 1) << name;  // debug shapes draw in one pass
        EXPECT_EQ(shape->ValidateTechnique(shape->GetTechniqueByName(name)), Result::Ok);
    }
    // With no technique set, the shape's current technique is tShape.
    EXPECT_EQ(shape->GetCurrentTechnique(), shape->GetTechniqueByName("tShape"));
    for (const char* name : {"MatDiffuse", "DiffMap0", "CullMode"})
    {
        EffectParameterInfo info;
        ASSERT_EQ(shape->GetParameterDesc(shape->GetParameterByName(name), &info), Result::Ok) << name;
        EXPECT_FALSE(info.shared) << name;
    }
    // transforms set on the shared effect are the shape's
    const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), m);
    float got[16];
    ASSERT_EQ(shape->GetMatrix(shape->GetParameterByName("ModelViewProjection"), got), Result::Ok);
    EXPECT_EQ(got[12], 1.0f);
}
