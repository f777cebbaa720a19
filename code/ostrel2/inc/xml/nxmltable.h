#ifndef N_XMLTABLE_H
#define N_XMLTABLE_H
//------------------------------------------------------------------------------
//  nXmlTable: one worksheet of an XML spreadsheet as a grid of text cells.
//
//  Row 0 holds the column titles; data rows are 1 to NumRows() - 1. Cells
//  are stored row-major; cells never written are empty. Text is Latin-1.
//  Owned by its nXmlSpreadSheet and valid only while that is open.
//------------------------------------------------------------------------------
#include "util/nfixedarray.h"
#include "util/nstring.h"

class nXmlTable
{
public:
    nXmlTable();

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// makes an empty grid of that size (0 x 0 for an empty sheet)
    void SetDimensions(int numRows, int numColumns);
    int NumRows() const { return this->numRows; }
    int NumColumns() const { return this->numColumns; }

    /// the cell at the flat index row * NumColumns() + colIndex; an index
    /// outside the grid is fatal
    nString& Cell(int row, int colIndex);
    /// the cell in the column with that title; an unknown title is fatal
    nString& Cell(int row, const nString& colTitle);
    /// the first column whose title equals the text exactly, or -1
    int FindColIndex(const nString& colTitle) const;
    bool HasColumn(const nString& colTitle) const;

private:
    nString name;
    int numRows;
    int numColumns;
    nFixedArray<nString> cells;
};

#endif
