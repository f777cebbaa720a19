/*
 * Tests how texel memory reaches pixels: each one fills a small texture through LockRect and draws
 * it with DrawTexture, which maps texels one to one onto a 4x4 A8R8G8B8 target and reads that
 * target back. The cases cover texel placement, per-format layout and defaults, refused formats, a
 * partial mip chain, and DXT decoded on the CPU when the device has no S3TC.
 */
#include "gltestdevice.h"

#include "platform/gfx/gl/glcontext.h"

#include <cstring>

using namespace gltest;

namespace
{
/// Draws a texture texel for pixel onto a 4x4 A8R8G8B8 target, the
/// Direct3D way: quad edges half a pixel up and left, point sampling.
class GLTextureTest : public GLDeviceTest
{
protected:
    std::vector<uint32_t> DrawTexture(BaseTexture* texture)
    {
        this->UseScreenProgram(true);
        std::unique_ptr<Texture> target;
        EXPECT_EQ(this->device->CreateTexture(4, 4, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
                  Result::Ok);
        this->device->SetRenderTarget(0, target->GetSurfaceLevel(0));
        // The target has no depth surface of its own, so depth is detached and the depth test is
        // turned off.
        this->device->SetDepthStencilSurface(nullptr);
        this->device->SetRenderState(RenderState::ZEnable, ZBufferFalse);
        // TargetSize must be the target's 4x4, not the back-buffer size that UseScreenProgram set,
        // or the mapping from pixels to clip space would be scaled wrong.
        this->SetTargetSize(4, 4);
        this->device->SetTexture(0, texture);
        this->device->BeginScene();
        this->device->Clear(ClearTarget, 0x12345678, 1.0f, 0);
        EXPECT_EQ(this->DrawTriangles(Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f)), Result::Ok);
        this->device->EndScene();
        std::vector<uint32_t> pixels = this->ReadBack(target->GetSurfaceLevel(0));
        // The back buffer is restored and no texture is left bound, so the next draw or test
        // neither renders into nor samples this call's objects.
        this->device->SetRenderTarget(0, this->device->GetBackBuffer());
        this->device->SetTexture(0, nullptr);
        return pixels;
    }
};
}

TEST_F(GLTextureTest, EveryTexelLandsOnItsPixelWithoutFlips)
{
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(this->device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    uint32_t expected[16];
    for (uint32_t y = 0; y < 4; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
        {
            // Each channel depends on x, y or both, so a flip, a transpose or a channel swap
            // changes some expected value.
            expected[y * 4 + x] = MakeColor(0x80 + x, 0x10 * x, 0x10 * y, 0x11 * (x + y));
            // bytes B, G, R, A in memory
            uint8_t* p = static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch) + x * 4;
            memcpy(p, &expected[y * 4 + x], 4);
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    std::vector<uint32_t> pixels = this->DrawTexture(texture.get());
    for (size_t i = 0; i < 16; ++i)
    {
        // ReadBack returns row 0 first, in the same order as expected, so a match at every index
        // rules out flips.
        EXPECT_EQ(pixels[i], expected[i]) << "texel " << i;
    }
}

TEST_F(GLTextureTest, FormatsReadWithDirect3DLayoutAndDefaults)
{
    struct Case
    {
        Format format;
        std::vector<uint8_t> texel;   // one texel, or one 4x4 block for DXT
        uint32_t expected;
    } cases[] = {
        {Format::X8R8G8B8, {0x33, 0x22, 0x11, 0x00}, 0xff112233},
        {Format::R5G6B5, {0x00, 0xf8}, 0xffff0000},
        {Format::R5G6B5, {0xe0, 0x07}, 0xff00ff00},
        {Format::A1R5G5B5, {0x00, 0x7c}, 0x00ff0000},
        {Format::X1R5G5B5, {0x1f, 0x00}, 0xff0000ff},
        {Format::A4R4G4B4, {0x00, 0x8f}, 0x88ff0000},
        {Format::A8, {0x80}, 0x80000000},
        {Format::R32F, {0, 0, 0, 0}, 0xff00ffff},
        {Format::A16B16G16R16F, {0x00, 0x3c, 0, 0, 0, 0, 0x00, 0x3c}, 0xffff0000},
        {Format::DXT1, {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0}, 0xffff0000},
        {Format::DXT3, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0},
         0x88ff0000},
        {Format::DXT5, {0x40, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0}, 0x40ff0000},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(this->device->CreateTexture(4, 4, 1, 0, c.format, Pool::Managed, &texture), Result::Ok)
            << FormatName(c.format);
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
        // A 4x4 texture is a single block, which is copied as is; other formats repeat the texel
        // across each row, texel.size() bytes apart, with rows a pitch apart.
        if (IsCompressed(c.format))
        {
            memcpy(locked.bits, c.texel.data(), c.texel.size());
        }
        else
        {
            for (uint32_t y = 0; y < 4; ++y)
            {
                for (uint32_t x = 0; x < 4; ++x)
                {
                    memcpy(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch) + x * c.texel.size(),
                           c.texel.data(), c.texel.size());
                }
            }
        }
        texture->UnlockRect(0);
        std::vector<uint32_t> pixels = this->DrawTexture(texture.get());
        // Only pixel 5, at row 1 column 1, is compared.
        EXPECT_EQ(pixels[5], c.expected) << FormatName(c.format) << std::hex << " got " << pixels[5];
    }
}

