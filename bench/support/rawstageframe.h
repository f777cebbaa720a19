#ifndef BENCH_SUPPORT_RAWSTAGEFRAME_H
#define BENCH_SUPPORT_RAWSTAGEFRAME_H
//------------------------------------------------------------------------------
//  The raw GL side of the stage-frame benchmark: a program of our own that
//  draws a frame of the game's kind into framebuffers of its own: into an
//  off-screen picture a sky dome around the viewer (one fetch a pixel from
//  a cube map with 1024-texel faces), then one lit cube per shape the game
//  drew, then onto a second framebuffer the post arithmetic of the game's
//  post effect (grading and fog; the bloom's four taps and the grain from a
//  64 x 64 noise tile when the game's frame has them). It runs in the gfx
//  server's GL context: the caller tells the GL device afterwards that its
//  bindings moved (GLDevice::InvalidateGLState).
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "platform/gfx/gl/glinc.h"
#include "support/rawcubes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rawstageframe
{
class Frame
{
public:
    Frame(int width, int height) : width(width), height(height)
    {
        this->lit = Program(LitVertex(), LitFragment());
        this->sky = Program(SkyVertex(), SkyFragment());
        this->post[0] = Program(PostVertex(), PostFragment(false, false));
        this->post[1] = Program(PostVertex(), PostFragment(false, true));
        this->post[2] = Program(PostVertex(), PostFragment(true, false));
        this->post[3] = Program(PostVertex(), PostFragment(true, true));

        rawcubes::MakeCube(this->vao, this->vbo, this->ibo, 0, 1);
        glGenVertexArrays(1, &this->quadVao);

        // the sky's cube map and the grain tile, dim noise of our own
        std::vector<uint32_t> face(size_t(1024) * 1024);
        uint32_t state = 1;
        for (uint32_t& texel : face)
        {
            state = state * 1664525u + 1013904223u;
            texel = 0xff000000u | ((state >> 8) & 0x003f1f1fu);
        }
        glGenTextures(1, &this->skyMap);
        glBindTexture(GL_TEXTURE_CUBE_MAP, this->skyMap);
        for (int f = 0; f < 6; f++)
        {
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(f), 0, GL_RGBA8, 1024, 1024, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, face.data());
        }
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
        glGenTextures(1, &this->grain);
        glBindTexture(GL_TEXTURE_2D, this->grain);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, face.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

        // the scene picture the post pass reads, and the screen it writes
        glGenTextures(1, &this->scenePicture);
        glBindTexture(GL_TEXTURE_2D, this->scenePicture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
        GLuint textures[3] = {this->skyMap, this->grain, this->scenePicture};
        glDeleteTextures(3, textures);
        glDeleteBuffers(1, &this->vbo);
        glDeleteBuffers(1, &this->ibo);
        glDeleteVertexArrays(1, &this->vao);
        glDeleteVertexArrays(1, &this->quadVao);
        for (GLuint program : {this->lit, this->sky, this->post[0], this->post[1], this->post[2], this->post[3]})
        {
            glDeleteProgram(program);
        }
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    /// one frame: sky, a cube per model, the post pass; waits for GL
    void Draw(const matrix44* models, int count, const matrix44& viewProjection, const vector3& viewer, bool bloom,
              bool grain, float time)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[0]);
        glViewport(0, 0, this->width, this->height);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindVertexArray(this->vao);

        // the dome first, at the far plane, as the game's sky phase draws it
        matrix44 dome;
        dome.Scale(vector3(20000.0f, 20000.0f, 20000.0f));
        dome.Translate(viewer);
        const matrix44 domeMvp = dome * viewProjection;
        glUseProgram(this->sky);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, this->skyMap);
        glUniform1i(glGetUniformLocation(this->sky, "skyMap"), 0);
        glUniformMatrix4fv(glGetUniformLocation(this->sky, "ModelViewProjection"), 1, GL_FALSE, &domeMvp.m[0][0]);
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        glDepthMask(GL_TRUE);

        glEnable(GL_CULL_FACE);
        glUseProgram(this->lit);
        glUniform3f(glGetUniformLocation(this->lit, "LightDir"), 0.0f, 1.0f, 0.0f);
        const GLint model = glGetUniformLocation(this->lit, "Model");
        const GLint mvp = glGetUniformLocation(this->lit, "ModelViewProjection");
        for (int i = 0; i < count; i++)
        {
            const matrix44 full = models[i] * viewProjection;
            glUniformMatrix4fv(model, 1, GL_FALSE, &models[i].m[0][0]);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, &full.m[0][0]);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glDisable(GL_CULL_FACE);

        // the post pass onto the screen
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbos[1]);
        glDisable(GL_DEPTH_TEST);
        const GLuint program = this->post[(bloom ? 2 : 0) + (grain ? 1 : 0)];
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, this->scenePicture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, this->grain);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(glGetUniformLocation(program, "sceneMap"), 0);
        glUniform1i(glGetUniformLocation(program, "grainMap"), 1);
        glUniform2f(glGetUniformLocation(program, "Step"), 6.0f * 0.5f / float(this->width),
                    6.0f * 0.5f / float(this->height));
        glUniform2f(glGetUniformLocation(program, "Resolution"), float(this->width), float(this->height));
        glUniform1f(glGetUniformLocation(program, "Time"), time);
        glBindVertexArray(this->quadVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glFinish();
    }

