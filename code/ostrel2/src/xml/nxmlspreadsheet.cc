//------------------------------------------------------------------------------
//  nXmlSpreadSheet
//------------------------------------------------------------------------------
#include "xml/nxmlspreadsheet.h"
#include "xml/nstream.h"
#include "xml/nxmltable.h"

#include <cstdlib>
#include <tinyxml.h>

namespace
{
/// the text of a cell element: its "Data" text, else the joined "Font" runs
/// of its rich-text "ss:Data"; empty when it has neither
nString CellText(TiXmlElement* cell)
{
    nString text;
    TiXmlElement* data = cell->FirstChildElement("Data");
    TiXmlNode* first = data ? data->FirstChild() : nullptr;
    // Only the first child of "Data" is used, and only when it is text. When that child is an
    // element, the rich-text "ss:Data" is tried instead.
    if (first && first->ToText())
    {
        text = first->Value();
    }
    else if (TiXmlElement* richData = cell->FirstChildElement("ss:Data"))
    {
        for (TiXmlElement* font = richData->FirstChildElement("Font"); font; font = font->NextSiblingElement("Font"))
        {
            TiXmlNode* run = font->FirstChild();
            if (run && run->ToText())
            {
                text.Append(run->Value());
            }
        }
    }
    // The text is converted from UTF-8 to Latin-1 before it goes into the table.
    text.Utf8ToLatin1();
    return text;
}

/// a row counts while its first cell holds data
bool RowHasData(TiXmlElement* row)
{
    // ReadTable stops counting at the first row that fails this test, so rows after a gap are
    // never read.
    TiXmlElement* cell = row->FirstChildElement("Cell");
    return cell && cell->FirstChildElement("Data");
}
}

nXmlSpreadSheet::nXmlSpreadSheet() : isOpen(false), tables(0, 16)
{
}

nXmlSpreadSheet::~nXmlSpreadSheet()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

bool nXmlSpreadSheet::Open()
{
    n_assert(!this->isOpen);
    n_assert(0 == this->tables.Size());
    // Without a filename, Open succeeds with no tables. With one, a load failure or a worksheet
    // with no "Table" is fatal.
    if (this->filename.IsValid())
    {
        TiXmlDocument doc;
        if (!nStream::LoadDocument(&doc, this->filename))
        {
            n_fatal_error("nXmlSpreadSheet failed to open file '%s'!", this->filename.Get());
        }
        // TinyXML has no namespace support, so names such as "ss:Name" are matched literally,
        // prefix included.
        TiXmlElement* workbook = doc.FirstChildElement("Workbook");
        TiXmlElement* sheet = workbook ? workbook->FirstChildElement("Worksheet") : nullptr;
        for (; sheet; sheet = sheet->NextSiblingElement("Worksheet"))
        {
            nXmlTable* table = new nXmlTable;
            // The table is appended before its contents are read, so Close deletes it whatever
            // ReadTable does.
            this->tables.Append(table);
            const char* name = sheet->Attribute("ss:Name");
            table->SetName(name ? name : "");
            TiXmlElement* xmlTable = sheet->FirstChildElement("Table");
            if (!xmlTable)
            {
                // hand-edited files get here: say where, not just what
                n_fatal_error("nXmlSpreadSheet: worksheet '%s' in file '%s' has no table!", table->GetName().Get(),
                              this->filename.Get());
            }
            this->ReadTable(xmlTable, table);
        }
    }
    this->isOpen = true;
    return true;
}

void nXmlSpreadSheet::ReadTable(TiXmlElement* xmlTable, nXmlTable* table)
{
    TiXmlElement* firstRow = xmlTable->FirstChildElement("Row");
    int numRows = 0;
    // Rows are counted from the first "Row" up to the first one whose first cell has no data.
    for (TiXmlElement* row = firstRow; row && RowHasData(row); row = row->NextSiblingElement("Row"))
    {
        numRows++;
    }
    int numColumns = 0;
    if (numRows > 0)
    {
        // The column count is the number of cells in the first row that hold "Data", with
        // "ss:Index" ignored. A header row with three filled cells gives three columns.
        for (TiXmlElement* cell = firstRow->FirstChildElement("Cell"); cell; cell = cell->NextSiblingElement("Cell"))
        {
            if (cell->FirstChildElement("Data"))
            {
                numColumns++;
            }
        }
    }
    // When either count is zero, the table gets zero dimensions and no cell is read.
    if ((0 == numRows) || (0 == numColumns))
    {
        table->SetDimensions(0, 0);
        return;
    }

    table->SetDimensions(numRows, numColumns);
    TiXmlElement* row = firstRow;
    for (int rowIndex = 0; rowIndex < numRows; rowIndex++, row = row->NextSiblingElement("Row"))
    {
        int col = 0;
        int numVisited = 0;
        // At most numColumns cell elements are read from each row, whatever their indices.
        for (TiXmlElement* cell = row->FirstChildElement("Cell"); cell && (numVisited < numColumns);
             cell = cell->NextSiblingElement("Cell"), numVisited++)
        {
            // "ss:Index" is 1-based and skips the empty cells before it. It
            // is clamped so far outside the grid that the cells left in the
            // row can't get back into it: a huge value must not overflow
            const char* index = cell->Attribute("ss:Index");
            if (index)
            {
                // The index is clamped to the range from -numColumns to numColumns+1. With 3
                // columns, an index of "2" gives col 1. An index of "99999999999" clamps to 4 and
                // gives col 3, so it and the cells after it fall outside the grid. A large
                // negative index gives col -4, and the two further cells it can still visit reach
                // only -3 and -2.
                const long pos = n_max(long(-numColumns), n_min(strtol(index, nullptr, 10), long(numColumns) + 1));
                col = int(pos) - 1;
            }
            // Cells with an index of 0 or less, or past the last column, are skipped, but they
            // still advance col for the cells that follow.
            if ((col >= 0) && (col < numColumns))
            {
                table->Cell(rowIndex, col) = CellText(cell);
            }
            col++;
        }
    }
}

void nXmlSpreadSheet::Close()
{
    n_assert(this->isOpen);
    // The spreadsheet owns every table it made in Open, and each is deleted here.
    for (int i = 0; i < this->tables.Size(); i++)
    {
        n_assert(0 != this->tables[i]);
        delete this->tables[i];
    }
    this->tables.Clear();
    this->isOpen = false;
}

nXmlTable* nXmlSpreadSheet::FindTable(const nString& name) const
{
    // Names are compared exactly. When names repeat, the first table in worksheet order wins, and
    // the result is null when none matches.
    n_assert(this->isOpen);
    for (int i = 0; i < this->tables.Size(); i++)
    {
        n_assert(this->tables[i]);
        if (this->tables[i]->GetName() == name)
        {
            return this->tables[i];
        }
    }
    return nullptr;
}
