//------------------------------------------------------------------------------
//  The animation table: the bytes as its workbook file, read by
//  Graphics::AnimTable and looked up in every cell.
//
//  What ends the program on purpose (a file that is no readable workbook,
//  a table without anim sets or names, a cell with a bad keyword or hot
//  spot: the table is the game's own data) stops after the same check
//  here. Whatever the table takes must answer every lookup with one of its
//  cell's clips, each with a name and a hot spot not below 0.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "foundation/ptr.h"
#include "graphics/animtable.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

#include <cstdlib>

namespace
{
/// what Graphics::AnimTable::Open() treats as fatal
bool Takeable(const std::string& path)
{
    nXmlSpreadSheet sheet;
    sheet.SetFilename(path.c_str());
    sheet.Open();
    bool takeable = sheet.NumTables() >= 1;
    nXmlTable* table = takeable ? sheet.GetTableAt(0) : nullptr;
    takeable = takeable && table->NumRows() >= 2 && table->NumColumns() >= 2;
    for (int r = 1; takeable && r < table->NumRows(); r++)
    {
        for (int c = 1; takeable && c < table->NumColumns(); c++)
        {
            nArray<Graphics::AnimTable::AnimInfo> entries;
            takeable = Graphics::AnimTable::CellValid == Graphics::AnimTable::ParseCell(table->Cell(r, c), entries);
        }
    }
    sheet.Close();
    return takeable;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::Kernel();
    const std::string path = fuzzenv::WriteInput("anims.xml", data, size);
    if (!fuzzenv::ReadableWorkbook(path) || !Takeable(path))
    {
        return 0;
    }
    Ptr<Graphics::AnimTable> table = Graphics::AnimTable::Create();
    table->SetFileName(path.c_str());
    if (!table->Open())
    {
        abort();
    }
    const nArray<nString>& sets = table->GetCategoryNames();
    const nArray<nString>& names = table->GetAnimNames();
    for (int s = 0; s < sets.Size(); s++)
    {
        for (int n = 0; n < names.Size(); n++)
        {
            // an empty title cannot be looked up: the lookup asks for a name
            if (sets[s].IsEmpty() || names[n].IsEmpty())
            {
                continue;
            }
            const nArray<Graphics::AnimTable::AnimInfo>& entries = table->GetEntries(sets[s], names[n]);
            for (int i = 0; i < entries.Size(); i++)
            {
                if (entries[i].GetAnimName().IsEmpty() || !(entries[i].GetHotSpotTime() >= 0.0))
                {
                    abort();
                }
            }
            const Graphics::AnimTable::AnimInfo& first = table->Lookup(sets[s], names[n], false);
            const Graphics::AnimTable::AnimInfo& any = table->Lookup(sets[s], names[n], true);
            if (entries.Size() > 0 && (&first != &entries[0] || &any < &entries[0] || &any > &entries.Back()))
            {
                abort();
            }
        }
    }
    table->Close();
    return 0;
}
