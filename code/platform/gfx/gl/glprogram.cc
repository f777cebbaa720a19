/*
 * Builds GL programs from user GLSL by wrapping each source between a prelude and an epilogue. The
 * prelude declares the device's two std140 uniform blocks and renames the user's main. The
 * epilogue's own main calls the user's main, then applies the pixel shift and, where chosen, clip
 * distances or the alpha test. Build links the plain variant at once and records its uniforms and
 * attributes. NameFor links the alpha-test, clip-plane and combined variants on first request,
 * copying the plain program's current uniform values into them. Later uploads go to every linked
 * variant, and binding goes through the device's UseProgram cache.
 */
#include "platform/gfx/gl/glprogram.h"

#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/light.h"
#include "platform/gfx/vertexdeclaration.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform
{
namespace gfx
{
namespace
{
// Both stages get the same block declarations, so they agree on the layout of gfx_Device and
// gfx_Lights, which Link ties to fixed binding points.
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
    "#define main gfx_user_main\n"
    "#line 1\n";

// Redeclaring gl_ClipDistance with size 6 sets how many distances the clip epilogue writes.
const char* const clipPlanesPrelude =
    "out float gl_ClipDistance[6];\n"
    "#define main gfx_user_main\n"
    "#line 1\n";

// The half-pixel shift moves Direct3D's pixel centres onto GL's.
const char* const vertexEpilogue =
    "\n#undef main\n"
    "void main()\n"
    "{\n"
    "    gfx_user_main();\n"
    "    gl_Position.xy += gfx_PixelOffset.xy * gl_Position.w;\n"
    "}\n";

// Clip distances use the program's clip space, before the shift.
const char* const clipPlanesEpilogue =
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

// Fixed locations 0 to 3 tie each gfx_Color output to one draw buffer. The alpha-test epilogue
// reads gfx_Color0.
const char* const fragmentPrelude =
    "layout(location = 0) out vec4 gfx_Color0;\n"
    "layout(location = 1) out vec4 gfx_Color1;\n"
    "layout(location = 2) out vec4 gfx_Color2;\n"
    "layout(location = 3) out vec4 gfx_Color3;\n"
    "#define main gfx_user_main\n"
    "#line 1\n";

const char* const fragmentEpilogue =
    "\n#undef main\n"
    "void main()\n"
    "{\n"
    "    gfx_user_main();\n"
    "}\n";

// Alpha test on the 8-bit alpha, as the reference value is 0..255;
// gfx_AlphaTest = (enabled, comparison, reference, 0).
const char* const alphaTestEpilogue =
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
    // Returns the shader name, or 0 after appending the info log to `log` with a stage prefix and
    // deleting the shader.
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
        // At least one byte is allocated so &text[0] is valid when GL reports no log. The c_str()
        // below stops at the log's terminating nul.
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

// Shadow samplers are reported as Sampler2D. Any other unlisted GL type becomes Other, whose
// values LinkVariant does not copy.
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

/// Compiles and links one variant; 0 with the compiler's text in `log`.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource, bool alphaTest, bool clipPlanes,
            int maxAttributes, std::string* log)
{
    // Both stages are compiled before either is checked, so `log` gathers both stages' errors from
    // one build.
    GLuint vs = CompileShader(GL_VERTEX_SHADER, GLProgram::WrapVertexSource(vertexSource, clipPlanes), log);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, GLProgram::WrapFragmentSource(fragmentSource, alphaTest), log);
    if (!vs || !fs)
    {
        // GL ignores deleting name 0, so this has no effect for a stage that failed and is already
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations must be bound before glLinkProgram to take effect. Slots at or above
    // maxAttributes are left for the linker to place.
    for (const SemanticSlot& s : SemanticSlots())
    {
        if (s.slot < maxAttributes)
        {
            glBindAttribLocation(program, GLuint(s.slot), s.name);
        }
    }
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here. The linked program keeps its executable,
    // and the shader objects go when the program does.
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
        return 0;
    }
    // Each block goes to a fixed binding point so the device's buffers bound there feed every
    // program. A block the compiler dropped as unused has no index and is skipped.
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
    return program;
}

/// The location of element `i` of a uniform.
GLint ElementLocation(GLuint program, const UniformInfo& u, uint32_t i)
{
    // GL accepts the bare name for element 0, while element 2 of "weights" is looked up as
    // "weights[2]".
    if (i == 0)
    {
        return glGetUniformLocation(program, u.name.c_str());
    }
    return glGetUniformLocation(program, (u.name + "[" + std::to_string(i) + "]").c_str());
}
}

