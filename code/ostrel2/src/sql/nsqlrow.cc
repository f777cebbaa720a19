//------------------------------------------------------------------------------
//  nSqlRow
//------------------------------------------------------------------------------
#include "sql/nsqlrow.h"

// Holds a row as two parallel arrays: the column names, and at the same index their values, found
// by linear search. Set replaces the value of a column it already has and appends a new pair
// otherwise, so the names stay unique. GetValue asserts that the column exists, so HasColumn is
// the check to use when it may not.
nSqlRow::nSqlRow() : columns(32, 32), values(32, 32)
{
}

nSqlRow::nSqlRow(int capacity) : columns(capacity, 32), values(capacity, 32)
{
}

nSqlRow::nSqlRow(const nArray<nString>& c, const nArray<nString>& v) : columns(c), values(v)
{
}

void nSqlRow::Reserve(int capacity)
{
    // a filled row grows as it is set
    if ((0 == this->columns.Size()) && (this->columns.Capacity() < capacity))
    {
        this->columns.Reallocate(capacity, 32);
        this->values.Reallocate(capacity, 32);
    }
}

void nSqlRow::Set(const nString& column, const nString& value)
{
    const int columnIndex = this->columns.FindIndex(column);
    if (-1 != columnIndex)
    {
        this->values[columnIndex] = value;
    }
    else
    {
        this->columns.Append(column);
        this->values.Append(value);
    }
}

const nString& nSqlRow::GetValue(const nString& column) const
{
    const int columnIndex = this->columns.FindIndex(column);
    n_assert(-1 != columnIndex);
    return this->values[columnIndex];
}

bool nSqlRow::HasColumn(const nString& column) const
{
    return -1 != this->columns.FindIndex(column);
}
