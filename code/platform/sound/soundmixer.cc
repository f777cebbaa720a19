//------------------------------------------------------------------------------
//  SoundMixer: gains, 3D positioning and the mixing loop.
//
//  Coordinates are left-handed as the listener gives them: x right, y up, z
//  front for the default orientation. The side a sound comes from is the
//  sine of its azimuth (x / distance in the listener's frame); the far ear
//  is attenuated by up to SideAttenuation millibels.
//------------------------------------------------------------------------------
#include "platform/sound/soundmixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{
namespace
{
/// frames mixed with one set of gains
const int BlockFrames = 1024;
/// millibels the far ear loses for a sound straight to the side
const float SideAttenuation = 1000.0f;
/// metres per second
const float SpeedOfSound = 343.0f;
/// the widest pitch change velocities may cause
const double MinPitch = 0.25;
const double MaxPitch = 4.0;
// Playback positions are 32.32 fixed point: the frame index sits in the high 32 bits and the
// fraction in the low bits, so 2^32 is one frame.
const float FixedOne = 4294967296.0f;

struct Vec
{
    float x, y, z;
};

Vec V(const DSVECTOR& v)
{
    return {v.x, v.y, v.z};
}

Vec Sub(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Len(Vec a)
{
    return std::sqrt(Dot(a, a));
}

/// a unit vector, or the fallback for a vector too short to point anywhere
Vec Normalized(Vec a, Vec fallback)
{
    const float l = Len(a);
    // Written as a negation so a NaN length also takes the fallback.
    if (!(l > 1e-6f))
    {
        return fallback;
    }
    return {a.x / l, a.y / l, a.z / l};
}

/// how a buffer sounds during one block
struct Mix
{
    // Gains for each ear multiply together; pitch scales the buffer's playback rate.
    float left;
    float right;
    double pitch;
};

/// distance, cone, side and Doppler of a 3D buffer
void Apply3D(const DS3DBUFFER& p, const DS3DLISTENER& l, bool muteAtMax, Mix* mix)
{
    // Head-relative positions are already in the listener's frame: they are not rotated, and the
    // listener's velocity is ignored.
    const bool headRelative = (DS3DMODE_HEADRELATIVE == p.dwMode);
    const Vec front = Normalized(V(l.vOrientFront), {0.0f, 0.0f, 1.0f});
    // right = top × front, so the default top (0,1,0) and front (0,0,1) give (1,0,0).
    const Vec right = Normalized(Cross(V(l.vOrientTop), front), {1.0f, 0.0f, 0.0f});
    // up is rebuilt from front and right, so a top that is not perpendicular to front still gives
    // an orthonormal frame.
    const Vec up = Cross(front, right);

    // the source in the listener's frame, and its offset in its own space
    Vec offset;
    Vec local;
    if (headRelative)
    {
        offset = V(p.vPosition);
        local = offset;
    }
    else
    {
        offset = Sub(V(p.vPosition), V(l.vPosition));
        local = {Dot(offset, right), Dot(offset, up), Dot(offset, front)};
    }
    const float dist = Len(local);
    const float minDist = p.flMinDistance;
    // Taking the larger value keeps maxDist from ever being below minDist.
    const float maxDist = std::max(p.flMaxDistance, minDist);
    if (muteAtMax && dist > maxDist)
    {
        mix->left = 0.0f;
        mix->right = 0.0f;
        return;
    }
    const float held = std::min(std::max(dist, minDist), maxDist);
    // Distance is clamped into [min, max] first. For example, min 1, rolloff 1 and a distance of 4
    // give 1/(1+3) = 0.25; anything nearer than min gets 1.
    float gain = minDist / (minDist + l.flRolloffFactor * (held - minDist));

    // the cone points from the source; the listener hears its inside
    const Vec cone = V(p.vConeOrientation);
    // The cone is applied only when one of its angles is narrower than the maximum, it has a
    // direction, and the source is not at the listener.
    if ((p.dwInsideConeAngle < DS3D_MAXCONEANGLE || p.dwOutsideConeAngle < DS3D_MAXCONEANGLE) && Len(cone) > 1e-6f &&
        dist > 1e-6f)
    {
        const Vec toListener = {-offset.x, -offset.y, -offset.z};
        const float c = Dot(Normalized(cone, cone), Normalized(toListener, toListener));
        // The off-axis angle is doubled to compare with cone angles, which are full widths. For
        // example, 30° off axis gives 60; with inside 40 and outside 80 that is half of
        // lConeOutsideVolume.
        const float angle = 2.0f * std::acos(std::min(1.0f, std::max(-1.0f, c))) * (180.0f / 3.14159265f);
        const float inside = float(p.dwInsideConeAngle);
        const float outside = float(p.dwOutsideConeAngle);
        float coneMb = 0.0f;
        if (angle >= outside)
        {
            coneMb = float(p.lConeOutsideVolume);
        }
        else if (angle > inside)
        {
            coneMb = float(p.lConeOutsideVolume) * (angle - inside) / (outside - inside);
        }
        gain *= MillibelsToGain(long(coneMb));
    }
    mix->left *= gain;
    mix->right *= gain;

    if (dist > 1e-6f)
    {
        // The side is the sine of the azimuth. For example, a sound straight to the right gives
        // side 1: the left ear loses 1000 mB, a gain of about 0.316.
        const float side = local.x / dist;
        const long farEar = -long(std::fabs(side) * SideAttenuation);
        if (side > 0.0f)
        {
            mix->left *= MillibelsToGain(farEar);
        }
        else if (side < 0.0f)
        {
            mix->right *= MillibelsToGain(farEar);
        }

        // positive: the listener moves toward the source, or the source away
        if (l.flDopplerFactor > 0.0f)
        {
            const Vec toSource = Normalized(offset, offset);
            const float listenerSpeed = headRelative ? 0.0f : Dot(V(l.vVelocity), toSource);
            const float sourceSpeed = Dot(V(p.vVelocity), toSource);
            // c is the speed of sound in the listener's units. For example, with a distance factor
            // of 1, c = 343, and a listener approaching at 10 gives 353/343 ≈ 1.029.
            const double c = double(SpeedOfSound) / double(l.flDistanceFactor);
            const double num = c + double(l.flDopplerFactor) * listenerSpeed;
            const double den = c + double(l.flDopplerFactor) * sourceSpeed;
            // A source moving away at or faster than sound makes den ≤ 0; that takes MaxPitch.
            double pitch = (den > 0.0) ? num / den : MaxPitch;
            mix->pitch *= std::min(MaxPitch, std::max(MinPitch, pitch));
        }
    }
}

template <int Bits, int Channels>
inline float SampleAt(const uint8_t* data, uint32_t frame, int channel)
{
    // 16-bit samples are signed and scaled by 1/32768. 8-bit samples are unsigned around 128 and
    // scaled by 1/128. Both land in [-1, 1).
    if (16 == Bits)
    {
        int16_t v;
        memcpy(&v, data + (size_t(frame) * Channels + channel) * 2, 2);
        return float(v) * (1.0f / 32768.0f);
    }
    return float(int(data[size_t(frame) * Channels + channel]) - 128) * (1.0f / 128.0f);
}

/// Mixes up to frames frames; the position moves on. False when a buffer
/// that does not loop ran out (it then stands at 0).
template <int Bits, int Channels>
bool MixFrames(const uint8_t* data, uint32_t total, bool looping, uint64_t* position, uint64_t step, float gl,
               float gr, float* acc, int outChannels, int frames)
{
    // The end is in the same fixed point, so positions and end compare directly.
    const uint64_t end = uint64_t(total) << 32;
    uint64_t pos = *position;
    for (int i = 0; i < frames; i++)
    {
        if (pos >= end)
        {
            if (!looping)
            {
                *position = 0;
                return false;
            }
            pos %= end;
        }
        const uint32_t idx = uint32_t(pos >> 32);
        uint32_t next = idx + 1;
        if (next >= total)
        {
            // The interpolation partner wraps to frame 0 when looping; otherwise the last frame
            // pairs with itself.
            next = looping ? 0 : idx;
        }
        // The low 32 bits are the fraction between idx and next.
        const float frac = float(uint32_t(pos)) * (1.0f / FixedOne);
        const float l0 = SampleAt<Bits, Channels>(data, idx, 0);
        const float l = l0 + (SampleAt<Bits, Channels>(data, next, 0) - l0) * frac;
        float r = l;
        if (2 == Channels)
        {
            const float r0 = SampleAt<Bits, Channels>(data, idx, 1);
            r = r0 + (SampleAt<Bits, Channels>(data, next, 1) - r0) * frac;
        }
        if (2 == outChannels)
        {
            acc[2 * i] += l * gl;
            acc[2 * i + 1] += r * gr;
        }
        else
        {
            // Mono output averages both ears.
            acc[i] += 0.5f * (l * gl + r * gr);
        }
        pos += step;
    }
    // a buffer that played its last frame has stopped by now
    if (pos >= end)
    {
        if (!looping)
        {
            *position = 0;
            return false;
        }
        pos %= end;
    }
    *position = pos;
    return true;
}

/// the position after frames of silence
bool SkipFrames(uint32_t total, bool looping, uint64_t* position, uint64_t step, int frames)
{
    const uint64_t end = uint64_t(total) << 32;
    // The whole jump is taken at once. For example, a step of 2^31 (half a frame) over 1024 frames
    // advances 512 frames.
    const uint64_t pos = *position + step * uint64_t(frames);
    if (pos >= end)
    {
        if (!looping)
        {
            *position = 0;
            return false;
        }
        *position = pos % end;
        return true;
    }
    *position = pos;
    return true;
}
}

float MillibelsToGain(long millibels)
{
    if (millibels <= DSBVOLUME_MIN)
    {
        // DSBVOLUME_MIN or lower is exact silence instead of a tiny gain.
        return 0.0f;
    }
    // Millibels are hundredths of decibels, and amplitude gain is 10^(dB/20). For example, -600
    // gives ≈0.501 and 0 gives 1.
    return std::pow(10.0f, float(millibels) / 2000.0f);
}

DS3DLISTENER SoundMixer::DefaultListener()
{
    DS3DLISTENER l;
    memset(&l, 0, sizeof(l));
    l.dwSize = sizeof(l);
    l.vOrientFront = {0.0f, 0.0f, 1.0f};
    l.vOrientTop = {0.0f, 1.0f, 0.0f};
    l.flDistanceFactor = 1.0f;
    l.flRolloffFactor = 1.0f;
    l.flDopplerFactor = 1.0f;
    return l;
}

DS3DBUFFER SoundMixer::Default3DBuffer()
{
    DS3DBUFFER p;
    memset(&p, 0, sizeof(p));
    p.dwSize = sizeof(p);
    p.dwInsideConeAngle = DS3D_MAXCONEANGLE;
    p.dwOutsideConeAngle = DS3D_MAXCONEANGLE;
    p.vConeOrientation = {0.0f, 0.0f, 1.0f};
    p.flMinDistance = DS3D_DEFAULTMINDISTANCE;
    p.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    p.dwMode = DS3DMODE_NORMAL;
    return p;
}

// The output is not started here; Open() does that.
SoundMixer::SoundMixer(std::unique_ptr<SoundOutput> out) :
    output(std::move(out)),
    started(false),
    frequency(22050),
    channels(2),
    bits(16),
    listener(DefaultListener())
{
}

SoundMixer::~SoundMixer()
{
    this->Shutdown();
}

bool SoundMixer::Open()
{
    if (!this->output)
    {
        return false;
    }
    // The mixer is its own renderer: the output calls Render() from SDL's thread or from a manual
    // clock's Advance().
    this->started = this->output->Start({this->frequency, this->channels}, this);
    return this->started;
}

void SoundMixer::Shutdown()
{
    std::unique_ptr<SoundOutput> out;
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        // The output is taken under the lock but stopped outside it: an SDL stop waits for a pull
        // in progress, and that pull's Render() needs this mutex.
        out = std::move(this->output);
        this->started = false;
    }
    if (out)
    {
        out->Stop();
    }
}

