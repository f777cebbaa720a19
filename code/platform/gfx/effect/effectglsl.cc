//------------------------------------------------------------------------------
//  EffectGlsl
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectglsl.h"

#include <cstring>
#include <regex>

namespace platform
{
namespace gfx
{
namespace
{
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
    return "sampler2D";
}

std::string EffectGlsl::StageSource(const EffectDesc& desc, const std::vector<EffectSourceLine>& stage)
{
    std::string out = "#line 1\n";
    for (const EffectParamDesc& p : desc.params)
    {
        if (p.type == EffectParamType::Texture)
        {
            continue;
        }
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
    AppendLines(out, desc.common);
    AppendLines(out, stage);
    return out;
}

std::string EffectGlsl::MapLog(const std::string& log, const std::vector<std::string>& files)
{
    // "S:L(C): text" (Mesa) and "ERROR: S:L: text" (other drivers)
    static const std::regex mesa(R"(^(\d+):(\d+)\(\d+\): (.*)$)");
    static const std::regex other(R"(^(ERROR|WARNING): (\d+):(\d+): (.*)$)");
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
        std::smatch m;
        std::string source;
        std::string lineNo;
        std::string text;
        if (std::regex_match(line, m, mesa))
        {
            source = m[1];
            lineNo = m[2];
            text = m[3];
        }
        else if (std::regex_match(line, m, other))
        {
            source = m[2];
            lineNo = m[3];
            text = (m[1] == "ERROR" ? "error: " : "warning: ") + m[4].str();
        }
        if (source.empty())
        {
            out += line + "\n";
            continue;
        }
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
