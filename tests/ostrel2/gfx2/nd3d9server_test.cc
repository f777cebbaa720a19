/*
 * Drives nD3D9Server against the fixture's scripted adapter and device, covering feature-set
 * detection, the choice of vertex processing, adapter quirks, display and depth format selection,
 * present parameters, opening and closing, device loss and reset, clears, statistics, gamma and
 * screenshots. Each test sets the adapter's caps, identifier or refused formats, then calls the
 * server and checks its results, the log text and the calls recorded by the adapter or device.
 * Loops that refuse formats first assign a fresh NullAdapter, so a refusal from one case cannot
 * affect the next.
 */
#include "d3d9test.h"
#include "kernel/ntimeserver.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <algorithm>

using namespace platform::gfx;
typedef nGfxServer2 G;

//------------------------------------------------------------------------------
//  Feature sets and vertex processing
//------------------------------------------------------------------------------

TEST_F(D3D9Test, FeatureSetFollowsTheVertexShaderVersionAndTheFormatChecks)
{
    // The cases show how detection works: 3.0 gives DX9FLT, 2.0 gives DX9FLT unless A16B16G16R16F
    // is refused as a render target (then DX9), 1.4 gives DX8SB, 1.1 with D24S8 refused falls to
    // DX8, and 1.0 or no shaders give DX7.
    const struct
    {
        uint32_t vertexShader;
        Format refused;   ///< refused with the usage and type the check uses
        uint32_t usage;
        G::FeatureSet expected;
    } cases[] = {
        {VertexShaderVersion(3, 0), Format::Unknown, 0, G::DX9FLT},
        {VertexShaderVersion(2, 0), Format::A16B16G16R16F, UsageRenderTarget, G::DX9},
        {VertexShaderVersion(2, 0), Format::Unknown, 0, G::DX9FLT},
        {VertexShaderVersion(1, 4), Format::Unknown, 0, G::DX8SB},
        {VertexShaderVersion(1, 1), Format::D24S8, 0, G::DX8},
        {VertexShaderVersion(1, 0), Format::Unknown, 0, G::DX7},
        {0, Format::Unknown, 0, G::DX7},
    };
    for (const auto& c : cases)
    {
        // A fresh adapter clears the caps and the refusals left by the previous case.
        NullAdapter fresh;
        *this->Adapter() = fresh;
        this->Adapter()->Config().caps.vertexShaderVersion = c.vertexShader;
        if (c.refused != Format::Unknown)
        {
            this->Adapter()->RefuseFormat(c.refused, c.usage, ResourceType::Texture);
        }
        this->log->text.clear();
        this->gfx->UpdateFeatureSet();
        EXPECT_EQ(this->gfx->GetFeatureSet(), c.expected) << std::hex << c.vertexShader;
        // The exact log text shows one detection line per UpdateFeatureSet call, written before
        // any override is applied.
        EXPECT_EQ(this->log->text, std::string("nD3D9Server detected feature set '") +
                                       G::FeatureSetToString(c.expected) + "' (pre-override)\n");
    }
}

