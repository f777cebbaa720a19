#ifndef BENCH_SUPPORT_RAWSTAGEFRAME_H
#define BENCH_SUPPORT_RAWSTAGEFRAME_H
//------------------------------------------------------------------------------
//  The raw GL side of the stage-frame benchmark: a plain program of our own
//  that draws the frame the game drew, from the same files of the export
//  tree. The game's frame is described to it (Scene: the camera, the
//  lights, every draw in the game's order with its shader, mesh file and
//  group, texture files, model matrix and material values, the post pass's
//  technique and values); it reads each mesh and texture file once, with
//  code of its own and the image library, and then draws every frame:
//
//    - into an off-screen picture with a depth buffer: each draw with a
//      program of its own for the draw's shader ("hull": lit, shining,
//      glowing meshes; "facets": the same of flat faces that share their
//      corners, each face's normal worked out from its plane; "additive":
//      glows added without depth writes; "space": the sky dome at the far
//      plane with its cloud and star cubes), doing the same arithmetic as
//      the game's shader of that name;
//    - onto a second framebuffer the post pass's grading (with the bloom's
//      four taps and the grain tile when its technique has them).
//
//  Matrices and clip space are the game's (row vectors, depth 0..1, row 0
//  at the top: glClipControl), so the two pictures match. A draw with a
//  shader it has no program for fails Load(): a new kind of draw needs a
//  program here too. It runs in the gfx server's GL context: the caller
//  tells the GL device afterwards that its bindings moved
//  (GLDevice::InvalidateGLState).
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/gl/glinc.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rawstageframe
{
/// a light as the game applied it
struct Light
{
    bool directional = true;
    /// the world position, or for a directional light the direction to it
    vector3 position;
    float range = 1000.0f;
    vector4 diffuse;
    vector4 specular;
    vector4 ambient;
};

/// one draw of the game's frame
struct Draw
{
    /// the render path's shader alias
    std::string shader;
    /// the mesh file and group as the object file names them ("meshes:...")
    std::string mesh;
    int group = 0;
    /// DiffMap0, or CubeMap0 and CubeMap1 ("textures:...")
    std::string textures[2];
    matrix44 model;
    vector4 matDiffuse = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 matSpecular = vector4(0.4f, 0.4f, 0.4f, 1.0f);
    vector4 matEmissive = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 color0;
    float matSpecularPower = 24.0f;
    float intensity0 = 1.0f;
    /// the game's cull mode: 1 none, 2 clockwise faces, 3 counter-clockwise
    int cullMode = 2;
    /// a lit draw's light (an index into Scene::lights), else -1
    int light = -1;
    /// a later light of the same shape adds to the first
    bool addsLight = false;
};

/// the full-screen pass after the scene
struct Post
{
    bool drawn = false;
    bool bloom = false;
    bool grain = false;
    float saturation = 1.0f;
    vector4 balance = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 luminance = vector4(0.299f, 0.587f, 0.114f, 0.0f);
    float bloomScale = 0.0f;
    float brightPassThreshold = 1.0f;
    float brightPassOffset = 1.0f;
    float noiseIntensity = 0.0f;
    float noiseScale = 10.0f;
    float noiseFrequency = 25.0f;
    vector4 fogColor;
    /// the grain tile ("textures:...")
    std::string grainMap;
};

/// what the game's frame drew, in its order
struct Scene
{
    matrix44 view;
    matrix44 projection;
    vector3 eye;
    float time = 0.0f;
    std::vector<Light> lights;
    std::vector<Draw> draws;
    Post post;
};

class Frame
{
public:
    /// exportDir: the export tree (ends in '/')
    Frame(const std::string& exportDir, int width, int height) : exportDir(exportDir), width(width), height(height)
    {
        this->hull = MakeProgram(HullVertex(false), HullFragment(false));
        this->facets = MakeProgram(HullVertex(true), HullFragment(true));
        this->additive = MakeProgram(AdditiveVertex(), AdditiveFragment());
        this->space = MakeProgram(SpaceVertex(), SpaceFragment());
        for (int i = 0; i < 4; i++)
        {
            this->post[i] = MakeProgram(PostVertex(), PostFragment(0 != (i & 2), 0 != (i & 1)));
        }
        glGenVertexArrays(1, &this->quadVao);
        glGenSamplers(NumSamplers, this->samplers);
        const GLint samplerStates[NumSamplers][3] = {
            {GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},        // a hull's diffuse map
            {GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}, // a glow's map
            {GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},               // the sky's cubes, the scene picture
            {GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST},             // the bloom's taps
            {GL_REPEAT, GL_NEAREST, GL_NEAREST},                    // the grain tile
        };
        for (int i = 0; i < NumSamplers; i++)
        {
            glSamplerParameteri(this->samplers[i], GL_TEXTURE_WRAP_S, samplerStates[i][0]);
            glSamplerParameteri(this->samplers[i], GL_TEXTURE_WRAP_T, samplerStates[i][0]);
            glSamplerParameteri(this->samplers[i], GL_TEXTURE_WRAP_R, samplerStates[i][0]);
            glSamplerParameteri(this->samplers[i], GL_TEXTURE_MIN_FILTER, samplerStates[i][1]);
            glSamplerParameteri(this->samplers[i], GL_TEXTURE_MAG_FILTER, samplerStates[i][2]);
        }

        // the scene picture the post pass reads, and the screen it writes
        glGenTextures(1, &this->scenePicture);
        glBindTexture(GL_TEXTURE_2D, this->scenePicture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenRenderbuffers(2, this->buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(2, this->fbos);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[0]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, this->scenePicture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, this->buffers[0]);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->buffers[1]);
    }
    ~Frame()
    {
        glDeleteFramebuffers(2, this->fbos);
        glDeleteRenderbuffers(2, this->buffers);
        glDeleteTextures(1, &this->scenePicture);
        for (auto& texture : this->textures)
        {
            glDeleteTextures(1, &texture.second);
        }
        for (auto& mesh : this->meshFiles)
        {
            glDeleteBuffers(2, mesh.second.buffers);
            glDeleteVertexArrays(1, &mesh.second.vao);
        }
        glDeleteSamplers(NumSamplers, this->samplers);
        glDeleteVertexArrays(1, &this->quadVao);
        for (const Program* program : {&this->hull, &this->facets, &this->additive, &this->space, &this->post[0],
                                       &this->post[1], &this->post[2], &this->post[3]})
        {
            glDeleteProgram(program->id);
        }
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    /// reads the meshes and textures of the scene not read yet and finds
    /// each draw's program, vertex array and textures; false, with the
    /// reason, for a file that does not read or a draw of a shader without
    /// a program here
    bool Load(const Scene& scene, std::string* error)
    {
        this->prepared.clear();
        for (const rawstageframe::Draw& draw : scene.draws)
        {
            Prepared p;
            p.program = this->ProgramOf(draw.shader);
            if (!p.program)
            {
                *error = "no raw program for the shader '" + draw.shader + "'";
                return false;
            }
            if (!this->Mesh(draw.mesh, draw.group, &p, error))
            {
                return false;
            }
            for (int i = 0; i < 2; i++)
            {
                if (!draw.textures[i].empty() && !this->Texture(draw.textures[i], &p.textures[i], error))
                {
                    return false;
                }
            }
            this->prepared.push_back(p);
        }
        return !scene.post.drawn || this->Texture(scene.post.grainMap, &this->grainMap, error);
    }

    /// the frame: the draws into the scene picture, the post pass onto the
    /// screen; waits for GL. Load() has prepared the scene.
    void Draw(const Scene& scene)
    {
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[0]);
        glViewport(0, 0, this->width, this->height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glFrontFace(GL_CW);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

        const matrix44 viewProjection = scene.view * scene.projection;
        const Program* program = nullptr;
        int light = -1;
        int cullMode = -1;
        bool blend = false;
        GLuint vao = 0;
        for (size_t i = 0; i < scene.draws.size(); i++)
        {
            const rawstageframe::Draw& draw = scene.draws[i];
            const Prepared& p = this->prepared[i];
            if (p.program != program)
            {
                program = p.program;
                light = -1;
                cullMode = -1;
                blend = program == &this->additive;
                this->UseProgram(*program, scene.eye);
            }
            const GLint* at = program->at;
            if (draw.light != light && draw.light >= 0)
            {
                light = draw.light;
                SetLight(*program, scene.lights[size_t(light)]);
            }
            if (this->IsLit(*program))
            {
                if (draw.cullMode != cullMode)
                {
                    cullMode = draw.cullMode;
                    SetCull(cullMode);
                }
                if (draw.addsLight != blend)
                {
                    blend = draw.addsLight;
                    EnableIf(GL_BLEND, blend);
                }
                glUniform4fv(at[MatSpecular], 1, &draw.matSpecular.x);
                glUniform1f(at[MatSpecularPower], draw.matSpecularPower);
                glUniform4fv(at[MatEmissive], 1, &draw.matEmissive.x);
                glUniform4fv(at[Color0], 1, &draw.color0.x);
            }
            else if (program == &this->space)
            {
                glUniform1f(at[Intensity0], draw.intensity0);
            }
            glUniform4fv(at[MatDiffuse], 1, &draw.matDiffuse.x);
            const GLenum target = program == &this->space ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            for (int t = 0; t < 2 && p.textures[t]; t++)
            {
                glActiveTexture(GL_TEXTURE0 + GLenum(t));
                glBindTexture(target, p.textures[t]);
            }
            const matrix44 mvp = draw.model * viewProjection;
            glUniformMatrix4fv(at[Model], 1, GL_FALSE, &draw.model.m[0][0]);
            glUniformMatrix4fv(at[ModelViewProjection], 1, GL_FALSE, &mvp.m[0][0]);
            if (p.vao != vao)
            {
                vao = p.vao;
                glBindVertexArray(vao);
            }
            glDrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(p.first) * sizeof(uint16_t)));
        }

        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[1]);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (scene.post.drawn)
        {
            this->DrawPost(scene.post, scene.time);
        }
        glBindVertexArray(0);
        glFinish();
    }

    /// the last frame's screen, BGRA, row 0 at the top
    std::vector<uint32_t> Picture() const
    {
        std::vector<uint32_t> pixels(size_t(this->width) * size_t(this->height));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, this->fbos[1]);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, this->width, this->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels;
    }

