//------------------------------------------------------------------------------
//  kydata/assetcatalog_sounds.cc
//  AssetCatalog: the sounds, synthesised layers or songs, and the sound table.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/attributeschema.h"
#include "kydata/spreadsheet.h"
#include "kydata/wavedata.h"

#include <algorithm>

namespace kydata
{
using namespace catalogwords;

// Writes one deferred .wav per sound and one row per sound in the sound table. Cells start at the
// defaults and each valid setting line replaces one; the song and the layers become closures over
// values checked now, which run only when the output tree is generated.
void AssetCatalog::WriteSounds(OutputTree& tree, Problems& problems) const
{
    Spreadsheet table("sound", {"Name", "File", "Volume", "Ambient", "Stream", "Loop", "Pri", "Category", "Tracks",
                                "MinDist", "MaxDist"});
    static const std::map<std::string, std::string> defaults = {
        {"volume", "100"}, {"ambient", "false"}, {"stream", "false"}, {"loop", "false"}, {"pri", "0"},
        {"category", "effect"}, {"tracks", "1"}, {"mindist", "10"}, {"maxdist", "1000"}};
    for (const auto& entry : this->sounds)
    {
        const Asset& asset = entry.second;
        std::map<std::string, std::string> cells = defaults;
        std::string file;
        float length = 1.0f;
        bool hasLength = false;
        std::vector<const Line*> layers;
        const Line* song = nullptr;
        for (const Line& line : asset.block.children)
        {
            const std::string& key = line.Keyword();
            float v;
            if (key == "file")
            {
                file = line.Arg(0);
            }
            else if (key == "length" && Numbers(asset.file, line, 1, 1, &v, problems))
            {
                length = v;
                hasLength = true;
            }
            else if (key == "layer")
            {
                layers.push_back(&line);
            }
            else if (key == "song")
            {
                song = &line;
            }
            else if (defaults.count(key))
            {
                std::string value, reason;
                const bool isBool = (key == "ambient" || key == "stream" || key == "loop");
                const bool isText = (key == "category");
                // A category must be one of the four named kinds; bools and numbers go through
                // Normalize.
                if (isText && key == "category" && line.Arg(0) != "effect" && line.Arg(0) != "music" &&
                    line.Arg(0) != "speech" && line.Arg(0) != "ambient")
                {
                    problems.Add(asset.file, line.number, "a category is effect, music, speech or ambient");
                }
                else if (!isText && !AttributeSchema::Normalize(isBool ? AttributeSchema::Bool : AttributeSchema::Float,
                                                               line.Arg(0), value, reason))
                {
                    problems.Add(asset.file, line.number, "'" + key + "': " + reason);
                }
                // The cell is set even after a problem was reported: bools take Normalize's output
                // and every other setting takes the word as written.
                cells[key] = isBool ? value : line.Arg(0);
            }
            else if (key != "length")
            {
                problems.Add(asset.file, line.number, "unknown sound line '" + key +
                                                          "' (file, length, layer, song, volume, ambient, stream, "
                                                          "loop, pri, category, tracks, mindist, maxdist)");
            }
        }
        // At least one character must come before ".wav": "a.wav" passes and ".wav" fails.
        if (file.empty() || file.size() < 5 || file.compare(file.size() - 4, 4, ".wav") != 0)
        {
            problems.Add(asset.file, asset.block.number, "a sound names its 'file', a .wav below the sound folder");
            continue;
        }
        typedef std::function<void(WaveData&)> Layer;
        std::vector<Layer> synth;
        if (song)
        {
            SongData::Settings settings;
            // Because of the short circuit, a song beside a 'length' line is refused without being
            // read, so its own faults are not reported.
            if (hasLength || !this->ReadSong(asset.file, *song, settings, problems))
            {
                if (hasLength)
                {
                    problems.Add(asset.file, song->number, "a song makes its own length: no 'length' beside it");
                }
                continue;
            }
            // The song sets the length. Its closure keeps its own copy of the settings and is
            // added first, so the layers are mixed on top of it.
            length = SongData::Seconds(settings);
            synth.push_back([settings](WaveData& wave) { wave.Add(SongData::Compose(settings, WaveData::Rate)); });
        }
        if (length <= 0.0f || length > 120.0f)
        {
            problems.Add(asset.file, asset.block.number, "a sound lasts more than 0 and at most 120 seconds");
            continue;
        }
        for (const Line* layer : layers)
        {
            Options options;
            const std::string kind = layer->Arg(0);
            // How many numbers follow the layer kind: a tone takes a frequency, a sweep two, noise
            // and tune none. In "layer sweep 200 800 gain 0.3" v holds 200 and 800 and the options
            // start at word 4.
            const size_t n = (kind == "tone") ? 1 : (kind == "sweep") ? 2 : 0;
            float v[2] = {0, 0};
            if (kind != "tone" && kind != "sweep" && kind != "noise" && kind != "tune")
            {
                problems.Add(asset.file, layer->number, "unknown layer '" + kind + "' (tone, sweep, noise, tune)");
                continue;
            }
            if (!Numbers(asset.file, *layer, 2, n, v, problems) ||
                !ReadOptions(asset.file, *layer, 2 + n, {{"gain", 1}, {"decay", 1}, {"seed", 1}, {"rate", 1}},
                             options, problems))
            {
                continue;
            }
            // The defaults are gain 0.5, no decay and seed 1.
            const float gain = Option(options, "gain", 0.5f), decay = Option(options, "decay", 0.0f);
            const unsigned seed = unsigned(Whole(Option(options, "seed", 1.0f), 0, 1 << 30));
            const float a = v[0], b = v[1];
            if (kind == "tone")
            {
                synth.push_back([=](WaveData& wave) { wave.Tone(a, gain, decay); });
            }
            else if (kind == "sweep")
            {
                synth.push_back([=](WaveData& wave) { wave.Sweep(a, b, gain, decay); });
            }
            else if (kind == "noise")
            {
                synth.push_back([=](WaveData& wave) { wave.Noise(gain, decay, seed); });
            }
            else
            {
                // notes per second: a note lasts at least one sample
                const float rate = std::min(1000.0f, std::max(0.1f, Option(options, "rate", 4.0f)));
                synth.push_back([=](WaveData& wave) { wave.Tune(seed, rate, gain); });
            }
        }
        // Only sounds without a song loop their end into their start; this closure is added last,
        // so it runs after every layer.
        if (!song && cells["loop"] == "true")
        {
            // a tenth of a second of the end runs into the start
            synth.push_back([](WaveData& wave) { wave.Loop(0.1f); });
        }
        // The closure keeps its own copy of the length and the layers; AddLater returns false when
        // the path is already taken.
        const bool added = tree.AddLater("export/audio/" + file, [length, synth]() {
            WaveData wave(length);
            for (const Layer& layer : synth)
            {
                layer(wave);
            }
            return wave.Wav();
        });
        if (!added)
        {
            problems.Add(asset.file, asset.block.number, "another sound writes '" + file + "' already");
        }
        // The row follows the column order of the table header, and it is added even when the file
        // path was already taken.
        table.AddRow({entry.first, file, cells["volume"], cells["ambient"], cells["stream"], cells["loop"], cells["pri"],
                      cells["category"], cells["tracks"], cells["mindist"], cells["maxdist"]});
    }
    tree.Add("data/tables/sound.xml", table.Xml());
}

// Reads a song line into settings. 'major' may stand anywhere and is removed from a copy before
// the options are parsed; major is set even when the line is refused.
bool AssetCatalog::ReadSong(const std::string& file, const Line& line, SongData::Settings& settings,
                            Problems& problems) const
{
    // song seed 3 tempo 124 bars 32 key 9 style drive [major]
    Options options;
    std::vector<std::string> words = line.words;
    const auto major = std::find(words.begin(), words.end(), "major");
    settings.major = (major != words.end());
    Line rest = line;
    if (settings.major)
    {
        // The position is measured in the copy words but erased in rest; both hold the same words,
        // so the index is the same.
        rest.words.erase(rest.words.begin() + (major - words.begin()));
    }
    if (!ReadOptions(file, rest, 1, {{"seed", 1}, {"tempo", 1}, {"bars", 1}, {"key", 1}, {"style", 1}}, options,
                     problems))
    {
        return false;
    }
    settings.seed = unsigned(Whole(Option(options, "seed", 1.0f), 0, 1 << 30));
    settings.tempo = Option(options, "tempo", 120.0f);
    settings.bars = Whole(Option(options, "bars", 32.0f), 0, 10000);
    settings.key = Whole(Option(options, "key", 9.0f), -1, 100);
    // An unknown style is taken to give NumStyles, which the check below refuses.
    settings.style = options.count("style") ? SongData::StyleByName(options["style"][0]) : SongData::Drive;
    // Key is read within -1..100 and then held to 0..11; bars must be at least 4 and a multiple of
    // 4, and the composed length may not exceed 120 seconds.
    if (settings.tempo < 40.0f || settings.tempo > 240.0f || settings.bars < 4 || settings.bars % 4 != 0 ||
        settings.key < 0 || settings.key > 11 || settings.style == SongData::NumStyles ||
        SongData::Seconds(settings) > 120.0f)
    {
        problems.Add(file, line.number, "a song has a tempo of 40..240, bars a multiple of 4 (at most 120 s), a key "
                                        "0..11 and a style (drive, pulse, dark, calm)");
        return false;
    }
    return true;
}
}