TEST_F(D3D9Test, VertexProcessingFollowsTheCapsAndTheFeatureSet)
{
    // With the override set to "dx9" on a 1.1 card the device is created with hardware processing,
    // so the flag follows the feature set in effect after the override, not the detected one.
    const struct
    {
        uint32_t vertexShader;
        bool hwTransformAndLight;
        const char* featureSetOverride;
        uint32_t expectedFlag;
        const char* line;
        G::FeatureSet expectedSet;
    } cases[] = {
        {VertexShaderVersion(3, 0), true, nullptr, CreateHardwareVertexProcessing, "hardware", G::DX9FLT},
        {VertexShaderVersion(3, 0), false, nullptr, CreateSoftwareVertexProcessing, "software", G::DX9FLT},
        {VertexShaderVersion(1, 1), true, nullptr, CreateMixedVertexProcessing, "mixed", G::DX8SB},
        // "dx9" on the command line over a dx8sb card
        {VertexShaderVersion(1, 1), true, "dx9", CreateHardwareVertexProcessing, "hardware", G::DX9},
        {VertexShaderVersion(3, 0), true, "dx8", CreateMixedVertexProcessing, "mixed", G::DX8},
    };
    for (const auto& c : cases)
    {
        this->Adapter()->Config().caps.vertexShaderVersion = c.vertexShader;
        this->Adapter()->Config().caps.hwTransformAndLight = c.hwTransformAndLight;
        // Detection runs first and the override is set after it; cases without an override set
        // InvalidFeatureSet so an earlier case's override is cleared.
        this->gfx->UpdateFeatureSet();
        this->gfx->SetFeatureSetOverride(c.featureSetOverride ? G::StringToFeatureSet(c.featureSetOverride)
                                                              : G::InvalidFeatureSet);
        this->log->text.clear();
        ASSERT_TRUE(this->gfx->OpenDisplay());
        EXPECT_EQ(this->gfx->GetFeatureSet(), c.expectedSet);
        // CreateFpuPreserve is expected in every case, whichever processing flag is chosen.
        EXPECT_EQ(this->Adapter()->LastBehaviourFlags(), c.expectedFlag | CreateFpuPreserve);
        EXPECT_NE(this->log->text.find(std::string("nD3D9Server: using ") + c.line + " vertex processing\n"),
                  std::string::npos)
            << this->log->text;
        // Mixed and software processing both count as emulated; only pure hardware does not.
        EXPECT_EQ(this->gfx->AreVertexShadersEmulated(), c.expectedFlag != CreateHardwareVertexProcessing);
        this->gfx->CloseDisplay();
    }
}

TEST_F(D3D9Test, MixedDeviceReportsItsSoftwareProcessingSwitch)
{
    // A 1.1 card gives DX8SB and therefore a mixed device, whose software-processing switch starts
    // off and reads back each value set.
    this->Adapter()->Config().caps.vertexShaderVersion = VertexShaderVersion(1, 1);
    this->gfx->UpdateFeatureSet();
    ASSERT_TRUE(this->gfx->OpenDisplay());
    EXPECT_FALSE(this->gfx->GetSoftwareProcessing());
    this->gfx->SetSoftwareProcessing(true);
    EXPECT_TRUE(this->gfx->GetSoftwareProcessing());
    this->gfx->SetSoftwareProcessing(false);
    EXPECT_FALSE(this->gfx->GetSoftwareProcessing());
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, Dx7EmulatesVertexShadersWithoutADevice)
{
    // At 1.0 the set is DX7, and emulation is already reported after UpdateFeatureSet, without
    // opening the display.
    this->Adapter()->Config().caps.vertexShaderVersion = VertexShaderVersion(1, 0);
    this->gfx->UpdateFeatureSet();
    EXPECT_TRUE(this->gfx->AreVertexShadersEmulated());
}

TEST_F(D3D9Test, KnownAdaptersGetTheirQuirk)
{
    // Both ids must match: the last two rows pair a known device id with a different vendor id and
    // expect quirk 0 and no log line.
    const struct
    {
        uint32_t vendor;
        uint32_t device;
        int quirk;
        const char* line;
    } cases[] = {
        {0x8086, 0x2572, 1, "Intel(R) 82865G Graphics Controller detected.\n"},
        {0x1039, 0x6300, 2, "SiS 630 detected.\n"},
        {0x1039, 0x6330, 3, "SiS 741 detected.\n"},
        {0x8086, 0x6300, 0, ""},
        {0x10DE, 0x2572, 0, ""},
    };
    for (const auto& c : cases)
    {
        this->Adapter()->Config().identifier.vendorId = c.vendor;
        this->Adapter()->Config().identifier.deviceId = c.device;
        this->log->text.clear();
        this->gfx->InitDeviceState();
        EXPECT_EQ(this->gfx->GetAdapterQuirk(), c.quirk) << std::hex << c.vendor << ":" << c.device;
        EXPECT_EQ(this->log->text, c.line);
    }
}

//------------------------------------------------------------------------------
//  Display formats
//------------------------------------------------------------------------------

