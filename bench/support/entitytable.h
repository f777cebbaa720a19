#ifndef BENCH_SUPPORT_ENTITYTABLE_H
#define BENCH_SUPPORT_ENTITYTABLE_H
//------------------------------------------------------------------------------
//  The world database's "_Entities" table as the database benchmarks seed
//  it: the columns they name, keyed by "GUID", and numRows rows written in
//  one transaction with the cells a function gives.
//------------------------------------------------------------------------------
#include "sql/nsqldatabase.h"
#include "sql/nsqlrow.h"

#include <functional>
#include <string>
#include <vector>

namespace entitytable
{
inline void Seed(nSqlDatabase* db, const std::vector<const char*>& columns, int numRows,
                 const std::function<std::string(int row, int column)>& cell)
{
    nArray<nString> names;
    for (const char* name : columns)
    {
        names.Append(name);
    }
    db->CreateTable("_Entities", names, "GUID");
    db->BeginTransaction();
    for (int i = 0; i < numRows; i++)
    {
        nSqlRow row;
        for (size_t c = 0; c < columns.size(); c++)
        {
            row.Set(columns[c], cell(i, int(c)).c_str());
        }
        db->InsertRow("_Entities", row);
    }
    db->EndTransaction();
}
}
#endif
