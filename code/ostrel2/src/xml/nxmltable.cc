//------------------------------------------------------------------------------
//  nXmlTable
//------------------------------------------------------------------------------
#include "xml/nxmltable.h"

nXmlTable::nXmlTable() : numRows(0), numColumns(0)
{
}

void nXmlTable::SetDimensions(int rows, int columns)
{
    n_assert((rows >= 0) && (columns >= 0));
    this->numRows = rows;
    this->numColumns = columns;
    // Cells form one flat row-major array of rows * columns strings, so a table of 3 rows by 4
    // columns holds 12 cells.
    this->cells.SetSize(rows * columns);
}

nString& nXmlTable::Cell(int row, int colIndex)
{
    // Row 2, column 1 of a 4-column table is cell 2 * 4 + 1 = 9; callers must keep both indices
    // inside the dimensions.
    return this->cells[row * this->numColumns + colIndex];
}

nString& nXmlTable::Cell(int row, const nString& colTitle)
{
    const int colIndex = this->FindColIndex(colTitle);
    if (-1 == colIndex)
    {
        n_fatal_error("nXmlTable::Cell: invalid column title '%s'!", colTitle.Get());
    }
    return this->Cell(row, colIndex);
}

int nXmlTable::FindColIndex(const nString& colTitle) const
{
    // Row 0 holds the column titles, so a table with no rows has no columns to find.
    if (0 == this->numRows)
    {
        return -1;
    }
    for (int col = 0; col < this->numColumns; col++)
    {
        if (this->cells[col] == colTitle)
        {
            return col;
        }
    }
    return -1;
}

bool nXmlTable::HasColumn(const nString& colTitle) const
{
    return -1 != this->FindColIndex(colTitle);
}