TEST_F(D3D9Test, WindowedFormatsFollowTheDesktop)
{
    // A desktop of R8G8B8, X8R8G8B8 or A8R8G8B8 gets an X8R8G8B8 back buffer, while 16-bit
    // desktops keep their own format; the depth format is D24S8 unless it is refused, then
    // D24X4S4.
    const struct
    {
        Format desktop;
        Format refusedDepth;
        Format backBuffer;
        Format depth;
    } cases[] = {
        {Format::X8R8G8B8, Format::Unknown, Format::X8R8G8B8, Format::D24S8},
        {Format::R8G8B8, Format::Unknown, Format::X8R8G8B8, Format::D24S8},
        {Format::A8R8G8B8, Format::D24S8, Format::X8R8G8B8, Format::D24X4S4},
        {Format::R5G6B5, Format::Unknown, Format::R5G6B5, Format::D24S8},
        {Format::X1R5G5B5, Format::Unknown, Format::X1R5G5B5, Format::D24S8},
    };
    for (const auto& c : cases)
    {
        NullAdapter fresh;
        *this->Adapter() = fresh;
        this->Adapter()->Config().desktopMode.format = c.desktop;
        if (c.refusedDepth != Format::Unknown)
        {
            this->Adapter()->RefuseFormat(c.refusedDepth, UsageDepthStencil);
        }
        Format adapter, backBuffer, depth;
        this->gfx->FindDisplayFormats(adapter, backBuffer, depth);
        EXPECT_EQ(adapter, c.desktop);
        EXPECT_EQ(backBuffer, c.backBuffer) << FormatName(c.desktop);
        EXPECT_EQ(depth, c.depth) << FormatName(c.desktop);
    }
}

// Depth candidates are tried in the order D24S8, D24X4S4, D24X8; with true colour off the result
// is R5G6B5 with D16 even though nothing is refused.
TEST_F(D3D9Test, FullscreenFormatsTakeTheFirstCandidateThatPasses)
{
    const struct
    {
        int allowTrueColor;
        Format refusedDepth1;
        Format refusedDepth2;
        Format backBuffer;
        Format depth;
    } cases[] = {
        {1, Format::Unknown, Format::Unknown, Format::X8R8G8B8, Format::D24S8},
        {1, Format::D24S8, Format::Unknown, Format::X8R8G8B8, Format::D24X4S4},
        {1, Format::D24S8, Format::D24X4S4, Format::X8R8G8B8, Format::D24X8},
        // true colour not allowed: only the 16-bit candidate is tried
        {0, Format::Unknown, Format::Unknown, Format::R5G6B5, Format::D16},
    };
    // Fullscreen is set once; each case reads the mode back and changes only the true-colour flag.
    this->gfx->SetDisplayMode(Mode(nDisplayMode2::Fullscreen));
    for (const auto& c : cases)
    {
        NullAdapter fresh;
        *this->Adapter() = fresh;
        nDisplayMode2 mode = this->gfx->GetDisplayMode();
        mode.SetAllowTrueColor(c.allowTrueColor);
        this->gfx->SetDisplayMode(mode);
        for (Format f : {c.refusedDepth1, c.refusedDepth2})
        {
            if (f != Format::Unknown)
            {
                this->Adapter()->RefuseFormat(f, UsageDepthStencil);
            }
        }
        Format adapter, backBuffer, depth;
        this->gfx->FindDisplayFormats(adapter, backBuffer, depth);
        EXPECT_EQ(adapter, c.backBuffer);
        EXPECT_EQ(backBuffer, c.backBuffer);
        EXPECT_EQ(depth, c.depth);
        if (!c.allowTrueColor)
        {
            // No recorded adapter call may name X8R8G8B8, so with true colour off the 32-bit
            // format is never even checked.
            for (const std::string& call : this->Adapter()->Calls())
            {
                EXPECT_EQ(call.find("X8R8G8B8"), std::string::npos) << call;
            }
        }
    }
}

TEST_F(D3D9Test, NoDepthFormatEndsTheProgram)
{
    // Refusing all four depth candidates leaves no usable format.
    for (Format f : {Format::D24S8, Format::D24X4S4, Format::D24X8, Format::D16})
    {
        this->Adapter()->RefuseFormat(f, UsageDepthStencil);
    }
    EXPECT_OSTREL_FATAL(this->gfx->OpenDisplay(), "nD3D9Server: No valid Direct3D display format found!");
}

