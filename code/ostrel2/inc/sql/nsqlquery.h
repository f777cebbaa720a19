#ifndef N_SQLQUERY_H
#define N_SQLQUERY_H
//------------------------------------------------------------------------------
//  nSqlQuery: one SQL statement and its whole result, read into memory by
//  Execute(). Made only by a database's CreateQuery(); the count starts at
//  0, so the creator owns it and ends it with one Release().
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"
#include "sql/nsqlrow.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSqlQuery : public nRefCounted
{
public:
    nSqlQuery();

    /// drops the previous result, then takes the text
    virtual void SetSqlStatement(const nString& sql) = 0;
    virtual const nString& GetSqlStatement() const = 0;
    /// runs the statement; a failure is fatal with failOnError, else it
    /// answers false and leaves an empty result
    virtual bool Execute(bool failOnError) = 0;
    /// the result columns that hold a value in at least one row
    virtual const nArray<nString>& GetColumns() const = 0;
    virtual int GetNumRows() const = 0;
    /// the non-null cells of one result row
    virtual nSqlRow GetRow(int rowIndex) const = 0;
    /// the result as text, where the database has one
    virtual nString GetResultString() const = 0;

    /// The result as it came, for readers that build values straight from
    /// it: every result column (also those without a value in any row)
    /// and each cell's text, null for SQL NULL. Valid until the next
    /// Execute() or SetSqlStatement().
    virtual int GetNumResultColumns() const = 0;
    virtual const char* GetResultColumnName(int column) const = 0;
    virtual const char* GetResultCell(int rowIndex, int column) const = 0;
    /// the row's cells, one per result column, as GetResultCell gives them
    virtual const char* const* GetResultRow(int rowIndex) const = 0;

protected:
    ~nSqlQuery() override;
};

#endif
