#ifndef TESTS_OSTREL2_VIDEO_VIDEOTEST_H
#define TESTS_OSTREL2_VIDEO_VIDEOTEST_H
//------------------------------------------------------------------------------
//  The engine world with the resource server (or the servers a fixture's
//  StartWorld asks for); videos are encoded into a temporary folder.
//
//  nMemoryTexture: a 2D texture in memory that counts its locks, so a test
//  can read the pixels a player wrote (BGRA, 4 bytes per pixel, rows
//  `pitch` bytes apart; filled with 0x11 at first).
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "support/capturelog.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"
#include "videoenc/videoencoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class nMemoryTexture : public nTexture2
{
public:
    /// sized and filled; the padding of each row makes a wrong pitch visible
    void Make(int w, int h)
    {
        this->SetType(TEXTURE_2D);
        this->SetFormat(A8R8G8B8);
        this->SetWidth(w);
        this->SetHeight(h);
        this->pitch = w * 4 + 12;
        this->pixels.assign(size_t(this->pitch * h), 0x11);
    }
    bool Lock(LockType lockType, int level, LockInfo& lockInfo) override
    {
        this->locks += std::to_string(int(lockType)) + ":" + std::to_string(level) + " ";
        lockInfo.surfPointer = this->pixels.data();
        lockInfo.surfPitch = this->pitch;
        return true;
    }
    void Unlock(int level) override { this->unlocks += std::to_string(level) + " "; }

    /// blue, green, red, alpha of a pixel
    const uint8_t* Pixel(int x, int y) const { return &this->pixels[size_t(y * this->pitch + x * 4)]; }
    /// the built-in pattern's frame that a grey pixel shows
    int FrameAt(int x, int y) const;
    /// the number of Lock calls
    int NumLocks() const;

    int pitch = 0;
    std::vector<uint8_t> pixels;
    std::string locks;
    std::string unlocks;
};

class VideoTest : public EngineTest
{
protected:
    void SetUp() override;
    /// the world's servers
    virtual void StartWorld() { this->world.Start({nServerTable::Resource}); }

    /// encodes the video into the temporary folder; its path
    std::string WriteVideo(const std::string& name, const videoenc::Settings& settings);
    /// writes raw bytes into the temporary folder; its path
    std::string WriteBytes(const std::string& name, const std::string& bytes);
    /// a texture of that size (the test releases it)
    nMemoryTexture* NewTexture(int w, int h);

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nResourceServer* resourceServer = nullptr;
    std::string dir;
};

/// the grey a luma shows after the video range conversion
int GreyOfLuma(int luma);

#endif