TEST_F(GLTextureTest, UnsupportedFormatsAreRefused)
{
    std::unique_ptr<Texture> texture;
    // Each format is refused at creation with NotAvailable; texture is reused as the out pointer
    // for every attempt.
    for (Format f : {Format::R8G8B8, Format::P8, Format::L8, Format::V8U8, Format::Unknown})
    {
        EXPECT_EQ(this->device->CreateTexture(4, 4, 1, 0, f, Pool::Managed, &texture), Result::NotAvailable)
            << FormatName(f);
    }
    // DXT1 is accepted as a managed texture in the format cases, but not as a render target.
    EXPECT_EQ(this->device->CreateTexture(4, 4, 1, UsageRenderTarget, Format::DXT1, Pool::Default, &texture),
              Result::NotAvailable);
}

TEST_F(GLTextureTest, MipLevelsBelowAFullChainStillSample)
{
    // two levels of an 8x8 texture sampled with a mip filter: GL must not
    // treat the missing levels as an incomplete texture
    std::unique_ptr<Texture> texture;
    // These are two of the four levels a full 8x8 chain has: level 0 is red and level 1 is blue.
    ASSERT_EQ(this->device->CreateTexture(8, 8, 2, 0, Format::A8R8G8B8, Pool::Managed, &texture), Result::Ok);
    for (uint32_t level = 0; level < 2; ++level)
    {
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), Result::Ok);
        uint32_t n = texture->Width(level) * texture->Height(level);
        std::vector<uint32_t> fill(n, level == 0 ? 0xffff0000u : 0xff0000ffu);
        memcpy(locked.bits, fill.data(), n * 4);
        texture->UnlockRect(level);
    }
    this->device->SetSamplerState(0, SamplerState::MinFilter, uint32_t(TextureFilter::Point));
    // Point mip filtering takes one whole level without blending, so the pixel must be pure
    // level-1 blue.
    this->device->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Point));
    // 8 texels over 4 pixels: level 1
    std::vector<uint32_t> pixels = this->DrawTexture(texture.get());
    EXPECT_EQ(pixels[5], 0xff0000ffu);
}

TEST_F(GLTextureTest, DxtDecodesOnTheCpuWithoutS3TC)
{
    // the same device as the adapter makes, told the driver has no S3TC
    std::unique_ptr<GLContext> context = GLContext::Create(nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    Caps caps;
    this->adapter.GetDeviceCaps(&caps);
    PresentParams pp = this->device->GetPresentParams();
    // The fixture's device is released before its replacement is built from a fresh context, the
    // adapter's caps and the same present params.
    this->device.reset();
    this->device.reset(new GLDevice(std::move(context), caps, pp, CreateHardwareVertexProcessing, false));
    ASSERT_FALSE(this->device->HasS3TC());

    std::unique_ptr<Texture> texture;
    ASSERT_EQ(this->device->CreateTexture(4, 4, 1, 0, Format::DXT5, Pool::Managed, &texture), Result::Ok);
    // This is the DXT5 block from the format cases, so the CPU decode must give the pixel those
    // cases expect.
    const uint8_t block[16] = {0x40, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0};
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    memcpy(locked.bits, block, sizeof(block));
    texture->UnlockRect(0);
    std::vector<uint32_t> pixels = this->DrawTexture(texture.get());
    EXPECT_EQ(pixels[5], 0x40ff0000u);
    // the memory copy keeps the blocks, not the decoded pixels
    EXPECT_EQ(memcmp(texture->LevelData(0, 0), block, sizeof(block)), 0);
}
