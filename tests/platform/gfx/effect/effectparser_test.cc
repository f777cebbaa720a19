/*
 * Tests EffectParser::ParseText, which turns effect source into an EffectDesc holding parameters,
 * samplers, techniques with passes and render states, and the raw shader code blocks. The success
 * tests parse one shared sample and check each part of the result by index, so the order of
 * declarations in the sample matters. The failure test feeds small broken texts and compares the
 * whole "file(line): error: ..." message. The last test shows that preprocessing with an include
 * handler runs before parsing and that errors name the included file.
 */
#include "platform/gfx/effect/effectparser.h"

#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/renderstate.h"
#include "platform/gfx/types.h"
#include "platform/gfx/samplerstate.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

namespace
{
const char* const Sample = R"(// a lit, textured shape
shared float4x4 ModelViewProjection : WORLDVIEWPROJECTION;
float4 MatDiffuse <string UIName = "diffuse"; float4 Default = {1, 1, 1, 1};> = {1.0, 0.5f, -0.25, 1};
float4x4 JointPalette[2];
float Scale = 2;
int CullMode = 2;
bool AlphaBlendEnable = false;
float4 Color0 <bool Instance = true;> = float4(0, 0, 0, 1);
float3 Offsets[2] = { float3(1, 2, 3), {4, 5, 6} };
texture DiffMap0;

sampler2D diffSampler = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Wrap;
    MinFilter = Linear;
    MipMapLodBias = -0.5;
};

glsl
{
vec4 Shade(vec4 c) { return c * MatDiffuse; }
}

technique tShape <int Level = 3;>
{
    pass p0
    {
        CullMode = <CullMode>;
        ZWriteEnable = true;
        ColorWriteEnable = Red | Green | blue;
        SrcBlend = srcalpha;
        DepthBias = 0.5;
        vertex
        {
            void main() { gl_Position = ModelViewProjection * POSITION; }
        }
        fragment { out vec4 color; void main() { color = Shade(texture(diffSampler, vec2(0.0))); } }
    }
    pass { StencilEnable = false; }
}
)";

// Passes no defines and no include handler. On failure the parser's message is printed, but the
// possibly partial desc is still returned, so later assertions may also fail.
EffectDesc Parse(const std::string& text)
{
    EffectDesc desc;
    std::string error;
    EXPECT_TRUE(EffectParser::ParseText(text, "sample.fx", {}, nullptr, desc, error)) << error;
    return desc;
}

std::string ParseError(const std::string& text)
{
    EffectDesc desc;
    std::string error;
    // VS_PROFILE is defined here so that the #ifdef/#error case in the fault table reaches its
    // #error line.
    EXPECT_FALSE(EffectParser::ParseText(text, "bad.fx", {{"VS_PROFILE", "vs_3_0"}}, nullptr, desc, error)) << text;
    return error;
}

// Appends "|" after every line, so an empty line shows up as a bare "|" and line boundaries stay
// visible in comparisons.
std::string Text(const std::vector<EffectSourceLine>& code)
{
    std::string s;
    for (const auto& l : code)
    {
        s += l.text + "|";
    }
    return s;
}
}

TEST(EffectParser, ReadsParametersWithTypesDefaultsAndAnnotations)
{
    EffectDesc d = Parse(Sample);
    // Nine parameters: the texture counts as a parameter, but the sampler does not. These indices
    // are used again below, with 4 for CullMode and 8 for DiffMap0.
    ASSERT_EQ(d.params.size(), 9u);
    const EffectParamDesc& mvp = d.params[0];
    EXPECT_EQ(mvp.name, "ModelViewProjection");
    EXPECT_EQ(mvp.type, EffectParamType::Float4x4);
    EXPECT_TRUE(mvp.shared);
    EXPECT_FALSE(mvp.hasInit);
    EXPECT_EQ(mvp.semantic, "WORLDVIEWPROJECTION");
    EXPECT_EQ(mvp.line, 2);

    const EffectParamDesc& diffuse = d.params[1];
    EXPECT_FALSE(diffuse.shared);
    // Literals written as 1.0, 0.5f, -0.25 and 1 are all read into doubles.
    EXPECT_EQ(diffuse.init, (std::vector<double>{1.0, 0.5, -0.25, 1.0}));
    ASSERT_EQ(diffuse.annotations.size(), 2u);
    EXPECT_EQ(diffuse.annotations[0].type, EffectAnnotationType::String);
    EXPECT_EQ(diffuse.annotations[0].text, "diffuse");
    EXPECT_EQ(diffuse.annotations[1].type, EffectAnnotationType::Float4);
    // This is the fourth component of the Default = {1, 1, 1, 1} annotation.
    EXPECT_EQ(diffuse.annotations[1].floats[3], 1.0f);

    EXPECT_EQ(d.params[2].elements, 2);
    EXPECT_EQ(d.params[3].init, (std::vector<double>{2.0}));
    EXPECT_EQ(d.params[4].type, EffectParamType::Int);
    // The bool initializer false is stored as 0.0.
    EXPECT_EQ(d.params[5].init, (std::vector<double>{0.0}));
    const EffectParamDesc& color = d.params[6];
    ASSERT_EQ(color.annotations.size(), 1u);
    EXPECT_EQ(color.annotations[0].name, "Instance");
    EXPECT_EQ(color.annotations[0].type, EffectAnnotationType::Bool);
    EXPECT_EQ(color.annotations[0].intValue, 1);
    // Offsets mixes constructor and brace forms, and both are flattened into one list of 2 * 3 = 6
    // values.
    EXPECT_EQ(d.params[7].init, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.params[8].type, EffectParamType::Texture);

    // both qualifiers, in either order
    for (const char* text : {"shared uniform float4 MatDiffuse = {1, 1, 1, 1};", "uniform shared float4 MatDiffuse;"})
    {
        // Each string is a whole effect with one declaration, so the parameter is always at index
        // 0.
        EffectDesc q = Parse(text);
        ASSERT_EQ(q.params.size(), 1u) << text;
        EXPECT_TRUE(q.params[0].shared) << text;
        EXPECT_EQ(q.params[0].type, EffectParamType::Float4) << text;
    }
}