std::string GLProgram::WrapVertexSource(const std::string& body, bool clipPlanes)
{
    // The clip-plane prelude and epilogue replace the plain ones together, so gl_ClipDistance is
    // declared exactly when it is written.
    return std::string(commonPrelude) + (clipPlanes ? clipPlanesPrelude : vertexPrelude) + StripVersion(body) +
           (clipPlanes ? clipPlanesEpilogue : vertexEpilogue);
}

std::string GLProgram::WrapFragmentSource(const std::string& body, bool alphaTest)
{
    return std::string(commonPrelude) + fragmentPrelude + StripVersion(body) +
           (alphaTest ? alphaTestEpilogue : fragmentEpilogue);
}

std::unique_ptr<GLProgram> GLProgram::Build(GLDevice* device, const std::string& vertexSource,
                                            const std::string& fragmentSource, int maxAttributes,
                                            std::string* log)
{
    if (log)
    {
        // The log is cleared so it holds only this build's messages.
        log->clear();
    }
    // Only the plain variant is linked here; the other variants wait for NameFor.
    const GLuint program = Link(vertexSource, fragmentSource, false, false, maxAttributes, log);
    if (!program)
    {
        return nullptr;
    }

    std::vector<UniformInfo> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        GLuint index = GLuint(i);
        GLint blockIndex = -1;
        // Uniform block members are skipped, because their values come from the device's block
        // buffers rather than per-program uploads.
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
        // GL names arrays by their first element, so "weights[0]" with size 4 is stored as
        // "weights" with arraySize 4. This matches how ElementLocation builds element names.
        if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0)
        {
            u.name.resize(u.name.size() - 3);
        }
        u.type = TypeOf(type);
        u.arraySize = uint32_t(size);
        // The location is looked up with the name as GL gave it, which for an array is element 0.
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
        // Built-in inputs such as gl_VertexID are left out of the attribute list.
        if (strncmp(name, "gl_", 3) != 0)
        {
            attributes.push_back(name);
        }
    }
    std::unique_ptr<GLProgram> result(new GLProgram(device, program, std::move(uniforms), std::move(attributes)));
    // The sources and the attribute limit are kept so later variants link from the same inputs.
    result->vertexSource = vertexSource;
    result->fragmentSource = fragmentSource;
    result->maxAttributes = maxAttributes;
    return result;
}

GLProgram::GLProgram(GLDevice* device, GLuint name, std::vector<UniformInfo> uniforms,
                     std::vector<std::string> attributes)
    : Program(device, std::move(uniforms), std::move(attributes))
{
    // Variant 0 is the plain program and counts as tried, so NameFor never relinks it.
    this->variants[0].name = name;
    this->variants[0].tried = true;
}

GLProgram::~GLProgram()
{
    GLDevice* d = static_cast<GLDevice*>(this->device);
    for (const Variant& v : this->variants)
    {
        if (v.name)
        {
            // The device's bound-program cache drops the name before GL can reuse it.
            d->ProgramDeleted(v.name);
            glDeleteProgram(v.name);
        }
    }
}

GLuint GLProgram::NameFor(bool alphaTest, bool clipPlanes)
{
    // Each variant is linked at most once. If its link failed, the plain program is returned and
    // drawing goes ahead without the feature.
    const size_t index = VariantIndex(alphaTest, clipPlanes);
    if (!this->variants[index].tried)
    {
        this->LinkVariant(index);
    }
    return this->variants[index].name ? this->variants[index].name : this->variants[0].name;
}

