#ifndef TESTS_OSTREL2_RENDERPATH_RPTEST_H
#define TESTS_OSTREL2_RENDERPATH_RPTEST_H
//------------------------------------------------------------------------------
//  The render path on the engine world: the variable server and the gfx
//  double (support/ostrel2/ntestgfxserver.h) on the null device, display
//  1024 x 768, open and inside a frame; the null device keeps what it
//  draws.
//
//  Every call that matters lands in RpLog(), as the gfx double notes it:
//    "NewShader <name>", "NewRenderTarget <name> <w>x<h> format <f> usage <u>",
//    "SetRenderTarget <slot> <texture name | back buffer | none>",
//    "BeginScene", "EndScene", "Clear <flags> <r> <g> <b> <a> <z> <stencil>",
//    "SetShader <file>", "DrawIndexedNS <type> v <first> <num> i <first> <num>",
//    "gui Render", and per shader "<file>: SetTechnique <t>",
//    "<file>: SetParams <Param>=<value> ...", "<file>: Begin save|Begin",
//    "<file>: BeginPass <n>", "<file>: EndPass", "<file>: End".
//  "shaders:" holds the effects of fixtures/shaders, "textures:" the
//  textures detail.dds and noise.dds; other files do not exist.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nguirenderer.h"
#include "support/ostrel2/enginetest.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& RpLog();
/// the lines of the log that start with the prefix
std::vector<std::string> RpLogLines(const std::string& prefix);

/// stands at /sys/servers/gui in the tests that draw the GUI
class nRpTestGui : public nRoot, public nGuiRenderer
{
public:
    void Render() override;

protected:
    ~nRpTestGui() override {}
};

class RenderPathTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the fixture file of this folder
    static std::string FixturePath(const char* name);
    /// writes the text to a fresh file and answers its path
    std::string WriteFile(const std::string& text);
    /// the floats of the vertices the last draw read
    std::vector<float> LastDrawnVertices() const;

    nKernelServer* ks = nullptr;
    nTestGfxServer* gfx = nullptr;
    std::string dir;
};

#endif
