//------------------------------------------------------------------------------
//  SDL's audio output: SDL converts our 16-bit frames to whatever the
//  driver plays, and pulls them on its audio thread.
//------------------------------------------------------------------------------
#include "platform/sound/soundoutput.h"

#include <SDL.h>

#include <cstdio>

namespace platform
{
namespace
{
/// frames per pull: about 23 ms at 22050 Hz
const Uint16 PullFrames = 512;

// Owns one SDL audio device opened with the requested rate and channel count, as 16-bit
// native-endian samples. SDL calls Pull on its own thread and Pull asks the renderer for frames.
class SdlSoundOutput : public SoundOutput
{
public:
    SdlSoundOutput() : sdlStarted(false), device(0), renderer(nullptr), channels(2) {}

    ~SdlSoundOutput() override
    {
        this->Stop();
        // The audio subsystem is quit only if this object started it, which balances its single
        // SDL_InitSubSystem call.
        if (this->sdlStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Start(const SoundOutputFormat& format, SoundRenderer* r) override
    {
        if (!this->sdlStarted)
        {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            {
                fprintf(stderr, "sound: SDL audio does not start: %s\n", SDL_GetError());
                return false;
            }
            this->sdlStarted = true;
        }
        // The renderer and channel count are stored before the device opens; the device starts
        // paused, so Pull cannot read them until the unpause below.
        this->renderer = r;
        this->channels = format.channels;
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = format.frequency;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(format.channels);
        wanted.samples = PullFrames;
        wanted.callback = &SdlSoundOutput::Pull;
        wanted.userdata = this;
        SDL_AudioSpec obtained;
        // no changes allowed: SDL converts to what the driver wants
        this->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (0 == this->device)
        {
            fprintf(stderr, "sound: no audio output device: %s\n", SDL_GetError());
            return false;
        }
        // Devices open paused; pulling begins here.
        SDL_PauseAudioDevice(this->device, 0);
        return true;
    }

    void Stop() override
    {
        if (0 != this->device)
        {
            // waits for a pull in progress
            SDL_CloseAudioDevice(this->device);
            // Zero marks no open device, so a second Stop() or the destructor does nothing more.
            this->device = 0;
        }
    }

private:
    static void SDLCALL Pull(void* userdata, Uint8* stream, int len)
    {
        SdlSoundOutput* self = static_cast<SdlSoundOutput*>(userdata);
        // Bytes become frames through the channel count asked for, which holds because no format
        // changes were allowed. For example, 2048 bytes of 16-bit stereo are 512 frames.
        const int frames = len / int(sizeof(int16_t) * self->channels);
        self->renderer->Render(reinterpret_cast<int16_t*>(stream), frames);
    }

    bool sdlStarted;
    SDL_AudioDeviceID device;
    SoundRenderer* renderer;
    int channels;
};
}

std::unique_ptr<SoundOutput> NewSdlSoundOutput()
{
    return std::unique_ptr<SoundOutput>(new SdlSoundOutput);
}
}