private:
    static GLuint Program(const std::string& vertex, const std::string& fragment)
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
        glLinkProgram(program);
        return program;
    }
    static std::string LitVertex()
    {
        return "#version 330 core\nin vec3 POSITION;\nin vec3 NORMAL;\nuniform mat4 Model;\n"
               "uniform mat4 ModelViewProjection;\nout vec3 n;\n"
               "void main() { gl_Position = ModelViewProjection * vec4(POSITION, 1.0); n = mat3(Model) * NORMAL; }\n";
    }
    static std::string LitFragment()
    {
        return "#version 330 core\nin vec3 n;\nuniform vec3 LightDir;\nout vec4 color;\n"
               "void main() { color = vec4(vec3(0.2) + max(dot(normalize(n), LightDir), 0.0), 1.0); }\n";
    }
    static std::string SkyVertex()
    {
        return "#version 330 core\nin vec3 POSITION;\nuniform mat4 ModelViewProjection;\nout vec3 dir;\n"
               "void main() { gl_Position = (ModelViewProjection * vec4(POSITION, 1.0)).xyww; dir = POSITION; }\n";
    }
    static std::string SkyFragment()
    {
        return "#version 330 core\nin vec3 dir;\nuniform samplerCube skyMap;\nout vec4 color;\n"
               "void main() { color = vec4(texture(skyMap, dir).rgb, 1.0); }\n";
    }
    static std::string PostVertex()
    {
        return "#version 330 core\nout vec2 uv;\n"
               "void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
               "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); uv = p; }\n";
    }
    /// the game's post arithmetic at a stage's typical values
    static std::string PostFragment(bool bloom, bool grain)
    {
        std::string s = "#version 330 core\nin vec2 uv;\nuniform sampler2D sceneMap;\nuniform sampler2D grainMap;\n"
                        "uniform vec2 Step;\nuniform vec2 Resolution;\nuniform float Time;\nout vec4 result;\n"
                        "void main() {\n  vec3 color = texture(sceneMap, uv).rgb;\n";
        if (bloom)
        {
            s += "  vec3 around = texture(sceneMap, uv + vec2(Step.x, Step.y)).rgb +\n"
                 "    texture(sceneMap, uv + vec2(-Step.x, Step.y)).rgb +\n"
                 "    texture(sceneMap, uv + vec2(Step.x, -Step.y)).rgb +\n"
                 "    texture(sceneMap, uv + vec2(-Step.x, -Step.y)).rgb;\n"
                 "  vec3 over = max(around * 0.25 - vec3(0.5), vec3(0.0));\n"
                 "  color += over / (vec3(0.7) + over);\n";
        }
        s += "  float grey = dot(color, vec3(0.299, 0.587, 0.114));\n"
             "  color = mix(vec3(grey), color, 0.5) * vec3(1.0, 0.63, 0.5);\n"
             "  color = mix(color, vec3(0.0), 0.0);\n";
        if (grain)
        {
            s += "  vec2 cell = floor(uv * min(Resolution, vec2(640.0)));\n"
                 "  float seed = floor(Time * 25.0);\n"
                 "  vec2 shift = floor(fract(vec2(0.6180340, 0.7548777) * seed) * 64.0);\n"
                 "  color += vec3(texelFetch(grainMap, ivec2(mod(cell + shift, 64.0)), 0).r - 0.5) * 0.02;\n";
        }
        return s + "  result = vec4(color, 1.0);\n}\n";
    }

    int width;
    int height;
    GLuint lit = 0;
    GLuint sky = 0;
    GLuint post[4] = {0, 0, 0, 0};
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint quadVao = 0;
    GLuint skyMap = 0;
    GLuint grain = 0;
    GLuint scenePicture = 0;
    GLuint buffers[2] = {0, 0};
    GLuint fbos[2] = {0, 0};
};
}
#endif
