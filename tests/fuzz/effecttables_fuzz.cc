//------------------------------------------------------------------------------
//  The sound table and the effect table: the bytes after the first as a
//  workbook, read by the audio layer's wave bank (first byte even) or the
//  visual-effects layer's bank (odd), on the device audio server over a
//  manual sound clock. "sound:a.wav" and "sound:b.wav" exist.
//
//  What the banks end the program for on purpose (the data is the game's
//  own: a missing column, an empty or repeated name, a bad bool or
//  category, a recording that is not there, a duration of 0 or less) stops
//  after the same check here, so the fuzzer spends its time on the tables
//  the banks take; so does a track count above 16, which the engine would
//  make that many buffers for. Whatever a bank takes must hold every row.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "audio/wavebank.h"
#include "audio3/directsoundpackage.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "file/nfileserver2.h"
#include "package/ostrel2package.h"
#include "platform/sound/manualsoundclock.h"
#include "util/nstring.h"
#include "vfx/bank.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
const char* const SoundColumns[] = {"Name", "File", "Volume", "Ambient", "Stream", "Loop",
                                    "Pri",  "Category", "Tracks", "MinDist", "MaxDist"};
const char* const MoreFiles[] = {"File2", "File3", "File4"};

bool IsBool(const nString& s)
{
    for (const char* word : {"no", "yes", "off", "on", "false", "true"})
    {
        if (0 == strcasecmp(s.Get(), word))
        {
            return true;
        }
    }
    return false;
}

bool IsRecording(const nString& s)
{
    return s == "a.wav" || s == "b.wav";
}

/// the first table, or null when there is none the banks could read
nXmlTable* FirstTable(nXmlSpreadSheet& sheet)
{
    return (sheet.NumTables() > 0 && sheet.GetTableAt(0)->NumRows() >= 1) ? sheet.GetTableAt(0) : nullptr;
}

/// the wave bank would take every row
bool SoundTableTaken(nXmlTable* table)
{
    if (table->NumRows() > 1)
    {
        for (const char* column : SoundColumns)
        {
            if (!table->HasColumn(column))
            {
                return false;
            }
        }
    }
    std::set<std::string> names;
    for (int row = 1; row < table->NumRows(); row++)
    {
        const nString& name = table->Cell(row, "Name");
        if (name.IsEmpty() || !names.insert(name.Get()).second || !IsRecording(table->Cell(row, "File")))
        {
            return false;
        }
        for (const char* column : MoreFiles)
        {
            if (table->HasColumn(column) && table->Cell(row, column).IsValid() &&
                !IsRecording(table->Cell(row, column)))
            {
                return false;
            }
        }
        for (const char* column : {"Ambient", "Stream", "Loop"})
        {
            if (!IsBool(table->Cell(row, column)))
            {
                return false;
            }
        }
        const nString& category = table->Cell(row, "Category");
        if (category != "effect" && category != "music" && category != "speech" && category != "ambient")
        {
            return false;
        }
        if (table->Cell(row, "Tracks").AsInt() > 16)
        {
            return false;
        }
    }
    return true;
}

/// the effect bank would take every row
bool EffectTableTaken(nXmlTable* table)
{
    if (table->NumRows() > 1 && (!table->HasColumn("Name") || !table->HasColumn("File") ||
                                 !table->HasColumn("Timeout")))
    {
        return false;
    }
    std::set<std::string> names;
    for (int row = 1; row < table->NumRows(); row++)
    {
        const nString& name = table->Cell(row, "Name");
        if (name.IsEmpty() || !names.insert(name.Get()).second || !(table->Cell(row, "Timeout").AsFloat() > 0.0f))
        {
            return false;
        }
    }
    return true;
}

struct World
{
    World()
    {
        nKernelServer* ks = fuzzenv::Kernel();
        ks->AddPackage(Ostrel2Package);
        ks->AddPackage(DirectSoundPackage);
        platform::ManualSoundClock::Install(&this->clock);
        ks->New("nresourceserver", "/sys/servers/resource");
        nAudioServer3* audio = static_cast<nAudioServer3*>(ks->New("ndsoundserver3", "/sys/servers/audio"));
        if (!audio->Open())
        {
            abort();
        }
        const std::string home = fuzzenv::Home();
        nFileServer2::Instance()->SetAssign("sound", (home + "/").c_str());
        const char wav[] = "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0"
                           "data\x08\0\0\0\x01\0\x02\0\x03\0\x04\0";
        for (const char* name : {"a.wav", "b.wav"})
        {
            fuzzenv::WriteInput(name, reinterpret_cast<const uint8_t*>(wav), sizeof(wav) - 1);
        }
        fuzzenv::ResetTree();
    }

    platform::ManualSoundClock clock;
};

void CheckSoundBank(nXmlTable* table, const std::string& path)
{
    Ptr<Audio::WaveBank> bank = Audio::WaveBank::Create();
    bank->SetFilename(path.c_str());
    bank->Open();
    if (bank->GetNumResources() != table->NumRows() - 1)
    {
        abort();
    }
    for (int row = 1; row < table->NumRows(); row++)
    {
        Audio::WaveResource* wave = bank->FindResource(table->Cell(row, "Name"));
        int recordings = 1;
        for (const char* column : MoreFiles)
        {
            recordings += (table->HasColumn(column) && table->Cell(row, column).IsValid()) ? 1 : 0;
        }
        if (!wave || wave->GetNumSounds() != recordings || !wave->GetRandomSound())
        {
            abort();
        }
    }
    bank->Close();
}

void CheckEffectBank(nXmlTable* table, const std::string& path)
{
    Ptr<VFX::Bank> bank = VFX::Bank::Create();
    bank->SetFilename(path.c_str());
    bank->Open();
    int withFile = 0;
    for (int row = 1; row < table->NumRows(); row++)
    {
        const nString& name = table->Cell(row, "Name");
        const bool hasFile = table->Cell(row, "File").IsValid();
        withFile += hasFile ? 1 : 0;
        Ptr<VFX::GraphicsEffect> effect = bank->CreateEffect(name, matrix44());
        if (hasFile != effect.isvalid() || (hasFile && !(effect->GetDuration() > 0.0)))
        {
            abort();
        }
    }
    if (bank->GetNumEffects() != withFile)
    {
        abort();
    }
    bank->Close();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = new World;
    (void)world;
    if (size < 1 || size > (1 << 16))
    {
        return 0;
    }
    const bool soundTable = (0 == (data[0] & 1));
    const std::string path = fuzzenv::WriteInput("table.xml", data + 1, size - 1);
    if (!fuzzenv::ReadableWorkbook(path))
    {
        return 0;
    }
    {
        nXmlSpreadSheet sheet;
        sheet.SetFilename(path.c_str());
        sheet.Open();
        nXmlTable* table = FirstTable(sheet);
        if (table && soundTable && SoundTableTaken(table))
        {
            CheckSoundBank(table, path);
        }
        else if (table && !soundTable && EffectTableTaken(table))
        {
            CheckEffectBank(table, path);
        }
    }
    fuzzenv::ResetTree();
    return 0;
}
