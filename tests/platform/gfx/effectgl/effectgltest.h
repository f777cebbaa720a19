#ifndef TESTS_PLATFORM_GFX_EFFECTGL_EFFECTGLTEST_H
#define TESTS_PLATFORM_GFX_EFFECTGL_EFFECTGLTEST_H
//------------------------------------------------------------------------------
//  The headless GL device of the device tests (platform/gfxgl/gltestdevice.h)
//  at 32 x 32, with an effect pool: effects of the source tree's shaders, or
//  of a text, compiled on the device, and the back buffer's pixels.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effect.h"
#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfxgl/gltestdevice.h"
#include "support/testenv.h"

#include <memory>
#include <string>
#include <vector>

class EffectGLTest : public gltest::GLDeviceTest
{
protected:
    void SetUp() override { this->Open(32, 32); }
    void TearDown() override
    {
        // the effects' programs go before their device
        this->effects.clear();
        gltest::GLDeviceTest::TearDown();
    }

    /// the effect of the file in data/shaders, or of the text under that
    /// name; null when it does not compile (the compiler's message in
    /// errors, else a failure)
    platform::gfx::Effect* Load(const std::string& name, std::string* errors = nullptr,
                                const std::string& text = std::string())
    {
        using namespace platform::gfx;
        const std::string folder = testenv::SourceDir() + "/data/shaders";
        EffectFolderInclude include(folder);
        std::string message;
        auto e = Effect::Create(this->device.get(), text.empty() ? testenv::ReadFile(folder + "/" + name) : text, name,
                                {{"VS_PROFILE", "vs_3_0"}, {"PS_PROFILE", "ps_3_0"}}, &include, &this->pool, &message);
        if (errors)
        {
            *errors = message;
        }
        else
        {
            EXPECT_TRUE(e) << message;
        }
        this->effects.push_back(std::move(e));
        return this->effects.back().get();
    }

    /// the back buffer pixel at (x, y) as 0xRRGGBB
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        return this->ReadBackBuffer()[size_t(y * this->device->GetBackBuffer()->Width() + x)] & 0xffffff;
    }

    platform::gfx::EffectPool pool;
    std::vector<std::unique_ptr<platform::gfx::Effect>> effects;
};

#endif
