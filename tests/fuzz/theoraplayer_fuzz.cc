//------------------------------------------------------------------------------
//  Fuzz target: Ogg files through nOggTheoraPlayer, played the way video
//  textures play them: opened, decoded by time steps into a texture in
//  memory (looping and not), rewound as on a clock reset, decoded again and
//  closed. Files the player refuses must fail Open() cleanly. The same bytes
//  then go through the full-screen playback's source.
//------------------------------------------------------------------------------
#include "fuzzenv.h"
#include "gfx2/ntexture2.h"
#include "package/ostrel2package.h"
#include "platform/video/theorasource.h"
#include "video/noggtheoraplayer.h"

#include <cstdint>
#include <vector>

namespace
{
/// a 2D texture in memory, smaller than most videos so they are cropped
class nFuzzTexture : public nTexture2
{
public:
    nFuzzTexture()
    {
        this->SetType(TEXTURE_2D);
        this->SetWidth(24);
        this->SetHeight(20);
        this->pixels.resize(size_t(24 * 4 * 20));
    }
    bool Lock(LockType, int, LockInfo& info) override
    {
        info.surfPointer = this->pixels.data();
        info.surfPitch = 24 * 4;
        return true;
    }

private:
    std::vector<uint8_t> pixels;
};
}

N_IMPLEMENT_CLASS(nFuzzTexture, "ntexture2")

namespace
{
void FuzzPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    N_ADD_MODULE(ks, "nfuzztexture", nFuzzTexture);
}

nKernelServer* Kernel()
{
    static nKernelServer* ks = [] {
        nKernelServer* kernel = fuzzenv::Kernel();
        kernel->AddPackage(FuzzPackage);
        return kernel;
    }();
    return ks;
}

/// large pictures only cost time: their headers are read, not their frames
const int MaxDecodedPixels = 256 * 256;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nKernelServer* ks = Kernel();
    const std::string path = fuzzenv::WriteInput("input.ogg", data, size);
    auto* texture = static_cast<nTexture2*>(ks->CreateInstance("nfuzztexture"));
    auto* player = static_cast<nOggTheoraPlayer*>(ks->CreateInstance("noggtheoraplayer"));
    player->SetFilename(path.c_str());
    player->SetTexture(texture);
    // the last byte picks looping, so both ends of a file are explored
    player->SetLoop(size > 0 && (data[size - 1] & 1) ? 1 : 0);
    if (player->Open())
    {
        if (player->GetWidth() <= 0 || player->GetHeight() <= 0 || !(player->GetFps() > 0.0f))
        {
            __builtin_trap();
        }
        if (player->GetWidth() * player->GetHeight() <= MaxDecodedPixels)
        {
            for (int i = 0; i < 8; i++)
            {
                player->Decode(0.25);
            }
            player->Rewind();
            player->Decode(0.1);
            player->DecodeNextFrame();
        }
        player->Close();
    }
    player->Release();
    texture->Release();

    platform::video::TheoraSource source;
    std::string error;
    if (source.Open(path, &error))
    {
        if (source.Width() <= 0 || source.Height() <= 0 || !(source.Fps() > 0.0) || !error.empty())
        {
            __builtin_trap();
        }
        if (source.Width() * source.Height() <= MaxDecodedPixels)
        {
            std::vector<uint8_t> image(size_t(source.Width() * source.Height() * 4));
            for (int i = 0; i < 16 && source.NextFrame(); i++)
            {
            }
            source.CurrentImage(image.data(), source.Width() * 4);
        }
    }
    else if (error.empty())
    {
        __builtin_trap();
    }
    return 0;
}
