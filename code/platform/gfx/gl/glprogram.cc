#include "platform/gfx/gl/glprogram.h"

#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/light.h"
#include "platform/gfx/vertexdeclaration.h"

#include <cstring>
#include <vector>

namespace platform
{
namespace gfx
{
namespace
{
const char* const commonPrelude =
    "#version 330 core\n"
    "layout(std140) uniform gfx_Device {\n"
    "    vec4 gfx_PixelOffset;\n"
    "    vec4 gfx_AlphaTest;\n"
    "    vec4 gfx_ClipPlane[6];\n"
    "};\n"
    "struct gfx_LightData {\n"
    "    vec4 diffuse;\n"
    "    vec4 specular;\n"
    "    vec4 ambient;\n"
    "    vec4 position;\n"
    "    vec4 direction;\n"
    "    vec4 attenuation;\n"
    "    vec4 cone;\n"
    "};\n"
    "layout(std140) uniform gfx_Lights {\n"
    "    vec4 gfx_Ambient;\n"
    "    gfx_LightData gfx_Light[8];\n"
    "};\n";

const char* const vertexPrelude =
    "out float gl_ClipDistance[6];\n"
    "#define main gfx_user_main\n"
    "#line 1\n";

// Clip distances use the program's clip space; the half-pixel shift then
// moves Direct3D's pixel centres onto GL's.
const char* const vertexEpilogue =
    "\n#undef main\n"
    "void main()\n"
    "{\n"
    "    gfx_user_main();\n"
    "    gl_ClipDistance[0] = dot(gl_Position, gfx_ClipPlane[0]);\n"
    "    gl_ClipDistance[1] = dot(gl_Position, gfx_ClipPlane[1]);\n"
    "    gl_ClipDistance[2] = dot(gl_Position, gfx_ClipPlane[2]);\n"
    "    gl_ClipDistance[3] = dot(gl_Position, gfx_ClipPlane[3]);\n"
    "    gl_ClipDistance[4] = dot(gl_Position, gfx_ClipPlane[4]);\n"
    "    gl_ClipDistance[5] = dot(gl_Position, gfx_ClipPlane[5]);\n"
    "    gl_Position.xy += gfx_PixelOffset.xy * gl_Position.w;\n"
    "}\n";

const char* const fragmentPrelude =
    "layout(location = 0) out vec4 gfx_Color0;\n"
    "layout(location = 1) out vec4 gfx_Color1;\n"
    "layout(location = 2) out vec4 gfx_Color2;\n"
    "layout(location = 3) out vec4 gfx_Color3;\n"
    "#define main gfx_user_main\n"
    "#line 1\n";

// Alpha test on the 8-bit alpha, as the reference value is 0..255;
// gfx_AlphaTest = (enabled, comparison, reference, 0).
const char* const fragmentEpilogue =
    "\n#undef main\n"
    "void main()\n"
    "{\n"
    "    gfx_user_main();\n"
    "    if (gfx_AlphaTest.x != 0.0) {\n"
    "        float a = floor(clamp(gfx_Color0.a, 0.0, 1.0) * 255.0 + 0.5);\n"
    "        float r = gfx_AlphaTest.z;\n"
    "        int f = int(gfx_AlphaTest.y);\n"
    "        bool pass = f == 8 || (f == 2 && a < r) || (f == 3 && a == r) || (f == 4 && a <= r) ||\n"
    "                    (f == 5 && a > r) || (f == 6 && a != r) || (f == 7 && a >= r);\n"
    "        if (!pass) discard;\n"
    "    }\n"
    "}\n";

std::string StripVersion(const std::string& body)
{
    size_t start = body.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && body.compare(start, 8, "#version") == 0)
    {
        size_t end = body.find('\n', start);
        // keep the line count so compiler messages point at the right line
        return end == std::string::npos ? std::string() : "\n" + body.substr(end + 1);
    }
    return body;
}

GLuint CompileShader(GLenum stage, const std::string& source, std::string* log)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, &text[0]);
        if (log)
        {
            *log += (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ");
            *log += text.c_str();
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

UniformType TypeOf(GLenum t)
{
    switch (t)
    {
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_VEC2: return UniformType::Vec2;
    case GL_FLOAT_VEC3: return UniformType::Vec3;
    case GL_FLOAT_VEC4: return UniformType::Vec4;
    case GL_INT: return UniformType::Int;
    case GL_INT_VEC2: return UniformType::IVec2;
    case GL_INT_VEC3: return UniformType::IVec3;
    case GL_INT_VEC4: return UniformType::IVec4;
    case GL_BOOL: return UniformType::Bool;
    case GL_BOOL_VEC2: return UniformType::BVec2;
    case GL_BOOL_VEC3: return UniformType::BVec3;
    case GL_BOOL_VEC4: return UniformType::BVec4;
    case GL_FLOAT_MAT2: return UniformType::Mat2;
    case GL_FLOAT_MAT3: return UniformType::Mat3;
    case GL_FLOAT_MAT4: return UniformType::Mat4;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return UniformType::Sampler2D;
    case GL_SAMPLER_CUBE: return UniformType::SamplerCube;
    case GL_SAMPLER_3D: return UniformType::Sampler3D;
    default: return UniformType::Other;
    }
}
}

std::string GLProgram::WrapVertexSource(const std::string& body)
{
    return std::string(commonPrelude) + vertexPrelude + StripVersion(body) + vertexEpilogue;
}

std::string GLProgram::WrapFragmentSource(const std::string& body)
{
    return std::string(commonPrelude) + fragmentPrelude + StripVersion(body) + fragmentEpilogue;
}

std::unique_ptr<GLProgram> GLProgram::Build(GLDevice* device, const std::string& vertexSource,
                                            const std::string& fragmentSource, int maxAttributes,
                                            std::string* log)
{
    if (log)
    {
        log->clear();
    }
    GLuint vs = CompileShader(GL_VERTEX_SHADER, WrapVertexSource(vertexSource), log);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, WrapFragmentSource(fragmentSource), log);
    if (!vs || !fs)
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    for (const SemanticSlot& s : SemanticSlots())
    {
        if (s.slot < maxAttributes)
        {
            glBindAttribLocation(program, GLuint(s.slot), s.name);
        }
    }
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, &text[0]);
        if (log)
        {
            *log += "link: ";
            *log += text.c_str();
        }
        glDeleteProgram(program);
        return nullptr;
    }
    GLuint block = glGetUniformBlockIndex(program, "gfx_Device");
    if (block != GL_INVALID_INDEX)
    {
        glUniformBlockBinding(program, block, DeviceBlockBinding);
    }
    block = glGetUniformBlockIndex(program, "gfx_Lights");
    if (block != GL_INVALID_INDEX)
    {
        glUniformBlockBinding(program, block, LightBlockBinding);
    }

    std::vector<UniformInfo> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        GLuint index = GLuint(i);
        GLint blockIndex = -1;
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
        if (blockIndex != -1)
        {
            continue;
        }
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, index, sizeof(name), nullptr, &size, &type, name);
        UniformInfo u;
        u.name = name;
        if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0)
        {
            u.name.resize(u.name.size() - 3);
        }
        u.type = TypeOf(type);
        u.arraySize = uint32_t(size);
        u.location = glGetUniformLocation(program, name);
        uniforms.push_back(u);
    }
    std::vector<std::string> attributes;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        if (strncmp(name, "gl_", 3) != 0)
        {
            attributes.push_back(name);
        }
    }
    return std::unique_ptr<GLProgram>(new GLProgram(device, program, std::move(uniforms), std::move(attributes)));
}