TEST(EffectParser, ReadsSamplersTechniquesPassesStatesAndCode)
{
    EffectDesc d = Parse(Sample);
    ASSERT_EQ(d.samplers.size(), 1u);
    const EffectSamplerDesc& s = d.samplers[0];
    EXPECT_EQ(s.name, "diffSampler");
    // The texture is stored as a parameter index: 8 is DiffMap0's place in params.
    EXPECT_EQ(s.texture, 8);
    // The Texture = <DiffMap0> line fills s.texture and is not a state, which leaves AddressU,
    // MinFilter and MipMapLodBias.
    ASSERT_EQ(s.states.size(), 3u);
    EXPECT_EQ(s.states[0].id, uint32_t(SamplerState::AddressU));
    EXPECT_EQ(s.states[0].value, 1u);
    // Float-valued states are stored as the bit pattern of the float, not as a converted integer.
    EXPECT_EQ(s.states[2].value, FloatBits(-0.5f));

    ASSERT_EQ(d.techniques.size(), 1u);
    const EffectTechniqueDesc& t = d.techniques[0];
    EXPECT_EQ(t.name, "tShape");
    ASSERT_EQ(t.annotations.size(), 1u);
    EXPECT_EQ(t.annotations[0].intValue, 3);
    ASSERT_EQ(t.passes.size(), 2u);
    const EffectPassDesc& p = t.passes[0];
    EXPECT_EQ(p.name, "p0");
    ASSERT_EQ(p.states.size(), 5u);
    EXPECT_EQ(p.states[0].id, uint32_t(RenderState::CullMode));
    // <CullMode> binds the state to parameter 4, the int CullMode, instead of a constant value.
    EXPECT_EQ(p.states[0].param, 4);
    EXPECT_EQ(p.states[1].id, uint32_t(RenderState::ZWriteEnable));
    EXPECT_EQ(p.states[1].value, 1u);
    // The lowercase names 'blue' and 'srcalpha' are accepted alongside capitalized ones.
    EXPECT_EQ(p.states[2].value, 7u);  // red | green | blue
    EXPECT_EQ(p.states[3].value, uint32_t(BlendSrcAlpha));
    EXPECT_EQ(p.states[4].value, FloatBits(0.5f));
    ASSERT_TRUE(p.hasVertex && p.hasFragment);
    // The multi-line vertex block yields three entries: the empty rest of the line holding '{',
    // the body line, and the text before the closing '}'.
    EXPECT_EQ(Text(p.vertex), "| void main() { gl_Position = ModelViewProjection * POSITION; }| |");
    EXPECT_EQ(p.vertex[1].line, 36);
    // A block written on one line gives a single entry, the text between its braces.
    EXPECT_EQ(Text(p.fragment), " out vec4 color; void main() { color = Shade(texture(diffSampler, vec2(0.0))); } |");
    // Code from the top-level glsl block is collected in d.common, not in any pass.
    EXPECT_NE(Text(d.common).find("vec4 Shade(vec4 c)"), std::string::npos);

    const EffectPassDesc& unnamed = t.passes[1];
    EXPECT_EQ(unnamed.name, "");
    EXPECT_FALSE(unnamed.hasVertex);
    // A pass without a name gets an empty name, and a pass with no code blocks still keeps its one
    // state.
    ASSERT_EQ(unnamed.states.size(), 1u);
}

