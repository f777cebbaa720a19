#ifndef N_SQLITE3DATABASE_H
#define N_SQLITE3DATABASE_H
//------------------------------------------------------------------------------
//  nSQLite3Database: an SQLite 3 database file. Loading opens it (creating
//  the file and its folders when missing), unloading closes it. Opening sets
//  a 10,000-page cache, unsynchronised writes and in-memory temporary
//  tables.
//
//  Every failed statement ends the program with SQLite's message, except a
//  write the disk refused (full, I/O error): that one is noted (see
//  GetWriteFailure()), the open transaction rolled back, and the writes
//  that follow in it are dropped, so the file stays as it was before the
//  transaction. Each call runs exactly one statement, so a failed one has
//  changed nothing; text holding several statements is refused as a whole.
//
//  A row lookup by column value (GetRow with a column) keeps its statement,
//  prepared once per table and column with the value bound, until the
//  schema changes: this class's own schema changes drop the kept
//  statements, and one that stops working after a change made otherwise is
//  dropped and the lookup made afresh with its usual checks. Queries keep
//  the statements of the last few read texts they ran in the same way (a
//  level load runs the same reads each time); SQLite compiles a kept
//  statement again when the schema has changed under it.
//------------------------------------------------------------------------------
#include "sql/nsqldatabase.h"

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class nSQLite3Database : public nSqlDatabase
{
public:
    nSQLite3Database();

    bool CreateTable(const nString& tableName, const nArray<nString>& columns,
                     const nString& primaryKeyColumn) override;
    void DropTable(const nString& tableName) override;
    void RenameTable(const nString& oldTableName, const nString& newTableName) override;
    void AddColumn(const nString& tableName, const nArray<nString>& columns) override;
    bool HasTable(const nString& tableName) override;
    nArray<nString> UpdateTableArray() override;
    nArray<nString> GetColumns(const nString& tableName) override;
    void CreateIndex(const nString& tableName, const nArray<nString>& columns) override;
    bool HasIndex(const nString& tableName) override;
    void DropIndex(const nString& tableName) override;
    bool HasRow(const nString& tableName, const nString& whereClause) override;
    bool HasRow(const nString& tableName, const nString& column, const nString& value) override;
    nSqlRow GetRow(const nString& tableName, const nString& whereClause) override;
    nSqlRow GetRow(const nString& tableName, const nString& column, const nString& value) override;
    void InsertRow(const nString& tableName, const nSqlRow& row) override;
    void InsertOrReplaceRow(const nString& tableName, const nSqlRow& row) override;
    void UpdateRow(const nString& tableName, const nString& whereClause, const nSqlRow& row) override;
    void UpdateRow(const nString& tableName, const nString& column, const nString& value,
                   const nSqlRow& row) override;
    void DeleteRow(const nString& tableName, const nString& whereClause) override;
    void DeleteRow(const nString& tableName, const nString& column, const nString& value) override;
    nSqlQuery* CreateQuery(const nString& sqlStatement) override;
    void BeginTransaction() override;
    void EndTransaction() override;
    nString GetWriteFailure() const override;
    /// after a failed statement: when the disk refused to write, notes why
    /// and rolls the open transaction back; true then. Any other failure is
    /// the caller's to report.
    bool NoteWriteFailure(const char* operation);

    /// the open connection
    sqlite3* GetSqliteHandle() const;
    /// compile the text as exactly one statement (null for text without
    /// one); false with SQLite's message, or when a second statement follows
    bool PrepareStatement(const nString& sql, sqlite3_stmt** stmt, nString& error);
    /// PrepareStatement for one run of the text, through a kept statement
    /// of that text when there is one; hand it back with ReturnStatement
    bool TakeStatement(const nString& sql, sqlite3_stmt** stmt, nString& error);
    /// after the run of a taken statement: a read that ran through is reset
    /// and kept for the next run of its text, any other is finalized
    void ReturnStatement(const nString& sql, sqlite3_stmt* stmt, bool ranThrough);

    /// a value as an SQL string literal: quoted, inner quotes doubled
    static nString Literal(const nString& value);
    /// whether a name can stand in a statement as it is: letters, digits,
    /// '_' and non-ASCII bytes, not starting with a digit, not one of
    /// SQLite's own "sqlite_" names
    static bool IsPlainName(const nString& name);

protected:
    ~nSQLite3Database() override;
    /// open the file
    bool LoadResource() override;
    /// close the file
    void UnloadResource() override;

private:
    /// run one statement without a result; a failure is fatal, naming the
    /// operation
    void Exec(const char* operation, const nString& sql);
    /// CreateQuery() and Execute() with failure being fatal; the caller
    /// releases the query
    nSqlQuery* RunQuery(const nString& sql);
    /// the assertions of every operation that runs statements
    void CheckOpen() const;
    /// refuse a name that is not plain
    void CheckName(const char* operation, const nString& name) const;
    /// refuse a table that does not exist
    void CheckTable(const char* operation, const nString& tableName) const;
    /// refuse a column the table does not have
    void CheckColumn(const char* operation, const nString& tableName, const nString& column) const;
    /// the INSERT of InsertRow() and InsertOrReplaceRow()
    void Insert(const char* verb, const nString& tableName, const nSqlRow& row);
    /// GetRow by column value through the kept statement; false when it
    /// cannot be used (the caller then runs the lookup as text)
    bool GetRowPrepared(const nString& tableName, const nString& column, const nString& value, nSqlRow& row);
    /// finalizes every kept statement; after each schema change and before
    /// the connection closes
    void ForgetStatements();

    /// a query's statement kept for the next run of its text
    struct KeptStatement
    {
        std::string sql;
        sqlite3_stmt* stmt;
        /// the value of statementUses when it was last handed back
        unsigned lastUse;
        /// in a run now
        bool taken;
    };
    /// the kept statement of that text, or null
    KeptStatement* FindKeptStatement(const nString& sql);

    /// a transaction that met a refused write has been rolled back: what
    /// it would still write would land outside it
    bool WritesDropped() const { return this->inTransaction && this->writeFailure.IsValid(); }

    sqlite3* sqliteHandle;
    bool inTransaction;
    nString writeFailure;
    /// "<table>\0<column>" to its prepared row lookup
    std::unordered_map<std::string, sqlite3_stmt*> rowStatements;
    /// the reads of the last query texts run, each with its last use
    std::vector<KeptStatement> queryStatements;
    /// counts the runs of kept statements
    unsigned statementUses;
    /// the key being looked up, kept to reuse its storage
    std::string statementKey;
};

#endif
