// How presented frames reach a window: each frame is swapped by its own
// Present, whole, whether its scene went into a texture first or it drew on
// the window alone; a frame of many primitives goes to the driver in parts
// while it is queued, a small one at its swap.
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
        this->UseScreenProgram(false);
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

    void SceneTargets()
    {
        ASSERT_EQ(this->device->SetRenderTarget(0, this->scene->GetSurfaceLevel(0)), Result::Ok);
        ASSERT_EQ(this->device->SetDepthStencilSurface(this->sceneDepth.get()), Result::Ok);
    }

    void WindowTargets()
    {
        ASSERT_EQ(this->device->SetRenderTarget(0, this->device->GetBackBuffer()), Result::Ok);
        ASSERT_EQ(this->device->SetDepthStencilSurface(this->autoDepth), Result::Ok);
    }

    /// a frame's scene into the texture (a clear and the triangles, when
    /// asked), then a clear of the window in the colour
    void Frame(bool scene, uint32_t windowColor, uint32_t triangles = 0)
    {
        ASSERT_EQ(this->device->BeginScene(), Result::Ok);
        if (scene)
        {
            this->SceneTargets();
            this->Clear(0xff808080u);
            this->DrawSmallTriangles(triangles);
            this->WindowTargets();
        }
        this->Clear(windowColor);
        ASSERT_EQ(this->device->EndScene(), Result::Ok);
    }

    /// triangles of a pixel each, in draws of a thousand
    void DrawSmallTriangles(uint32_t triangles)
    {
        std::vector<ScreenVertex> v;
        for (uint32_t i = 0; i < 1000; ++i)
        {
            const float x = float(i % 60);
            const float y = float(i / 60);
            const ScreenVertex corners[3] = {{x, y, 0.5f, 0, 0}, {x + 1, y, 0.5f, 1, 0}, {x, y + 1, 0.5f, 0, 1}};
            v.insert(v.end(), corners, corners + 3);
        }
        this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        for (uint32_t done = 0; done < triangles; done += 1000)
        {
            ASSERT_EQ(this->DrawTriangles(v), Result::Ok);
        }
    }

    std::unique_ptr<Texture> scene;
    std::unique_ptr<Surface> sceneDepth;
    Surface* autoDepth = nullptr;
};
}

// a frame held back until the next one first draws on the window reaches
// the player a frame late; each frame, with a scene off the window or not
// (the first black frame, a loading screen), shows at its own Present
TEST_F(GLDeviceOnWindow, EachFrameIsSwappedWholeByItsOwnPresent)
{
    const struct
    {
        bool scene;
        uint32_t color;
    } frames[] = {{true, Red}, {false, Green}, {true, Blue}, {true, Red}, {false, Blue}};
    std::vector<uint32_t> shown;
    for (const auto& f : frames)
    {
        this->Frame(f.scene, f.color);
        ASSERT_EQ(this->device->Present(), Result::Ok);
        shown.push_back(f.color);
        EXPECT_EQ(swaprecord::Pixels(), shown) << "a frame " << (f.scene ? "with" : "without") << " a scene";
    }

    // the next scene queued: nothing more reaches the window until its Present
    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    this->SceneTargets();
    this->Clear(Green);
    this->WindowTargets();
    this->Clear(Green);
    ASSERT_EQ(this->device->EndScene(), Result::Ok);
    EXPECT_EQ(swaprecord::Pixels(), shown);
    ASSERT_EQ(this->device->PresentImmediate(), Result::Ok);
    shown.push_back(Green);
    EXPECT_EQ(swaprecord::Pixels(), shown);
    EXPECT_TRUE(this->device->RendersToWindow());

    // nothing is held back for a reset to show
    this->scene.reset();
    this->sceneDepth.reset();
    ASSERT_EQ(this->device->Reset(this->device->GetPresentParams()), Result::Ok);
    EXPECT_EQ(swaprecord::Pixels(), shown);
}

// the driver's threads start on the first parts of a big frame while the
// rest is queued; a small frame pays for no hand-off beyond its swap
TEST_F(GLDeviceOnWindow, AFrameOfManyPrimitivesGoesToTheDriverInPartsBeforeItsSwap)
{
    this->Frame(true, Red, 12000);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    this->Frame(true, Green, 1000);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    ASSERT_EQ(swaprecord::Pixels(), (std::vector<uint32_t>{Red, Green}));
    const std::vector<uint32_t> handOffs = swaprecord::HandOffs();
    EXPECT_GE(handOffs[0], 1u) << "12000 triangles";
    EXPECT_EQ(handOffs[1], 0u) << "1000 triangles";
}