HRESULT SoundMixer::SetFormat(int freq, int numChannels, int numBits)
{
    int oldFrequency;
    int oldChannels;
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        if (!this->output)
        {
            return DSERR_UNINITIALIZED;
        }
        // Bits are only kept for GetFormat(); the output always receives 16-bit frames.
        this->bits = numBits;
        // An unchanged, running format needs no restart.
        if (freq == this->frequency && numChannels == this->channels && this->started)
        {
            return DS_OK;
        }
        oldFrequency = this->frequency;
        oldChannels = this->channels;
    }
    // the output pulls on its own thread: stop it before the layout changes
    this->output->Stop();
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        this->frequency = freq;
        this->channels = numChannels;
    }
    // On failure the old format comes back and the output restarts with it; the result stays
    // DSERR_BADFORMAT even when that restart works.
    if (this->output->Start({freq, numChannels}, this))
    {
        this->started = true;
        return DS_OK;
    }
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        this->frequency = oldFrequency;
        this->channels = oldChannels;
    }
    this->started = this->output->Start({oldFrequency, oldChannels}, this);
    return DSERR_BADFORMAT;
}

void SoundMixer::GetFormat(int* freq, int* numChannels, int* numBits)
{
    std::lock_guard<std::mutex> lock(this->mutex);
    *freq = this->frequency;
    *numChannels = this->channels;
    *numBits = this->bits;
}

