//------------------------------------------------------------------------------
//  nSQLite3Query
//------------------------------------------------------------------------------
#include "sql/nsqlite3query.h"
#include "sql/nsqlite3database.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

int nSQLite3Query::queryCount = 0;

/// The result grid: all texts in one block, one offset per entry. Two
/// allocations per result instead of one per cell keeps big results cheap.
struct nSQLite3Query::ResultTable
{
    /// every non-null entry's text followed by its terminator
    std::string text;
    /// per entry the start of its text, -1 for SQL NULL
    std::vector<std::ptrdiff_t> offsets;

    void Add(const char* entry)
    {
        this->Add(entry, entry ? strlen(entry) : 0);
    }
    /// an entry of known length; a text with a zero byte inside is kept
    /// whole, and reads end at that byte as they would with its start
    void Add(const char* entry, size_t length)
    {
        if (entry)
        {
            this->offsets.push_back(std::ptrdiff_t(this->text.size()));
            this->text.append(entry, length);
            this->text.push_back('\0');
        }
        else
        {
            this->offsets.push_back(-1);
        }
    }
    /// the entry's text, null for SQL NULL
    const char* Entry(int index) const
    {
        const std::ptrdiff_t offset = this->offsets[size_t(index)];
        return (offset < 0) ? nullptr : this->text.data() + offset;
    }
};

nSQLite3Query::nSQLite3Query(nSQLite3Database* o) :
    columns(32, 32),
    sqlite3ResNumRows(0),
    sqlite3ResNumColumns(0),
    sqlite3Result(nullptr)
{
    n_assert(o);
    this->refDatabase = o;
}

nSQLite3Query::~nSQLite3Query()
{
    this->ClearResult();
}

void nSQLite3Query::ClearResult()
{
    this->columns.Clear();
    this->sqlite3ResNumRows = 0;
    this->sqlite3ResNumColumns = 0;
    delete this->sqlite3Result;
    this->sqlite3Result = nullptr;
}

void nSQLite3Query::SetSqlStatement(const nString& sql)
{
    this->ClearResult();
    this->sqlStatement = sql;
}

const nString& nSQLite3Query::GetSqlStatement() const
{
    return this->sqlStatement;
}

bool nSQLite3Query::Execute(bool failOnError)
{
    queryCount++;
    this->ClearResult();
    nSQLite3Database* db = this->refDatabase.get();
    sqlite3* handle = db->GetSqliteHandle();

    ResultTable* table = new ResultTable;
    int numRows = 0;
    int numColumns = 0;
    nString error;
    sqlite3_stmt* stmt = nullptr;
    bool success = db->PrepareStatement(this->sqlStatement, &stmt, error);
    if (success && stmt)
    {
        int rc;
        while (SQLITE_ROW == (rc = sqlite3_step(stmt)))
        {
            // like a table fetch: the names come with the first row, so a
            // result without rows has no columns
            if (0 == numRows)
            {
                numColumns = sqlite3_column_count(stmt);
                for (int c = 0; c < numColumns; c++)
                {
                    const char* name = sqlite3_column_name(stmt, c);
                    table->Add(name ? name : "");
                }
            }
            for (int c = 0; c < numColumns; c++)
            {
                // the length comes with the text: no search for its end
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                table->Add(text, text ? size_t(sqlite3_column_bytes(stmt, c)) : 0);
            }
            numRows++;
        }
        if (SQLITE_DONE != rc)
        {
            success = false;
            error = sqlite3_errmsg(handle);
        }
        sqlite3_finalize(stmt);
    }
    if (!success)
    {
        delete table;
        // a write the disk refused is noted by the database, not fatal
        const bool refusedWrite = db->NoteWriteFailure("Execute");
        if (failOnError && !refusedWrite)
        {
            n_fatal_error("nSQLite3Query::Execute(): sqlite3_get_table() failed with '%s'", error.Get());
        }
        return false;
    }
    this->sqlite3Result = table;
    this->sqlite3ResNumRows = numRows;
    this->sqlite3ResNumColumns = numColumns;
    this->BuildColumns();
    return true;
}

void nSQLite3Query::BuildColumns()
{
    n_assert(this->columns.Size() == 0);
    n_assert(this->sqlite3Result);
    const int numColumns = this->sqlite3ResNumColumns;
    for (int c = 0; c < numColumns; c++)
    {
        for (int r = 0; r < this->sqlite3ResNumRows; r++)
        {
            if (this->sqlite3Result->Entry((r + 1) * numColumns + c))
            {
                this->columns.Append(this->sqlite3Result->Entry(c));
                break;
            }
        }
    }
}

const nArray<nString>& nSQLite3Query::GetColumns() const
{
    return this->columns;
}

int nSQLite3Query::GetNumRows() const
{
    return this->sqlite3ResNumRows;
}

nSqlRow nSQLite3Query::GetRow(int rowIndex) const
{
    n_assert(this->sqlite3Result);
    n_assert((rowIndex >= 0) && (rowIndex < this->sqlite3ResNumRows));
    const int numColumns = this->sqlite3ResNumColumns;
    nSqlRow row;
    for (int c = 0; c < numColumns; c++)
    {
        const char* cell = this->sqlite3Result->Entry((rowIndex + 1) * numColumns + c);
        if (cell)
        {
            row.Set(this->sqlite3Result->Entry(c), cell);
        }
    }
    return row;
}

nString nSQLite3Query::GetResultString() const
{
    return nString("NOT IMPLEMENTED YET");
}

int nSQLite3Query::GetNumResultColumns() const
{
    return this->sqlite3ResNumColumns;
}

const char* nSQLite3Query::GetResultColumnName(int column) const
{
    n_assert(this->sqlite3Result);
    n_assert((column >= 0) && (column < this->sqlite3ResNumColumns));
    return this->sqlite3Result->Entry(column);
}

const char* nSQLite3Query::GetResultCell(int rowIndex, int column) const
{
    n_assert(this->sqlite3Result);
    n_assert((rowIndex >= 0) && (rowIndex < this->sqlite3ResNumRows));
    n_assert((column >= 0) && (column < this->sqlite3ResNumColumns));
    return this->sqlite3Result->Entry((rowIndex + 1) * this->sqlite3ResNumColumns + column);
}
