#include "platform/gfx/null/nullprogram.h"

#include "platform/gfx/null/nulldevice.h"

#include <regex>

namespace platform
{
namespace gfx
{
namespace
{
std::string StripComments(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/')
        {
            while (i < s.size() && s[i] != '\n')
            {
                ++i;
            }
            out += '\n';
        }
        else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 1;
            out += ' ';
        }
        else
        {
            out += s[i];
        }
    }
    return out;
}

UniformType TypeOf(const std::string& t)
{
    static const std::map<std::string, UniformType> types = {
        {"float", UniformType::Float},   {"vec2", UniformType::Vec2},
        {"vec3", UniformType::Vec3},     {"vec4", UniformType::Vec4},
        {"int", UniformType::Int},       {"ivec2", UniformType::IVec2},
        {"ivec3", UniformType::IVec3},   {"ivec4", UniformType::IVec4},
        {"bool", UniformType::Bool},     {"bvec2", UniformType::BVec2},
        {"bvec3", UniformType::BVec3},   {"bvec4", UniformType::BVec4},
        {"mat2", UniformType::Mat2},     {"mat3", UniformType::Mat3},
        {"mat4", UniformType::Mat4},     {"sampler2D", UniformType::Sampler2D},
        {"samplerCube", UniformType::SamplerCube}, {"sampler3D", UniformType::Sampler3D},
    };
    auto it = types.find(t);
    return it == types.end() ? UniformType::Other : it->second;
}
}

void NullProgram::ParseSources(const std::string& vertexSource, const std::string& fragmentSource,
                               std::vector<UniformInfo>* uniforms, std::vector<std::string>* attributes)
{
    static const std::regex uniformDecl(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    static const std::regex inputDecl(R"((?:^|[;\n}])\s*(?:layout\s*\([^)]*\)\s*)?in\s+\w+\s+(\w+)\s*;)");
    int nextLocation = 0;
    for (const std::string* source : {&vertexSource, &fragmentSource})
    {
        std::string text = StripComments(*source);
        for (std::sregex_iterator it(text.begin(), text.end(), uniformDecl), end; it != end; ++it)
        {
            const std::smatch& m = *it;
            std::string name = m[2].str();
            bool known = false;
            for (const UniformInfo& u : *uniforms)
            {
                known = known || u.name == name;
            }
            if (known)
            {
                continue;
            }
            UniformInfo u;
            u.name = name;
            u.type = TypeOf(m[1].str());
            u.arraySize = m[3].matched ? uint32_t(std::stoul(m[3].str())) : 1;
            u.location = nextLocation;
            nextLocation += int(u.arraySize);
            uniforms->push_back(u);
        }
    }
    std::string vertexText = StripComments(vertexSource);
    for (std::sregex_iterator it(vertexText.begin(), vertexText.end(), inputDecl), end; it != end; ++it)
    {
        attributes->push_back((*it)[1].str());
    }
}

NullProgram::NullProgram(NullDevice* device, std::vector<UniformInfo> uniforms,
                         std::vector<std::string> attributes)
    : Program(device, std::move(uniforms), std::move(attributes))
{
}

const std::vector<float>* NullProgram::FloatValue(const std::string& name) const
{
    auto it = this->floats.find(name);
    return it == this->floats.end() ? nullptr : &it->second;
}

const std::vector<int>* NullProgram::IntValue(const std::string& name) const
{
    auto it = this->ints.find(name);
    return it == this->ints.end() ? nullptr : &it->second;
}

void NullProgram::UploadFloats(const UniformInfo& u, const float* data, uint32_t elements)
{
    ++this->numUploads;
    this->floats[u.name].assign(data, data + size_t(elements) * UniformComponents(u.type));
    NullDevice* d = static_cast<NullDevice*>(this->device);
    if (d && d->IsRecording())
    {
        d->Record("Uniform(" + u.name + ")");
    }
}

void NullProgram::UploadInts(const UniformInfo& u, const int* data, uint32_t elements)
{
    ++this->numUploads;
    this->ints[u.name].assign(data, data + size_t(elements) * UniformComponents(u.type));
    NullDevice* d = static_cast<NullDevice*>(this->device);
    if (d && d->IsRecording())
    {
        d->Record("Uniform(" + u.name + ")");
    }
}
}
}
