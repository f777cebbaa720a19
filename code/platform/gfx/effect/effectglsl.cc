//------------------------------------------------------------------------------
//  EffectGlsl
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectglsl.h"

#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
/// The digits at s[p], moving p past them.
std::string Digits(const std::string& s, size_t& p)
{
    // Returns an empty string and leaves p unchanged when s[p] is not a digit or p is at the end;
    // the caller takes that emptiness as a failed match.
    size_t start = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
    {
        ++p;
    }
    return s.substr(start, p - start);
}

/// Files past this many share the generated code's numbers.
const int MaxFiles = 20000;

long long Encode(int file, int line)
{
    if (file + 1 >= MaxFiles || line >= EffectGlsl::LineBase || line < 0)
    {
        return line < EffectGlsl::LineBase && line >= 0 ? line : 0;
    }
    return (long long)(file + 1) * EffectGlsl::LineBase + line;
}

// Writes a #line only where the position jumps, meaning a new file or a line other than the one
// expected after the previous text, so a run of consecutive lines needs one directive.
void AppendLines(std::string& out, const std::vector<EffectSourceLine>& lines)
{
    int file = -1;
    int next = -1;
    for (const EffectSourceLine& l : lines)
    {
        if (l.file != file || l.line != next)
        {
            out += "#line " + std::to_string(Encode(l.file, l.line)) + "\n";
        }
        out += l.text + "\n";
        file = l.file;
        // a macro call joined over several lines counts them all
        int newlines = 0;
        for (char c : l.text)
        {
            newlines += c == '\n' ? 1 : 0;
        }
        next = l.line + newlines + 1;
    }
}
}

const char* EffectGlsl::TypeName(EffectParamType type)
{
    switch (type)
    {
        case EffectParamType::Bool:
            return "bool";
        case EffectParamType::Int:
            return "int";
        case EffectParamType::Float:
            return "float";
        case EffectParamType::Float2:
            return "vec2";
        case EffectParamType::Float3:
            return "vec3";
        case EffectParamType::Float4:
            return "vec4";
        case EffectParamType::Float4x4:
            return "mat4";
        case EffectParamType::Texture:
            break;
    }
    // Textures get no GLSL uniform of their own; StageSource skips them and declares their
    // samplers instead.
    return "";
}

const char* EffectGlsl::SamplerTypeName(EffectSamplerType type)
{
    switch (type)
    {
        case EffectSamplerType::Sampler2D:
            return "sampler2D";
        case EffectSamplerType::Sampler3D:
            return "sampler3D";
        case EffectSamplerType::SamplerCube:
            return "samplerCube";
    }
    // Reached only for a value outside the enumeration.
    return "sampler2D";
}

std::string EffectGlsl::StageSource(const EffectDesc& desc, const std::vector<EffectSourceLine>& stage)
{
    // The declarations come before any #line of the effect, so compiler messages about them carry
    // numbers below LineBase and MapLog reports them as generated code.
    std::string out = "#line 1\n";
    for (const EffectParamDesc& p : desc.params)
    {
        if (p.type == EffectParamType::Texture)
        {
            continue;
        }
        // A float4x4 array of 3 named World becomes "uniform mat4 World[3];".
        out += std::string("uniform ") + TypeName(p.type) + " " + p.name;
        if (p.elements > 0)
        {
            out += "[" + std::to_string(p.elements) + "]";
        }
        out += ";\n";
    }
    for (const EffectSamplerDesc& s : desc.samplers)
    {
        out += std::string("uniform ") + SamplerTypeName(s.type) + " " + s.name + ";\n";
    }
    // The glsl blocks go before the stage's own code, so the stage can use what they declare.
    AppendLines(out, desc.common);
    AppendLines(out, stage);
    return out;
}

std::string EffectGlsl::MapLog(const std::string& log, const std::vector<std::string>& files)
{
    std::string out;
    size_t pos = 0;
    while (pos < log.size())
    {
        size_t end = log.find('\n', pos);
        std::string line = log.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? log.size() : end + 1;
        // the device names the stage before the compiler's text
        for (const char* stage : {"vertex shader: ", "fragment shader: "})
        {
            if (line.compare(0, strlen(stage), stage) == 0)
            {
                line.erase(0, strlen(stage));
            }
        }
        if (line.empty())
        {
            continue;
        }
        // "S:L(C): text" (Mesa) and "ERROR: S:L: text" (other drivers)
        std::string prefix;
        size_t p = 0;
        // In this form the severity comes before the position, so it is kept as a prefix and put
        // back before the text; the Mesa form carries the severity inside the text.
        if (line.compare(0, 7, "ERROR: ") == 0 || line.compare(0, 9, "WARNING: ") == 0)
        {
            prefix = line[0] == 'E' ? "error: " : "warning: ";
            p = line[0] == 'E' ? 7 : 9;
        }
        std::string lineNo;
        // The first number is the source string number and is not used; only the line number after
        // the colon is mapped.
        bool matched = Digits(line, p).size() > 0 && p < line.size() && line[p] == ':';
        if (matched)
        {
            ++p;
            lineNo = Digits(line, p);
            matched = !lineNo.empty();
        }
        if (matched && prefix.empty())
        {
            // the column
            matched = p < line.size() && line[p] == '(';
            ++p;
            matched = matched && !Digits(line, p).empty() && p < line.size() && line[p] == ')';
            ++p;
        }
        matched = matched && line.compare(p, 2, ": ") == 0;
        // Lines in neither form pass through unchanged.
        if (!matched)
        {
            out += line + "\n";
            continue;
        }
        const std::string text = prefix + line.substr(p + 2);
        const long long number = lineNo.size() > 12 ? 0 : std::stoll(lineNo);
        const long long index = number / LineBase;
        const bool known = index >= 1 && size_t(index) <= files.size();
        const std::string file = known ? files[size_t(index - 1)] : "(generated code)";
        out += file + "(" + std::to_string(known ? number % LineBase : number) + "): " + text + "\n";
    }
    return out;
}
}
}