bool SoundMixer::CanRestore()
{
    return this->output && this->output->CanRestore();
}

void SoundMixer::AddBuffer(DirectSoundBuffer* buffer)
{
    this->buffers.push_back(buffer);
}

void SoundMixer::RemoveBuffer(DirectSoundBuffer* buffer)
{
    // Erase-remove drops every entry equal to buffer, duplicates included.
    this->buffers.erase(std::remove(this->buffers.begin(), this->buffers.end(), buffer), this->buffers.end());
}

void SoundMixer::LoseBuffers()
{
    std::lock_guard<std::mutex> lock(this->mutex);
    for (DirectSoundBuffer* b : this->buffers)
    {
        // Only buffers with memory are marked lost, and each stops playing, so it stays silent
        // until played again.
        if (b->memory)
        {
            b->memory->lost = true;
            b->playing = false;
        }
    }
}

void SoundMixer::MixBuffer(DirectSoundBuffer* b, float* acc, int frames)
{
    const uint32_t total = b->FrameCountLocked();
    // A buffer with no frames is stopped instead of mixed.
    if (0 == total)
    {
        b->playing = false;
        return;
    }
    Mix mix = {1.0f, 1.0f, 1.0};
    // Negative pan lowers the right ear, positive the left. For example, pan -600 leaves the right
    // ear at ≈0.501.
    if (b->pan < 0)
    {
        mix.right = MillibelsToGain(b->pan);
    }
    else if (b->pan > 0)
    {
        mix.left = MillibelsToGain(-b->pan);
    }
    if ((b->flags & DSBCAPS_CTRL3D) && DS3DMODE_DISABLE != b->params3D.dwMode)
    {
        Apply3D(b->params3D, this->listener, 0 != (b->flags & DSBCAPS_MUTE3DATMAXDISTANCE), &mix);
    }
    const float gain = MillibelsToGain(b->volume);
    mix.left *= gain;
    mix.right *= gain;

    // A frequency of 0 means the buffer's own sample rate, which Doppler pitch then scales.
    const double rate = double(b->frequency ? b->frequency : b->format.nSamplesPerSec) * mix.pitch;
    // For example, a 44100 Hz buffer mixed at 22050 Hz gives a step of 2 × 2^32, two source frames
    // per output frame. The minimum of 1 keeps the position moving.
    const uint64_t step = std::max<uint64_t>(1, uint64_t(rate / double(this->frequency) * double(FixedOne)));
    const uint8_t* data = b->memory->bytes.get();
    bool more;
    if (0.0f == mix.left && 0.0f == mix.right)
    {
        // silent, but time passes for it too
        more = SkipFrames(total, b->looping, &b->position, step, frames);
    }
    else if (16 == b->format.wBitsPerSample)
    {
        more = (1 == b->format.nChannels)
                   ? MixFrames<16, 1>(data, total, b->looping, &b->position, step, mix.left, mix.right, acc,
                                      this->channels, frames)
                   : MixFrames<16, 2>(data, total, b->looping, &b->position, step, mix.left, mix.right, acc,
                                      this->channels, frames);
    }
    else
    {
        // Any sample size other than 16 is read as 8-bit.
        more = (1 == b->format.nChannels)
                   ? MixFrames<8, 1>(data, total, b->looping, &b->position, step, mix.left, mix.right, acc,
                                     this->channels, frames)
                   : MixFrames<8, 2>(data, total, b->looping, &b->position, step, mix.left, mix.right, acc,
                                     this->channels, frames);
    }
    if (!more)
    {
        b->playing = false;
    }
}

void SoundMixer::Render(int16_t* out, int frames)
{
    // The lock is held for the whole render, so LoseBuffers() and the format fields cannot change
    // mid-mix.
    std::lock_guard<std::mutex> lock(this->mutex);
    const int ch = this->channels;
    // Sized for one block at the current channel count and reused for every block.
    this->accumulator.resize(size_t(BlockFrames) * size_t(ch));
    float* acc = this->accumulator.data();
    while (frames > 0)
    {
        const int n = std::min(frames, BlockFrames);
        // Each block starts from silence, and every playing buffer adds into it.
        std::fill(acc, acc + n * ch, 0.0f);
        for (DirectSoundBuffer* b : this->buffers)
        {
            if (b->playing && b->memory && !b->memory->lost)
            {
                this->MixBuffer(b, acc, n);
            }
        }
        for (int i = 0; i < n * ch; i++)
        {
            const float v = acc[i] * 32768.0f;
            // The sum is clamped before conversion. For example, 1.2 becomes 39321.6 and is
            // clamped to 32767.
            out[i] = int16_t(std::lrint(std::min(32767.0f, std::max(-32768.0f, v))));
        }
        out += n * ch;
        frames -= n;
    }
}
}
