#ifndef TESTS_VELDORIN_AUDIO_AUDIOLAYERTEST_H
#define TESTS_VELDORIN_AUDIO_AUDIOLAYERTEST_H
//------------------------------------------------------------------------------
//  The framework's audio layer on the engine's device audio server, which
//  plays through a manual sound clock: a project folder with "data:",
//  "sound:" and "proj:" assigns, sound tables and wave files written by the
//  test, the message and audio layers opened as the application opens them,
//  and audio frames that move the server time and the clock together.
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "audio3/nsound3.h"
#include "platform/sound/manualsoundclock.h"
#include "support/testenv.h"
#include "support/veldorin/testworld.h"
#include "support/workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace audiolayertest
{
/// the sound table's titles
extern const std::vector<std::string> Titles;

class AudioLayerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// writes "data/tables/sound.xml" of the titles and rows
    void WriteTable(const workbook::Sheet& rows);
    /// a row of every title: name, file, volume and category, the rest
    /// plain (not ambient, not streamed, not looping, one track)
    static std::vector<std::string> Row(const std::string& name, const std::string& file,
                                        const std::string& volume = "100", const std::string& category = "effect");
    /// a 16-bit mono wave file of the seconds below "sound:"
    void WriteWave(const std::string& rel, double seconds = 0.5);
    /// opens the message and audio layers as the application does
    void OpenLayers();
    Audio::Server* Audio() const;

    /// one audio frame: the clock mixes the seconds, the time moves as far,
    /// then the begin, the work and the end of the frame
    void Frame(double seconds, const std::function<void()>& inFrame = {});
    /// the largest sample the clock mixed since the last call
    int TakePeak();

    platform::ManualSoundClock clock;
    testworld::World world;
    std::string project;
    double time = 0.0;
};
}
#endif
