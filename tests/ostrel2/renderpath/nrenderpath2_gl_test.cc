// A render path on the GL device: one pass clears a render target, the next
// copies it to the back buffer with the full-screen quad.
#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/nd3d9server.h"
#include "input/directinput8package.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "renderpath/nrenderpath2.h"
#include "support/capturelog.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
void Packages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
}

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

class RenderPathGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        setenv("LP_NUM_THREADS", "1", 1);
        this->ks = new nKernelServer;
        this->ks->AddPackage(Packages);
        this->ks->SetLogHandler(&this->log);
        nFileServer2::Instance()->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("nvariableserver", "/sys/servers/variable");
        this->ks->New("ninputserver", "/sys/servers/input");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        // an odd size: a wrong half pixel would show at the last row or column
        this->gfx->SetDisplayMode(
            nDisplayMode2("render path", nDisplayMode2::Windowed, 0, 0, Width, Height, false, true, "Icon"));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        this->dir = testenv::MakeTempDir("rpgl");
    }
    void TearDown() override
    {
        this->gfx->Release();
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
    }

    static const int Width = 61;
    static const int Height = 47;
    testenv::CaptureLog log;
    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    std::string dir;
};
}

TEST_F(RenderPathGLTest, AClearedTargetCopiedWithTheQuadFillsEveryPixel)
{
    const std::string effect = this->dir + "/copy.fx";
    ASSERT_TRUE(testenv::WriteFile(effect, CopyEffect));
    const std::string xml = this->dir + "/copy.xml";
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
    ASSERT_TRUE(rp->OpenXml());
    ASSERT_TRUE(rp->Open());
    rp->CloseXml();

    ASSERT_TRUE(this->gfx->BeginFrame());
    nRpSection& section = rp->GetSection(rp->FindSectionIndex("default"));
    const int numPasses = section.Begin();
    ASSERT_EQ(2, numPasses);
    for (int i = 0; i < numPasses; i++)
    {
        nRpPass& pass = section.GetPass(i);
        pass.Begin();
        pass.End();
    }
    section.End();
    this->gfx->PresentScene();
    this->gfx->EndFrame();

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
            memcpy(&p, copy->MemoryData() + size_t(y) * copy->Pitch() + size_t(x) * 4, 4);
            ASSERT_EQ(0x00FF0000u, p & 0x00FFFFFFu) << "pixel " << x << ", " << y;
        }
    }
    rp.reset();
}
