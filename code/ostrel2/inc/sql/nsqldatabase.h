#ifndef N_SQLDATABASE_H
#define N_SQLDATABASE_H
//------------------------------------------------------------------------------
//  nSqlDatabase: an open SQL database as a shared resource, with the
//  operations on tables, indices and rows the framework and scripts use.
//  Every column is text; a table may have one key column whose duplicates
//  replace the older row. The base class does nothing: the database classes
//  derived from it do the work.
//
//  Values are always written as SQL string literals. Names (tables,
//  columns) must be plain identifiers, and where a table or column must
//  exist it is looked up first. A where clause is SQL text written by the
//  caller and goes into the statement as it is.
//------------------------------------------------------------------------------
#include "resource/nresource.h"
#include "sql/nsqlrow.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSqlQuery;

class nSqlDatabase : public nResource
{
public:
    nSqlDatabase();

    /// false and no change when the table exists; the key column (empty
    /// for none) replaces rows with the same key
    virtual bool CreateTable(const nString& tableName, const nArray<nString>& columns,
                             const nString& primaryKeyColumn);
    virtual void DropTable(const nString& tableName);
    virtual void RenameTable(const nString& oldTableName, const nString& newTableName);
    /// adds those of the columns the table does not have yet
    virtual void AddColumn(const nString& tableName, const nArray<nString>& columns);
    virtual bool HasTable(const nString& tableName);
    /// the names of all tables
    virtual nArray<nString> UpdateTableArray();
    /// the table's columns in definition order; empty for a missing table
    virtual nArray<nString> GetColumns(const nString& tableName);
    /// the table's one index, "<table>_Index"
    virtual void CreateIndex(const nString& tableName, const nArray<nString>& columns);
    virtual bool HasIndex(const nString& tableName);
    virtual void DropIndex(const nString& tableName);
    virtual bool HasRow(const nString& tableName, const nString& whereClause);
    virtual bool HasRow(const nString& tableName, const nString& column, const nString& value);
    /// the first matching row's non-null cells; an empty row when none
    virtual nSqlRow GetRow(const nString& tableName, const nString& whereClause);
    virtual nSqlRow GetRow(const nString& tableName, const nString& column, const nString& value);
    virtual void InsertRow(const nString& tableName, const nSqlRow& row);
    virtual void InsertOrReplaceRow(const nString& tableName, const nSqlRow& row);
    /// the where clause must not be empty
    virtual void UpdateRow(const nString& tableName, const nString& whereClause, const nSqlRow& row);
    virtual void UpdateRow(const nString& tableName, const nString& column, const nString& value,
                           const nSqlRow& row);
    /// an empty where clause deletes every row
    virtual void DeleteRow(const nString& tableName, const nString& whereClause);
    virtual void DeleteRow(const nString& tableName, const nString& column, const nString& value);
    /// a new query on the statement, not yet executed; the caller owns it
    virtual nSqlQuery* CreateQuery(const nString& sqlStatement);
    virtual void BeginTransaction();
    virtual void EndTransaction();
    /// why the disk refused a write (full, I/O error) since the last
    /// BeginTransaction(); empty when none did. The transaction that met it
    /// was rolled back whole, so the file is as it was before it.
    virtual nString GetWriteFailure() const;

protected:
    ~nSqlDatabase() override;
};

#endif
