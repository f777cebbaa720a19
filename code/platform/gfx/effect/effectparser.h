#ifndef PLATFORM_GFX_EFFECT_EFFECTPARSER_H
#define PLATFORM_GFX_EFFECT_EFFECTPARSER_H
//------------------------------------------------------------------------------
//  Parses an effect file into an EffectDesc. The grammar (see
//  docs/effect-format.md):
//
//      effect     := { parameter | sampler | technique | "glsl" code | ";" }
//      parameter  := ["shared"] ["uniform"] type name ["[" count "]"]
//                    [":" semantic] [annotations] ["=" initial] ";"
//      sampler    := samplertype name ["=" "sampler_state" "{" { state } "}"] ";"
//      technique  := "technique" [name] [annotations] "{" { pass } "}"
//      pass       := "pass" [name] [annotations]
//                    "{" { state | "vertex" code | "fragment" code } "}"
//      state      := Name "=" ( "<" parameter ">" | value { "|" value } ) ";"
//      code       := "{" GLSL with balanced braces "}"
//
//  The first fault ends parsing with "file(line): error: text".
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectdesc.h"
#include "platform/gfx/effect/effectlexer.h"

#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class EffectParser
{
public:
    EffectParser();

    /// Parses preprocessed lines; false with Error() set on the first fault.
    bool Run(const std::vector<EffectSourceLine>& lines, const std::vector<std::string>& files, EffectDesc& desc);
    const std::string& Error() const { return this->error; }

    /// Preprocesses and parses a whole effect file in one go.
    static bool ParseText(const std::string& text, const std::string& fileName, const std::vector<EffectMacro>& macros,
        EffectInclude* include, EffectDesc& desc, std::string& error);

private:
    const EffectToken& Peek(int ahead = 0) const;
    const EffectToken& Next();
    bool IsPunct(const char* text, int ahead = 0) const;
    bool IsIdent(const char* text, int ahead = 0) const;
    bool Expect(const char* punct);
    bool Fail(const std::string& text);
    bool FailAt(const EffectToken& t, const std::string& text);
    bool Name(std::string& name, const char* what);

    bool Parameter();
    bool ParamType(EffectParamType& type);
    bool Initializer(EffectParamDesc& param);
    bool InitItems(std::vector<double>& values, int depth);
    bool SignedNumber(double& value);
    bool Annotations(std::vector<EffectAnnotationDesc>& annotations);
    bool Sampler();
    bool Technique();
    bool Pass(EffectTechniqueDesc& technique);
    bool State(bool sampler, std::vector<EffectStateDesc>& states, int& texture);
    bool Code(std::vector<EffectSourceLine>& code);
    int FindParam(const std::string& name) const;
    bool NameTaken(const std::string& name) const;

    const std::vector<EffectSourceLine>* lines;
    const std::vector<std::string>* files;
    EffectLexer lexer;
    size_t pos;
    EffectDesc* desc;
    std::string error;
};
}
}
#endif
