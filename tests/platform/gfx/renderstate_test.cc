/*
 * Checks the text interface to the render-state and sampler-state tables. RenderStateFromName and
 * SamplerStateFromName turn a state name into its enum, and the cases show that lower-case
 * spellings such as cullmode and addressu are accepted. ParseRenderStateValue and
 * ParseSamplerStateValue then turn a spelled value into the number that state takes: a word, a hex
 * or decimal number, a list of flags joined by |, or a float. A value is always parsed against a
 * state already found, so each case looks the name up first and feeds the result to the parser.
 * The Default functions give each state's starting value.
 */
#include "platform/gfx/renderstate.h"
#include "platform/gfx/samplerstate.h"
#include "platform/gfx/types.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(GfxRenderState, NamesAndSpelledValuesReadAsDirect3DMeans)
{
    struct Case
    {
        const char* state;
        const char* text;
        RenderState expectedState;
        uint32_t expected;
    } cases[] = {
        {"CullMode", "None", RenderState::CullMode, 1},
        {"cullmode", "ccw", RenderState::CullMode, 3},
        {"ZFunc", "LessEqual", RenderState::ZFunc, 4},
        {"SrcBlend", "InvSrcAlpha", RenderState::SrcBlend, 6},
        {"DestBlend", "Zero", RenderState::DestBlend, 1},
        {"StencilZFail", "Zero", RenderState::StencilZFail, 2},   // Zero differs per kind
        {"CCW_StencilPass", "Decr", RenderState::CCW_StencilPass, 8},
        {"StencilPass", "IncrSat", RenderState::StencilPass, 4},
        {"AlphaRef", "0x80", RenderState::AlphaRef, 128},
        {"ZWriteEnable", "False", RenderState::ZWriteEnable, 0},
        {"ColorWriteEnable", "Red | Alpha", RenderState::ColorWriteEnable, 9},
        {"ColorWriteEnable", "0", RenderState::ColorWriteEnable, 0},
        {"DepthBias", "-0.5", RenderState::DepthBias, FloatBits(-0.5f)},
        {"BlendOp", "RevSubtract", RenderState::BlendOp, 3},
        {"FillMode", "Wireframe", RenderState::FillMode, 2},
    };
    for (const Case& c : cases)
    {
        RenderState s;
        ASSERT_TRUE(RenderStateFromName(c.state, &s)) << c.state;
        EXPECT_EQ(s, c.expectedState) << c.state;
        // Seeded with a value that no case expects, so a parser that reports success without
        // writing its output still fails the comparison.
        uint32_t v = 12345;
        ASSERT_TRUE(ParseRenderStateValue(s, c.text, &v)) << c.state << " = " << c.text;
        EXPECT_EQ(v, c.expected) << c.state << " = " << c.text;
    }
    RenderState s;
    uint32_t v;
    // Each of these must be refused: an unknown name, a null name, a word outside the state's
    // vocabulary, a non-number for a float state, and one unknown flag inside an otherwise valid
    // list.
    EXPECT_FALSE(RenderStateFromName("NoSuchState", &s));
    EXPECT_FALSE(RenderStateFromName(nullptr, &s));
    EXPECT_FALSE(ParseRenderStateValue(RenderState::CullMode, "Sideways", &v));
    EXPECT_FALSE(ParseRenderStateValue(RenderState::DepthBias, "abc", &v));
    EXPECT_FALSE(ParseRenderStateValue(RenderState::ColorWriteEnable, "Red | Purple", &v));
}

TEST(GfxRenderState, DefaultsAreThoseOfAFreshDevice)
{
    EXPECT_EQ(RenderStateDefault(RenderState::CullMode), uint32_t(CullCCW));
    EXPECT_EQ(RenderStateDefault(RenderState::ZFunc), uint32_t(CmpLessEqual));
    EXPECT_EQ(RenderStateDefault(RenderState::ColorWriteEnable), uint32_t(ColorWriteAll));
    EXPECT_EQ(RenderStateDefault(RenderState::StencilMask), 0xffffffffu);
    // Float-valued states hold the bit pattern of the float in the uint32_t, so the default is
    // compared through FloatBits.
    EXPECT_EQ(RenderStateDefault(RenderState::FogEnd), FloatBits(1.0f));
    EXPECT_STREQ(RenderStateName(RenderState::CCW_StencilFunc), "CCW_StencilFunc");
    // every state's name finds it again
    for (uint32_t i = 0; i < uint32_t(RenderState::NumRenderStates); ++i)
    {
        RenderState s;
        // Every index below NumRenderStates must round-trip through its name, so each enum value
        // needs a name that finds that same value again.
        ASSERT_TRUE(RenderStateFromName(RenderStateName(RenderState(i)), &s));
        EXPECT_EQ(uint32_t(s), i);
    }
}

TEST(GfxSamplerState, NamesValuesAndDefaults)
{
    SamplerState s;
    uint32_t v = 0;
    ASSERT_TRUE(SamplerStateFromName("addressu", &s));
    EXPECT_EQ(s, SamplerState::AddressU);
    EXPECT_TRUE(ParseSamplerStateValue(s, "Clamp", &v));
    EXPECT_EQ(v, uint32_t(AddressClamp));
    ASSERT_TRUE(SamplerStateFromName("MipFilter", &s));
    EXPECT_TRUE(ParseSamplerStateValue(s, "Linear", &v));
    EXPECT_EQ(v, uint32_t(TextureFilter::Linear));
    EXPECT_TRUE(ParseSamplerStateValue(SamplerState::MaxAnisotropy, "4", &v));
    EXPECT_EQ(v, 4u);
    EXPECT_FALSE(ParseSamplerStateValue(SamplerState::AddressV, "Sideways", &v));
    EXPECT_EQ(SamplerStateDefault(SamplerState::AddressV), uint32_t(AddressWrap));
    EXPECT_EQ(SamplerStateDefault(SamplerState::MipFilter), uint32_t(TextureFilter::None));
}
