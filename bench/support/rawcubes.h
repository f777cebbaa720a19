#ifndef BENCH_SUPPORT_RAWCUBES_H
#define BENCH_SUPPORT_RAWCUBES_H
//------------------------------------------------------------------------------
//  The raw GL side of the drawing benchmarks: a program of our own that
//  draws cubes (corners at +-1, normals along the corners, 36 indices) lit
//  by one directional light plus an ambient 0.2, into a framebuffer of its
//  own, with two matrices per draw as the engine sets them. It runs in the
//  gfx server's GL context: the caller tells the GL device afterwards that
//  its bindings moved (GLDevice::InvalidateGLState). Given one of the
//  engine's linked programs it draws with that instead of its own, so the
//  two sides differ only in the work around the GL calls.
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "platform/gfx/gl/glinc.h"

#include <cstdint>

namespace rawcubes
{
/// A vertex array of the cube (corners at +-1, normals along the corners,
/// 36 indices) with its buffers, the attributes at the two slots
inline void MakeCube(GLuint& vao, GLuint& vbo, GLuint& ibo, GLuint positionSlot, GLuint normalSlot)
{
    float vertices[8 * 6];
    for (int i = 0; i < 8; i++)
    {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f, z = (i & 4) ? 1.0f : -1.0f;
        const float v[6] = {x, y, z, x, y, z};
        for (int k = 0; k < 6; k++)
        {
            vertices[6 * i + k] = v[k];
        }
    }
    static const uint16_t cube[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(cube), cube, GL_STATIC_DRAW);
    glEnableVertexAttribArray(positionSlot);
    glVertexAttribPointer(positionSlot, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(normalSlot);
    glVertexAttribPointer(normalSlot, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glBindVertexArray(0);
}

class Scene
{
public:
    /// sharedProgram, when given, is a linked program of the engine's with
    /// the attributes at positionSlot and normalSlot: the raw side then
    /// runs the very program the engine draws with (not owned)
    Scene(int width, int height, GLuint sharedProgram = 0, GLuint positionSlot = 0, GLuint normalSlot = 1) :
        width(width),
        height(height),
        ownsProgram(sharedProgram == 0)
    {
        if (sharedProgram)
        {
            this->program = sharedProgram;
        }
        else
        {
            GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource());
            GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource());
            this->program = glCreateProgram();
            glAttachShader(this->program, vs);
            glAttachShader(this->program, fs);
            glBindAttribLocation(this->program, positionSlot, "POSITION");
            glBindAttribLocation(this->program, normalSlot, "NORMAL");
            glLinkProgram(this->program);
            glDeleteShader(vs);
            glDeleteShader(fs);
        }
        this->model = glGetUniformLocation(this->program, "Model");
        this->mvp = glGetUniformLocation(this->program, "ModelViewProjection");
        this->lightDir = glGetUniformLocation(this->program, "LightDir");

        MakeCube(this->vao, this->vbo, this->ibo, positionSlot, normalSlot);
        glGenRenderbuffers(2, this->buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, this->width, this->height);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, this->width, this->height);
        glGenFramebuffers(1, &this->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, this->buffers[1]);
    }
    ~Scene()
    {
        glDeleteFramebuffers(1, &this->fbo);
        glDeleteRenderbuffers(2, this->buffers);
        glDeleteBuffers(1, &this->vbo);
        glDeleteBuffers(1, &this->ibo);
        glDeleteVertexArrays(1, &this->vao);
        if (this->ownsProgram)
        {
            glDeleteProgram(this->program);
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// clears, draws one cube per model matrix and waits for GL to finish
    void Frame(const matrix44* models, int count, const matrix44& viewProjection, const vector3& towardsLight)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glViewport(0, 0, this->width, this->height);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0.25f, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(this->program);
        if (this->ownsProgram)
        {
            glUniform3f(this->lightDir, towardsLight.x, towardsLight.y, towardsLight.z);
        }
        glBindVertexArray(this->vao);
        for (int i = 0; i < count; i++)
        {
            const matrix44& m = models[i];
            const matrix44 full = m * viewProjection;
            glUniformMatrix4fv(this->model, 1, GL_FALSE, &m.m[0][0]);
            glUniformMatrix4fv(this->mvp, 1, GL_FALSE, &full.m[0][0]);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

private:
    static const char* VertexSource()
    {
        return "#version 330 core\n"
               "in vec3 POSITION;\n"
               "in vec3 NORMAL;\n"
               "uniform mat4 Model;\n"
               "uniform mat4 ModelViewProjection;\n"
               "out vec3 n;\n"
               "void main() { gl_Position = ModelViewProjection * vec4(POSITION, 1.0); n = mat3(Model) * NORMAL; }\n";
    }
    static const char* FragmentSource()
    {
        return "#version 330 core\n"
               "in vec3 n;\n"
               "uniform vec3 LightDir;\n"
               "out vec4 color;\n"
               "void main() { color = vec4(vec3(0.2) + max(dot(normalize(n), LightDir), 0.0), 1.0); }\n";
    }
    static GLuint Compile(GLenum stage, const char* text)
    {
        GLuint s = glCreateShader(stage);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    }

    int width;
    int height;
    bool ownsProgram;
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint buffers[2] = {0, 0};
    GLuint fbo = 0;
    GLint model = -1;
    GLint mvp = -1;
    GLint lightDir = -1;
};
}

#endif
