//------------------------------------------------------------------------------
//  Fuzz target: wave files made into sound buffers and played, the way the
//  audio server does it: a static sound of two buffers (in 3D when mono), a
//  second of mixing through the manual clock, then the file streamed in a
//  small ring with refills, looping and not.
//------------------------------------------------------------------------------
#include "audio3/cbufferedsound.h"
#include "audio3/csoundmanager.h"
#include "audio3/cstreamedsound.h"
#include "audio3/nwavfile.h"
#include "fuzztemp.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "platform/sound/manualsoundclock.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace platform;

namespace
{
nKernelServer* Kernel()
{
    static nKernelServer* ks = nullptr;
    static nLogHandler silent;
    if (!ks)
    {
        ks = new nKernelServer;
        ks->SetLogHandler(&silent);
    }
    return ks;
}

void Stream(CSoundManager& manager, const char* path, uint32_t flags, bool looping, ManualSoundClock& clock)
{
    CStreamedSound* stream = nullptr;
    // a refused streaming buffer ends the program: only formats a static
    // buffer took come here
    manager.CreateStreaming(&stream, path, flags, DS3DALG_DEFAULT, 4, 1024);
    stream->Restart();
    stream->FillBuffer(stream->GetBuffer(0), looping);
    uint32_t index = 0;
    stream->Play(0, DSBPLAY_LOOPING, 0, -1, 0, &index);
    for (int i = 0; i < 40 && stream->IsSoundPlaying(); i++)
    {
        clock.Advance(300);
        clock.TakeOutput();
        if (stream->IsRefillDue())
        {
            stream->Refill(looping);
        }
    }
    delete stream;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel();
    static ManualSoundClock clock;
    ManualSoundClock::Install(&clock);
    static const std::string path = fuzztemp::InputPath("fuzz-sound", ".wav");
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);

    // files that are no wave files end the program at load, as they should
    int channels = 0;
    {
        nWavFile probe;
        if (nWavFile::Opened != probe.TryOpen(path.c_str()))
        {
            return 0;
        }
        channels = probe.GetFormat()->nChannels;
        // keep a run short: a second of sound at most
        if (probe.GetSize() > 400000)
        {
            return 0;
        }
    }

    CSoundManager manager;
    if (FAILED(manager.Initialize(0, DSSCL_PRIORITY)) || FAILED(manager.SetPrimaryBufferFormat(2, 22050, 16)))
    {
        __builtin_trap();
    }
    const uint32_t flags = (1 == channels) ? DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D | DSBCAPS_LOCDEFER
                                           : DSBCAPS_CTRLVOLUME | DSBCAPS_LOCDEFER;
    CBufferedSound* sound = nullptr;
    if (FAILED(manager.Create(&sound, path.c_str(), flags, DS3DALG_DEFAULT, 2)))
    {
        return 0;
    }
    uint32_t index = 0;
    sound->Play(0, DSBPLAY_LOOPING, -600, -1, 0, &index);
    sound->Play(0, 0, 0, -1, 0, &index);
    clock.Advance(22050);
    clock.TakeOutput();
    delete sound;

    Stream(manager, path.c_str(), flags, true, clock);
    Stream(manager, path.c_str(), flags, false, clock);
    return 0;
}
