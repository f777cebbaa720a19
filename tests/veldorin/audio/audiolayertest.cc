//------------------------------------------------------------------------------
//  audiolayertest.cc
//------------------------------------------------------------------------------
#include "veldorin/audio/audiolayertest.h"
#include "file/nfileserver2.h"
#include "kernel/ntimeserver.h"
#include "ostrel2/audio3/audiotest.h"
#include "support/testenv.h"

#include <cmath>
#include <cstdlib>

namespace audiolayertest
{
// Column order of the sound table; Row fills its values in this order by index, so index 8 is Loop
// and index 11 is Tracks.
const std::vector<std::string> Titles = {"Name", "File",     "File2",  "File3",   "File4",  "Volume", "Ambient",
                                         "Stream", "Loop", "Pri", "Category", "Tracks", "MinDist", "MaxDist"};

// The clock is installed before the engine starts, so the audio server plays through it. Time is
// stopped and set to 0, so only Frame moves it afterwards. The assigns point into a fresh
// temporary project folder.
void AudioLayerTest::SetUp()
{
    platform::ManualSoundClock::Install(&this->clock);
    this->world.StartEngine({nServerTable::Resource, nServerTable::Audio});
    nTimeServer::Instance()->StopTime();
    nTimeServer::Instance()->SetTime(0.0);
    this->project = testenv::MakeTempDir("project");
    nFileServer2* fs = nFileServer2::Instance();
    fs->SetAssign("proj", (this->project + "/").c_str());
    fs->SetAssign("data", (this->project + "/data/").c_str());
    fs->SetAssign("sound", (this->project + "/export/audio/").c_str());
}

// Closes the world if the layers were opened, or otherwise stops an engine that was started
// without them; the clock is uninstalled only after audio has stopped.
void AudioLayerTest::TearDown()
{
    if (this->world.IsOpen())
    {
        this->world.Close();
    }
    else if (this->world.Engine().IsStarted())
    {
        this->world.Engine().Stop();
    }
    platform::ManualSoundClock::Install(nullptr);
}

void AudioLayerTest::WriteTable(const workbook::Sheet& rows)
{
    // The title row goes first, then the test's rows in their given order.
    workbook::Sheet sheet = {Titles};
    sheet.insert(sheet.end(), rows.begin(), rows.end());
    testenv::WriteFile(this->project + "/data/tables/sound.xml", workbook::Workbook({{"sound", sheet}}));
}

std::vector<std::string> AudioLayerTest::Row(const std::string& name, const std::string& file,
                                             const std::string& volume, const std::string& category)
{
    // Empty File2 to File4, not ambient, not streamed, not looping, priority 0, one track,
    // distances 10 and 100.
    return {name, file, "", "", "", volume, "false", "false", "false", "0", category, "1", "10", "100"};
}

void AudioLayerTest::WriteWave(const std::string& rel, double seconds)
{
    // a loud square wave, so a play shows in the mixed output
    std::string data;
    // Samples at 22050 per second: 0.5 s gives 11025 samples, which is 22050 bytes.
    const int n = int(seconds * 22050);
    for (int i = 0; i < n; i++)
    {
        // The sign flips every 25 samples, a period of 50 samples.
        const int16_t v = ((i / 25) & 1) ? 12000 : -12000;
        // The low byte is written before the high byte.
        data += char(v & 0xff);
        data += char((v >> 8) & 0xff);
    }
    testenv::WriteFile(this->project + "/export/audio/" + rel, wavebytes::PcmMono16(data));
}

void AudioLayerTest::OpenLayers()
{
    this->world.Open(Application::Subsystems::MessageLayer | Application::Subsystems::AudioLayer);
}

Audio::Server* AudioLayerTest::Audio() const
{
    return this->world.Subsystems().GetAudioServer();
}

void AudioLayerTest::Frame(double seconds, const std::function<void()>& inFrame)
{
    // The clock mixes the elapsed seconds before the time servers move; then begin scene, the
    // test's work, and OnFrame.
    this->clock.AdvanceSeconds(seconds);
    this->time += seconds;
    nTimeServer::Instance()->SetTime(this->time);
    this->Audio()->SetTime(this->time);
    this->Audio()->BeginScene();
    if (inFrame)
    {
        inFrame();
    }
    this->Audio()->OnFrame();
}

int AudioLayerTest::TakePeak()
{
    int peak = 0;
    for (int16_t s : this->clock.TakeOutput())
    {
        // The sample is widened to int before abs, so -32768 does not overflow.
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}
}
