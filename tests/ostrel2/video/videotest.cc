/*
 * Implements the helpers of the video fixture: the in-memory texture class and its registration
 * with the kernel, the luma-to-grey conversion and its rough inverse, and the files and textures
 * that tests create.
 */
#include "videotest.h"

// Declares nMemoryTexture to the kernel with ntexture2 as its parent class.
N_IMPLEMENT_CLASS(nMemoryTexture, "ntexture2")

namespace
{
void VideoTestPackage(nKernelServer* ks)
{
    // NewTexture passes this module name to CreateInstance.
    N_ADD_MODULE(ks, "nmemorytexture", nMemoryTexture);
}
}

int GreyOfLuma(int luma)
{
    // Luma 16 gives (0 + 128) >> 8 = 0 and luma 235 gives (65262 + 128) >> 8 = 255; results
    // outside 0 to 255 are clamped.
    const int g = (298 * (luma - 16) + 128) >> 8;
    return g < 0 ? 0 : (g > 255 ? 255 : g);
}

int nMemoryTexture::FrameAt(int x, int y) const
{
    // back from grey to luma: the inverse of GreyOfLuma, near enough
    const int grey = this->Pixel(x, y)[1];
    // Grey 255 gives 65280 / 298 = 219, and adding 16 gives 235, the luma that produced it.
    const int luma = (grey * 256) / 298 + 16;
    return videoenc::FrameOfLuma(luma);
}

int nMemoryTexture::NumLocks() const
{
    int n = 0;
    for (char c : this->locks)
    {
        // Each Lock appends one entry ending in a single space, so the spaces count the calls.
        n += (c == ' ') ? 1 : 0;
    }
    return n;
}

void VideoTest::SetUp()
{
    // The package is added before StartWorld, which derived fixtures may override to start other
    // servers.
    this->world.AddClasses(VideoTestPackage);
    this->StartWorld();
    this->ks = this->world.Kernel();
    this->log = &this->world.Log();
    this->resourceServer = this->world.Get<nResourceServer>(nServerTable::Resource);
    this->dir = testenv::MakeTempDir("video");
}

std::string VideoTest::WriteVideo(const std::string& name, const videoenc::Settings& settings)
{
    std::string error;
    const std::string bytes = videoenc::Encode(settings, &error);
    // EXPECT, not ASSERT: a failed encoding still writes the empty bytes and returns the path.
    EXPECT_FALSE(bytes.empty()) << error;
    return this->WriteBytes(name, bytes);
}

std::string VideoTest::WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = this->dir + "/" + name;
    EXPECT_TRUE(testenv::WriteFile(path, bytes)) << path;
    return path;
}

nMemoryTexture* VideoTest::NewTexture(int w, int h)
{
    // The cast holds because the nmemorytexture module was added in SetUp.
    auto* tex = static_cast<nMemoryTexture*>(this->ks->CreateInstance("nmemorytexture"));
    tex->Make(w, h);
    return tex;
}
