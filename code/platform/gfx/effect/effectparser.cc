//------------------------------------------------------------------------------
//  EffectParser
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectparser.h"

#include "platform/gfx/renderstate.h"
#include "platform/gfx/samplerstate.h"

#include <strings.h>

namespace platform
{
namespace gfx
{
namespace
{
struct TypeName
{
    const char* name;
    EffectParamType type;
};

// Several spellings share one type; EffectParamTypeName returns the first entry of a type, so
// Float4x4 is named "float4x4" and Texture is named "texture".
const TypeName ParamTypes[] = {
    {"bool", EffectParamType::Bool},
    {"int", EffectParamType::Int},
    {"float", EffectParamType::Float},
    {"float2", EffectParamType::Float2},
    {"float3", EffectParamType::Float3},
    {"float4", EffectParamType::Float4},
    {"float4x4", EffectParamType::Float4x4},
    {"matrix", EffectParamType::Float4x4},
    {"texture", EffectParamType::Texture},
    {"texture2D", EffectParamType::Texture},
    {"texture3D", EffectParamType::Texture},
    {"textureCUBE", EffectParamType::Texture},
};

// Exact, case-sensitive match; null for any other word, which callers take as "not a type".
const TypeName* FindType(const std::string& name)
{
    for (const auto& t : ParamTypes)
    {
        if (name == t.name)
        {
            return &t;
        }
    }
    return nullptr;
}

// Returns false and leaves type untouched for any other name; Run uses it to spot a sampler
// declaration.
bool SamplerType(const std::string& name, EffectSamplerType& type)
{
    if (name == "sampler" || name == "sampler2D")
    {
        type = EffectSamplerType::Sampler2D;
        return true;
    }
    if (name == "sampler3D")
    {
        type = EffectSamplerType::Sampler3D;
        return true;
    }
    if (name == "samplerCUBE" || name == "samplerCube")
    {
        type = EffectSamplerType::SamplerCube;
        return true;
    }
    return false;
}

// Only these can feed a render or sampler state, which takes one word.
bool IsScalar(EffectParamType type)
{
    return type == EffectParamType::Bool || type == EffectParamType::Int || type == EffectParamType::Float;
}

/// Longest array a parameter may declare (the largest the engine uses is a
/// joint palette of a few dozen matrices).
const int MaxElements = 4096;
/// Deepest nesting of braces in an initial value.
const int MaxInitDepth = 16;
}

// Counts the components of one element; Initializer multiplies it by the array length.
int EffectParamComponents(EffectParamType type)
{
    switch (type)
    {
        case EffectParamType::Bool:
        case EffectParamType::Int:
        case EffectParamType::Float:
            return 1;
        case EffectParamType::Float2:
            return 2;
        case EffectParamType::Float3:
            return 3;
        case EffectParamType::Float4:
            return 4;
        case EffectParamType::Float4x4:
            return 16;
        case EffectParamType::Texture:
            return 0;
    }
    return 0;
}

const char* EffectParamTypeName(EffectParamType type)
{
    for (const auto& t : ParamTypes)
    {
        if (t.type == type)
        {
            return t.name;
        }
    }
    return "?";
}

EffectParser::EffectParser() : lines(nullptr), files(nullptr), pos(0), desc(nullptr)
{
}

// The macros are defined before preprocessing so the text sees them. A preprocessor failure
// returns its message before any parsing, and each call uses a fresh parser.
bool EffectParser::ParseText(const std::string& text, const std::string& fileName, const std::vector<EffectMacro>& macros,
    EffectInclude* include, EffectDesc& desc, std::string& error)
{
    EffectPreprocessor pp(include);
    for (const auto& m : macros)
    {
        pp.Define(m.name, m.value);
    }
    if (!pp.Run(text, fileName))
    {
        error = pp.Error();
        return false;
    }
    EffectParser parser;
    if (!parser.Run(pp.Lines(), pp.Files(), desc))
    {
        error = parser.Error();
        return false;
    }
    return true;
}

bool EffectParser::Run(const std::vector<EffectSourceLine>& lines, const std::vector<std::string>& files, EffectDesc& desc)
{
    this->lines = &lines;
    this->files = &files;
    this->desc = &desc;
    this->pos = 0;
    this->error.clear();
    // desc is reset first so nothing from an earlier parse remains, and it takes the file list so
    // the file indexes in the source lines resolve later.
    desc = EffectDesc();
    desc.files = files;
    if (!this->lexer.Run(lines, files))
    {
        this->error = this->lexer.Error();
        return false;
    }
    // Top-level items: a stray ';' is skipped, and a word that starts nothing else is read as a
    // parameter, so "glsl" without a following '{' fails as an unknown type.
    while (this->Peek().kind != EffectToken::End)
    {
        bool ok = true;
        EffectSamplerType samplerType;
        if (this->IsPunct(";"))
        {
            this->Next();
        }
        else if (this->IsIdent("technique"))
        {
            ok = this->Technique();
        }
        else if (this->IsIdent("glsl") && this->IsPunct("{", 1))
        {
            // Only the glsl word is taken here; Code consumes the brace itself.
            this->Next();
            ok = this->Code(desc.common);
        }
        else if (this->Peek().kind == EffectToken::Ident && SamplerType(this->Peek().text, samplerType))
        {
            ok = this->Sampler();
        }
        else
        {
            ok = this->Parameter();
        }
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
//  Token helpers
//------------------------------------------------------------------------------
const EffectToken& EffectParser::Peek(int ahead) const
{
    // Any position past the end yields the End token, which the lexer always appends, so lookahead
    // never leaves the list.
    const auto& tokens = this->lexer.Tokens();
    size_t i = this->pos + size_t(ahead);
    return i < tokens.size() ? tokens[i] : tokens.back();
}

const EffectToken& EffectParser::Next()
{
    const EffectToken& t = this->Peek();
    // Never moves past End, so a loop that keeps calling Next at the end sees End every time and
    // its End check stops it.
    if (this->pos + 1 < this->lexer.Tokens().size())
    {
        ++this->pos;
    }
    return t;
}

bool EffectParser::IsPunct(const char* text, int ahead) const
{
    const EffectToken& t = this->Peek(ahead);
    return t.kind == EffectToken::Punct && t.text == text;
}

bool EffectParser::IsIdent(const char* text, int ahead) const
{
    const EffectToken& t = this->Peek(ahead);
    return t.kind == EffectToken::Ident && t.text == text;
}

bool EffectParser::FailAt(const EffectToken& t, const std::string& text)
{
    // The first error wins: a caller that fails again after an inner failure keeps the inner, more
    // precise message.
    if (!this->error.empty())
    {
        return false;
    }
    const auto& lines = *this->lines;
    std::string where = (*this->files)[0] + "(1)";
    if (!lines.empty())
    {
        const EffectSourceLine& l = lines[std::min(size_t(t.lineIndex), lines.size() - 1)];
        where = (*this->files)[size_t(l.file)] + "(" + std::to_string(l.line) + ")";
    }
    this->error = where + ": error: " + text;
    return false;
}

bool EffectParser::Fail(const std::string& text)
{
    return this->FailAt(this->Peek(), text);
}

bool EffectParser::Expect(const char* punct)
{
    if (this->IsPunct(punct))
    {
        this->Next();
        return true;
    }
    const EffectToken& t = this->Peek();
    // For example "expected ';' but found '}'".
    return this->Fail("expected '" + std::string(punct) + "' but found " +
        (t.kind == EffectToken::End ? std::string("the end of the file") : "'" + t.text + "'"));
}

// Only an Ident token is a name; words such as "pass" are not reserved here.
bool EffectParser::Name(std::string& name, const char* what)
{
    if (this->Peek().kind != EffectToken::Ident)
    {
        return this->Fail(std::string("expected ") + what);
    }
    name = this->Next().text;
    return true;
}

int EffectParser::FindParam(const std::string& name) const
{
    for (size_t i = 0; i < this->desc->params.size(); ++i)
    {
        if (this->desc->params[i].name == name)
        {
            return int(i);
        }
    }
    return -1;
}

// Parameters and samplers share one name space because StageSource declares both as GLSL uniforms
// under these names.
bool EffectParser::NameTaken(const std::string& name) const
{
    if (this->FindParam(name) >= 0)
    {
        return true;
    }
    for (const auto& s : this->desc->samplers)
    {
        if (s.name == name)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
//  Parameters
//------------------------------------------------------------------------------
bool EffectParser::ParamType(EffectParamType& type)
{
    const EffectToken& t = this->Peek();
    const TypeName* found = t.kind == EffectToken::Ident ? FindType(t.text) : nullptr;
    if (found == nullptr)
    {
        // At the end of the file the message says so, instead of quoting an empty token.
        return this->Fail(t.kind == EffectToken::End ? std::string("unexpected end of file")
                                                     : "unknown type '" + t.text + "'");
    }
    this->Next();
    type = found->type;
    return true;
}

bool EffectParser::Parameter()
{
    EffectParamDesc p;
    p.shared = false;
    p.elements = 0;
    p.hasInit = false;
    const EffectSourceLine* where = nullptr;
    // The position is taken at the declaration's first token, before the qualifiers are read.
    if (!this->lines->empty())
    {
        where = &(*this->lines)[std::min(size_t(this->Peek().lineIndex), this->lines->size() - 1)];
    }
    p.file = where ? where->file : 0;
    p.line = where ? where->line : 1;
    bool uniform = false;
    // "shared" and "uniform" may come in any order, each at most once; uniform is only checked and
    // has no other effect.
    while (this->IsIdent("shared") || this->IsIdent("uniform"))
    {
        const EffectToken& qualifier = this->Next();
        // The reference picks the flag this qualifier sets, so the duplicate check and the setting
        // share one path.
        bool& given = (qualifier.text == "shared") ? p.shared : uniform;
        if (given)
        {
            return this->FailAt(qualifier, "'" + qualifier.text + "' is given twice");
        }
        given = true;
    }
    if (!this->ParamType(p.type))
    {
        return false;
    }
    const EffectToken& nameToken = this->Peek();
    if (!this->Name(p.name, "a parameter name"))
    {
        return false;
    }
    if (this->NameTaken(p.name))
    {
        return this->FailAt(nameToken, "'" + p.name + "' is already declared");
    }
    if (this->IsPunct("["))
    {
        this->Next();
        const EffectToken& n = this->Next();
        // The size must be an integer literal from 1 to 4096: "4.0" and "4f" are refused, and
        // "0x10" gives 16.
        if (n.kind != EffectToken::Number || n.isFloat || !n.valid || n.number < 1 || n.number > MaxElements)
        {
            return this->FailAt(n, "array size of '" + p.name + "' must be 1 to " + std::to_string(MaxElements));
        }
        p.elements = int(n.number);
        // Checked after reading the size, so the error points at the size token.
        if (p.type == EffectParamType::Texture)
        {
            return this->FailAt(n, "texture arrays are not supported");
        }
        if (!this->Expect("]"))
        {
            return false;
        }
    }
    if (this->IsPunct(":"))
    {
        this->Next();
        if (!this->Name(p.semantic, "a semantic"))
        {
            return false;
        }
    }
    // The parts come in a fixed order: type, name, size, semantic, annotations, initial value,
    // then ';'.
    if (this->IsPunct("<") && !this->Annotations(p.annotations))
    {
        return false;
    }
    if (this->IsPunct("="))
    {
        this->Next();
        if (p.type == EffectParamType::Texture)
        {
            return this->Fail("texture '" + p.name + "' cannot have an initial value");
        }
        if (!this->Initializer(p))
        {
            return false;
        }
    }
    if (!this->Expect(";"))
    {
        return false;
    }
    this->desc->params.push_back(std::move(p));
    return true;
}

// Any run of signs is folded, so "- -3" gives 3 and "+ -2" gives -2. true and false read as 1 and
// 0, and a Number the lexer could not parse is refused.
bool EffectParser::SignedNumber(double& value)
{
    bool negative = false;
    while (this->IsPunct("-") || this->IsPunct("+"))
    {
        negative = negative != (this->Next().text == "-");
    }
    const EffectToken& t = this->Peek();
    if (t.kind == EffectToken::Ident && (t.text == "true" || t.text == "false"))
    {
        value = t.text == "true" ? 1.0 : 0.0;
    }
    else if (t.kind == EffectToken::Number && t.valid)
    {
        value = t.number;
    }
    else
    {
        return this->Fail(t.kind == EffectToken::End ? std::string("unexpected end of file")
                                                     : "expected a number but found '" + t.text + "'");
    }
    this->Next();
    value = negative ? -value : value;
    return true;
}

bool EffectParser::InitItems(std::vector<double>& values, int depth)
{
    // The depth bound keeps deeply nested braces from recursing without limit.
    if (depth > MaxInitDepth)
    {
        return this->Fail("initial value nested too deeply");
    }
    for (;;)
    {
        const char* close = nullptr;
        if (this->IsPunct("{"))
        {
            close = "}";
        }
        else if (this->Peek().kind == EffectToken::Ident && FindType(this->Peek().text) && this->IsPunct("(", 1))
        {
            // A type name followed by '(' is a constructor such as float4(1, 2, 3, 4). Its name is
            // skipped and its values are flattened like a brace group, without checking the type
            // against the parameter.
            this->Next();
            close = ")";
        }
        if (close)
        {
            this->Next();
            if (!this->InitItems(values, depth + 1) || !this->Expect(close))
            {
                return false;
            }
        }
        else
        {
            double v = 0.0;
            if (!this->SignedNumber(v))
            {
                return false;
            }
            // Scalars append in reading order, so nested groups flatten: {{1, 2}, {3, 4}} gives 1,
            // 2, 3, 4.
            values.push_back(v);
        }
        if (!this->IsPunct(","))
        {
            return true;
        }
        this->Next();
        // A trailing comma before a closer is allowed and leaves the closer for the caller's
        // Expect.
        if (this->IsPunct("}") || this->IsPunct(")"))
        {
            return true;
        }
    }
}

bool EffectParser::Initializer(EffectParamDesc& p)
{
    const EffectToken& start = this->Peek();
    if (!this->InitItems(p.init, 0))
    {
        return false;
    }
    // Components times elements, with a single value counting as one element: float4x4 M[2]
    // expects 32.
    const size_t expected = size_t(EffectParamComponents(p.type)) * size_t(p.elements > 0 ? p.elements : 1);
    // A lone value fills every component: float4 c = 0.5 becomes 0.5, 0.5, 0.5, 0.5.
    if (p.init.size() == 1 && expected > 1)
    {
        p.init.assign(expected, p.init[0]);
    }
    // Any other count fails; a float3 with two values gives "needs 3 initial values, not 2".
    if (p.init.size() != expected)
    {
        return this->FailAt(start, "'" + p.name + "' needs " + std::to_string(expected) + " initial values, not " +
            std::to_string(p.init.size()));
    }
    p.hasInit = true;
    return true;
}

bool EffectParser::Annotations(std::vector<EffectAnnotationDesc>& annotations)
{
    if (!this->Expect("<"))
    {
        return false;
    }
    while (!this->IsPunct(">"))
    {
        EffectAnnotationDesc a;
        a.intValue = 0;
        // Zeroed so that a one-value annotation leaves floats[1] to floats[3] at 0, and a String
        // leaves all of them at 0.
        for (float& f : a.floats)
        {
            f = 0.0f;
        }
        const EffectToken& typeToken = this->Peek();
        if (typeToken.kind != EffectToken::Ident)
        {
            return this->Fail("expected an annotation type or '>'");
        }
        static const struct
        {
            const char* name;
            EffectAnnotationType type;
        } types[] = {{"bool", EffectAnnotationType::Bool}, {"int", EffectAnnotationType::Int},
            {"float", EffectAnnotationType::Float}, {"float4", EffectAnnotationType::Float4},
            {"string", EffectAnnotationType::String}};
        bool known = false;
        // The type names are distinct, so at most one entry matches.
        for (const auto& t : types)
        {
            if (typeToken.text == t.name)
            {
                a.type = t.type;
                known = true;
            }
        }
        if (!known)
        {
            return this->Fail("unknown annotation type '" + typeToken.text + "'");
        }
        this->Next();
        if (!this->Name(a.name, "an annotation name") || !this->Expect("="))
        {
            return false;
        }
        if (a.type == EffectAnnotationType::String)
        {
            if (this->Peek().kind != EffectToken::String)
            {
                return this->Fail("annotation '" + a.name + "' needs a string");
            }
            a.text = this->Next().text;
        }
        else
        {
            std::vector<double> values;
            const EffectToken& start = this->Peek();
            // Values go through InitItems, so braces, constructors and signs work here as in a
            // parameter's initial value; int, bool and float take exactly one value, and float4
            // takes four.
            if (!this->InitItems(values, 0))
            {
                return false;
            }
            size_t expected = a.type == EffectAnnotationType::Float4 ? 4 : 1;
            if (values.size() != expected)
            {
                return this->FailAt(start, "annotation '" + a.name + "' needs " + std::to_string(expected) + " values");
            }
            for (size_t i = 0; i < expected; ++i)
            {
                a.floats[i] = float(values[i]);
            }
            if (a.type == EffectAnnotationType::Bool)
            {
                // Any nonzero value is true.
                a.intValue = values[0] != 0.0 ? 1 : 0;
            }
            else if (a.type == EffectAnnotationType::Int)
            {
                // Truncates toward zero, so 3.7 gives 3; values beyond the int range give 0.
                a.intValue = values[0] >= -2147483648.0 && values[0] <= 2147483647.0 ? int(values[0]) : 0;
            }
        }
        if (!this->Expect(";"))
        {
            return false;
        }
        annotations.push_back(std::move(a));
    }
    // Consumes the '>'. At the end of the file the loop stops instead at the annotation-type
    // check, since End is not an Ident.
    this->Next();
    return true;
}

//------------------------------------------------------------------------------
//  Samplers, techniques, passes, states, code
//------------------------------------------------------------------------------
bool EffectParser::Sampler()
{
    EffectSamplerDesc s;
    // Run only calls this when the keyword is a sampler type, so the lookup cannot fail here.
    SamplerType(this->Next().text, s.type);
    // Stays -1 until a Texture entry sets it; a sampler without one is refused, so every stored
    // sampler has a texture index.
    s.texture = -1;
    const EffectToken& nameToken = this->Peek();
    if (!this->Name(s.name, "a sampler name"))
    {
        return false;
    }
    if (this->NameTaken(s.name))
    {
        return this->FailAt(nameToken, "'" + s.name + "' is already declared");
    }
    if (this->IsPunct("="))
    {
        this->Next();
        if (!this->IsIdent("sampler_state"))
        {
            return this->Fail("expected 'sampler_state'");
        }
        this->Next();
        if (!this->Expect("{"))
        {
            return false;
        }
        while (!this->IsPunct("}"))
        {
            // A second Texture entry overwrites the first.
            if (!this->State(true, s.states, s.texture))
            {
                return false;
            }
        }
        this->Next();
    }
    if (s.texture < 0)
    {
        return this->FailAt(nameToken, "sampler '" + s.name + "' has no texture");
    }
    if (!this->Expect(";"))
    {
        return false;
    }
    this->desc->samplers.push_back(std::move(s));
    return true;
}

bool EffectParser::Technique()
{
    this->Next();
    EffectTechniqueDesc t;
    const EffectToken& nameToken = this->Peek();
    // The name is optional; only named techniques are checked for duplicates, so several unnamed
    // ones may coexist.
    if (nameToken.kind == EffectToken::Ident)
    {
        t.name = this->Next().text;
        for (const auto& other : this->desc->techniques)
        {
            if (other.name == t.name)
            {
                return this->FailAt(nameToken, "technique '" + t.name + "' is already defined");
            }
        }
    }
    if (this->IsPunct("<") && !this->Annotations(t.annotations))
    {
        return false;
    }
    if (!this->Expect("{"))
    {
        return false;
    }
    // At the end of the file the End token is not "pass", so the loop fails rather than spinning.
    while (!this->IsPunct("}"))
    {
        if (!this->IsIdent("pass"))
        {
            return this->Fail("expected 'pass' or '}' in technique '" + t.name + "'");
        }
        if (!this->Pass(t))
        {
            return false;
        }
    }
    // The error points at the closing brace, which is still unread.
    if (t.passes.empty())
    {
        return this->Fail("technique '" + t.name + "' has no passes");
    }
    this->Next();
    this->desc->techniques.push_back(std::move(t));
    return true;
}

bool EffectParser::Pass(EffectTechniqueDesc& technique)
{
    // The "pass" keyword is a real token, so its line index lies inside the line list and gives
    // the pass's position.
    const EffectToken& passToken = this->Next();
    EffectPassDesc p;
    p.hasVertex = false;
    p.hasFragment = false;
    const EffectSourceLine& l = (*this->lines)[size_t(passToken.lineIndex)];
    p.file = l.file;
    p.line = l.line;
    if (this->Peek().kind == EffectToken::Ident)
    {
        p.name = this->Next().text;
    }
    if (this->IsPunct("<") && !this->Annotations(p.annotations))
    {
        return false;
    }
    if (!this->Expect("{"))
    {
        return false;
    }
    // State needs a texture slot, but a pass never takes the Texture form, which applies to
    // samplers only; the value is not used.
    int unusedTexture = -1;
    while (!this->IsPunct("}"))
    {
        // "vertex" or "fragment" opens a code block only when '{' follows; otherwise State reads
        // the word as a state name.
        const bool vertex = this->IsIdent("vertex") && this->IsPunct("{", 1);
        const bool fragment = this->IsIdent("fragment") && this->IsPunct("{", 1);
        if (vertex || fragment)
        {
            bool& has = vertex ? p.hasVertex : p.hasFragment;
            if (has)
            {
                return this->Fail(std::string("pass '") + p.name + "' has two " + (vertex ? "vertex" : "fragment") + " blocks");
            }
            has = true;
            this->Next();
            if (!this->Code(vertex ? p.vertex : p.fragment))
            {
                return false;
            }
        }
        else if (!this->State(false, p.states, unusedTexture))
        {
            return false;
        }
    }
    // A vertex block alone is allowed, and so is a pass with neither block, holding only states.
    if (p.hasFragment && !p.hasVertex)
    {
        return this->Fail("pass '" + p.name + "' has a fragment block but no vertex block");
    }
    this->Next();
    technique.passes.push_back(std::move(p));
    return true;
}

bool EffectParser::State(bool sampler, std::vector<EffectStateDesc>& states, int& texture)
{
    const EffectToken& nameToken = this->Peek();
    std::string name;
    if (!this->Name(name, sampler ? "a sampler state or '}'" : "a render state, 'vertex', 'fragment' or '}'"))
    {
        return false;
    }
    if (!this->Expect("="))
    {
        return false;
    }
    // "Texture" is matched without regard to case, and its value may be written as <Name>, (Name)
    // or Name.
    if (sampler && strcasecmp(name.c_str(), "Texture") == 0)
    {
        const char* close = this->IsPunct("<") ? ">" : this->IsPunct("(") ? ")" : nullptr;
        if (close)
        {
            this->Next();
        }
        const EffectToken& ref = this->Peek();
        std::string param;
        if (!this->Name(param, "a texture parameter") || (close && !this->Expect(close)))
        {
            return false;
        }
        // FindParam sees only parameters declared earlier in the file, so a texture must be
        // declared before its sampler, and a state's parameter before the pass that uses it.
        texture = this->FindParam(param);
        if (texture < 0 || this->desc->params[size_t(texture)].type != EffectParamType::Texture)
        {
            return this->FailAt(ref, "'" + param + "' is not a texture parameter");
        }
        return this->Expect(";");
    }
    RenderState renderState = RenderState::NumRenderStates;
    SamplerState samplerState = SamplerState::NumSamplerStates;
    const bool known = sampler ? SamplerStateFromName(name.c_str(), &samplerState) : RenderStateFromName(name.c_str(), &renderState);
    if (!known)
    {
        return this->FailAt(nameToken, std::string("unknown ") + (sampler ? "sampler" : "render") + " state '" + name + "'");
    }
    // The id is the state's enumeration number; value stays 0 and param stays -1 until one of the
    // forms below fills them.
    EffectStateDesc state{sampler ? uint32_t(samplerState) : uint32_t(renderState), 0, -1};
    if (this->IsPunct("<"))
    {
        this->Next();
        const EffectToken& ref = this->Peek();
        std::string param;
        if (!this->Name(param, "a parameter name") || !this->Expect(">"))
        {
            return false;
        }
        state.param = this->FindParam(param);
        if (state.param < 0)
        {
            return this->FailAt(ref, "unknown parameter '" + param + "'");
        }
        const EffectParamDesc& p = this->desc->params[size_t(state.param)];
        // The parameter's value becomes the state's single word, so only a scalar that is not an
        // array is accepted.
        if (!IsScalar(p.type) || p.elements != 0)
        {
            return this->FailAt(ref, "state '" + name + "' needs a bool, int or float parameter, not '" + param + "'");
        }
    }
    else
    {
        // masks and numbers may join values with '|'
        const bool joins = !sampler &&
            (RenderStateKind(renderState) == StateKind::ColorMask || RenderStateKind(renderState) == StateKind::Int);
        for (int terms = 0;; ++terms)
        {
            if (terms > 0 && !joins)
            {
                return this->Fail("state '" + name + "' takes one value");
            }
            std::string text;
            // Signs are glued onto the value text, so "-1" reaches the value parser as one string.
            while (this->IsPunct("-") || this->IsPunct("+"))
            {
                text += this->Next().text;
            }
            const EffectToken& v = this->Peek();
            if (v.kind != EffectToken::Ident && v.kind != EffectToken::Number)
            {
                return this->Fail("expected a value of state '" + name + "'");
            }
            // The token's own text is passed, so a Number is parsed again from its spelling, such
            // as "0x0F".
            text += this->Next().text;
            uint32_t word = 0;
            const bool ok = sampler ? ParseSamplerStateValue(samplerState, text.c_str(), &word)
                                    : ParseRenderStateValue(renderState, text.c_str(), &word);
            if (!ok)
            {
                return this->FailAt(v, "'" + text + "' is not a value of state '" + name + "'");
            }
            // Terms are ORed, so terms parsing to 1 and 4 give 5; a state that does not join fails
            // at its second term.
            state.value |= word;
            if (!this->IsPunct("|"))
            {
                break;
            }
            this->Next();
        }
    }
    states.push_back(state);
    return this->Expect(";");
}

bool EffectParser::Code(std::vector<EffectSourceLine>& code)
{
    // The opening token's line and column mark where the block's text starts.
    const EffectToken open = this->Next();
    if (open.kind != EffectToken::Punct || open.text != "{")
    {
        return this->FailAt(open, "expected '{'");
    }
    // Braces are counted by token, so a brace inside a string literal is a String token and does
    // not count.
    int depth = 1;
    for (;;)
    {
        const EffectToken& t = this->Peek();
        if (t.kind == EffectToken::End)
        {
            // The error points at the opening brace, since End has no position of its own.
            return this->FailAt(open, "unterminated code block");
        }
        if (t.kind == EffectToken::Punct && t.text == "{")
        {
            ++depth;
        }
        else if (t.kind == EffectToken::Punct && t.text == "}" && --depth == 0)
        {
            break;
        }
        this->Next();
    }
    const EffectToken close = this->Next();
    const auto& lines = *this->lines;
    // The text is cut by column: after '{' on the first line, before '}' on the last, and whole
    // lines in between, so "vertex { x = 1; }" on one line yields " x = 1; ". Each piece keeps its
    // file and line for the #line mapping.
    for (int li = open.lineIndex; li <= close.lineIndex; ++li)
    {
        const EffectSourceLine& l = lines[size_t(li)];
        size_t from = li == open.lineIndex ? size_t(open.column) + 1 : 0;
        size_t to = li == close.lineIndex ? size_t(close.column) : l.text.size();
        code.push_back(EffectSourceLine{l.text.substr(from, to - from), l.file, l.line});
    }
    return true;
}
}
}
