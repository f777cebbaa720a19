#ifndef N_SQLITE3QUERY_H
#define N_SQLITE3QUERY_H
//------------------------------------------------------------------------------
//  nSQLite3Query: a statement run on an SQLite database, with its whole
//  result kept as one grid of texts until the next Execute(),
//  SetSqlStatement() or the query's end. Rows are built on request.
//
//  The grid holds the column names first, then the rows: the cell of row r
//  and column c is entry (r + 1) * sqlite3ResNumColumns + c; SQL NULL cells
//  stay apart from empty texts. A result without rows has no columns.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "sql/nsqlquery.h"

class nSQLite3Database;

class nSQLite3Query : public nSqlQuery
{
public:
    /// bound to the database for good; no database is fatal
    explicit nSQLite3Query(nSQLite3Database* o);

    void SetSqlStatement(const nString& sql) override;
    const nString& GetSqlStatement() const override;
    bool Execute(bool failOnError) override;
    const nArray<nString>& GetColumns() const override;
    int GetNumRows() const override;
    nSqlRow GetRow(int rowIndex) const override;
    /// no text form: always "NOT IMPLEMENTED YET"
    nString GetResultString() const override;
    int GetNumResultColumns() const override;
    const char* GetResultColumnName(int column) const override;
    const char* GetResultCell(int rowIndex, int column) const override;
    const char* const* GetResultRow(int rowIndex) const override;

    /// every Execute() call, successful or not; the application resets it
    /// each frame and publishes it as the frame's database traffic
    static int queryCount;

protected:
    ~nSQLite3Query() override;

private:
    struct ResultTable;

    /// drops columns, counts and the grid
    void ClearResult();
    /// the columns with at least one non-null cell, in result order
    void BuildColumns();

    nRef<nSQLite3Database> refDatabase;
    nString sqlStatement;
    nArray<nString> columns;
    int sqlite3ResNumRows;
    int sqlite3ResNumColumns;
    /// null while there is no result
    ResultTable* sqlite3Result;
};

#endif
