//------------------------------------------------------------------------------
//  Audio::WaveBank: the sound table's rows as wave resources with their
//  loaded recordings, and the tables the game cannot play from.
//------------------------------------------------------------------------------
#include "veldorin/audio/audiolayertest.h"

#include "audio/wavebank.h"
#include "audio3/naudioserver3.h"

using audiolayertest::AudioLayerTest;
using audiolayertest::Titles;

// Each row becomes a resource under its Name cell, with one nSound3 for every filled file cell,
// and each sound takes the row's remaining cells. The resource keeps the volume, and lookups by
// name are case sensitive.
TEST_F(AudioLayerTest, EveryRowIsAResourceOfItsRecordingsWithTheRowsAttributes)
{
    this->WriteWave("shot1.wav");
    this->WriteWave("shot3.wav");
    this->WriteWave("hum.wav");
    // "File" and "File3" filled, "File2" empty; bools in any letter case
    this->WriteTable({{"Shot", "shot1.wav", "", "shot3.wav", "", "50", "YES", "off", "On", "3", "music", "2", "5",
                       "50"},
                      Row("Hum", "hum.wav")});
    this->OpenLayers();
    Audio::WaveBank* bank = this->Audio()->GetWaveBank();
    ASSERT_NE(nullptr, bank);
    EXPECT_STREQ("data:tables/sound.xml", bank->GetFilename().Get());
    ASSERT_EQ(2, bank->GetNumResources());

    Audio::WaveResource* shot = bank->FindResource("Shot");
    ASSERT_NE(nullptr, shot);
    // The Volume cell is a percentage: "50" becomes 0.5.
    EXPECT_FLOAT_EQ(0.5f, shot->GetVolume());
    ASSERT_EQ(2, shot->GetNumSounds());
    // The empty File2 cell is skipped, so the two sounds are shot1 and shot3 in column order, each
    // behind the "sound:" assign.
    const char* files[] = {"sound:shot1.wav", "sound:shot3.wav"};
    for (int i = 0; i < 2; i++)
    {
        nSound3* sound = shot->GetSoundAt(i);
        EXPECT_STREQ(files[i], sound->GetFilename().Get());
        EXPECT_STREQ("Shot", sound->GetName());
        EXPECT_EQ(nResource::Valid, sound->GetState());
        // "YES", "off" and "On" read as true, false and true, whatever their letter case.
        EXPECT_TRUE(sound->GetAmbient());
        EXPECT_FALSE(sound->GetStreaming());
        EXPECT_TRUE(sound->GetLooping());
        EXPECT_EQ(3, sound->GetPriority());
        EXPECT_EQ(nAudioServer3::Music, sound->GetCategory());
        EXPECT_EQ(2, sound->GetNumTracks());
        EXPECT_FLOAT_EQ(5.0f, sound->GetMinDist());
        EXPECT_FLOAT_EQ(50.0f, sound->GetMaxDist());
    }

    Audio::WaveResource* hum = bank->FindResource("Hum");
    ASSERT_NE(nullptr, hum);
    EXPECT_EQ(1, hum->GetNumSounds());
    // Hum's row leaves Volume at Row's default, which reads as full volume.
    EXPECT_FLOAT_EQ(1.0f, hum->GetVolume());
    // "hum" differs from "Hum" only in case, and the lookup still fails.
    EXPECT_EQ(nullptr, bank->FindResource("hum"));
}

// A sheet whose only file column is File still loads, and each row gets one recording.
TEST_F(AudioLayerTest, ATableWithoutTheOptionalFileColumnsGivesOneRecordingEach)
{
    this->WriteWave("a.wav");
    const workbook::Sheet sheet = {
        {"Name", "File", "Volume", "Ambient", "Stream", "Loop", "Pri", "Category", "Tracks", "MinDist", "MaxDist"},
        {"A", "a.wav", "100", "no", "no", "no", "0", "effect", "1", "10", "100"}};
    // Writes the workbook directly, with a single sheet named "sound", instead of using
    // WriteTable's full title row.
    testenv::WriteFile(this->project + "/data/tables/sound.xml", workbook::Workbook({{"sound", sheet}}));
    this->OpenLayers();
    ASSERT_NE(nullptr, this->Audio()->GetWaveBank()->FindResource("A"));
    EXPECT_EQ(1, this->Audio()->GetWaveBank()->FindResource("A")->GetNumSounds());
}

