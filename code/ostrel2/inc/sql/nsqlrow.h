#ifndef N_SQLROW_H
#define N_SQLROW_H
//------------------------------------------------------------------------------
//  nSqlRow: one table row as two parallel arrays, the column names and the
//  value of each column at the same index. All values are text. Filled
//  through Set(), a column name occurs once; a row made from two separate
//  arrays takes them as they come.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nSqlRow
{
public:
    nSqlRow();
    /// room for `capacity` columns before the arrays grow
    explicit nSqlRow(int capacity);
    /// the two arrays as they are, even when their lengths differ
    nSqlRow(const nArray<nString>& columns, const nArray<nString>& values);

    /// room for at least `capacity` columns in a row not yet filled
    void Reserve(int capacity);

    /// replace the value of the column, or append the column
    void Set(const nString& column, const nString& value);
    const nArray<nString>& GetColumns() const { return this->columns; }
    const nArray<nString>& GetValues() const { return this->values; }
    /// the value of a present column; a missing one is fatal
    const nString& GetValue(const nString& column) const;
    /// whether the row has a column of that name (exact comparison)
    bool HasColumn(const nString& column) const;

private:
    nArray<nString> columns;
    nArray<nString> values;
};

#endif
