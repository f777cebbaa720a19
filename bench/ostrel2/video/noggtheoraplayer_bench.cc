//------------------------------------------------------------------------------
//  Video decoding: a 640 x 480 Ogg Theora video of moving detail played
//  frame by frame through nOggTheoraPlayer into a texture of its size of the
//  Direct3D 9 server over the null device (decode, conversion to BGRA and
//  the copy into the locked level), and the conversion alone. The target is
//  under 10 ms of CPU per frame.
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "platform/video/yuvconvert.h"
#include "support/enginescene.h"
#include "support/testenv.h"
#include "video/noggtheoraplayer.h"
#include "videoenc/videoencoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int Width = 640;
const int Height = 480;
const int Frames = 50;

/// gradients that move with the frame, with some fine detail: the decoder
/// has real work in every block
void Fill(int frame, videoenc::Planes& p)
{
    for (int y = 0; y < p.height; y++)
    {
        for (int x = 0; x < p.width; x++)
        {
            p.y[size_t(y * p.width + x)] = uint8_t(16 + ((x + 3 * frame) ^ (y - 2 * frame)) % 220);
        }
    }
    for (int y = 0; y < p.ChromaHeight(); y++)
    {
        for (int x = 0; x < p.ChromaWidth(); x++)
        {
            p.u[size_t(y * p.ChromaWidth() + x)] = uint8_t(64 + (x + frame) % 128);
            p.v[size_t(y * p.ChromaWidth() + x)] = uint8_t(64 + (y + frame) % 128);
        }
    }
}

const std::string& VideoPath()
{
    static std::string path;
    if (path.empty())
    {
        testenv::EnsureHome();
        videoenc::Settings s;
        s.width = Width;
        s.height = Height;
        s.frames = Frames;
        s.quality = 48;
        s.keyframeInterval = 25;
        s.fill = Fill;
        const std::string bytes = videoenc::Encode(s);
        path = testenv::MakeTempDir("videobench") + "/bench.ogg";
        testenv::WriteFile(path, bytes);
    }
    return path;
}
}

static void BM_DecodeFrame640x480(benchmark::State& state)
{
    enginescene::World world({nServerTable::Gfx});
    world.OpenDisplay();
    // a texture of the video's size, from a blank picture
    world.File("frames.dds", engineworld::TextureFile(Width, Height));
    nTexture2* texture = world.gfx->NewTexture("frames");
    texture->SetFilename("bench:frames.dds");
    if (!texture->Load())
    {
        state.SkipWithError("the texture does not load");
        return;
    }
    auto* player = static_cast<nOggTheoraPlayer*>(world.ks->CreateInstance("noggtheoraplayer"));
    player->SetFilename(VideoPath().c_str());
    player->SetTexture(texture);
    if (!player->Open())
    {
        state.SkipWithError("the video does not open");
        return;
    }
    for (auto _ : state)
    {
        player->DecodeNextFrame();
    }
    state.SetItemsProcessed(state.iterations());
    player->Close();
    player->Release();
    texture->Release();
}
BENCHMARK(BM_DecodeFrame640x480)->Unit(benchmark::kMillisecond);

static void BM_ConvertFrame640x480(benchmark::State& state)
{
    std::vector<uint8_t> y(size_t(Width * Height), 100);
    std::vector<uint8_t> u(size_t(Width * Height / 4), 90);
    std::vector<uint8_t> v(size_t(Width * Height / 4), 200);
    std::vector<uint8_t> out(size_t(Width * Height * 4));
    platform::video::YuvPlanes planes;
    planes.y = y.data();
    planes.yStride = Width;
    planes.u = u.data();
    planes.v = v.data();
    planes.uvStride = Width / 2;
    for (auto _ : state)
    {
        platform::video::ConvertYuvToBgra(planes, Width, Height, out.data(), Width * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertFrame640x480)->Unit(benchmark::kMillisecond);
