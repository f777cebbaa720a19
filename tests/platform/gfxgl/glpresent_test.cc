// How presented frames reach a window: the swap of a frame waits until the
// next frame first draws on the window, so the driver's threads draw it
// while the program queues the next.
#include "gltestdevice.h"
#include "support/swaprecord.h"

using namespace gltest;

namespace
{
const uint32_t Red = 0xffff0000u;
const uint32_t Green = 0xff00ff00u;
const uint32_t Blue = 0xff0000ffu;
const uint32_t Black = 0xff000000u;

class GLDeviceOnWindow : public GLDeviceTest
{
protected:
    void SetUp() override
    {
        this->onWindow = true;
        GLDeviceTest::SetUp();
        swaprecord::Clear();
    }

    void ClearFrame(uint32_t color)
    {
        ASSERT_EQ(this->device->BeginScene(), Result::Ok);
        ASSERT_EQ(this->device->Clear(ClearTarget | ClearZBuffer, color, 1.0f, 0), Result::Ok);
        ASSERT_EQ(this->device->EndScene(), Result::Ok);
    }
};
}

// A repeated Present with nothing drawn since (a window's repaint) shows the
// same frame: no swap brings up a buffer nobody drew.
TEST_F(GLDeviceOnWindow, EachPresentedFrameReachesTheWindowOnceAndWhole)
{
    this->UseScreenProgram(false);
    for (uint32_t color : {Red, Green, Blue})
    {
        this->ClearFrame(Black);
        ASSERT_EQ(this->device->BeginScene(), Result::Ok);
        this->SetColor(float((color >> 16) & 0xff) / 255.0f, float((color >> 8) & 0xff) / 255.0f,
                       float(color & 0xff) / 255.0f, 1.0f);
        ASSERT_EQ(this->DrawTriangles(Quad(16, 16, 48, 48, 0.5f)), Result::Ok);
        ASSERT_EQ(this->device->EndScene(), Result::Ok);
        ASSERT_EQ(this->device->Present(), Result::Ok);
        if (color == Green)
        {
            ASSERT_EQ(this->device->Present(), Result::Ok);
        }
    }
    this->ClearFrame(Black);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green, Blue}));
}

TEST_F(GLDeviceOnWindow, AFrameIsSwappedWhenTheNextFirstDrawsOnTheWindowOrAtOnceWhenAskedTo)
{
    this->UseScreenProgram(false);
    this->ClearFrame(Red);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    EXPECT_TRUE(swaprecord::Centres().empty()) << "the swap waits for the window's next use";

    // the next frame's scene goes into a texture first: the window waits
    std::unique_ptr<Texture> target;
    ASSERT_EQ(this->device->CreateTexture(64, 64, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    std::unique_ptr<Surface> depth;
    ASSERT_EQ(this->device->CreateDepthStencilSurface(64, 64, Format::D24S8, 0, true, &depth), Result::Ok);
    Surface* back = this->device->GetBackBuffer();
    Surface* autoDepth = this->device->GetDepthStencilSurface();
    ASSERT_EQ(this->device->SetRenderTarget(0, target->GetSurfaceLevel(0)), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(depth.get()), Result::Ok);
    this->ClearFrame(Blue);
    EXPECT_TRUE(swaprecord::Centres().empty());
    EXPECT_EQ(this->ReadBackBuffer()[32 * 64 + 32], Red) << "the presented frame is still whole";

    ASSERT_EQ(this->device->SetRenderTarget(0, back), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(autoDepth), Result::Ok);
    this->ClearFrame(Green);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red}));
    EXPECT_TRUE(this->device->RendersToWindow());

    ASSERT_EQ(this->device->PresentImmediate(), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green})) << "an immediate present swaps at once";

    this->ClearFrame(Blue);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    target.reset();
    depth.reset();
    ASSERT_EQ(this->device->Reset(this->device->GetPresentParams()), Result::Ok);
    EXPECT_EQ(swaprecord::Centres(), (std::vector<uint32_t>{Red, Green, Blue})) << "a reset shows the frame first";
}
