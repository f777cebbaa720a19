#ifndef TESTS_OSTREL2_AUDIO3_DSOUNDTEST_H
#define TESTS_OSTREL2_AUDIO3_DSOUNDTEST_H
//------------------------------------------------------------------------------
//  The device audio server at /sys/servers/audio on a manual sound clock
//  (22050 Hz stereo, as the server sets it), with the kernel's time stopped
//  so that a frame moves time and the clock by the same amount.
//------------------------------------------------------------------------------
#include "audio3/cbufferedsound.h"
#include "audio3/csoundmanager.h"
#include "audio3/cstreamedsound.h"
#include "audio3/ndsound3.h"
#include "audio3/ndsoundresource.h"
#include "audio3/ndsoundserver3.h"
#include "audiotest.h"
#include "kernel/ntimeserver.h"
#include "platform/sound/manualsoundclock.h"

#include <functional>
#include <vector>

class DSoundTest : public AudioTest
{
protected:
    static const int Rate = 22050;

    void SetUp() override
    {
        AudioTest::SetUp();
        platform::ManualSoundClock::Install(&this->clock);
        nTimeServer::Instance()->StopTime();
        nTimeServer::Instance()->SetTime(0.0);
        this->server = static_cast<nDSoundServer3*>(this->ks->New("ndsoundserver3", "/sys/servers/audio"));
        if (this->openServer)
        {
            ASSERT_TRUE(this->server->Open());
        }
    }

    void TearDown() override
    {
        for (nDSound3* s : this->sounds)
        {
            s->Release();
        }
        if (this->server)
        {
            this->server->Release();
        }
        platform::ManualSoundClock::Install(nullptr);
        AudioTest::TearDown();
    }

    /// a loaded sound instance of the file, set up before it loads
    nDSound3* NewSound(const std::string& file, const std::function<void(nDSound3*)>& setUp = {})
    {
        nDSound3* s = static_cast<nDSound3*>(this->server->NewSound());
        s->SetFilename(file.c_str());
        if (setUp)
        {
            setUp(s);
        }
        EXPECT_TRUE(s->Load()) << file;
        this->sounds.push_back(s);
        return s;
    }

    /// one audio frame: the clock mixes the frames, time moves as far, then
    /// BeginScene/EndScene at the new time
    void Frame(long frames, const std::function<void()>& inScene = {})
    {
        this->clock.Advance(frames);
        this->time += double(frames) / Rate;
        nTimeServer::Instance()->SetTime(this->time);
        ASSERT_TRUE(this->server->BeginScene(this->time));
        if (inScene)
        {
            inScene();
        }
        this->server->EndScene();
    }

    /// the device buffer a static sound instance plays
    platform::DirectSoundBuffer* BufferOf(nDSound3* s)
    {
        CBufferedSound* sound = s->GetSoundResource()->GetStaticSound();
        return sound ? sound->GetBuffer(uint32_t(s->GetBufferIndex())) : nullptr;
    }

    static long VolumeOf(platform::DirectSoundBuffer* b)
    {
        long v = 1;
        b->GetVolume(&v);
        return v;
    }

    static uint32_t PlayCursorOf(platform::DirectSoundBuffer* b)
    {
        uint32_t play = 0;
        b->GetCurrentPosition(&play, nullptr);
        return play;
    }

    /// the bytes of a device buffer
    static std::string ContentsOf(platform::DirectSoundBuffer* b)
    {
        void* p = nullptr;
        uint32_t n = 0;
        std::string bytes;
        if (platform::DS_OK == b->Lock(0, 0, &p, &n, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER))
        {
            bytes.assign(static_cast<char*>(p), n);
            b->Unlock(p, 0, nullptr, 0);
        }
        return bytes;
    }

    /// the left channel of the mixed output, as little-endian 16-bit bytes
    std::string TakeLeftBytes()
    {
        std::string bytes;
        const std::vector<int16_t> out = this->clock.TakeOutput();
        for (size_t i = 0; i < out.size(); i += 2)
        {
            bytes += char(out[i] & 0xff);
            bytes += char((out[i] >> 8) & 0xff);
        }
        return bytes;
    }

    bool openServer = true;
    platform::ManualSoundClock clock;
    nDSoundServer3* server = nullptr;
    std::vector<nDSound3*> sounds;
    double time = 0.0;
};

#endif
