// A render path on the GL device: one pass clears a render target, the next
// copies it to the back buffer with the full-screen quad.
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nrenderpath2.h"
#include "support/capturelog.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// the target's texel under each pixel, point-sampled
const char* const CopyEffect = R"(
#include "shaders:lib/shared.fxh"
texture DiffMap0;
sampler2D source = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};
technique tCopy
{
    pass p0
    {
        ZEnable = False;
        ZWriteEnable = False;
        CullMode = None;
        AlphaBlendEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            out vec2 uv;
            void main() { gl_Position = ModelViewProjection * POSITION; uv = TEXCOORD0; }
        }
        fragment
        {
            in vec2 uv;
            void main() { gfx_Color0 = texture(source, uv); }
        }
    }
}
)";

// Opens a 61 x 47 display with only the variable and gfx servers. It also makes a fresh temporary
// directory for the effect and render path files that the test writes.
class RenderPathGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        // an odd size: a wrong half pixel would show at the last row or column
        this->world.SetDisplaySize(Width, Height);
        this->world.Start({nServerTable::Variable, nServerTable::Gfx});
        this->ks = this->world.Kernel();
        this->gfx = this->world.Gfx();
        ASSERT_TRUE(this->world.OpenDisplay());
        this->dir = testenv::MakeTempDir("rpgl");
    }

    static const int Width = 61;
    static const int Height = 47;
    // A reference bound at construction to the world's capture log.
    testenv::CaptureLog& log = this->world.Log();
    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    std::string dir;
};
}

// The fill pass clears the target to red. The copy pass clears the back buffer to blue and then
// draws the quad that samples the target. Every pixel reading red shows that the quad covered all
// 61 x 47 pixels, with no blue left at an edge.
TEST_F(RenderPathGLTest, AClearedTargetCopiedWithTheQuadFillsEveryPixel)
{
    const std::string effect = this->dir + "/copy.fx";
    ASSERT_TRUE(testenv::WriteFile(effect, CopyEffect));
    const std::string xml = this->dir + "/copy.xml";
    // colorRT has relSize 1.0, so it is the display's size. The copy pass names no target and
    // binds colorRT as DiffMap0 for the copy effect.
    ASSERT_TRUE(testenv::WriteFile(xml, "<RenderPath name=\"copy\" shaderPath=\"shaders:\">\n"
                                        "  <RenderTarget name=\"colorRT\" format=\"A8R8G8B8\" relSize=\"1.0\"/>\n"
                                        "  <Shaders><Shader name=\"copy\" file=\"" + effect + "\"/></Shaders>\n"
                                        "  <Section name=\"default\">\n"
                                        "    <Pass name=\"fill\" renderTarget=\"colorRT\" clearColor=\"1 0 0 1\"/>\n"
                                        "    <Pass name=\"copy\" shader=\"copy\" renderTarget=\"\" drawQuad=\"true\"\n"
                                        "          clearColor=\"0 0 1 1\">\n"
                                        "      <Texture name=\"DiffMap0\" value=\"colorRT\"/>\n"
                                        "    </Pass>\n"
                                        "  </Section>\n"
                                        "</RenderPath>\n"));
    std::unique_ptr<nRenderPath2> rp(new nRenderPath2);
    rp->SetFilename(xml.c_str());
    // The XML is parsed, the path opens its targets and shaders, and only then is the parsed
    // document closed.
    ASSERT_TRUE(rp->OpenXml());
    ASSERT_TRUE(rp->Open());
    rp->CloseXml();

    ASSERT_TRUE(this->gfx->BeginFrame());
    nRpSection& section = rp->GetSection(rp->FindSectionIndex("default"));
    // Begin returns the pass count: two here, fill and then copy.
    const int numPasses = section.Begin();
    ASSERT_EQ(2, numPasses);
    for (int i = 0; i < numPasses; i++)
    {
        nRpPass& pass = section.GetPass(i);
        // Each pass does its clear and its quad inside its own Begin and End; neither has phases
        // to run.
        pass.Begin();
        pass.End();
    }
    section.End();
    this->gfx->PresentScene();
    this->gfx->EndFrame();

    // The back buffer is read through a system-memory surface of the same size and format, filled
    // by GetRenderTargetData.
    platform::gfx::Device* device = this->gfx->GetD3DDevice();
    platform::gfx::Surface* back = device->GetBackBuffer();
    std::unique_ptr<platform::gfx::Surface> copy;
    ASSERT_EQ(platform::gfx::Result::Ok,
              device->CreateOffscreenPlainSurface(back->Width(), back->Height(), back->GetFormat(),
                                                  platform::gfx::Pool::SystemMem, &copy));
    ASSERT_EQ(platform::gfx::Result::Ok, device->GetRenderTargetData(back, copy.get()));
    ASSERT_EQ(uint32_t(Width), back->Width());
    for (int y = 0; y < Height; y++)
    {
        for (int x = 0; x < Width; x++)
        {
            uint32_t p = 0;
            // Row y starts y * Pitch bytes in, and Pitch can exceed Width * 4. Each pixel is 4
            // bytes, copied into p to avoid an unaligned read.
            memcpy(&p, copy->MemoryData() + size_t(y) * copy->Pitch() + size_t(x) * 4, 4);
            // The top byte is masked off. In the 32-bit ARGB layout, red reads 0x00FF0000, while
            // the blue clear showing through would read 0x000000FF.
            ASSERT_EQ(0x00FF0000u, p & 0x00FFFFFFu) << "pixel " << x << ", " << y;
        }
    }
    // The render path is destroyed inside the test body, before the fixture's TearDown runs.
    rp.reset();
}
