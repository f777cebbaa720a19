#ifndef N_XMLSPREADSHEET_H
#define N_XMLSPREADSHEET_H
//------------------------------------------------------------------------------
//  nXmlSpreadSheet: a spreadsheet saved as XML ("Workbook" of "Worksheet"s,
//  each with one "Table" of "Row"s of "Cell"s), read once into memory as one
//  nXmlTable per worksheet.
//
//  Only text is read: declared cell types, styles, merged cells and formulas
//  are ignored. A table ends at the first row whose first cell holds no
//  data; its width is the number of data cells of the first row. The XML
//  document is discarded after Open(): only the text grids stay.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nXmlTable;
class TiXmlElement;

class nXmlSpreadSheet
{
public:
    nXmlSpreadSheet();
    /// closes an open spreadsheet
    ~nXmlSpreadSheet();

    void SetFilename(const nString& name) { this->filename = name; }
    const nString& GetFilename() const { return this->filename; }
    /// reads every worksheet; a file that can't be read or parsed, and a
    /// worksheet without a table, are fatal
    bool Open();
    /// deletes the tables
    void Close();
    bool IsOpen() const { return this->isOpen; }

    int NumTables() const { return this->tables.Size(); }
    nXmlTable* GetTableAt(int index) const { return this->tables[index]; }
    /// the first table of that worksheet name, or null
    nXmlTable* FindTable(const nString& name) const;

private:
    nXmlSpreadSheet(const nXmlSpreadSheet&) = delete;
    nXmlSpreadSheet& operator=(const nXmlSpreadSheet&) = delete;

    /// one worksheet's "Table" element into a table
    void ReadTable(TiXmlElement* xmlTableElm, nXmlTable* table);

    nString filename;
    bool isOpen;
    nArray<nXmlTable*> tables;
};

#endif