GLProgram::GLProgram(GLDevice* device, GLuint name, std::vector<UniformInfo> uniforms,
                     std::vector<std::string> attributes)
    : Program(device, std::move(uniforms), std::move(attributes)), name(name)
{
}

GLProgram::~GLProgram()
{
    static_cast<GLDevice*>(this->device)->ProgramDeleted(this->name);
    glDeleteProgram(this->name);
}

void GLProgram::UploadFloats(const UniformInfo& u, const float* data, uint32_t elements)
{
    static_cast<GLDevice*>(this->device)->UseProgram(this->name);
    GLsizei n = GLsizei(elements);
    switch (u.type)
    {
    case UniformType::Float: glUniform1fv(u.location, n, data); break;
    case UniformType::Vec2: glUniform2fv(u.location, n, data); break;
    case UniformType::Vec3: glUniform3fv(u.location, n, data); break;
    case UniformType::Vec4: glUniform4fv(u.location, n, data); break;
    case UniformType::Mat2: glUniformMatrix2fv(u.location, n, GL_FALSE, data); break;
    case UniformType::Mat3: glUniformMatrix3fv(u.location, n, GL_FALSE, data); break;
    case UniformType::Mat4: glUniformMatrix4fv(u.location, n, GL_FALSE, data); break;
    default: break;
    }
}

void GLProgram::UploadInts(const UniformInfo& u, const int* data, uint32_t elements)
{
    static_cast<GLDevice*>(this->device)->UseProgram(this->name);
    GLsizei n = GLsizei(elements);
    switch (UniformComponents(u.type))
    {
    case 1: glUniform1iv(u.location, n, data); break;
    case 2: glUniform2iv(u.location, n, data); break;
    case 3: glUniform3iv(u.location, n, data); break;
    case 4: glUniform4iv(u.location, n, data); break;
    default: break;
    }
}
}
}
