//------------------------------------------------------------------------------
//  nSQLite3Query
//------------------------------------------------------------------------------
#include "sql/nsqlite3query.h"
#include "sql/nsqlite3database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

int nSQLite3Query::queryCount = 0;

/// The result grid: the texts in a few blocks that never move, each entry
/// pointing into them. A block that is full is followed by one twice its
/// size (up to a limit) instead of being copied into a larger one, so a
/// level's rows are copied once, and a big result costs a few allocations.
struct nSQLite3Query::ResultTable
{
    /// every non-null entry's text, each followed by its terminator
    std::vector<std::unique_ptr<char[]>> blocks;
    /// the unused end of the last block
    char* unused = nullptr;
    size_t room = 0;
    /// size of the last block
    size_t blockSize = 0;
    /// per entry its text, null for SQL NULL
    std::vector<const char*> entries;

    void Add(const char* entry)
    {
        if (!entry)
        {
            this->entries.push_back(nullptr);
            return;
        }
        const size_t size = strlen(entry) + 1;
        if (size > this->room)
        {
            this->AddBlock(size);
        }
        memcpy(this->unused, entry, size);
        this->entries.push_back(this->unused);
        this->unused += size;
        this->room -= size;
    }
    /// a new last block with room for at least size bytes
    void AddBlock(size_t size)
    {
        // small first: most results are a row or a few
        const size_t firstSize = 256;
        const size_t largestSize = 64 * 1024;
        this->blockSize = std::max(size, std::min(largestSize, std::max(firstSize, 2 * this->blockSize)));
        this->blocks.emplace_back(new char[this->blockSize]);
        this->unused = this->blocks.back().get();
        this->room = this->blockSize;
    }
    /// the entry's text, null for SQL NULL
    const char* Entry(int index) const
    {
        return this->entries[size_t(index)];
    }
    /// the entries of a row of that many columns (row 0 the names)
    const char* const* Row(int row, int numColumns) const
    {
        return this->entries.data() + size_t(row) * size_t(numColumns);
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
    bool success = db->TakeStatement(this->sqlStatement, &stmt, error);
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
                // measured here: asking SQLite for the length costs more
                // than counting a cell's few characters
                table->Add(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
            numRows++;
        }
        if (SQLITE_DONE != rc)
        {
            success = false;
            error = sqlite3_errmsg(handle);
        }
        db->ReturnStatement(this->sqlStatement, stmt, SQLITE_DONE == rc);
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

const char* const* nSQLite3Query::GetResultRow(int rowIndex) const
{
    n_assert(this->sqlite3Result);
    n_assert((rowIndex >= 0) && (rowIndex < this->sqlite3ResNumRows));
    return this->sqlite3Result->Row(rowIndex + 1, this->sqlite3ResNumColumns);
}