// A table holding only titles gives a valid, empty bank and no warning, unlike a table that is
// missing.
TEST_F(AudioLayerTest, ATitleOnlyTableIsAnEmptyBank)
{
    this->WriteTable({});
    this->OpenLayers();
    ASSERT_NE(nullptr, this->Audio()->GetWaveBank());
    EXPECT_EQ(0, this->Audio()->GetWaveBank()->GetNumResources());
    EXPECT_EQ(std::string::npos, this->world.Engine().Log().text.find("Warning"));
}

// the bank's fatal texts, each in a process of its own
TEST_F(AudioLayerTest, ATableTheGameCannotPlayFromEndsTheProgramNamingTheFault)
{
    this->WriteWave("a.wav");
    // A file with a .wav name and no wave content, used by the unloadable-recording case.
    testenv::WriteFile(this->project + "/export/audio/noise.wav", "RIFF but no wave");
    // Dropping cell 5 from both titles and row removes the Volume column; cell 8 of a row is a
    // bool column, so "maybe" cannot be read.
    std::vector<std::string> noVolume = Titles;
    noVolume.erase(noVolume.begin() + 5);
    std::vector<std::string> noVolumeRow = Row("A", "a.wav");
    noVolumeRow.erase(noVolumeRow.begin() + 5);
    std::vector<std::string> badBool = Row("A", "a.wav");
    badBool[8] = "maybe";
    // Each case pairs workbook text with a regular expression that the fatal output must match.
    const struct
    {
        const char* what;
        std::string xml;
        const char* fatal;
    } cases[] = {
        {"missing column", workbook::Workbook({{"sound", {noVolume, noVolumeRow}}}),
         "nXmlTable::Cell: invalid column title 'Volume'!"},
        {"bad bool", workbook::Workbook({{"sound", {Titles, badBool}}}), "Invalid string value for bool!"},
        {"unknown category", workbook::Workbook({{"sound", {Titles, Row("A", "a.wav", "100", "loud")}}}),
         "nAudioServer3: Invalid category string 'loud'"},
        {"missing recording", workbook::Workbook({{"sound", {Titles, Row("A", "gone.wav")}}}),
         "says: sound:gone.wav.*nFileServer2::Instance\\(\\)->FileExists\\(filename\\)"},
        {"unloadable recording", workbook::Workbook({{"sound", {Titles, Row("A", "noise.wav")}}}), "not a wav file \\(sound:noise.wav\\)"},
        {"duplicate name", workbook::Workbook({{"sound", {Titles, Row("A", "a.wav"), Row("A", "a.wav")}}}),
         "!this->FindResource\\(wave->GetName\\(\\)\\)"},
        {"no worksheet", "<Workbook/>", "Audio::WaveBank::Open\\(\\): failed to load 'data:tables/sound.xml'"},
        {"no XML", "<Workbook", "data:tables/sound.xml"},
    };
    // Every case overwrites sound.xml and expects OpenLayers to end the program; the "what" text
    // labels a failing case.
    for (const auto& c : cases)
    {
        testenv::WriteFile(this->project + "/data/tables/sound.xml", c.xml);
        EXPECT_OSTREL_FATAL(this->OpenLayers(), c.fatal) << c.what;
    }
    // An empty filename is refused by SetFilename itself, before any file is read.
    EXPECT_OSTREL_FATAL(Audio::WaveBank::Create()->SetFilename(""),
                        "Audio::WaveBank::SetFilename\\(\\): got no filename!");
}
