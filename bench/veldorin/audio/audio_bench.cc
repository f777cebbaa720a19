//------------------------------------------------------------------------------
//  Sound effects by name: PlaySoundEffect of 32 resources of the wave bank,
//  one to four recordings each, inside the audio frame on the device audio
//  server (a manual sound clock: no output thread), in microseconds per
//  play ("play_us").
//
//  Beside it a raw program of our own plays the same sounds straight on the
//  engine: the same recording per play chosen up front, its transform,
//  velocity and volume set and the sound started; "ratio" is the layer's
//  CPU time over the raw loop's (the name lookup and the random pick).
//  "allocs/play" counts the layer's heap allocations per play once every
//  buffer has played; it must be 0.
//------------------------------------------------------------------------------
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include "audio/server.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "file/nfileserver2.h"
#include "kernel/ntimeserver.h"
#include "ostrel2/audio3/audiotest.h"
#include "platform/sound/manualsoundclock.h"
#include "support/sidebyside.h"
#include "support/testenv.h"
#include "support/veldorin/testworld.h"
#include "support/workbook.h"

#include <string>
#include <vector>

namespace
{
const int NumResources = 32;
const int PlaysPerRound = 4096;

class World
{
public:
    World()
    {
        platform::ManualSoundClock::Install(&this->clock);
        this->world.Engine().SetKeepLog(false);
        this->world.StartEngine({nServerTable::Resource, nServerTable::Audio});
        nTimeServer::Instance()->StopTime();
        const std::string project = testenv::MakeTempDir("project");
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("proj", (project + "/").c_str());
        fs->SetAssign("data", (project + "/data/").c_str());
        fs->SetAssign("sound", (project + "/export/audio/").c_str());
        testenv::WriteFile(project + "/export/audio/shot.wav", wavebytes::PcmMono16(wavebytes::Pattern(4410)));
        workbook::Sheet sheet = {{"Name", "File", "File2", "File3", "File4", "Volume", "Ambient", "Stream", "Loop",
                                  "Pri", "Category", "Tracks", "MinDist", "MaxDist"}};
        for (int i = 0; i < NumResources; i++)
        {
            const std::string more = (i % 4 > 0) ? "shot.wav" : "";
            sheet.push_back({"Sound" + std::to_string(i), "shot.wav", more, (i % 4 > 1) ? "shot.wav" : "",
                             (i % 4 > 2) ? "shot.wav" : "", "80", "false", "false", "false", "0", "effect", "4",
                             "10", "1000"});
            this->names.push_back(("Sound" + std::to_string(i)).c_str());
        }
        testenv::WriteFile(project + "/data/tables/sound.xml", workbook::Workbook({{"sound", sheet}}));
        typedef Application::Subsystems S;
        this->world.Open(S::MessageLayer | S::AudioLayer);
        this->audio = this->world.Subsystems().GetAudioServer();
        for (int i = 0; i < NumResources; i++)
        {
            Audio::WaveResource* resource = this->audio->GetWaveBank()->FindResource(this->names[i]);
            this->raw.push_back({resource->GetSoundAt(i % resource->GetNumSounds()), resource->GetVolume()});
        }
        this->audio->BeginScene();
    }
    ~World()
    {
        this->audio->OnFrame();
        this->world.Close();
        platform::ManualSoundClock::Install(nullptr);
    }

    /// the layer: one play of every resource in turn
    void Play(int n)
    {
        for (int i = 0; i < n; i++)
        {
            const int k = i % NumResources;
            this->audio->PlaySoundEffect(this->names[k], vector3(float(k), 0.0f, 0.0f), vector3(), 0.5f);
        }
    }

    /// the engine straight: the same plays of recordings chosen up front
    void PlayRaw(int n)
    {
        nAudioServer3* engine = nAudioServer3::Instance();
        for (int i = 0; i < n; i++)
        {
            const int k = i % NumResources;
            nSound3* sound = this->raw[k].sound;
            matrix44 m;
            m.SetTranslation(vector3(float(k), 0.0f, 0.0f));
            sound->SetTransform(m);
            sound->SetVelocity(vector3());
            sound->SetVolume(0.5f * this->raw[k].volume);
            engine->StartSound(sound);
        }
    }

    struct RawSound
    {
        nSound3* sound;
        float volume;
    };

    platform::ManualSoundClock clock;
    testworld::World world;
    Audio::Server* audio = nullptr;
    std::vector<nString> names;
    std::vector<RawSound> raw;
};
}

static void BM_PlaySoundEffect(benchmark::State& state)
{
    World world;
    // every recording's buffers have played once
    world.Play(PlaysPerRound);
    const long before = heapcount::Allocations().load();
    world.Play(PlaysPerRound);
    const long allocations = heapcount::Allocations().load() - before;
    double ratio = 0.0;
    for (auto _ : state)
    {
        ratio = sidebyside::Report(state, [&] { world.Play(PlaysPerRound); }, [&] { world.PlayRaw(PlaysPerRound); },
                                   1, 7);
    }
    state.counters["ratio"] = ratio;
    state.counters["allocs/play"] = double(allocations) / PlaysPerRound;
    state.counters["raw_us"] = state.counters["raw_us"] / PlaysPerRound;
    state.counters["play_us"] = state.counters["raw_us"] * ratio;
}
BENCHMARK(BM_PlaySoundEffect)->Unit(benchmark::kMillisecond)->Iterations(3);
