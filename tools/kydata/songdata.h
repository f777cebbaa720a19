#ifndef KYDATA_SONGDATA_H
#define KYDATA_SONGDATA_H
//------------------------------------------------------------------------------
//  SongData: a piece of music composed from a seed and played by a small
//  synthesiser: drums (kick, snare, hi-hat), a bass line, pads, an
//  arpeggio with an echo and a lead melody over a chord progression of the
//  key, in four sections of equal length that bring the instruments in and
//  out. The song is exactly `bars` bars long and loops without a seam:
//  what rings on past the end (echoes, releases) is heard at the start.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class SongData
{
public:
    enum Style
    {
        /// four to the floor, running hi-hats, fast arpeggio
        Drive = 0,
        /// syncopated kick and bass
        Pulse,
        /// half time, long bass notes, heavy pads
        Dark,
        /// soft drums, slow arpeggio
        Calm,
        NumStyles,
    };

    struct Settings
    {
        unsigned seed = 1;
        /// beats (quarter notes) a minute
        float tempo = 120;
        /// 4/4 bars; a multiple of 4 gives four equal sections
        int bars = 32;
        /// the tonic: 0 C .. 11 B
        int key = 9;
        bool major = false;
        Style style = Drive;
    };

    /// the style of a name ("drive", "pulse", "dark", "calm"); NumStyles
    /// for any other text
    static Style StyleByName(const std::string& name);
    /// the song's length in seconds
    static float Seconds(const Settings& settings);
    /// the samples (-1..1) at the given rate
    static std::vector<float> Compose(const Settings& settings, int rate);
};
}
#endif
