#ifndef KYDATA_WAVEDATA_H
#define KYDATA_WAVEDATA_H
//------------------------------------------------------------------------------
//  WaveData: a mono sound synthesised from layers (tone, frequency sweep,
//  noise, a looping tune) and written as a 16-bit PCM wave file. Each
//  layer has a gain and an exponential decay (per second, 0: none); the
//  noise and the tune follow fixed pseudo-random sequences.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class WaveData
{
public:
    static const int Rate = 22050;

    explicit WaveData(float seconds);

    void Tone(float hz, float gain, float decay);
    void Sweep(float fromHz, float toHz, float gain, float decay);
    void Noise(float gain, float decay, unsigned seed);
    /// a tune of square-ish notes on a minor scale, notes per second
    void Tune(unsigned seed, float notesPerSecond, float gain);
    /// makes the sound loop without a click: its last `seconds` are faded
    /// into its start and cut off
    void Loop(float seconds);
    /// samples made elsewhere (a song), added from the start without the
    /// fade at the ends (a song loops by itself); the sound takes their
    /// length, to the sample
    void Add(const std::vector<float>& more);

    float Seconds() const { return float(this->samples.size()) / float(Rate); }
    std::string Wav() const;

private:
    float Envelope(size_t i, float decay) const;

    std::vector<float> samples;
};
}
#endif