// Vertical sync maps to PresentInterval::Default and no sync to Immediate; the default D24S8 depth
// gives 24 depth bits and 8 stencil bits.
TEST_F(D3D9Test, PresentParametersFollowTheDisplayMode)
{
    for (bool vsync : {false, true})
    {
        nDisplayMode2 mode = Mode(nDisplayMode2::Windowed, 80, 60);
        mode.SetVerticalSync(vsync);
        this->gfx->SetDisplayMode(mode);
        ASSERT_TRUE(this->gfx->OpenDisplay());
        const PresentParams& pp = this->Adapter()->LastPresentParams();
        EXPECT_EQ(pp.backBufferWidth, 80u);
        EXPECT_EQ(pp.backBufferHeight, 60u);
        EXPECT_TRUE(pp.windowed);
        EXPECT_EQ(pp.presentationInterval, vsync ? PresentInterval::Default : PresentInterval::Immediate);
        EXPECT_EQ(pp.flags, uint32_t(PresentDiscardDepthStencil));
        EXPECT_EQ(this->gfx->GetNumDepthBits(), 24);
        EXPECT_EQ(this->gfx->GetNumStencilBits(), 8);
        this->gfx->CloseDisplay();
    }
}

//------------------------------------------------------------------------------
//  Opening, closing, loss and reset
//------------------------------------------------------------------------------

TEST_F(D3D9Test, OpenShowsOneBlackFrameAndCloseUnloadsTheDevicePools)
{
    // The texture belongs to the device pools; the nResource::Other one is loaded by hand before
    // the display opens, to show it does not follow the device.
    nTestDeviceResource* tex = static_cast<nTestDeviceResource*>(
        this->resourceServer->NewResource("ntestdeviceresource", "tex", nResource::Texture));
    nTestDeviceResource* other = static_cast<nTestDeviceResource*>(
        this->resourceServer->NewResource("ntestdeviceresource", "other", nResource::Other));
    ASSERT_TRUE(other->Load());

    // Opening loads the device-pool resource once and presents a single frame after exactly one
    // Clear.
    ASSERT_TRUE(this->gfx->OpenDisplay());
    EXPECT_TRUE(this->gfx->IsDisplayOpen());
    EXPECT_EQ(tex->numLoads, 1);
    EXPECT_TRUE(tex->IsLoaded());
    EXPECT_EQ(this->Device()->NumPresents(), 1u);
    EXPECT_EQ(this->Device()->CountOf("Clear"), 1u);
    EXPECT_FALSE(this->gfx->GetWindowHandler().IsWindowMinimized());

    // Closing drops the device and unloads only the texture; the window stays open but minimized.
    this->gfx->CloseDisplay();
    EXPECT_EQ(this->gfx->GetD3DDevice(), nullptr);
    EXPECT_FALSE(tex->IsLoaded());
    EXPECT_TRUE(other->IsLoaded()) << "only the device pools follow the device";
    EXPECT_TRUE(this->gfx->GetWindowHandler().IsWindowOpen());
    EXPECT_TRUE(this->gfx->GetWindowHandler().IsWindowMinimized());

    // Reopening loads the texture again, so its load count reaches 2.
    ASSERT_TRUE(this->gfx->OpenDisplay());
    EXPECT_EQ(tex->numLoads, 2);
    this->gfx->CloseDisplay();
    tex->Release();
    other->Release();
}

TEST_F(D3D9Test, LostDeviceSkipsFramesUntilItIsResetAndRestoresTheResources)
{
    nTestDeviceResource* mesh = static_cast<nTestDeviceResource*>(
        this->resourceServer->NewResource("ntestdeviceresource", "mesh", nResource::Mesh));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_TRUE(mesh->IsLoaded());

    // While the device reports DeviceLost, BeginFrame fails, leaves no frame open and does not
    // touch the resources.
    this->Device()->SetCooperativeLevel(Result::DeviceLost);
    for (int frame = 0; frame < 2; frame++)
    {
        EXPECT_FALSE(this->gfx->BeginFrame());
        EXPECT_FALSE(this->gfx->InBeginFrame());
    }
    EXPECT_EQ(mesh->numLost, 0) << "nothing happens until the device may be reset";

    this->log->text.clear();
    // DeviceNotReset makes the next BeginFrame reset the device: each resource is lost and
    // restored once, Reset is called once and the render states such as CullMode are set again.
    this->Device()->SetCooperativeLevel(Result::DeviceNotReset);
    EXPECT_TRUE(this->gfx->BeginFrame());
    EXPECT_NE(this->log->text.find("nD3D9Server: Device reset!\n"), std::string::npos) << this->log->text;
    EXPECT_EQ(mesh->numLost, 1);
    EXPECT_EQ(mesh->numRestored, 1);
    EXPECT_EQ(mesh->GetState(), nResource::Valid);
    EXPECT_EQ(this->Device()->CountOf("Reset"), 1u);
    EXPECT_EQ(this->Device()->GetRenderState(RenderState::CullMode), uint32_t(CullCW))
        << "the device state is set again after the reset";
    EXPECT_TRUE(this->gfx->BeginScene());
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();

    this->gfx->CloseDisplay();
    mesh->Release();
}

