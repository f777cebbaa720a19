//------------------------------------------------------------------------------
//  audio/wavebank.cc
//------------------------------------------------------------------------------
#include "audio/wavebank.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "file/nfileserver2.h"
#include "xml/nxmltable.h"

VL_IMPLEMENT_FACTORY(Audio::WaveBank, Foundation::RefCounted)

namespace Audio
{
WaveBank::WaveBank() :
    resources(128, 128)
{
}

WaveBank::~WaveBank()
{
    // Close may already have run, so the spreadsheet is closed only while it is still open.
    if (this->xmlSpreadSheet.IsOpen())
    {
        this->xmlSpreadSheet.Close();
    }
}

void WaveBank::SetFilename(const nString& name)
{
    // An empty filename ends the program before any read is attempted.
    if (name.IsEmpty())
    {
        n_fatal_error("Audio::WaveBank::SetFilename(): got no filename!");
    }
    this->xmlSpreadSheet.SetFilename(name);
}

bool WaveBank::Open()
{
    // a workbook without a worksheet is no table either
    if (!this->xmlSpreadSheet.Open() || (0 == this->xmlSpreadSheet.NumTables()))
    {
        n_fatal_error("Audio::WaveBank::Open(): failed to load '%s'", this->GetFilename().Get());
    }
    // Only the first worksheet is read; any others are ignored.
    nXmlTable* table = this->xmlSpreadSheet.GetTableAt(0);
    const int numRows = table->NumRows();
    // Row 0 holds the column titles, so even an empty bank has one row.
    n_assert(numRows >= 1);
    // Optional columns for further recordings of the same resource, checked in this order.
    static const char* const moreFiles[] = {"File2", "File3", "File4"};
    // Starts at row 1, skipping the title row.
    for (int row = 1; row < numRows; row++)
    {
        const nString& name = table->Cell(row, "Name");
        n_assert(name.IsValid());
        Ptr<WaveResource> wave = WaveResource::Create();
        wave->SetName(name);
        // The "File" column is required; its cell becomes the resource's first recording, which
        // CreateSound later copies for entities.
        n_assert2(table->HasColumn("File"), "every row names its first recording");
        wave->AddSound(CreateSound(table, row, table->Cell(row, "File")));
        for (const char* column : moreFiles)
        {
            // A column adds a recording only if it exists and its cell is non-empty: a row with
            // File and File3 filled but File2 empty gets two recordings.
            if (table->HasColumn(column) && table->Cell(row, column).IsValid())
            {
                wave->AddSound(CreateSound(table, row, table->Cell(row, column)));
            }
        }
        // Percent becomes a 0..1 factor: a cell of 80 gives 0.8.
        wave->SetVolume(table->Cell(row, "Volume").AsFloat() * 0.01f);
        // A repeated name fails AddResource's assertion.
        this->AddResource(wave);
    }
    // Any failure has already ended the program, so this is always true.
    return true;
}

void WaveBank::Close()
{
    // The resources and their loaded sounds stay, so FindResource keeps working after Close.
    this->xmlSpreadSheet.Close();
}

WaveResource* WaveBank::FindResource(const nString& name) const
{
    n_assert(name.IsValid());
    // Linear search in table order; the first match wins.
    for (int i = 0; i < this->resources.Size(); i++)
    {
        if (this->resources[i]->GetName() == name)
        {
            return this->resources[i].get();
        }
    }
    return 0;
}

void WaveBank::AddResource(WaveResource* wave)
{
    n_assert(wave);
    n_assert(!this->FindResource(wave->GetName()));
    this->resources.Append(wave);
}

nSound3* WaveBank::CreateSound(nXmlTable* table, int row, const nString& file)
{
    nString filename;
    // The file is looked up below the assign "sound": a cell of "boom.wav" becomes
    // "sound:boom.wav".
    filename.Format("sound:%s", file.Get());
    n_assert2(nFileServer2::Instance()->FileExists(filename), filename.Get());

    nAudioServer3* audioServer = nAudioServer3::Instance();
    nSound3* sound = audioServer->NewSound();
    n_assert2(sound, "the engine audio server makes sound objects");
    // Every recording of a row carries the row's name.
    sound->SetName(table->Cell(row, "Name").Get());
    sound->SetFilename(filename);
    sound->SetAmbient(table->Cell(row, "Ambient").AsBool());
    sound->SetStreaming(table->Cell(row, "Stream").AsBool());
    sound->SetLooping(table->Cell(row, "Loop").AsBool());
    sound->SetPriority(table->Cell(row, "Pri").AsInt());
    // The category text must name one of the engine's categories; anything else asserts.
    const int c = nAudioServer3::StringToCategory(table->Cell(row, "Category"));
    n_assert(c >= 0 && c < nAudioServer3::NumCategorys);
    sound->SetCategory(c);
    sound->SetNumTracks(table->Cell(row, "Tracks").AsInt());
    sound->SetMinDist(table->Cell(row, "MinDist").AsFloat());
    sound->SetMaxDist(table->Cell(row, "MaxDist").AsFloat());
    // Recordings are loaded now, so playing them later needs no load.
    const bool loaded = sound->Load();
    n_assert2(loaded, filename.Get());
    // The caller receives this reference; WaveResource::AddSound takes it over.
    return sound;
}
}
