#ifndef AUDIO_WAVEBANK_H
#define AUDIO_WAVEBANK_H
//------------------------------------------------------------------------------
//  Audio::WaveBank
//
//  The named sounds of the sound table ("data:tables/sound.xml"), an XML
//  spreadsheet whose first table has the column titles in row 0 and one
//  wave resource per further row: "Name", "File" and the optional "File2"
//  to "File4" (recordings below the assign "sound"), "Volume" in percent,
//  and the engine sound's "Ambient", "Stream", "Loop", "Pri", "Category",
//  "Tracks", "MinDist" and "MaxDist". Every recording is loaded when the
//  bank opens; a table the game cannot play from ends the program with a
//  message naming what is wrong.
//------------------------------------------------------------------------------
#include "audio/waveresource.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "xml/nxmlspreadsheet.h"

class nSound3;
class nXmlTable;

namespace Audio
{
class WaveBank : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(WaveBank)
public:
    WaveBank();
    virtual ~WaveBank();

    /// an empty name is fatal
    void SetFilename(const nString& name);
    const nString& GetFilename() const { return this->xmlSpreadSheet.GetFilename(); }
    /// reads the table and loads every recording
    bool Open();
    /// closes the spreadsheet; the resources stay
    void Close();

    /// the first resource of that name in table order, or null
    WaveResource* FindResource(const nString& name) const;
    /// a name may be in the bank once
    void AddResource(WaveResource* wave);
    int GetNumResources() const { return this->resources.Size(); }
    WaveResource* GetResourceAt(int index) const { return this->resources[index].get(); }

private:
    /// the loaded engine sound of one recording cell of the row
    static nSound3* CreateSound(nXmlTable* table, int row, const nString& file);

    nArray<Ptr<WaveResource>> resources;
    nXmlSpreadSheet xmlSpreadSheet;
};
}
#endif