TEST_F(D3D9Test, FailedResetLeavesTheDeviceLostUntilTheNextTry)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    this->Device()->SetCooperativeLevel(Result::DeviceNotReset);
    // A Reset that returns Fail is logged and BeginFrame returns false, leaving the device to be
    // reset on a later frame.
    this->Device()->SetResetResult(Result::Fail);
    this->log->text.clear();
    EXPECT_FALSE(this->gfx->BeginFrame());
    EXPECT_NE(this->log->text.find("nD3D9Server: Failed to reset d3d device!\n"), std::string::npos);

    // a resource the reset should have seen released
    this->Device()->SetResetResult(Result::InvalidCall);
    // Unlike Fail, an InvalidCall from Reset stops the program through an assertion.
    EXPECT_OSTREL_FATAL(this->gfx->BeginFrame(), "expression: false\n");

    // The next BeginFrame tries the reset again, and this time it succeeds.
    this->Device()->SetResetResult(Result::Ok);
    EXPECT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, ClearPacksTheColourAndClearsStencilOnlyWithAStencilFormat)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    this->Device()->ClearCalls();
    this->ClearFrame(0.25f, 0.5f, 0.75f);
    ASSERT_EQ(this->Device()->CountOf("Clear"), 1u);
    // Flag 7 clears with stencil; the colour is packed as ARGB with alpha 0xFF and the components
    // truncated to 0x3F, 0x7F and 0xBF.
    EXPECT_NE(std::find_if(this->Device()->Calls().begin(), this->Device()->Calls().end(),
                           [](const std::string& c) { return c.find("Clear(7, 0xff3f7fbf") == 0; }),
              this->Device()->Calls().end())
        << ::testing::PrintToString(this->Device()->Calls());
    this->gfx->CloseDisplay();

    // With D24S8 and D24X4S4 refused the depth falls to D24X8, which has no stencil bits, so the
    // stencil flag 4 is dropped and 7 becomes 3.
    this->Adapter()->RefuseFormat(Format::D24S8, UsageDepthStencil);
    this->Adapter()->RefuseFormat(Format::D24X4S4, UsageDepthStencil);
    ASSERT_TRUE(this->gfx->OpenDisplay());
    EXPECT_EQ(this->gfx->GetNumStencilBits(), 0);
    this->Device()->ClearCalls();
    this->ClearFrame(0.0f, 0.0f, 0.0f);
    EXPECT_NE(std::find_if(this->Device()->Calls().begin(), this->Device()->Calls().end(),
                           [](const std::string& c) { return c.find("Clear(3, ") == 0; }),
              this->Device()->Calls().end())
        << ::testing::PrintToString(this->Device()->Calls());
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, StatisticsPublishTheFrameRate)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    // With the clock stopped, the second update publishes 1000000 to /sys/var/watchGfxFPS, that is
    // one frame per microsecond.
    nTimeServer::Instance()->StopTime();
    this->gfx->UpdateStatistics();
    this->gfx->UpdateStatistics();
    nEnv* fps = static_cast<nEnv*>(this->ks->Lookup("/sys/var/watchGfxFPS"));
    ASSERT_NE(fps, nullptr);
    EXPECT_FLOAT_EQ(fps->GetF(), 1000000.0f) << "two updates within a microsecond";
    this->gfx->CloseDisplay();
}

//------------------------------------------------------------------------------
//  Gamma
//------------------------------------------------------------------------------

