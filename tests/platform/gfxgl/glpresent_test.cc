// How presented frames reach a window. A frame that drew its scene off the
// window first is swapped when the next frame first draws on the window, so
// the driver's threads draw it while the program queues the next scene; a
// frame drawn on the window alone (the first black frame, a loading screen)
// is swapped at once.
#include "gltestdevice.h"
#include "support/swaprecord.h"

using namespace gltest;

namespace
{
const uint32_t Red = 0xffff0000u;
const uint32_t Green = 0xff00ff00u;
const uint32_t Blue = 0xff0000ffu;

class GLDeviceOnWindow : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        this->onWindow = true;
        GLDeviceTest::SetUp();
        ASSERT_EQ(this->device->CreateTexture(64, 64, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default,
                                              &this->scene),
                  Result::Ok);
        ASSERT_EQ(this->device->CreateDepthStencilSurface(64, 64, Format::D24S8, 0, true, &this->sceneDepth),
                  Result::Ok);
        this->autoDepth = this->device->GetDepthStencilSurface();
        swaprecord::Clear();
    }

    void TearDown() override
    {
        this->scene.reset();
        this->sceneDepth.reset();
        GLDeviceTest::TearDown();
    }

    void Clear(uint32_t color)
    {
        ASSERT_EQ(this->device->Clear(ClearTarget | ClearZBuffer, color, 1.0f, 0), Result::Ok);
    }

    /// a frame's scene into the texture, then (when asked) a clear of the window
    void Frame(bool scene, uint32_t windowColor)
    {
        ASSERT_EQ(this->device->BeginScene(), Result::Ok);
        Surface* back = this->device->GetBackBuffer();
        if (scene)
        {
            ASSERT_EQ(this->device->SetRenderTarget(0, this->scene->GetSurfaceLevel(0)), Result::Ok);
            ASSERT_EQ(this->device->SetDepthStencilSurface(this->sceneDepth.get()), Result::Ok);
            this->Clear(0xff808080u);
            ASSERT_EQ(this->device->SetRenderTarget(0, back), Result::Ok);
            ASSERT_EQ(this->device->SetDepthStencilSurface(this->autoDepth), Result::Ok);
        }
        this->Clear(windowColor);
        ASSERT_EQ(this->device->EndScene(), Result::Ok);
    }

    std::unique_ptr<Texture> scene;
    std::unique_ptr<Surface> sceneDepth;
    Surface* autoDepth = nullptr;
};
}

// what a player sees while nothing else is drawn: the black frame of a new
// window, each loading screen
TEST_F(GLDeviceOnWindow, AFrameDrawnOnTheWindowAloneIsSwappedAtOnce)
{
    this->Frame(false, Red);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red}));
    this->Frame(false, Green);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green}));
}

TEST_F(GLDeviceOnWindow, AFrameWithASceneOffTheWindowIsSwappedWhenTheNextFirstDrawsOnTheWindow)
{
    this->Frame(true, Red);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    EXPECT_TRUE(swaprecord::Centres().empty()) << "the swap waits for the window's next use";
    ASSERT_EQ(this->device->Present(), Result::Ok);   // a repaint: the queued frame stands

    // the next frame's scene: the window still waits, its frame whole
    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    ASSERT_EQ(this->device->SetRenderTarget(0, this->scene->GetSurfaceLevel(0)), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(this->sceneDepth.get()), Result::Ok);
    this->Clear(Blue);
    ASSERT_EQ(this->device->EndScene(), Result::Ok);
    EXPECT_TRUE(swaprecord::Centres().empty());
    EXPECT_EQ(this->ReadBackBuffer()[32 * 64 + 32], Red);
    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    ASSERT_EQ(this->device->SetRenderTarget(0, this->device->GetBackBuffer()), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(this->autoDepth), Result::Ok);
    this->Clear(Green);
    ASSERT_EQ(this->device->EndScene(), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red}));
    EXPECT_TRUE(this->device->RendersToWindow());

    ASSERT_EQ(this->device->PresentImmediate(), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green})) << "an immediate present swaps at once";

    this->Frame(true, Blue);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    this->scene.reset();
    this->sceneDepth.reset();
    ASSERT_EQ(this->device->Reset(this->device->GetPresentParams()), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green, Blue})) << "a reset shows the frame first";
}
