//------------------------------------------------------------------------------
//  kydata/songdata.cc
//------------------------------------------------------------------------------
#include "kydata/songdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kydata
{
namespace
{
const float TwoPi = 6.2831853f;

/// xorshift: the same sequence on every machine
class Random
{
public:
    // The seed is spread by a multiply, and setting the low bit keeps the state from being zero,
    // where xorshift would stay forever.
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) { this->state |= 1u; }
    uint32_t Next()
    {
        this->state ^= this->state << 13;
        this->state ^= this->state >> 17;
        this->state ^= this->state << 5;
        return this->state;
    }
    /// 0..1
    float Fraction() { return float(this->Next() & 0xffffff) / float(0xffffff); }
    // n must be positive; the result lies in 0..n - 1.
    int Below(int n) { return int(this->Next() % uint32_t(n)); }
    /// white noise: -1..1
    float Noise() { return this->Fraction() * 2.0f - 1.0f; }

private:
    uint32_t state;
};

float Hz(int midi)
{
    // Equal temperament with MIDI note 69 at 440 Hz: note 81 gives 880 Hz, note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

/// the step of a saw or square edge smoothed over one sample (fewer alias
/// tones than a hard edge)
float Blep(float t, float dt)
{
    // t is the phase (0..1) and dt the phase step per sample; within one step after the wrap and
    // one step before it a quadratic correction spreads the jump, and elsewhere it is 0.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

/// a band-limited saw (square: two saws half a period apart)
class Oscillator
{
public:
    // dt is cycles per sample; the constructor stores it as given, while SetHz caps it at 0.45.
    Oscillator(float hz, int rate, float phase = 0.0f) : dt(hz / float(rate)), t(phase) {}
    void SetHz(float hz, int rate) { this->dt = std::min(0.45f, hz / float(rate)); }
    float Saw()
    {
        // A saw rising from -1 to 1, its drop at the wrap softened by subtracting Blep.
        const float v = 2.0f * this->t - 1.0f - Blep(this->t, this->dt);
        this->Advance();
        return v;
    }
    float Square()
    {
        float t2 = this->t + 0.5f;
        t2 -= std::floor(t2);
        // +1 in the first half of the period, -1 in the second; the rising edge at t = 0 and the
        // falling edge at t = 0.5 (where t2 wraps) each get a correction.
        const float v = (this->t < 0.5f ? 1.0f : -1.0f) + Blep(this->t, this->dt) - Blep(t2, this->dt);
        this->Advance();
        return v;
    }
    float Sine()
    {
        // A sine has no edge, so it needs no correction.
        const float v = std::sin(TwoPi * this->t);
        this->Advance();
        return v;
    }

private:
    void Advance()
    {
        this->t += this->dt;
        // Keeps t within 0..1.
        this->t -= std::floor(this->t);
    }
    float dt;
    float t;
};

/// a one-pole low-pass
class LowPass
{
public:
    LowPass(float hz, int rate) { this->SetHz(hz, rate); }
    // The higher the cutoff, the closer a is to 1 and the more the output follows the input; the
    // cutoff is capped at 0.45 of the rate.
    void SetHz(float hz, int rate) { this->a = 1.0f - std::exp(-TwoPi * std::min(hz, 0.45f * float(rate)) / float(rate)); }
    // y is the filter's state: each call moves it the fraction a of the way towards the input and
    // returns it.
    float operator()(float x) { return this->y += this->a * (x - this->y); }

private:
    float a = 1.0f;
    float y = 0.0f;
};

/// the loop's samples; a note that rings past the end goes on at the start
class Loop
{
public:
    explicit Loop(size_t n) : samples(n, 0.0f) {}
    size_t Size() const { return this->samples.size(); }
    void Add(size_t at, float v)
    {
        // The index wraps, so a note written near the end rings on at the loop's start; the size
        // must be nonzero, which Compose ensures.
        this->samples[at % this->samples.size()] += v;
    }
    /// an echo: the loop played again `delay` samples later, `feedback`
    /// times as loud each time, added to itself; two rounds settle the
    /// echoes of the end into the start
    void Echo(size_t delay, float feedback, float wet)
    {
        const size_t n = this->samples.size();
        // out starts as the dry loop, so in the first round the reads from before the start (the
        // end of out) see dry samples.
        std::vector<float> out(this->samples);
        for (int round = 0; round < 2; round++)
        {
            for (size_t i = 0; i < n; i++)
            {
                // delay % n keeps the subtraction from wrapping below zero when the delay is
                // longer than the loop; in the second round the reads near the start pick up the
                // first round's echoes of the end.
                out[i] = this->samples[i] + feedback * out[(i + n - delay % n) % n];
            }
        }
        for (size_t i = 0; i < n; i++)
        {
            // Blends dry and echoed sound: wet 0.5 gives half of each.
            this->samples[i] += wet * (out[i] - this->samples[i]);
        }
    }
    std::vector<float> samples;
};

/// attack, then a hold at full level, then release, in samples
float Envelope(size_t i, size_t attack, size_t length, size_t release)
{
    // A linear rise: with attack 4, i 2 gives 0.5. After length the level falls linearly to 0 over
    // release samples and stays there.
    if (i < attack)
    {
        return float(i) / float(attack);
    }
    if (i >= length)
    {
        return (i - length < release) ? 1.0f - float(i - length) / float(release) : 0.0f;
    }
    return 1.0f;
}

//------------------------------------------------------------------------------
//  The instruments: each writes one note into a loop
//------------------------------------------------------------------------------

void Kick(Loop& out, size_t at, float gain, int rate)
{
    // 0.45 s of sine whose pitch falls from 124 Hz towards 44 Hz; the phase is summed sample by
    // sample so the sweep stays continuous.
    const size_t n = size_t(0.45f * float(rate));
    float phase = 0.0f;
    for (size_t i = 0; i < n; i++)
    {
        const float t = float(i) / float(rate);
        phase += TwoPi * (44.0f + 80.0f * std::exp(-t * 28.0f)) / float(rate);
        // The first 2 ms (rate / 500 samples) add a click that falls from 0.3 to 0.
        const float click = (i < size_t(rate / 500)) ? 0.3f * (1.0f - float(i) * 500.0f / float(rate)) : 0.0f;
        // a millisecond's rise: a thump, not a tick
        const float rise = std::min(1.0f, t * 1000.0f);
        out.Add(at + i, gain * rise * (std::sin(phase) * std::exp(-t * 7.0f) + click));
    }
}

void Snare(Loop& out, size_t at, float gain, int rate, Random& random)
{
    const size_t n = size_t(0.25f * float(rate));
    float last = 0.0f, phase = 0.0f;
    for (size_t i = 0; i < n; i++)
    {
        const float t = float(i) / float(rate);
        // Each sample draws from the shared generator, so every drum hit changes the numbers each
        // later draw sees.
        const float white = random.Noise();
        // Differencing the noise tilts it towards the highs; the body is half raw and half
        // differenced noise, under a 185 Hz tone that fades faster.
        const float high = white - last;
        last = white;
        phase += TwoPi * 185.0f / float(rate);
        out.Add(at + i, gain * (0.6f * (white * 0.5f + high * 0.5f) * std::exp(-t * 18.0f) +
                                0.5f * std::sin(phase) * std::exp(-t * 30.0f)));
    }
}

void HiHat(Loop& out, size_t at, float gain, float seconds, int rate, Random& random)
{
    const size_t n = size_t(seconds * float(rate));
    float last = 0.0f;
    for (size_t i = 0; i < n; i++)
    {
        const float t = float(i) / float(rate);
        const float white = random.Noise();
        // The decay is scaled by the length, so every hat has fallen by e^-4 at its end, whether
        // 0.05 s or 0.18 s long.
        out.Add(at + i, gain * (white - last) * 0.5f * std::exp(-t * 4.0f / seconds));
        last = white;
    }
}

void Bass(Loop& out, size_t at, size_t length, int midi, float gain, int rate)
{
    const size_t release = size_t(0.04f * float(rate));
    // A saw at the note and a square an octave below it.
    Oscillator saw(Hz(midi), rate), sub(Hz(midi - 12), rate);
    LowPass filter(400.0f, rate);
    for (size_t i = 0; i < length + release; i++)
    {
        const float t = float(i) / float(rate);
        // The cutoff sweeps from 1580 Hz down towards 180 Hz: a bright start that dulls within a
        // fraction of a second.
        filter.SetHz(180.0f + 1400.0f * std::exp(-t * 9.0f), rate);
        const float v = filter(0.6f * saw.Saw() + 0.5f * sub.Square());
        // A 4 ms attack; the loop runs on through the 40 ms release beyond length.
        out.Add(at + i, gain * v * Envelope(i, size_t(0.004f * float(rate)), length, release));
    }
}

void Pad(Loop& out, size_t at, size_t length, const int* midi, int numNotes, float gain, int rate)
{
    const size_t attack = size_t(0.25f * float(rate)), release = size_t(0.5f * float(rate));
    for (int k = 0; k < numNotes; k++)
    {
        // two saws a few cents apart breathe against each other
        Oscillator a(Hz(midi[k]) * 1.004f, rate, 0.1f * float(k)), b(Hz(midi[k]) * 0.996f, rate, 0.37f);
        // Two one-pole filters in series cut the highs twice as steeply.
        LowPass filter(1300.0f, rate), again(1300.0f, rate);
        for (size_t i = 0; i < length + release; i++)
        {
            const float v = again(filter(a.Saw() + b.Saw()));
            out.Add(at + i, gain * 0.5f * v * Envelope(i, attack, length, release));
        }
    }
}

void Pluck(Loop& out, size_t at, size_t length, int midi, float gain, int rate)
{
    Oscillator osc(Hz(midi), rate);
    LowPass filter(3000.0f, rate);
    // The note lasts length samples plus a 50 ms release, which the envelope receives as n -
    // length.
    const size_t n = length + size_t(0.05f * float(rate));
    for (size_t i = 0; i < n; i++)
    {
        const float t = float(i) / float(rate);
        // The cutoff sweeps down from 4600 Hz towards 600 Hz while the level decays; the attack is
        // a fixed 40 samples.
        filter.SetHz(600.0f + 4000.0f * std::exp(-t * 20.0f), rate);
        out.Add(at + i, gain * filter(osc.Square()) * std::exp(-t * 9.0f) * Envelope(i, 40, length, n - length));
    }
}

void Lead(Loop& out, size_t at, size_t length, int midi, float gain, int rate)
{
    const float hz = Hz(midi);
    Oscillator osc(hz, rate), fifth(hz * 2.0f, rate);
    LowPass filter(2400.0f, rate);
    const size_t release = size_t(0.08f * float(rate));
    for (size_t i = 0; i < length + release; i++)
    {
        const float t = float(i) / float(rate);
        // vibrato sets in after the note's start
        const float depth = std::min(1.0f, std::max(0.0f, (t - 0.15f) * 4.0f)) * 0.006f;
        const float bend = 1.0f + depth * std::sin(TwoPi * 5.5f * t);
        osc.SetHz(hz * bend, rate);
        // Both oscillators are retuned every sample; fifth runs at twice the note's frequency.
        fifth.SetHz(2.0f * hz * bend, rate);
        const float v = filter(0.7f * osc.Square() + 0.25f * fifth.Saw());
        // The level starts at 1 and settles towards 0.75.
        const float level = 0.75f + 0.25f * std::exp(-t * 6.0f);
        out.Add(at + i, gain * v * level * Envelope(i, size_t(0.01f * float(rate)), length, release));
    }
}

//------------------------------------------------------------------------------
//  The composition
//------------------------------------------------------------------------------

const int Minor[7] = {0, 2, 3, 5, 7, 8, 10};
// Semitones above the tonic for each degree of the natural minor and major scales.
const int Major[7] = {0, 2, 4, 5, 7, 9, 11};

/// chord roots as scale degrees, four chords
const int MinorProgressions[][4] = {{0, 5, 2, 6}, {0, 3, 5, 4}, {0, 6, 5, 6}, {0, 5, 3, 4}, {0, 2, 6, 3}, {0, 3, 6, 2}};
const int MajorProgressions[][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 3}, {0, 3, 5, 4}};

/// the pitch of a scale degree (any integer) above the tonic at `base`
int Degree(const int* scale, int base, int degree)
{
    // Floor division by 7, so negative degrees fall into lower octaves: degree -1 gives octave -1
    // and scale[6], degree 9 gives octave 1 and scale[2].
    const int octave = (degree >= 0) ? degree / 7 : -((-degree + 6) / 7);
    return base + 12 * octave + scale[degree - 7 * octave];
}

struct Pattern
{
    /// per 16th of a bar
    float kick[16];
    // Each entry is a hit's gain on that 16th; 0 means no hit.
    float snare[16];
    float hat[16];
    /// the bass plays on these 16ths, each for `bassLength` 16ths
    bool bass[16];
    int bassLength;
    /// arpeggio note every `arpStep` 16ths
    int arpStep;
    // The pads' gain, the same for every chord.
    float padGain;
};

Pattern StylePattern(SongData::Style style, Random& random)
{
    // Zeroed first, so each 16th a style does not set stays silent.
    Pattern p = {};
    switch (style)
    {
    case SongData::Drive:
        for (int s = 0; s < 16; s++)
        {
            p.kick[s] = (s % 4 == 0) ? 1.0f : 0.0f;
            p.hat[s] = (s % 2 == 1) ? 0.5f : 0.22f;
            p.bass[s] = (s % 2 == 0);
        }
        p.snare[4] = p.snare[12] = 1.0f;
        p.bassLength = 2;
        p.arpStep = 1;
        p.padGain = 0.16f;
        break;
    case SongData::Pulse:
        for (int s : {0, 3, 8, 10})
        {
            p.kick[s] = 1.0f;
        }
        for (int s = 2; s < 16; s += 4)
        {
            p.hat[s] = 0.5f;
        }
        p.snare[4] = p.snare[12] = 1.0f;
        // a syncopated bass line of the seed, always on the one
        for (int s = 0; s < 16; s++)
        {
            // s == 0 is tested first, so only the other fifteen 16ths draw a number; this is the
            // only style that draws here, which shifts the motifs made after it.
            p.bass[s] = (s == 0) || (random.Fraction() < 0.4f);
        }
        p.bassLength = 1;
        p.arpStep = 2;
        p.padGain = 0.18f;
        break;
    case SongData::Dark:
        p.kick[0] = 1.0f;
        p.kick[10] = 0.8f;
        p.snare[8] = 1.0f;
        for (int s = 0; s < 16; s += 2)
        {
            p.hat[s] = 0.18f;
        }
        p.bass[0] = true;
        p.bassLength = 16;
        p.arpStep = 2;
        p.padGain = 0.26f;
        break;
    // Calm, and any other value.
    default:
        p.kick[0] = 0.7f;
        p.kick[8] = 0.6f;
        p.snare[12] = 0.5f;
        for (int s = 2; s < 16; s += 4)
        {
            p.hat[s] = 0.25f;
        }
        p.bass[0] = p.bass[8] = true;
        p.bassLength = 8;
        p.arpStep = 2;
        p.padGain = 0.22f;
        break;
    }
    return p;
}

/// a two-bar phrase on the 8th notes: start 8th, length in 8ths and the
/// step above the chord's root, a rest where the step is below -10
struct Motif
{
    int steps[16];
};

Motif MakeMotif(Random& random)
{
    // Steps above the chord's root in scale degrees; Below(9) picks one, with 4 and 2 listed
    // twice.
    static const int tones[] = {0, 2, 4, 7, 4, 2, 1, 3, 5};
    Motif m;
    for (int i = 0; i < 16; i++)
    {
        // The last 8th of each half bar rests six times in ten, the others two in ten.
        const bool rest = (i % 4 == 3) ? (random.Fraction() < 0.6f) : (random.Fraction() < 0.2f);
        m.steps[i] = rest ? -99 : tones[random.Below(9)];
    }
    // The phrase always opens on the root.
    m.steps[0] = 0;
    return m;
}
}

SongData::Style SongData::StyleByName(const std::string& name)
{
    static const char* const names[NumStyles] = {"drive", "pulse", "dark", "calm"};
    for (int i = 0; i < NumStyles; i++)
    {
        if (name == names[i])
        {
            return Style(i);
        }
    }
    // The match is exact and case-sensitive; an unknown name gives NumStyles.
    return NumStyles;
}

float SongData::Seconds(const Settings& settings)
{
    // Four beats a bar with the tempo floored at 1: 8 bars at 120 beats a minute last 16 s.
    return float(settings.bars) * 4.0f * 60.0f / std::max(1.0f, settings.tempo);
}

std::vector<float> SongData::Compose(const Settings& settings, int rate)
{
    // Draws come in a fixed order (progression, pattern, the two motifs, then drum noise), so the
    // same settings and rate give the same sequence of draws.
    Random random(settings.seed);
    const int bars = std::max(1, settings.bars);
    const int steps = bars * 16;
    // At least one sample, so each Loop's modulo has a nonzero size.
    const size_t total = size_t(std::max(1.0, double(Seconds(settings)) * double(rate)));
    // the start of a 16th: rounded from the exact time, so the loop does
    // not drift
    auto stepAt = [&](int step) { return size_t(double(step) * double(total) / double(steps)); };
    const size_t sixteenth = std::max<size_t>(1, total / size_t(steps));

    const int* scale = settings.major ? Major : Minor;
    const int* progression = settings.major ? MajorProgressions[random.Below(4)] : MinorProgressions[random.Below(6)];
    const Pattern pattern = StylePattern(settings.style, random);
    const Motif motif = MakeMotif(random), answer = MakeMotif(random);
    // Wraps any key into 0..11: key -1 gives 11.
    const int tonic = ((settings.key % 12) + 12) % 12;
    // one chord a bar, or two bars a chord at a quick tempo
    const int barsPerChord = (settings.tempo >= 110.0f) ? 2 : 1;
    // The bars split into four sections; section is capped at 3 below, so bars left over when bars
    // is not a multiple of 4 join the last section: with 10 bars, sections last 2 bars and bars 8
    // and 9 are in section 3.
    const int sectionBars = std::max(1, bars / 4);

    Loop drums(total), bass(total), pads(total), arp(total), lead(total);
    for (int bar = 0; bar < bars; bar++)
    {
        const int section = std::min(3, bar / sectionBars);
        const int inSection = bar % sectionBars;
        const bool lastBar = (inSection == sectionBars - 1);
        const int root = progression[(bar / barsPerChord) % 4];
        int chord[3];
        for (int k = 0; k < 3; k++)
        {
            // Every other degree from the root: a triad of the scale around MIDI 48 plus the
            // tonic.
            chord[k] = Degree(scale, 48 + tonic, root + 2 * k);
        }

        // drums: quiet at first, a hi-hat-only break at the end, a roll
        // into every new section
        const float kickGain = (section == 0) ? 0.55f : (section == 3) ? 0.0f : 0.8f;
        const float snareGain = (section == 0) ? 0.0f : (section == 3) ? 0.0f : 0.45f;
        for (int s = 0; s < 16; s++)
        {
            const size_t at = stepAt(bar * 16 + s);
            if (pattern.kick[s] > 0.0f && kickGain > 0.0f)
            {
                Kick(drums, at, kickGain * pattern.kick[s], rate);
            }
            // The last four 16ths of each section's last bar roll into the next, with gains rising
            // from 0.25 to 0.40, except in the closing section.
            const bool roll = lastBar && s >= 12 && section != 3;
            if ((pattern.snare[s] > 0.0f && snareGain > 0.0f) || roll)
            {
                Snare(drums, at, roll ? 0.25f + 0.05f * float(s - 12) : snareGain * pattern.snare[s], rate, random);
            }
            if (pattern.hat[s] > 0.0f)
            {
                // The hats on 16ths 6 and 14 ring for 0.18 s, the rest for 0.05 s.
                HiHat(drums, at, 0.22f * pattern.hat[s], (s % 8 == 6) ? 0.18f : 0.05f, rate, random);
            }
        }

        // bass on the chord's root, an octave up on some off-beats
        if (section != 3 || inSection >= sectionBars / 2)
        {
            // The bass sits out the first half of the closing section.
            for (int s = 0; s < 16; s++)
            {
                if (!pattern.bass[s])
                {
                    continue;
                }
                const int midi = Degree(scale, 36 + tonic, root) + ((settings.style == Drive && s % 4 == 2) ? 12 : 0);
                // Clipped at the bar's end; a quarter of a 16th is cut off so that consecutive
                // notes are detached.
                const int len = std::min(pattern.bassLength, 16 - s);
                Bass(bass, stepAt(bar * 16 + s), sixteenth * size_t(len) - sixteenth / 4, midi, 0.5f, rate);
            }
        }

        // the pad holds the chord through the bar
        Pad(pads, stepAt(bar * 16), stepAt(16) - sixteenth, chord, 3, pattern.padGain, rate);

        // the arpeggio climbs the chord over two octaves
        if (section >= 1)
        {
            // Starts in section 1; with arpStep 1 the eight-step order runs twice a bar.
            for (int s = 0, k = 0; s < 16; s += pattern.arpStep, k++)
            {
                static const int order[] = {0, 1, 2, 3, 4, 5, 4, 2};
                const int o = order[k % 8];
                // o % 3 picks the chord tone and o / 3 adds an octave, all an octave above the
                // chord: o 4 gives chord[1] + 24.
                const int midi = chord[o % 3] + 12 + 12 * (o / 3);
                Pluck(arp, stepAt(bar * 16 + s), sixteenth * size_t(pattern.arpStep), midi, 0.12f, rate);
            }
        }

        // the melody: the motif over the chords, answered the second time
        if (section >= 2)
        {
            // The motif and its answer alternate every two bars; bar % 2 picks which half of the
            // phrase plays.
            const Motif& m = ((bar / 2) % 2 == 0) ? motif : answer;
            for (int e = 0; e < 8; e++)
            {
                const int step = m.steps[(bar % 2) * 8 + e];
                if (step < -10)
                {
                    continue;
                }
                int length = 1;
                // A note holds through the rests after it, up to the end of its bar: steps 0,
                // rest, rest, 4 give a note three 8ths long.
                while (e + length < 8 && m.steps[(bar % 2) * 8 + e + length] < -10)
                {
                    length++;
                }
                const int midi = Degree(scale, 60 + tonic, root + step);
                // A third of a 16th is cut from each note's end.
                Lead(lead, stepAt(bar * 16 + e * 2), sixteenth * size_t(2 * length) - sixteenth / 3, midi, 0.13f, rate);
            }
        }
    }
    // Echoes on the arpeggio three 16ths apart and on the melody six apart, both after every note
    // is written so the wrapped tails are echoed too.
    arp.Echo(sixteenth * 3, 0.35f, 0.5f);
    lead.Echo(sixteenth * 6, 0.25f, 0.3f);

    std::vector<float> song(total);
    float peak = 0.0f;
    for (size_t i = 0; i < total; i++)
    {
        const float mix = drums.samples[i] + bass.samples[i] + pads.samples[i] + arp.samples[i] + lead.samples[i];
        // a soft limit: loud peaks round off instead of clipping
        song[i] = std::tanh(mix * 1.2f);
        // tanh keeps each sample within -1..1; the loudest is tracked for the scaling below.
        peak = std::max(peak, std::fabs(song[i]));
    }
    // The loudest sample is scaled to 0.85; silence keeps gain 1, so there is no division by zero.
    const float gain = (peak > 0.0f) ? 0.85f / peak : 1.0f;
    for (float& s : song)
    {
        s *= gain;
    }
    return song;
}
}
