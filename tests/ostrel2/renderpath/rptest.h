#ifndef TESTS_OSTREL2_RENDERPATH_RPTEST_H
#define TESTS_OSTREL2_RENDERPATH_RPTEST_H
//------------------------------------------------------------------------------
//  Recording doubles of the gfx server and its resources for render path
//  tests, and a fixture with a kernel, the variable server and the double
//  at /sys/servers/gfx (display 1024 x 768).
//
//  Every call that matters lands in RpLog() as one line:
//    "NewShader <name>", "NewTexture <name>", "NewMesh <name>",
//    "NewRenderTarget <name> <w>x<h> format <f> usage <u>",
//    "SetRenderTarget <slot> <texture name | back buffer | none>",
//    "BeginScene", "EndScene", "Clear <flags> <r> <g> <b> <a> <z> <stencil>",
//    "SetShader <file>", "DrawIndexedNS <type> v <first> <num> i <first> <num>",
//    "gui Render", and per shader "<file>: SetTechnique <t>",
//    "<file>: SetParams <Param>=<value> ...", "<file>: Begin save|nosave",
//    "<file>: BeginPass <n>", "<file>: EndPass", "<file>: End".
//  Shaders and textures whose file name holds "missing" fail to load.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nguirenderer.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& RpLog();
/// the lines of the log that start with the prefix
std::vector<std::string> RpLogLines(const std::string& prefix);

class nRpTestGfxServer : public nGfxServer2
{
public:
    nRpTestGfxServer();

    nMesh2* NewMesh(const nString& rsrcName) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    nShader2* NewShader(const nString& rsrcName) override;
    nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags) override;
    void SetDisplayMode(const nDisplayMode2& mode) override { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const override { return this->displayMode; }
    int GetNumStencilBits() const override { return this->stencilBits; }
    void SetRenderTarget(int index, nTexture2* t) override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil) override;
    void SetShader(nShader2* shader) override;
    void DrawIndexedNS(PrimitiveType primType) override;

    nDisplayMode2 displayMode;
    int stencilBits = 8;
    bool beginSceneResult = true;
};

class nRpTestShader : public nShader2
{
public:
    bool SetTechnique(const char* t) override;
    void SetParams(const nShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void EndPass() override;
    void End() override;

    /// what Begin() answers
    int numPasses = 1;

protected:
    ~nRpTestShader() override;
    bool LoadResource() override;
    void UnloadResource() override;
    void Note(const std::string& text);
};

class nRpTestTexture : public nTexture2
{
protected:
    ~nRpTestTexture() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// a mesh in memory: the buffers exist while it is loaded
class nRpTestMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.data(); }

    std::vector<float> vertices;
    std::vector<ushort> indices;

protected:
    ~nRpTestMesh() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// stands at /sys/servers/gui in the tests that draw the GUI
class nRpTestGui : public nRoot, public nGuiRenderer
{
public:
    void Render() override;

protected:
    ~nRpTestGui() override {}
};

class RenderPathTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the fixture file of this folder
    static std::string FixturePath(const char* name);
    /// writes the text to a fresh file and answers its path
    std::string WriteFile(const std::string& text);

    nKernelServer* ks = nullptr;
    nRpTestGfxServer* gfx = nullptr;
    std::string dir;
};

#endif
