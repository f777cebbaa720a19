//------------------------------------------------------------------------------
//  kydata/wavedata.cc
//------------------------------------------------------------------------------
#include "kydata/wavedata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kydata
{
namespace
{
const double TwoPi = 6.283185307179586;

// Appends the low `bytes` bytes of v lowest byte first, as the little-endian wave header needs;
// e.g. Put(out, 16, 2) appends 0x10 then 0x00.
void Put(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
    {
        out += char((v >> (8 * i)) & 0xff);
    }
}

// Xorshift step on the caller's state, which it advances in place, so a given seed always yields
// the same sequence.
uint32_t Next(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
}

// At least one sample, so the other methods never work on an empty buffer; e.g. 0.5 seconds gives
// 11025 zeroed samples.
WaveData::WaveData(float seconds) : samples(size_t(std::max(1.0f, seconds * float(Rate))), 0.0f)
{
}

// Gain of sample i: exp(-decay * i / Rate), times linear ramps over the first and last 64 samples;
// e.g. decay 2 at i = 22050 (one second) gives e^-2, about 0.135, and i = 16 scales that by a
// further 0.25.
float WaveData::Envelope(size_t i, float decay) const
{
    // a short fade at both ends keeps the sound from clicking
    const size_t fade = 64;
    float e = (decay > 0.0f) ? std::exp(-decay * float(i) / float(Rate)) : 1.0f;
    if (i < fade)
    {
        e *= float(i) / float(fade);
    }
    // Counts the samples left from i to the end; with 1000 samples and i = 990 the factor is
    // 10/64.
    if (this->samples.size() - i < fade)
    {
        e *= float(this->samples.size() - i) / float(fade);
    }
    return e;
}

void WaveData::Tone(float hz, float gain, float decay)
{
    for (size_t i = 0; i < this->samples.size(); i++)
    {
        // Phase comes from the absolute sample index, so tones of the same frequency added in
        // separate calls stay in step.
        this->samples[i] += gain * this->Envelope(i, decay) * float(std::sin(TwoPi * hz * double(i) / Rate));
    }
}

void WaveData::Sweep(float fromHz, float toHz, float gain, float decay)
{
    // Phase is summed sample by sample rather than computed from t, so the changing frequency,
    // linear from fromHz at the first sample toward toHz at the last, never jumps in phase.
    double phase = 0.0;
    for (size_t i = 0; i < this->samples.size(); i++)
    {
        const double t = double(i) / double(this->samples.size());
        phase += TwoPi * (fromHz + (toHz - fromHz) * t) / Rate;
        this->samples[i] += gain * this->Envelope(i, decay) * float(std::sin(phase));
    }
}

void WaveData::Noise(float gain, float decay, unsigned seed)
{
    // Each seed gives its own fixed sequence; the added constant differs from the one in Tune, so
    // the same seed starts the two sequences from different states.
    uint32_t state = seed * 2654435761u + 7u;
    float low = 0.0f;
    for (size_t i = 0; i < this->samples.size(); i++)
    {
        // The low 16 bits mapped to -1..1: 0 gives -1 and 65535 gives 1.
        const float white = float(Next(state) & 0xffff) / 32767.5f - 1.0f;
        // a gentle low-pass: rumble rather than hiss
        low += (white - low) * 0.35f;
        this->samples[i] += gain * this->Envelope(i, decay) * low;
    }
}

void WaveData::Tune(unsigned seed, float notesPerSecond, float gain)
{
    // Semitone offsets within one octave; 12 is the octave itself.
    static const int scale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    uint32_t state = seed * 2654435761u + 11u;
    // Samples per note, truncated; e.g. 4 notes a second gives 5512.
    const size_t noteLength = size_t(float(Rate) / notesPerSecond);
    // The root is 110 Hz raised by seed % 5 semitones; e.g. seed 7 gives 110 * 2^(2/12), about
    // 123.5 Hz.
    const float root = 110.0f * std::pow(2.0f, float(seed % 5) / 12.0f);
    double phase = 0.0, bassPhase = 0.0;
    float hz = root;
    for (size_t i = 0; i < this->samples.size(); i++)
    {
        const size_t inNote = i % noteLength;
        if (inNote == 0)
        {
            // A new note is drawn only at each note boundary, an octave above the root plus a
            // scale step.
            const int step = scale[Next(state) % 8];
            hz = root * 2.0f * std::pow(2.0f, float(step) / 12.0f);
        }
        // Each note falls to e^-4, about 0.018 of its start, by its end.
        const float noteEnv = std::exp(-4.0f * float(inNote) / float(noteLength));
        phase += TwoPi * hz / Rate;
        // The bass holds the root an octave down for the whole sound.
        bassPhase += TwoPi * root / 2.0 / Rate;
        // The third harmonic at 0.3 gives the square-ish timbre.
        const float lead = float(std::sin(phase) + 0.3 * std::sin(3.0 * phase));
        const float bass = float(std::sin(bassPhase));
        // Envelope with decay 0 only applies the fades at the two ends.
        this->samples[i] += gain * this->Envelope(i, 0.0f) * (0.6f * noteEnv * lead + 0.4f * bass);
    }
}

void WaveData::Loop(float seconds)
{
    // The crossfade is capped at half the sound and negative seconds count as none; e.g. 2 seconds
    // of sound with seconds 0.5 fades 11025 samples and keeps 33075.
    const size_t fade = std::min(this->samples.size() / 2, size_t(std::max(0.0f, seconds) * float(Rate)));
    if (fade == 0)
    {
        return;
    }
    const size_t keep = this->samples.size() - fade;
    for (size_t i = 0; i < fade; i++)
    {
        const float t = float(i) / float(fade);
        // At i = 0 the start takes the tail's first sample, which followed the last kept sample,
        // so playing on from the new end back to the start is continuous.
        this->samples[i] = this->samples[i] * t + this->samples[keep + i] * (1.0f - t);
    }
    this->samples.resize(keep);
}

void WaveData::Add(const std::vector<float>& more)
{
    // The length becomes that of more (at least one sample), cutting off or zero-extending what
    // was there; earlier layers are kept up to that length.
    this->samples.resize(std::max<size_t>(1, more.size()), 0.0f);
    for (size_t i = 0; i < more.size(); i++)
    {
        this->samples[i] += more[i];
    }
}

std::string WaveData::Wav() const
{
    const uint32_t dataBytes = uint32_t(this->samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: the 36 header bytes below plus the sample
    // data.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);             // PCM
    Put(out, 1, 2);             // mono
    Put(out, Rate, 4);
    Put(out, Rate * 2, 4);      // bytes per second
    Put(out, 2, 2);             // block align
    Put(out, 16, 2);            // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : this->samples)
    {
        // layers loud enough to overflow add up to silence, not to noise
        s = std::isfinite(s) ? s : 0.0f;
        // Clamped to -1..1 before scaling, so v stays in -32767..32767 and the int16_t cast keeps
        // its value.
        const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        // Two's-complement bits, low byte first; e.g. -1 is written as 0xff 0xff.
        Put(out, uint32_t(int16_t(v)) & 0xffff, 2);
    }
    return out;
}
}
