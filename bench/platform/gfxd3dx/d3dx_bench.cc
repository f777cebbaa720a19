//------------------------------------------------------------------------------
//  Image decoding with mip chains, DXT decoding and text layout.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/font.h"
#include "platform/gfx/d3dx/fontlibrary.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/d3dx/mipchain.h"
#include "platform/gfx/d3dx/pixelconvert.h"
#include "platform/gfx/d3dx/spritebatch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace platform::d3dx;

namespace
{
/// A picture with smooth areas and noise, like a texture.
Image MakePicture(int size)
{
    Image image;
    std::string error;
    image.Create(ResourceType::Texture, Format::A8R8G8B8, size, size, 1, 1, &error);
    uint32_t seed = 12345;
    // The pointer advances 4 bytes per pixel across all rows, writing the bytes in the order B, G,
    // R, A of A8R8G8B8.
    uint8_t* p = image.Bytes().data();
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++, p += 4)
        {
            // A linear congruential step. The top 4 bits give noise from 0 to 15 on top of the
            // gradients.
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            // Values wrap in uint8_t. For example, x=300 with noise 5 gives 305 - 256 = 49.
            p[0] = uint8_t(x + noise);
            p[1] = uint8_t(y * 2 + noise);
            p[2] = uint8_t((x ^ y) + noise);
            p[3] = 255;
        }
    }
    return image;
}

void BM_DecodePngWithMipChain(benchmark::State& state)
{
    const int size = int(state.range(0));
    std::vector<unsigned char> png;
    std::string error;
    // The PNG is encoded once, outside timing, so each iteration measures only the decode into a
    // fresh Image.
    SaveTextureToFileInMemory(MakePicture(size), ImageFileFormat::PNG, &png, &error);
    for (auto _ : state)
    {
        Image image;
        CreateTextureFromFileInMemory(png.data(), png.size(), TextureLoadOptions(), &image, &error);
        benchmark::DoNotOptimize(image.Bytes().data());
    }
    // decoded megabytes of the top level
    state.SetBytesProcessed(int64_t(state.iterations()) * size * size * 4);
}
BENCHMARK(BM_DecodePngWithMipChain)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_MipChainArgb(benchmark::State& state)
{
    const int size = int(state.range(0));
    const Image top = MakePicture(size);
    std::string error;
    for (auto _ : state)
    {
        Image chain;
        // The chain is rebuilt from the same top level each iteration. Bytes processed count only
        // the top level, so at 1024 that is 1024 × 1024 × 4 = 4,194,304 bytes per iteration.
        BuildMipChain(top, 0, &chain, &error);
        benchmark::DoNotOptimize(chain.Bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size * size * 4);
}
BENCHMARK(BM_MipChainArgb)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DecodeDxt1ToArgb(benchmark::State& state)
{
    const int size = int(state.range(0));
    Image dxt;
    std::string error;
    // The DXT1 image is made once before the loop, so the loop times only decoding it back to
    // 32-bit ARGB.
    ConvertImage(MakePicture(size), Format::DXT1, &dxt, &error);
    for (auto _ : state)
    {
        Image argb;
        ConvertImage(dxt, Format::A8R8G8B8, &argb, &error);
        benchmark::DoNotOptimize(argb.Bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size * size * 4);
}
BENCHMARK(BM_DecodeDxt1ToArgb)->Arg(1024)->Unit(benchmark::kMillisecond);

// The paragraph is long enough to wrap over many lines in a 400-wide rectangle, so word breaking
// and centring have real work.
const char* const kParagraph =
    "The player flies a spaceship through ten stages, each announced by a title and a goal. "
    "The left and right mouse buttons fire a chain gun and a twin rocket launcher. A stage is won "
    "by killing its number of enemy ships; a message then shows for five seconds and the next stage "
    "loads, and the highest stage reached is remembered between runs. A heads-up display shows the "
    "health of the player and of the ship ahead, timed centre messages and the exit prompt.";

void BM_TextLayoutParagraph(benchmark::State& state)
{
    FontLibrary library;
    std::string error;
    library.Open(&error);
    FontDesc desc;
    desc.height = 16;
    desc.weight = FW_BOLD;
    std::unique_ptr<Font> font = library.CreateFont(desc, &error);
    // A failure to create the font skips the benchmark with the library's error text instead of
    // timing nothing.
    if (!font)
    {
        state.SkipWithError(("no font: " + error).c_str());
        return;
    }
    SpriteBatch sprite;
    for (auto _ : state)
    {
        // Each iteration is one complete batch from Begin to End. The -1 length has DrawText
        // measure the NUL-terminated text itself.
        sprite.Begin(SPRITE_ALPHABLEND | SPRITE_SORT_TEXTURE);
        Rect rect = {0, 0, 400, 600};
        font->DrawText(&sprite, kParagraph, -1, &rect, DT_WORDBREAK | DT_CENTER, 0xffffffff);
        sprite.End();
        // Reading the vertex buffer keeps the layout's output from being treated as unused.
        benchmark::DoNotOptimize(sprite.Vertices().data());
    }
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);
}