TEST(EffectParser, ReportsFaultsWithFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"float4 x\n", "bad.fx(1): error: expected ';' but found the end of the file"},
        {"shared shared x;", "bad.fx(1): error: 'shared' is given twice"},
        {"uniform shared\nuniform float x;", "bad.fx(2): error: 'uniform' is given twice"},
        {"\nfloat5 x;", "bad.fx(2): error: unknown type 'float5'"},
        {"float x;\nint x;", "bad.fx(2): error: 'x' is already declared"},
        {"float a[0];", "bad.fx(1): error: array size of 'a' must be 1 to 4096"},
        {"float a[5000];", "bad.fx(1): error: array size of 'a' must be 1 to 4096"},
        {"texture t[2];", "bad.fx(1): error: texture arrays are not supported"},
        {"texture t = 1;", "bad.fx(1): error: texture 't' cannot have an initial value"},
        {"float4 v = {1, 2, 3};", "bad.fx(1): error: 'v' needs 4 initial values, not 3"},
        {"float v = x;", "bad.fx(1): error: expected a number but found 'x'"},
        {"float v <bool B = 1; int I = {1, 2};>;", "bad.fx(1): error: annotation 'I' needs 1 values"},
        {"float v <vector V = 1;>;", "bad.fx(1): error: unknown annotation type 'vector'"},
        {"float v <string S = 1;>;", "bad.fx(1): error: annotation 'S' needs a string"},
        {"float v <string S = \"open>;", "bad.fx(1): error: unterminated string"},
        {"texture t;\nsampler2D s = sampler_state { AddressU = Wrap; };", "bad.fx(2): error: sampler 's' has no texture"},
        {"float f;\nsampler2D s = sampler_state { Texture = <f>; };", "bad.fx(2): error: 'f' is not a texture parameter"},
        {"texture t;\nsampler2D s = sampler_state { Texture = <t>; Filter = Linear; };",
            "bad.fx(2): error: unknown sampler state 'Filter'"},
        {"technique t { }", "bad.fx(1): error: technique 't' has no passes"},
        {"technique t { pass p { } }\ntechnique t { pass { } }", "bad.fx(2): error: technique 't' is already defined"},
        {"technique t { state }", "bad.fx(1): error: expected 'pass' or '}' in technique 't'"},
        {"technique t { pass p {\n Culling = None; } }", "bad.fx(2): error: unknown render state 'Culling'"},
        {"technique t { pass p {\n CullMode = Sideways; } }", "bad.fx(2): error: 'Sideways' is not a value of state 'CullMode'"},
        {"technique t { pass p {\n CullMode = CW | CCW; } }", "bad.fx(2): error: state 'CullMode' takes one value"},
        {"technique t { pass p {\n StencilRef = 1.5; } }", "bad.fx(2): error: '1.5' is not a value of state 'StencilRef'"},
        {"technique t { pass p {\n ZFunc = ; } }", "bad.fx(2): error: expected a value of state 'ZFunc'"},
        {"technique t { pass p {\n CullMode = <Missing>; } }", "bad.fx(2): error: unknown parameter 'Missing'"},
        {"float4 C;\ntechnique t { pass p {\n CullMode = <C>; } }",
            "bad.fx(3): error: state 'CullMode' needs a bool, int or float parameter, not 'C'"},
        {"technique t { pass p {\n fragment { } } }", "bad.fx(2): error: pass 'p' has a fragment block but no vertex block"},
        {"technique t { pass p { vertex { } vertex { } } }", "bad.fx(1): error: pass 'p' has two vertex blocks"},
        {"technique t { pass p {\n vertex { void main() { \n } \n", "bad.fx(2): error: unterminated code block"},
        {"#ifdef VS_PROFILE\n#error no VS_PROFILE\n#endif", "bad.fx(2): error: #error no VS_PROFILE"},
    };
    for (const auto& c : cases)
    {
        // The whole message is compared, including file name and line, and the text is printed on
        // failure.
        EXPECT_EQ(ParseError(c.text), c.error) << c.text;
    }
}

TEST(EffectParser, ErrorLinesPointIntoIncludedFiles)
{
    // Returns the same text for any name but reports success only for "lib.fx".
    struct OneFile : EffectInclude
    {
        bool Open(const std::string& name, std::string& text) override
        {
            // The bad declaration is the third line of the included text.
            text = "float ok;\n\nfloat bad = ;\n";
            return name == "lib.fx";
        }
    } include;
    EffectDesc desc;
    std::string error;
    EXPECT_FALSE(EffectParser::ParseText("float a;\n#include \"lib.fx\"\n", "main.fx", {}, &include, desc, error));
    EXPECT_EQ(error, "lib.fx(3): error: expected a number but found ';'");
}