void GLProgram::LinkVariant(size_t index)
{
    Variant& variant = this->variants[index];
    // The variant is marked tried before linking, so a failed link is not repeated on every draw.
    variant.tried = true;
    std::string log;
    const GLuint linked = Link(this->vertexSource, this->fragmentSource, (index & 1u) != 0, (index & 2u) != 0,
                               this->maxAttributes, &log);
    if (!linked)
    {
        // the sources linked without: only the device's own epilogues can fail here
        fprintf(stderr, "GLProgram: the %s could not be linked, drawing without: %s\n",
                (index & 2u) ? "clip planes" : "alpha test", log.c_str());
        return;
    }
    // the values set so far come along, element by element
    const GLuint plain = this->variants[0].name;
    // glUniform calls target the bound program, so the new variant is bound before values are
    // copied, and it stays bound afterwards.
    static_cast<GLDevice*>(this->device)->UseProgram(linked);
    const std::vector<UniformInfo>& uniforms = this->Uniforms();
    // Locations are kept in the same order as Uniforms(), so UploadToEveryVariant can index them
    // by a uniform's position.
    variant.locations.resize(uniforms.size());
    std::vector<float> floats;
    std::vector<int> ints;
    for (size_t i = 0; i < uniforms.size(); ++i)
    {
        const UniformInfo& u = uniforms[i];
        variant.locations[i] = glGetUniformLocation(linked, u.name.c_str());
        // a type the device does not upload has no value to carry
        if (u.type == UniformType::Other)
        {
            continue;
        }
        const uint32_t components = UniformComponents(u.type);
        for (uint32_t e = 0; e < u.arraySize; ++e)
        {
            // Each element is read from the plain program and written to the same element of the
            // variant. An element either program lacks is skipped. glGetUniform reads without
            // binding, so only the variant needs to be bound.
            const GLint from = ElementLocation(plain, u, e);
            const GLint to = ElementLocation(linked, u, e);
            if (from < 0 || to < 0)
            {
                continue;
            }
            if (IsIntUniformType(u.type))
            {
                ints.assign(components, 0);
                glGetUniformiv(plain, from, ints.data());
                this->UploadIntsAt(u.type, to, ints.data(), 1);
            }
            else
            {
                floats.assign(components, 0.0f);
                glGetUniformfv(plain, from, floats.data());
                this->UploadFloatsAt(u.type, to, floats.data(), 1);
            }
        }
    }
    // Setting the name makes the variant usable. Until then NameFor falls back to the plain
    // program and uploads skip this variant.
    variant.name = linked;
}

template <class UPLOAD>
void GLProgram::UploadToEveryVariant(const UniformInfo& u, UPLOAD upload)
{
    GLDevice* d = static_cast<GLDevice*>(this->device);
    // The plain program uses the location recorded in `u`; the other variants use their own
    // location tables.
    d->UseProgram(this->variants[0].name);
    upload(u.location);
    // The index is `u`'s position in Uniforms(), so `u` must refer to an element of that vector,
    // not a copy.
    const size_t index = size_t(&u - this->Uniforms().data());
    assert(index < this->Uniforms().size() && "uniforms are the program's own");
    for (size_t v = 1; v < 4; ++v)
    {
        // Variants not linked yet are skipped. They pick up the current values from the plain
        // program when LinkVariant runs.
        if (this->variants[v].name)
        {
            d->UseProgram(this->variants[v].name);
            upload(this->variants[v].locations[index]);
        }
    }
}

void GLProgram::UploadFloats(const UniformInfo& u, const float* data, uint32_t elements)
{
    // `elements` counts array elements, not floats: two vec4 elements mean 8 floats in `data`.
    this->UploadToEveryVariant(u, [&](GLint location) { UploadFloatsAt(u.type, location, data, elements); });
}

void GLProgram::UploadInts(const UniformInfo& u, const int* data, uint32_t elements)
{
    this->UploadToEveryVariant(u, [&](GLint location) { UploadIntsAt(u.type, location, data, elements); });
}

void GLProgram::UploadFloatsAt(UniformType type, GLint location, const float* data, uint32_t elements)
{
    GLsizei n = GLsizei(elements);
    switch (type)
    {
    case UniformType::Float: glUniform1fv(location, n, data); break;
    case UniformType::Vec2: glUniform2fv(location, n, data); break;
    case UniformType::Vec3: glUniform3fv(location, n, data); break;
    case UniformType::Vec4: glUniform4fv(location, n, data); break;
    // Matrices are passed untransposed, so `data` must already be in GL's column-major order.
    case UniformType::Mat2: glUniformMatrix2fv(location, n, GL_FALSE, data); break;
    case UniformType::Mat3: glUniformMatrix3fv(location, n, GL_FALSE, data); break;
    case UniformType::Mat4: glUniformMatrix4fv(location, n, GL_FALSE, data); break;
    // Integer, boolean, sampler and Other types upload nothing through this path.
    default: break;
    }
}

void GLProgram::UploadIntsAt(UniformType type, GLint location, const int* data, uint32_t elements)
{
    GLsizei n = GLsizei(elements);
    // The call is chosen by component count, so int and bool types of the same width share a call.
    // A count outside 1 to 4 uploads nothing.
    switch (UniformComponents(type))
    {
    case 1: glUniform1iv(location, n, data); break;
    case 2: glUniform2iv(location, n, data); break;
    case 3: glUniform3iv(location, n, data); break;
    case 4: glUniform4iv(location, n, data); break;
    default: break;
    }
}
}
}