private:
    enum
    {
        HullSampler,
        GlowSampler,
        LinearClampSampler,
        PointClampSampler,
        GrainSampler,
        NumSamplers
    };

    /// the uniforms of the programs
    enum Uniform
    {
        Model,
        ModelViewProjection,
        EyePos,
        LightPos,
        LightType,
        LightRange,
        LightAmbient,
        LightDiffuse,
        LightSpecular,
        MatDiffuse,
        MatSpecular,
        MatSpecularPower,
        MatEmissive,
        Color0,
        Intensity0,
        Saturation,
        Color1,
        Intensity1,
        Intensity2,
        Intensity3,
        Scale,
        Frequency,
        FogColor,
        Time,
        DisplayResolution,
        HalfPixelSize,
        DiffMap,
        CloudMap,
        StarMap,
        SceneMap,
        BloomMap,
        GrainMap,
        PixelOffset,
        NumUniforms
    };

    /// a linked program and its uniforms' locations (-1: it has none)
    struct Program
    {
        GLuint id = 0;
        GLint at[NumUniforms] = {};
    };

    /// what a draw binds, found by Load()
    struct Prepared
    {
        const Program* program = nullptr;
        GLuint vao = 0;
        GLsizei first = 0;
        GLsizei count = 0;
        GLuint textures[2] = {0, 0};
    };

    /// a mesh file's vertex array and buffers, and its groups' index
    /// ranges (first index, number of indices)
    struct MeshFile
    {
        GLuint vao = 0;
        GLuint buffers[2] = {0, 0};
        std::vector<std::pair<GLsizei, GLsizei>> groups;
    };

    const Program* ProgramOf(const std::string& shader) const
    {
        if ("hull" == shader)
        {
            return &this->hull;
        }
        if ("facets" == shader)
        {
            return &this->facets;
        }
        if ("additive" == shader)
        {
            return &this->additive;
        }
        return "space" == shader ? &this->space : nullptr;
    }

    /// a program's per-frame state: the render states of its shader, its
    /// samplers, the eye
    void UseProgram(const Program& program, const vector3& eye)
    {
        glUseProgram(program.id);
        // as the game's GL device draws: Direct3D's pixel centres, half a
        // pixel right and (a 1/128 pixel short of) half a pixel down
        glUniform2f(program.at[PixelOffset], 1.0f / float(this->width),
                    -(1.0f - 1.0f / 128.0f) / float(this->height));
        if (this->IsLit(program))
        {
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glBindSampler(0, this->samplers[HullSampler]);
            glUniform1i(program.at[DiffMap], 0);
            glUniform4f(program.at[EyePos], eye.x, eye.y, eye.z, 1.0f);
        }
        else if (&program == &this->additive)
        {
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBindSampler(0, this->samplers[GlowSampler]);
            glUniform1i(program.at[DiffMap], 0);
        }
        else
        {
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glBindSampler(0, this->samplers[LinearClampSampler]);
            glBindSampler(1, this->samplers[LinearClampSampler]);
            glUniform1i(program.at[CloudMap], 0);
            glUniform1i(program.at[StarMap], 1);
        }
    }

    static void SetLight(const Program& program, const Light& light)
    {
        const GLint* at = program.at;
        glUniform4f(at[LightPos], light.position.x, light.position.y, light.position.z, 1.0f);
        glUniform1i(at[LightType], light.directional ? 1 : 0);
        glUniform1f(at[LightRange], light.range);
        glUniform4fv(at[LightDiffuse], 1, &light.diffuse.x);
        glUniform4fv(at[LightSpecular], 1, &light.specular.x);
        glUniform4fv(at[LightAmbient], 1, &light.ambient.x);
    }

    /// the game's cull modes as its GL device maps them (row 0 at the top
    /// turns the windings round)
    static void SetCull(int cullMode)
    {
        EnableIf(GL_CULL_FACE, 2 == cullMode || 3 == cullMode);
        glCullFace(2 == cullMode ? GL_FRONT : GL_BACK);
    }

    static void EnableIf(GLenum capability, bool on)
    {
        if (on)
        {
            glEnable(capability);
        }
        else
        {
            glDisable(capability);
        }
    }

    void DrawPost(const Post& post, float time)
    {
        const Program& program = this->post[(post.bloom ? 2 : 0) + (post.grain ? 1 : 0)];
        const GLint* at = program.at;
        glUseProgram(program.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, this->scenePicture);
        glBindSampler(0, this->samplers[LinearClampSampler]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, this->scenePicture);
        glBindSampler(1, this->samplers[PointClampSampler]);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, this->grainMap);
        glBindSampler(2, this->samplers[GrainSampler]);
        glUniform1i(at[SceneMap], 0);
        glUniform1i(at[BloomMap], 1);
        glUniform1i(at[GrainMap], 2);
        glUniform1f(at[Saturation], post.saturation);
        glUniform4fv(at[Color0], 1, &post.balance.x);
        glUniform4fv(at[Color1], 1, &post.luminance.x);
        glUniform1f(at[Intensity0], post.bloomScale);
        glUniform1f(at[Intensity1], post.brightPassThreshold);
        glUniform1f(at[Intensity2], post.brightPassOffset);
        glUniform1f(at[Intensity3], post.noiseIntensity);
        glUniform1f(at[Scale], post.noiseScale);
        glUniform1f(at[Frequency], post.noiseFrequency);
        glUniform4fv(at[FogColor], 1, &post.fogColor.x);
        glUniform1f(at[Time], time);
        glUniform4f(at[DisplayResolution], float(this->width), float(this->height), 0.0f, 0.0f);
        glUniform4f(at[HalfPixelSize], 0.5f / float(this->width), 0.5f / float(this->height), 0.0f, 0.0f);
        glBindVertexArray(this->quadVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        for (GLuint unit = 0; unit < 3; unit++)
        {
            glBindSampler(unit, 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    /// "meshes:a/b.ovx2" in the export tree
    std::string PathOf(const std::string& name) const
    {
        const size_t colon = name.find(':');
        return std::string::npos == colon ? this->exportDir + name
                                          : this->exportDir + name.substr(0, colon) + "/" + name.substr(colon + 1);
    }

    static bool ReadFile(const std::string& path, std::string& bytes, std::string* error)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bytes = text.str();
        if (!in || bytes.empty())
        {
            *error = "cannot read " + path;
            return false;
        }
        return true;
    }

    static uint32_t Int32At(const std::string& bytes, size_t at)
    {
        uint32_t v = 0;
        memcpy(&v, bytes.data() + at, sizeof(v));
        return v;
    }

    /// a binary mesh file ("OVX2": a header, the groups, the vertices'
    /// floats, 16-bit indices) into buffers, once per file
    bool Mesh(const std::string& name, int group, Prepared* p, std::string* error)
    {
        auto file = this->meshFiles.find(name);
        if (file == this->meshFiles.end())
        {
            MeshFile read;
            if (!this->ReadMesh(name, &read, error))
            {
                return false;
            }
            file = this->meshFiles.emplace(name, read).first;
        }
        if (group < 0 || size_t(group) >= file->second.groups.size())
        {
            *error = name + " has no group " + std::to_string(group);
            return false;
        }
        p->vao = file->second.vao;
        p->first = file->second.groups[size_t(group)].first;
        p->count = file->second.groups[size_t(group)].second;
        return true;
    }

    bool ReadMesh(const std::string& name, MeshFile* mesh, std::string* error)
    {
        std::string bytes;
        if (!ReadFile(this->PathOf(name), bytes, error))
        {
            return false;
        }
        const size_t header = 7 * 4;
        const uint32_t magic = (uint32_t('O') << 24) | (uint32_t('V') << 16) | (uint32_t('X') << 8) | uint32_t('2');
        if (bytes.size() < header || Int32At(bytes, 0) != magic)
        {
            *error = name + " is no binary mesh file";
            return false;
        }
        const uint32_t numGroups = Int32At(bytes, 4);
        const uint32_t numVertices = Int32At(bytes, 8);
        const uint32_t vertexWidth = Int32At(bytes, 12);
        const uint32_t numTriangles = Int32At(bytes, 16);
        const uint32_t components = Int32At(bytes, 24);
        // position, normal and one uv set as the data tool writes them, or
        // position and uv set alone ("facets")
        const uint32_t positionNormalUv = 1 | 2 | 4;
        const uint32_t positionUv = 1 | 4;
        const bool normals = components == positionNormalUv && vertexWidth == 8;
        const size_t groupBytes = size_t(numGroups) * 6 * 4;
        const size_t vertexBytes = size_t(numVertices) * vertexWidth * 4;
        const size_t indexBytes = size_t(numTriangles) * 3 * 2;
        if ((!normals && (components != positionUv || vertexWidth != 5)) || numGroups > 1024 ||
            bytes.size() < header + groupBytes + vertexBytes + indexBytes)
        {
            *error = name + " is not a whole mesh of positions, normals and uvs or of positions and uvs";
            return false;
        }
        for (uint32_t g = 0; g < numGroups; g++)
        {
            // first vertex, vertices, first triangle, triangles, edges
            const size_t at = header + size_t(g) * 24;
            const uint32_t firstTriangle = Int32At(bytes, at + 8);
            const uint32_t triangles = Int32At(bytes, at + 12);
            if (firstTriangle > numTriangles || triangles > numTriangles - firstTriangle)
            {
                *error = name + " has a group beyond its triangles";
                return false;
            }
            mesh->groups.emplace_back(GLsizei(firstTriangle * 3), GLsizei(triangles * 3));
        }
        glGenVertexArrays(1, &mesh->vao);
        glBindVertexArray(mesh->vao);
        glGenBuffers(2, mesh->buffers);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), bytes.data() + header + groupBytes, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), bytes.data() + header + groupBytes + vertexBytes,
                     GL_STATIC_DRAW);
        const GLsizei stride = GLsizei(vertexWidth * 4);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        if (normals)
        {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        }
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(normals ? 24 : 12));
        glBindVertexArray(0);
        return true;
    }

    /// an image file into a texture, once per file: a 2D picture with its
    /// whole mip chain, a cube map with the levels its file has
    bool Texture(const std::string& name, GLuint* out, std::string* error)
    {
        auto found = this->textures.find(name);
        if (found != this->textures.end())
        {
            *out = found->second;
            return true;
        }
        std::string bytes;
        if (!ReadFile(this->PathOf(name), bytes, error))
        {
            return false;
        }
        namespace d3dx = platform::d3dx;
        d3dx::ImageInfo info;
        if (!d3dx::GetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &info, error))
        {
            return false;
        }
        const bool cube = d3dx::ResourceType::CubeTexture == info.resourceType;
        d3dx::TextureLoadOptions options;
        options.generateMips = !cube;
        d3dx::Image image;
        if (!d3dx::LoadImageFromFileInMemory(bytes.data(), bytes.size(), options, &image, error))
        {
            return false;
        }
        GLenum internal = GL_RGBA8;
        GLenum format = GL_BGRA;
        GLenum type = GL_UNSIGNED_INT_8_8_8_8_REV;
        GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        switch (image.GetFormat())
        {
        case d3dx::Format::A8R8G8B8: break;
        case d3dx::Format::X8R8G8B8: swizzle[3] = GL_ONE; break;
        case d3dx::Format::A8:
            internal = GL_R8;
            format = GL_RED;
            type = GL_UNSIGNED_BYTE;
            swizzle[0] = swizzle[1] = swizzle[2] = GL_ZERO;
            swizzle[3] = GL_RED;
            break;
        default: *error = name + " has a pixel format the raw side does not read"; return false;
        }
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(target, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int face = 0; face < image.Faces(); face++)
        {
            for (int level = 0; level < image.MipLevels(); level++)
            {
                glTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face) : GL_TEXTURE_2D, level,
                             GLint(internal), image.LevelWidth(level), image.LevelHeight(level), 0, format, type,
                             image.Level(face, level));
            }
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, image.MipLevels() - 1);
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        this->textures[name] = texture;
        *out = texture;
        return true;
    }

    static Program MakeProgram(const std::string& vertex, const std::string& fragment)
    {
        static const char* const names[NumUniforms] = {
            "Model",      "ModelViewProjection", "EyePos",     "LightPos",   "LightType",    "LightRange",
            "LightAmbient", "LightDiffuse",      "LightSpecular", "MatDiffuse", "MatSpecular", "MatSpecularPower",
            "MatEmissive", "Color0",             "Intensity0", "Saturation", "Color1",       "Intensity1",
            "Intensity2", "Intensity3",          "Scale",      "Frequency",  "FogColor",     "Time",
            "DisplayResolution", "HalfPixelSize", "diffMap",   "cloudMap",   "starMap",      "sceneMap",
            "bloomMap",   "grainMap",            "PixelOffset"};
        Program program;
        program.id = Link(vertex, fragment);
        for (int i = 0; i < NumUniforms; i++)
        {
            program.at[i] = glGetUniformLocation(program.id, names[i]);
        }
        return program;
    }

    static GLuint Link(const std::string& vertex, const std::string& fragment)
    {
        GLuint program = glCreateProgram();
        const std::pair<GLenum, const std::string*> stages[2] = {{GL_VERTEX_SHADER, &vertex},
                                                                 {GL_FRAGMENT_SHADER, &fragment}};
        for (const auto& stage : stages)
        {
            GLuint s = glCreateShader(stage.first);
            const char* text = stage.second->c_str();
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            glAttachShader(program, s);
            glDeleteShader(s);
        }
        glBindAttribLocation(program, 0, "POSITION");
        glBindAttribLocation(program, 1, "NORMAL");
        glBindAttribLocation(program, 2, "TEXCOORD0");
        glLinkProgram(program);
        return program;
    }

    // The programs: the arithmetic of the game's shaders of the same names
    // (data/shaders), handing on the same values from the vertex stage.

    /// the lit programs: "hull", or "facets" with the normals of the faces
    bool IsLit(const Program& program) const { return &program == &this->hull || &program == &this->facets; }

    /// faceNormals: "facets", the mesh without normals, each face's normal
    /// worked out from the derivatives of its position relative to the eye
    static std::string HullVertex(bool faceNormals)
    {
        return std::string("#version 330 core\n"
                           "in vec4 POSITION;\n") +
               (faceNormals ? "" : "in vec3 NORMAL;\n") +
               "in vec2 TEXCOORD0;\n"
               "uniform mat4 Model;\nuniform mat4 ModelViewProjection;\nuniform vec2 PixelOffset;\n"
               "uniform vec4 EyePos;\n" +
               (faceNormals ? "out vec3 eyeToPos;\n" : "out vec3 worldPos;\nout vec3 worldNormal;\n") +
               "out vec2 uv;\n"
               "void main() {\n"
               "  gl_Position = ModelViewProjection * POSITION;\n" +
               (faceNormals ? "  eyeToPos = (Model * POSITION).xyz - EyePos.xyz;\n"
                            : "  worldPos = (Model * POSITION).xyz;\n"
                              "  worldNormal = mat3(Model) * NORMAL;\n") +
               "  uv = TEXCOORD0;\n"
               "  gl_Position.xy += PixelOffset * gl_Position.w;\n"
               "}\n";
    }
    static std::string HullFragment(bool faceNormals)
    {
        return std::string("#version 330 core\n") +
               (faceNormals ? "in vec3 eyeToPos;\n" : "in vec3 worldPos;\nin vec3 worldNormal;\n") +
               "in vec2 uv;\n"
               "uniform vec4 EyePos;\nuniform vec4 LightPos;\nuniform int LightType;\nuniform float LightRange;\n"
               "uniform vec4 LightAmbient;\nuniform vec4 LightDiffuse;\nuniform vec4 LightSpecular;\n"
               "uniform vec4 MatDiffuse;\nuniform vec4 MatSpecular;\nuniform float MatSpecularPower;\n"
               "uniform vec4 MatEmissive;\nuniform vec4 Color0;\n"
               "uniform sampler2D diffMap;\nout vec4 result;\n"
               "void main() {\n" +
               (faceNormals ? "  vec3 worldPos = EyePos.xyz + eyeToPos;\n" : "") +
               "  bool directional = LightType == 1;\n"
               "  vec3 toLight = directional ? LightPos.xyz : LightPos.xyz - worldPos;\n"
               "  float fadeScale = directional ? 0.0 : 1.0 / max(LightRange, 0.0001);\n"
               "  vec4 texel = texture(diffMap, uv);\n"
               "  vec3 albedo = texel.rgb * MatDiffuse.rgb;\n" +
               (faceNormals ? "  vec3 n = normalize(cross(dFdx(eyeToPos), dFdy(eyeToPos)));\n"
                              "  n = dot(n, eyeToPos) > 0.0 ? -n : n;\n"
                            : "  vec3 n = normalize(worldNormal);\n") +
               "  float fade = clamp(1.0 - length(toLight) * fadeScale, 0.0, 1.0);\n"
               "  vec3 l = normalize(toLight);\n"
               "  vec3 v = normalize(EyePos.xyz - worldPos);\n"
               "  float lambert = max(dot(n, l), 0.0);\n"
               "  float shine = lambert > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), max(MatSpecularPower, 1.0)) : 0.0;\n"
               "  vec3 color = albedo * (LightAmbient.rgb + LightDiffuse.rgb * lambert * fade) +\n"
               "               MatSpecular.rgb * LightSpecular.rgb * shine * fade;\n"
               "  color += texel.rgb * (1.0 - texel.a) * MatEmissive.rgb;\n"
               "  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);\n"
               "  color += Color0.rgb * Color0.a * rim * (0.25 + 0.75 * max(dot(n, l) + 0.3, 0.0));\n"
               "  result = vec4(color, 1.0);\n"
               "}\n";
    }
    static std::string AdditiveVertex()
    {
        return "#version 330 core\n"
               "in vec4 POSITION;\nin vec2 TEXCOORD0;\n"
               "uniform mat4 ModelViewProjection;\nuniform vec4 MatDiffuse;\nuniform vec2 PixelOffset;\n"
               "out vec2 uv;\nflat out vec4 tint;\n"
               "void main() {\n"
               "  gl_Position = ModelViewProjection * POSITION;\n"
               "  uv = TEXCOORD0;\n"
               "  tint = MatDiffuse;\n"
               "  gl_Position.xy += PixelOffset * gl_Position.w;\n"
               "}\n";
    }
    static std::string AdditiveFragment()
    {
        return "#version 330 core\n"
               "in vec2 uv;\nflat in vec4 tint;\nuniform sampler2D diffMap;\nout vec4 result;\n"
               "void main() { vec4 color = texture(diffMap, uv) * tint; result = vec4(color.rgb * color.a, 1.0); }\n";
    }
    static std::string SpaceVertex()
    {
        return "#version 330 core\n"
               "in vec4 POSITION;\nuniform mat4 ModelViewProjection;\nuniform vec4 MatDiffuse;\n"
               "uniform float Intensity0;\nuniform vec2 PixelOffset;\nout vec3 skyDir;\nflat out vec4 tint;\n"
               "void main() {\n"
               "  gl_Position = (ModelViewProjection * POSITION).xyww;\n"
               "  skyDir = POSITION.xyz;\n"
               "  tint = vec4(MatDiffuse.rgb, Intensity0);\n"
               "  gl_Position.xy += PixelOffset * gl_Position.w;\n"
               "}\n";
    }
    static std::string SpaceFragment()
    {
        return "#version 330 core\n"
               "in vec3 skyDir;\nflat in vec4 tint;\nuniform samplerCube cloudMap;\nuniform samplerCube starMap;\n"
               "out vec4 result;\n"
               "void main() {\n"
               "  vec3 clouds = texture(cloudMap, skyDir).rgb * tint.rgb;\n"
               "  result = vec4(clouds + vec3(texture(starMap, skyDir).a * tint.a), 1.0);\n"
               "}\n";
    }
    static std::string PostVertex()
    {
        return "#version 330 core\n"
               "uniform float Saturation;\nuniform vec4 Color0;\nuniform vec4 Color1;\nuniform float Intensity0;\n"
               "uniform float Intensity1;\nuniform float Intensity2;\nuniform float Intensity3;\n"
               "uniform float Scale;\nuniform float Frequency;\nuniform vec4 FogColor;\nuniform float Time;\n"
               "uniform vec4 DisplayResolution;\nuniform vec4 HalfPixelSize;\n"
               "out vec2 uv;\n"
               "flat out vec4 grade;\nflat out vec4 fog;\nflat out vec4 luminance;\nflat out vec4 grain;\n"
               "flat out vec4 bloom;\n"
               "void main() {\n"
               "  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
               "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
               "  uv = vec2(p.x, 1.0 - p.y);\n"
               "  grade = vec4(Color0.rgb * (1.0 - FogColor.a), Saturation);\n"
               "  fog = vec4(FogColor.rgb * FogColor.a, Intensity0);\n"
               "  luminance = vec4(Color1.rgb, Intensity3);\n"
               "  float seed = floor(Time * Frequency);\n"
               "  grain = vec4(min(DisplayResolution.xy, vec2(max(Scale, 1.0) * 64.0)),\n"
               "               floor(fract(vec2(0.6180340, 0.7548777) * seed) * 64.0));\n"
               "  bloom = vec4(HalfPixelSize.xy * 6.0, Intensity1, max(Intensity2, 0.0001));\n"
               "}\n";
    }
    /// the grading; the bloom's taps and the grain when the technique has them
    static std::string PostFragment(bool withBloom, bool withGrain)
    {
        std::string s = "#version 330 core\n"
                        "in vec2 uv;\n"
                        "flat in vec4 grade;\nflat in vec4 fog;\nflat in vec4 luminance;\nflat in vec4 grain;\n"
                        "flat in vec4 bloom;\n"
                        "uniform sampler2D sceneMap;\nuniform sampler2D bloomMap;\nuniform sampler2D grainMap;\n"
                        "out vec4 result;\n"
                        "void main() {\n"
                        "  vec3 color = texture(sceneMap, uv).rgb;\n";
        if (withBloom)
        {
            s += "  vec2 step = bloom.xy;\n"
                 "  vec3 around = texture(bloomMap, uv + vec2(step.x, step.y)).rgb +\n"
                 "    texture(bloomMap, uv + vec2(-step.x, step.y)).rgb +\n"
                 "    texture(bloomMap, uv + vec2(step.x, -step.y)).rgb +\n"
                 "    texture(bloomMap, uv + vec2(-step.x, -step.y)).rgb;\n"
                 "  vec3 over = max(around * 0.25 - vec3(bloom.z), vec3(0.0));\n"
                 "  color += over / (vec3(bloom.w) + over) * fog.a;\n";
        }
        s += "  float grey = dot(color, luminance.rgb);\n"
             "  color = mix(vec3(grey), color, grade.a) * grade.rgb + fog.rgb;\n";
        if (withGrain)
        {
            s += "  ivec2 at = ivec2(mod(floor(uv * grain.xy) + grain.zw, 64.0));\n"
                 "  color += vec3(texelFetch(grainMap, at, 0).r - 0.5) * luminance.a;\n";
        }
        return s + "  result = vec4(color, 1.0);\n}\n";
    }

    std::string exportDir;
    int width;
    int height;
    Program hull;
    Program facets;
    Program additive;
    Program space;
    /// plain, grain, bloom, both
    Program post[4];
    GLuint quadVao = 0;
    GLuint samplers[NumSamplers] = {};
    GLuint scenePicture = 0;
    GLuint buffers[2] = {0, 0};
    GLuint fbos[2] = {0, 0};
    GLuint grainMap = 0;
    std::map<std::string, MeshFile> meshFiles;
    std::map<std::string, GLuint> textures;
    std::vector<Prepared> prepared;
};
}
#endif
