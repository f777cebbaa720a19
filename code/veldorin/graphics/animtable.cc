//------------------------------------------------------------------------------
//  graphics/animtable.cc
//------------------------------------------------------------------------------
#include "graphics/animtable.h"
#include "mathlib/nmath.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

// Loads the anim spreadsheet and answers clip lookups. Open reads the first table of the XML
// spreadsheet: row 0 names the anim sets, column 0 the animation names, and each other cell goes
// through ParseCell into a clip list of a 2D array indexed by set and name. GetEntries turns the
// two names into indices by linear search, and Lookup picks one clip from that list. Both rely on
// Open having filled the name lists, and Close or the destructor empties them again.
VL_IMPLEMENT_FACTORY(Graphics::AnimTable, Foundation::RefCounted)

namespace Graphics
{
N_IMPLEMENT_SINGLETON(Graphics::AnimTable)

AnimTable::AnimTable() :
    categoryNames(0, 16),
    animNames(0, 16),
    isOpen(false)
{
    N_SINGLETON_CONSTRUCT(Graphics::AnimTable);
}

AnimTable::~AnimTable()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(Graphics::AnimTable);
}

bool AnimTable::Open()
{
    n_assert(!this->IsOpen());
    nXmlSpreadSheet xmlSpreadSheet;
    xmlSpreadSheet.SetFilename(this->fileName);
    if (!xmlSpreadSheet.Open())
    {
        // A failed read returns before the name lists and table are touched.
        return false;
    }
    n_assert2(xmlSpreadSheet.NumTables() >= 1, "xmlSpreadSheet.NumTables() >= 1");
    nXmlTable& xmlTable = *xmlSpreadSheet.GetTableAt(0);
    n_assert2(xmlTable.NumColumns() >= 2, "xmlTable.NumColumns() >= 2");
    n_assert2(xmlTable.NumRows() >= 2, "xmlTable.NumRows() >= 2");

    // Example: a sheet of 3 columns and 4 rows gives 2 anim sets and 3 animation names; cell (0,0)
    // is never read.
    const int numCategories = xmlTable.NumColumns() - 1;
    const int numAnims = xmlTable.NumRows() - 1;
    this->categoryNames.Clear();
    this->animNames.Clear();
    for (int col = 1; col <= numCategories; col++)
    {
        this->categoryNames.Append(xmlTable.Cell(0, col));
    }
    for (int row = 1; row <= numAnims; row++)
    {
        this->animNames.Append(xmlTable.Cell(row, 0));
    }
    this->table.Delete();
    // The table is indexed (set, name), the transpose of the sheet, so sheet cell (row, col) lands
    // at (col - 1, row - 1).
    this->table.SetSize(uint(numCategories), uint(numAnims));
    for (int row = 1; row <= numAnims; row++)
    {
        for (int col = 1; col <= numCategories; col++)
        {
            const nString& cell = xmlTable.Cell(row, col);
            switch (ParseCell(cell, this->table.At(uint(col - 1), uint(row - 1))))
            {
            case CellValid:
                break;
            case BadKeyword:
                // The reported row and column are zero-based among the data cells, not the
                // sheet's.
                n_fatal_error("Invalid keyword in '%s' at row %d, column %d: '%s'\n", this->fileName.Get(), row - 1,
                              col - 1, cell.Get());
            case MissingHotSpot:
                n_fatal_error("nextAttrValueTokens[1].IsValid(): a hot spot without a time in '%s' at row %d, "
                              "column %d: '%s'\n",
                              this->fileName.Get(), row - 1, col - 1, cell.Get());
            case NegativeHotSpot:
                n_fatal_error("info.GetHotSpotTime() >= 0.0f: a negative hot spot in '%s' at row %d, column %d: "
                              "'%s'\n",
                              this->fileName.Get(), row - 1, col - 1, cell.Get());
            }
        }
    }
    xmlSpreadSheet.Close();
    this->isOpen = true;
    return true;
}

void AnimTable::Close()
{
    n_assert(this->IsOpen());
    this->isOpen = false;
    this->categoryNames.Clear();
    this->animNames.Clear();
    this->table.Delete();
}

AnimTable::CellResult AnimTable::ParseCell(const nString& text, nArray<AnimInfo>& entries)
{
    nArray<nString> tokens;
    text.Tokenize(";", tokens);
    // a keyword entry goes to the place of its count among the keyword
    // entries, a plain one to the end: data keeps to one form per cell
    int keywordIndex = 0;
    nArray<nString> parts;
    nArray<nString> nextParts;
    for (int i = 0; i < tokens.Size(); i++)
    {
        parts.Clear();
        // Splitting on '=' as well as blanks makes "anim = jump01" and "anim=jump01" both give the
        // parts "anim" and "jump01"; "walk01" stays whole and is taken as a plain clip name.
        tokens[i].Tokenize("= \t", parts);
        if (parts.Size() < 2)
        {
            entries.Append(AnimInfo(tokens[i], 0.0));
            continue;
        }
        if (parts[0] != "anim")
        {
            return BadKeyword;
        }
        double hotSpot = 0.0;
        // A hotspot belongs only to the anim right before it; advancing i consumes it, so the loop
        // never reads it as its own entry.
        if (i + 1 < tokens.Size())
        {
            nextParts.Clear();
            tokens[i + 1].Tokenize("= \t", nextParts);
            if (nextParts.Size() > 0 && nextParts[0] == "hotspot")
            {
                if (nextParts.Size() < 2)
                {
                    return MissingHotSpot;
                }
                hotSpot = nextParts[1].AsFloat();
                i++;
            }
        }
        if (hotSpot < 0.0)
        {
            return NegativeHotSpot;
        }
        const AnimInfo info(parts[1], hotSpot);
        // Example: "anim=jump01;hotspot=0.4;anim=jump02" on an empty list appends jump01 with 0.4
        // to slot 0 and jump02 with 0 to slot 1; a list that already held entries would have them
        // overwritten from slot 0.
        if (keywordIndex < entries.Size())
        {
            entries[keywordIndex] = info;
        }
        else
        {
            entries.Append(info);
        }
        keywordIndex++;
    }
    return CellValid;
}

const nArray<AnimTable::AnimInfo>& AnimTable::GetEntries(const nString& id, const nString& animName) const
{
    n_assert(id.IsValid());
    n_assert(animName.IsValid());
    // Both lookups are linear searches, so their cost grows with the number of sets and names.
    const int col = this->categoryNames.FindIndex(id);
    if (-1 == col)
    {
        n_fatal_error("AnimTable::Lookup(): animation category '%s' not found in '%s'!", id.Get(),
                      this->fileName.Get());
    }
    const int row = this->animNames.FindIndex(animName);
    if (-1 == row)
    {
        n_fatal_error("AnimTable::Lookup(): animation name '%s' not found in '%s'!", animName.Get(),
                      this->fileName.Get());
    }
    return this->table.At(uint(col), uint(row));
}

const AnimTable::AnimInfo& AnimTable::Lookup(const nString& id, const nString& animName, bool random) const
{
    const nArray<AnimInfo>& entries = this->GetEntries(id, animName);
    if (0 == entries.Size())
    {
        // One shared default entry with an empty name and hot spot 0, so callers can test the name
        // instead of handling an empty cell.
        static const AnimInfo none;
        return none;
    }
    // Example: with 3 clips a draw of 7 picks index 1; without random the first clip is always
    // returned.
    const int index = random ? (n_rand() % entries.Size()) : 0;
    return entries[index];
}
}