TEST_F(D3D9Test, GammaRampsAsComputedFromGammaBrightnessAndContrast)
{
    GammaRamp ramp;
    // Gamma 1 with brightness and contrast at 0.5 gives the identity ramp: i * 257, so 255 maps to
    // 65535.
    nD3D9Server::ComputeGammaRamp(1.0f, 0.5f, 0.5f, ramp);
    for (int i = 0; i < 256; i++)
    {
        ASSERT_EQ(ramp.red[i], i * 257) << i;
        ASSERT_EQ(ramp.green[i], ramp.red[i]);
        ASSERT_EQ(ramp.blue[i], ramp.red[i]);
    }
    // brightness 1.0 adds 16384 before clamping
    nD3D9Server::ComputeGammaRamp(1.0f, 1.0f, 0.5f, ramp);
    for (int i = 0; i < 256; i++)
    {
        // For example i = 192 gives 49344 + 16384 = 65728, which is clamped to 65535.
        ASSERT_EQ(ramp.red[i], std::min(i * 257 + 16384, 65535)) << i;
    }
    // gamma 2: the square root of the position
    nD3D9Server::ComputeGammaRamp(2.0f, 0.5f, 0.5f, ramp);
    // 64 * 0.003921569 is about 0.251, its square root about 0.501, giving about 32800.
    EXPECT_EQ(ramp.red[64], uint16_t(sqrt(64 * 0.003921569) * 65535.0));
    // a gamma of 0 or less is taken as a very small one, not a division by 0
    for (float g : {0.0f, -1.0f})
    {
        nD3D9Server::ComputeGammaRamp(g, 0.5f, 0.5f, ramp);
        // The ramp becomes a step: 0 up to at least index 128, and 65535 at 255.
        EXPECT_EQ(ramp.red[0], 0);
        EXPECT_EQ(ramp.red[128], 0);
        EXPECT_EQ(ramp.red[255], 65535);
    }
}

TEST_F(D3D9Test, GammaGoesToTheDeviceInFullscreenAndToTheWindowOtherwise)
{
    // Gamma 1, brightness 1 and contrast 0.5 give a ramp that starts at 16384.
    this->gfx->SetGamma(1.0f);
    this->gfx->SetBrightness(1.0f);
    this->gfx->SetContrast(0.5f);
    uint16_t r[256], g[256], b[256];

    ASSERT_TRUE(this->gfx->OpenDisplay());
    platform::window::Window* window = this->gfx->GetWindowHandler().GetWindow();
    // In a window the ramp goes to the window and the device's SetGammaRamp is never called.
    ASSERT_TRUE(window->GetGammaRamp(r, g, b));
    EXPECT_EQ(r[0], 16384);
    EXPECT_EQ(this->Device()->CountOf("SetGammaRamp"), 0u);
    this->gfx->CloseDisplay();
    ASSERT_TRUE(window->GetGammaRamp(r, g, b));
    EXPECT_EQ(r[1], 256) << "closing restores the linear ramp";

    this->gfx->SetDisplayMode(Mode(nDisplayMode2::Fullscreen));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    // In fullscreen the device gets the ramp once, starting at 16384 and clamped to 65535 at the
    // top.
    EXPECT_EQ(this->Device()->CountOf("SetGammaRamp"), 1u);
    EXPECT_EQ(this->Device()->GetGammaRamp().green[0], 16384);
    EXPECT_EQ(this->Device()->GetGammaRamp().green[255], 65535);
    this->gfx->CloseDisplay();
}

//------------------------------------------------------------------------------
//  Screenshots
//------------------------------------------------------------------------------

TEST_F(D3D9Test, ScreenshotWritesTheBackBufferOrSaysWhyNot)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    this->ClearFrame(1.0f, 0.0f, 0.0f);
    const std::string dir = testenv::MakeTempDir("shot");
    const std::string file = dir + "/shot.bmp";
    // A red frame is saved as BMP and read back with default load options, to check the file is a
    // readable image.
    ASSERT_TRUE(this->gfx->SaveScreenShot(file.c_str(), nTexture2::BMP));
    const std::string data = testenv::ReadFile(file);
    platform::d3dx::Image image;
    std::string error;
    ASSERT_TRUE(platform::d3dx::LoadImageFromFileInMemory(data.data(), data.size(),
                                                          platform::d3dx::TextureLoadOptions(), &image, &error))
        << error;

    this->log->text.clear();
    const std::string missing = dir + "/no/such/folder/shot.png";
    // A path inside folders that do not exist makes the save fail, and the log names the file that
    // could not be written.
    EXPECT_FALSE(this->gfx->SaveScreenShot(missing.c_str(), nTexture2::PNG));
    EXPECT_NE(this->log->text.find("nD3D9Server::SaveScreenShot(): could not write '" + missing + "'"),
              std::string::npos)
        << this->log->text;
    this->gfx->CloseDisplay();
}
