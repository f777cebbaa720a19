//------------------------------------------------------------------------------
//  nSQLite3Database
//------------------------------------------------------------------------------
#include "sql/nsqlite3database.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "sql/nsqlite3query.h"

#include <sqlite3.h>

#include <algorithm>

#include <cstring>
#include <strings.h>

N_IMPLEMENT_CLASS(nSQLite3Database, "nsqldatabase")

nSQLite3Database::nSQLite3Database() : sqliteHandle(nullptr), inTransaction(false), statementUses(0)
{
}

// A database destroyed while still loaded is unloaded here, so its connection does not outlive the
// object.
nSQLite3Database::~nSQLite3Database()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
//  Open and close
//------------------------------------------------------------------------------
bool nSQLite3Database::LoadResource()
{
    // LoadResource must only run on a closed database; a second open would overwrite sqliteHandle
    // and leave the first connection open.
    n_assert(!this->IsLoaded());
    n_assert(0 == this->sqliteHandle);

    nFileServer2* fileServer = nFileServer2::Instance();
    const nString filename = this->GetFilename();
    // Folders are made only when the file is missing, from the part of the name before its last
    // separator.
    if (!fileServer->FileExists(filename))
    {
        // SQLite creates a missing file, but not its folders
        const nString dirPart = filename.UpToLastSeparator();
        if (dirPart.IsValid())
        {
            fileServer->MakePath(dirPart);
        }
    }
    // paths are UTF-8 throughout, which is what SQLite takes
    const nString path = fileServer->ManglePath(filename);
    n_assert(!path.IsEmpty());

    // no URI interpretation: the path is a file name, whatever it holds.
    // A connection is used by one thread at a time, so SQLite need not lock
    // on every call (a cell read would pay two mutex operations)
    int err = sqlite3_open_v2(path.Get(), &this->sqliteHandle,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (SQLITE_OK != err)
    {
        // sqlite3_open_v2 can return a connection even when it fails, and then that connection
        // holds the precise message; without one only the generic text for the code is left.
        const char* msg = this->sqliteHandle ? sqlite3_errmsg(this->sqliteHandle) : sqlite3_errstr(err);
        n_fatal_error("nSQLite3Database::LoadResource(): sqlite3_open(%s) failed with '%s'", path.Get(), msg);
    }

    // a double-quoted name is a name: were it a text where no column has
    // it, a kept statement whose column was dropped would compare the name
    // instead of failing
    err = sqlite3_db_config(this->sqliteHandle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    n_assert(SQLITE_OK == err);
    err = sqlite3_db_config(this->sqliteHandle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    n_assert(SQLITE_OK == err);
    // The cache holds 10000 pages, synchronous=OFF hands writes to the OS without waiting for them
    // to reach disk, and temporary tables stay in memory; each setting is asserted to succeed.
    err = sqlite3_exec(this->sqliteHandle, "PRAGMA cache_size=10000;", nullptr, nullptr, nullptr);
    n_assert(SQLITE_OK == err);
    err = sqlite3_exec(this->sqliteHandle, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    n_assert(SQLITE_OK == err);
    err = sqlite3_exec(this->sqliteHandle, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    n_assert(SQLITE_OK == err);

    // The resource counts as loaded only once every setting above has succeeded.
    this->SetState(Valid);
    return true;
}

void nSQLite3Database::UnloadResource()
{
    n_assert(this->IsLoaded());
    n_assert(0 != this->sqliteHandle);
    // an unfinalized statement would keep the connection open
    this->ForgetStatements();
    // sqlite3_close answers SQLITE_BUSY while any statement of the connection is unfinalized,
    // which ForgetStatements rules out for the statements this class keeps.
    if (SQLITE_OK != sqlite3_close(this->sqliteHandle))
    {
        n_fatal_error("nSQLite3Database::Close(): sqlite3_close() failed with '%s'", sqlite3_errmsg(this->sqliteHandle));
    }
    this->sqliteHandle = nullptr;
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
//  Statements, names and values
//------------------------------------------------------------------------------
sqlite3* nSQLite3Database::GetSqliteHandle() const
{
    n_assert(this->sqliteHandle);
    return this->sqliteHandle;
}

// Prepares exactly one statement: text that is empty or holds only blanks, semicolons or comments
// succeeds with *stmt null, and two statements fail. 'SELECT 1; ' prepares one, then the tail is
// skipped past blanks and ';' to the end; 'SELECT 1; SELECT 2' fails with error set.
bool nSQLite3Database::PrepareStatement(const nString& sql, sqlite3_stmt** stmt, nString& error)
{
    sqlite3* handle = this->GetSqliteHandle();
    *stmt = nullptr;
    const char* text = sql.Get();
    while (*text)
    {
        sqlite3_stmt* next = nullptr;
        const char* tail = nullptr;
        // On failure any statement already prepared in the loop is finalized, and *stmt is left
        // null.
        if (SQLITE_OK != sqlite3_prepare_v2(handle, text, -1, &next, &tail))
        {
            error = sqlite3_errmsg(handle);
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
            return false;
        }
        if (next)
        {
            if (*stmt)
            {
                // a second statement would run even when the first failed
                // or change what the caller asked for
                sqlite3_finalize(next);
                sqlite3_finalize(*stmt);
                *stmt = nullptr;
                error = "text holds more than one statement";
                return false;
            }
            *stmt = next;
        }
        // If SQLite consumed nothing the tail does not move, and breaking here keeps the loop from
        // spinning on the same text.
        if (tail == text)
        {
            break;
        }
        text = tail + strspn(tail, " \t\r\n;");
    }
    return true;
}

nSQLite3Database::KeptStatement* nSQLite3Database::FindKeptStatement(const nString& sql)
{
    // Texts match only byte for byte, length first, so 'select 1' and 'SELECT 1' are two different
    // entries.
    const size_t length = size_t(sql.Length());
    for (KeptStatement& kept : this->queryStatements)
    {
        if ((kept.sql.size() == length) && (0 == memcmp(kept.sql.data(), sql.Get(), length)))
        {
            return &kept;
        }
    }
    return nullptr;
}

// Hands out a kept statement and marks it taken, or prepares a fresh one; whatever the caller gets
// must go back through ReturnStatement with the same text.
bool nSQLite3Database::TakeStatement(const nString& sql, sqlite3_stmt** stmt, nString& error)
{
    KeptStatement* kept = this->FindKeptStatement(sql);
    if (kept && !kept->taken)
    {
        kept->taken = true;
        *stmt = kept->stmt;
        return true;
    }
    // a text not kept, or one run again during its own run
    return this->PrepareStatement(sql, stmt, error);
}

// A kept statement is reset and freed for reuse after a full run, or finalized and dropped after a
// failed one. A fresh statement that ran through, only reads and whose text is not kept yet joins
// the cache of at most 16. When the cache is full, the untaken entry with the smallest lastUse
// gives up its slot; any other statement is finalized.
void nSQLite3Database::ReturnStatement(const nString& sql, sqlite3_stmt* stmt, bool ranThrough)
{
    if (!stmt)
    {
        return;
    }
    std::vector<KeptStatement>& kepts = this->queryStatements;
    auto kept = std::find_if(kepts.begin(), kepts.end(), [stmt](const KeptStatement& k) { return k.stmt == stmt; });
    if (kept != kepts.end())
    {
        if (ranThrough)
        {
            sqlite3_reset(stmt);
            kept->taken = false;
            // statementUses only grows, so lastUse orders the entries by their last return, and
            // the smallest marks the one unused longest.
            kept->lastUse = ++this->statementUses;
            return;
        }
        // a failed run: the next one prepares afresh and fails as it should
        sqlite3_finalize(stmt);
        kepts.erase(kept);
        return;
    }
    // Only read-only statements are cached, so nothing that changes data or schema stays prepared.
    if (ranThrough && sqlite3_stmt_readonly(stmt) && !this->FindKeptStatement(sql))
    {
        sqlite3_reset(stmt);
        const size_t maxKept = 16;
        if (kepts.size() < maxKept)
        {
            kepts.push_back(KeptStatement{std::string(sql.Get(), size_t(sql.Length())), stmt, ++this->statementUses,
                                          false});
            return;
        }
        // in the place of the one unused longest
        auto oldest = kepts.end();
        for (auto k = kepts.begin(); k != kepts.end(); ++k)
        {
            if (!k->taken && ((oldest == kepts.end()) || (k->lastUse < oldest->lastUse)))
            {
                oldest = k;
            }
        }
        // If all 16 are taken, as in nested runs, no slot is freed and the new statement is
        // finalized below.
        if (oldest != kepts.end())
        {
            sqlite3_finalize(oldest->stmt);
            oldest->sql.assign(sql.Get(), size_t(sql.Length()));
            oldest->stmt = stmt;
            oldest->lastUse = ++this->statementUses;
            return;
        }
    }
    sqlite3_finalize(stmt);
}

// Runs sql as one statement to its end and drops any rows it yields. A failure is fatal unless
// NoteWriteFailure classes it as a refused disk write, and nothing runs while WritesDropped holds.
void nSQLite3Database::Exec(const char* operation, const nString& sql)
{
    if (this->WritesDropped())
    {
        return;
    }
    sqlite3* handle = this->GetSqliteHandle();
    nString error;
    sqlite3_stmt* stmt = nullptr;
    bool success = this->PrepareStatement(sql, &stmt, error);
    // A blank text prepares no statement and counts as success.
    if (success && stmt)
    {
        int rc;
        while (SQLITE_ROW == (rc = sqlite3_step(stmt)))
        {
        }
        if (SQLITE_DONE != rc)
        {
            success = false;
            error = sqlite3_errmsg(handle);
        }
        sqlite3_finalize(stmt);
    }
    if (!success && !this->NoteWriteFailure(operation))
    {
        n_fatal_error("nSQLite3Database::%s(): sqlite3_exec() failed with '%s'", operation, error.Get());
    }
}

// Masking with 0xff takes SQLite's primary result code out of an extended one, so every
// SQLITE_IOERR variant counts as SQLITE_IOERR. Any code other than full or I/O error answers
// false, which Exec turns into a fatal error.
bool nSQLite3Database::NoteWriteFailure(const char* operation)
{
    sqlite3* handle = this->GetSqliteHandle();
    const int code = sqlite3_errcode(handle) & 0xff;
    if (SQLITE_FULL != code && SQLITE_IOERR != code)
    {
        return false;
    }
    // Only the first message is kept and logged, until BeginTransaction clears it.
    if (this->writeFailure.IsEmpty())
    {
        this->writeFailure = sqlite3_errmsg(handle);
        n_log_print("nSQLite3Database::%s(): the disk refused to write '%s' (%s); its last transaction is undone\n",
                    operation, this->GetFilename().Get(), this->writeFailure.Get());
    }
    if (!sqlite3_get_autocommit(handle))
    {
        // SQLite may have undone only the statement: the whole transaction goes
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return true;
}

// Creates and runs a query; the caller must Release what it gets back.
nSqlQuery* nSQLite3Database::RunQuery(const nString& sql)
{
    nSqlQuery* query = this->CreateQuery(sql);
    query->Execute(true);
    return query;
}

// Wraps value in single quotes and doubles each quote inside it, so it reads as one SQL string
// literal: O'Neil becomes 'O''Neil', and an empty value becomes ''.
nString nSQLite3Database::Literal(const nString& value)
{
    nString result("'");
    const char* text = value.Get();
    const char* quote;
    while ((quote = strchr(text, '\'')) != nullptr)
    {
        result.AppendRange(text, uint(quote - text + 1));
        result.Append("'");
        text = quote + 1;
    }
    result.Append(text);
    result.Append("'");
    return result;
}

// A plain name is not empty, does not start with a digit or with 'sqlite_' in any case, and holds
// only ASCII letters, digits, underscores or bytes from 0x80 up, so UTF-8 letters pass. 'Item_2'
// passes, while '2nd', 'SQLITE_x' and 'my-col' fail. Names that pass can be pasted into SQL
// unquoted, as several builders below do.
bool nSQLite3Database::IsPlainName(const nString& name)
{
    const char* text = name.Get();
    if ((0 == text[0]) || ((text[0] >= '0') && (text[0] <= '9')))
    {
        return false;
    }
    if (0 == strncasecmp(text, "sqlite_", 7))
    {
        return false;
    }
    for (const char* c = text; *c; c++)
    {
        const uchar ch = uchar(*c);
        const bool plain = ((ch >= 'a') && (ch <= 'z')) || ((ch >= 'A') && (ch <= 'Z')) ||
                           ((ch >= '0') && (ch <= '9')) || (ch == '_') || (ch >= 0x80);
        if (!plain)
        {
            return false;
        }
    }
    return true;
}

void nSQLite3Database::CheckOpen() const
{
    n_assert(this->IsLoaded());
    n_assert(this->sqliteHandle);
}

void nSQLite3Database::CheckName(const char* operation, const nString& name) const
{
    if (!IsPlainName(name))
    {
        n_fatal_error("nSQLite3Database::%s(): '%s' is not a valid table or column name", operation, name.Get());
    }
}

void nSQLite3Database::CheckTable(const char* operation, const nString& tableName) const
{
    this->CheckName(operation, tableName);
    // a schema lookup, no statement: it does not count as a query
    if (SQLITE_OK != sqlite3_table_column_metadata(this->sqliteHandle, nullptr, tableName.Get(), nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr))
    {
        n_fatal_error("nSQLite3Database::%s(): no table '%s'", operation, tableName.Get());
    }
}

// The metadata lookup fails when the table is missing too, so a passing check proves both the
// table and the column.
void nSQLite3Database::CheckColumn(const char* operation, const nString& tableName, const nString& column) const
{
    this->CheckName(operation, column);
    if (SQLITE_OK != sqlite3_table_column_metadata(this->sqliteHandle, nullptr, tableName.Get(), column.Get(), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr))
    {
        n_fatal_error("nSQLite3Database::%s(): table '%s' has no column '%s'", operation, tableName.Get(),
                      column.Get());
    }
}

//------------------------------------------------------------------------------
//  Tables and indices
//------------------------------------------------------------------------------
bool nSQLite3Database::HasTable(const nString& tableName)
{
    this->CheckOpen();
    n_assert(tableName.IsValid());
    // The name goes in as a Literal; the row count of sqlite3_get_table leaves out the header row,
    // so a match gives numRows 1.
    nString sql("SELECT name FROM 'sqlite_master' WHERE type='table' AND name=");
    sql.Append(Literal(tableName));
    char** result = nullptr;
    int numRows = 0;
    int numColumns = 0;
    if (SQLITE_OK != sqlite3_get_table(this->sqliteHandle, sql.Get(), &result, &numRows, &numColumns, nullptr))
    {
        n_fatal_error("nSQLite3Database::HasTable(): sqlite3_get_table() failed with '%s'",
                      sqlite3_errmsg(this->sqliteHandle));
    }
    sqlite3_free_table(result);
    return numRows > 0;
}

// Answers false without a change when writes are dropped or the table exists; a bad name is fatal
// before anything is written, and every column is TEXT.
bool nSQLite3Database::CreateTable(const nString& tableName, const nArray<nString>& columns,
                                   const nString& primaryKeyColumn)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return false;
    }
    this->CheckName("CreateTable", tableName);
    for (int i = 0; i < columns.Size(); i++)
    {
        this->CheckName("CreateTable", columns[i]);
    }
    if (this->HasTable(tableName))
    {
        return false;
    }
    nString sql("CREATE TABLE ");
    sql.Append(tableName);
    sql.Append("( ");
    for (int i = 0; i < columns.Size(); i++)
    {
        if (i > 0)
        {
            sql.Append(", ");
        }
        sql.Append("'");
        sql.Append(columns[i]);
        sql.Append("' TEXT");
        // When a row comes in whose key value exists already, it replaces the old row: columns id
        // and name with key id give CREATE TABLE T( 'id' TEXT UNIQUE ON CONFLICT REPLACE, 'name'
        // TEXT ).
        if (primaryKeyColumn.IsValid() && (primaryKeyColumn == columns[i]))
        {
            sql.Append(" UNIQUE ON CONFLICT REPLACE");
        }
    }
    // Kept statements are finalized before each schema change in this file, so none stays prepared
    // against a schema that has changed.
    this->ForgetStatements();
    sql.Append(" )");
    this->RunQuery(sql)->Release();
    return true;
}

void nSQLite3Database::DropTable(const nString& tableName)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    n_assert(tableName.IsValid());
    this->CheckTable("DropTable", tableName);
    nString sql;
    this->ForgetStatements();
    sql.Format("DROP TABLE '%s'", tableName.Get());
    this->RunQuery(sql)->Release();
}

void nSQLite3Database::RenameTable(const nString& oldTableName, const nString& newTableName)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("RenameTable", oldTableName);
    this->CheckName("RenameTable", newTableName);
    nString sql;
    this->ForgetStatements();
    sql.Format("ALTER TABLE '%s' RENAME TO '%s'", oldTableName.Get(), newTableName.Get());
    this->RunQuery(sql)->Release();
}

nArray<nString> nSQLite3Database::GetColumns(const nString& tableName)
{
    this->CheckOpen();
    this->CheckName("GetColumns", tableName);
    nString sql;
    sql.Format("PRAGMA table_info(%s)", tableName.Get());
    nSqlQuery* query = this->RunQuery(sql);
    nArray<nString> result;
    for (int i = 0; i < query->GetNumRows(); i++)
    {
        // the first value is the column number, the second its name
        const nSqlRow row = query->GetRow(i);
        if (row.GetValues().Size() > 1)
        {
            result.Append(row.GetValues()[1]);
        }
    }
    query->Release();
    return result;
}

void nSQLite3Database::AddColumn(const nString& tableName, const nArray<nString>& columns)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("AddColumn", tableName);
    // every name is checked before the first change
    for (int i = 0; i < columns.Size(); i++)
    {
        this->CheckName("AddColumn", columns[i]);
    }
    nArray<nString> present = this->GetColumns(tableName);
    for (int i = 0; i < columns.Size(); i++)
    {
        // Only missing columns are added, so calling AddColumn again with the same names changes
        // nothing.
        if (-1 == present.FindIndex(columns[i]))
        {
            nString sql;
            this->ForgetStatements();
            sql.Format("ALTER TABLE '%s' ADD COLUMN '%s' TEXT", tableName.Get(), columns[i].Get());
            this->RunQuery(sql)->Release();
            // a name given twice is added once
            present.Append(columns[i]);
        }
    }
}

nArray<nString> nSQLite3Database::UpdateTableArray()
{
    this->CheckOpen();
    char** result = nullptr;
    int numRows = 0;
    int numColumns = 0;
    if (SQLITE_OK != sqlite3_get_table(this->sqliteHandle, "SELECT name FROM sqlite_master WHERE type='table'", &result,
                                       &numRows, &numColumns, nullptr))
    {
        n_fatal_error("nSQLite3Database::UpdateTableArray(): sqlite3_get_table() failed with '%s'",
                      sqlite3_errmsg(this->sqliteHandle));
    }
    n_assert(result);
    nArray<nString> tables;
    for (int r = 0; r < numRows; r++)
    {
        // sqlite3_get_table puts the header row first, so row r sits at (r + 1) * numColumns; with
        // one column the first name is at index 1.
        const char* name = result[(r + 1) * numColumns];
        // A NULL name becomes an empty string, so each table row still gets a place in the array.
        tables.Append(name ? name : "");
    }
    sqlite3_free_table(result);
    return tables;
}

void nSQLite3Database::CreateIndex(const nString& tableName, const nArray<nString>& columns)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("CreateIndex", tableName);
    for (int i = 0; i < columns.Size(); i++)
    {
        this->CheckColumn("CreateIndex", tableName, columns[i]);
    }
    nString sql;
    // Each table has one index, named after it: table Items over id and name gives CREATE INDEX
    // Items_Index ON Items ( id,name ), and HasIndex and DropIndex look for the same name.
    sql.Format("CREATE INDEX %s_Index ON %s ( %s )", tableName.Get(), tableName.Get(),
               nString::Join(columns, ",").Get());
    this->ForgetStatements();
    this->RunQuery(sql)->Release();
}

bool nSQLite3Database::HasIndex(const nString& tableName)
{
    this->CheckOpen();
    nString sql("SELECT name FROM sqlite_master WHERE name=");
    sql.Append(Literal(tableName + "_Index"));
    nSqlQuery* query = this->RunQuery(sql);
    const bool found = query->GetNumRows() > 0;
    query->Release();
    return found;
}

void nSQLite3Database::DropIndex(const nString& tableName)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckName("DropIndex", tableName);
    nString sql;
    this->ForgetStatements();
    sql.Format("DROP INDEX %s_Index", tableName.Get());
    this->RunQuery(sql)->Release();
}

//------------------------------------------------------------------------------
//  Rows
//------------------------------------------------------------------------------
bool nSQLite3Database::HasRow(const nString& tableName, const nString& whereClause)
{
    // whereClause is pasted in as SQL, so any value in it must already be quoted, as the
    // three-argument overload does with Literal.
    this->CheckOpen();
    this->CheckTable("HasRow", tableName);
    nString sql("SELECT * FROM ");
    sql.Append(tableName);
    sql.Append(" WHERE ");
    sql.Append(whereClause);
    nSqlQuery* query = this->RunQuery(sql);
    const bool found = query->GetNumRows() > 0;
    query->Release();
    return found;
}

bool nSQLite3Database::HasRow(const nString& tableName, const nString& column, const nString& value)
{
    this->CheckOpen();
    this->CheckTable("HasRow", tableName);
    this->CheckColumn("HasRow", tableName, column);
    nString where(column);
    where.Append("=");
    where.Append(Literal(value));
    return this->HasRow(tableName, where);
}

nSqlRow nSQLite3Database::GetRow(const nString& tableName, const nString& whereClause)
{
    this->CheckOpen();
    this->CheckTable("GetRow", tableName);
    nString sql("SELECT * FROM ");
    sql.Append(tableName);
    sql.Append(" WHERE ");
    sql.Append(whereClause);
    nSqlQuery* query = this->RunQuery(sql);
    nSqlRow row;
    // Only the first matching row is answered; with no match the row stays default.
    if (query->GetNumRows() > 0)
    {
        row = query->GetRow(0);
    }
    query->Release();
    return row;
}

// Finalizes both caches, the per-column row lookups and the kept query texts; it must run between
// runs, since a taken statement is still in a caller's hands.
void nSQLite3Database::ForgetStatements()
{
    for (auto& entry : this->rowStatements)
    {
        sqlite3_finalize(entry.second);
    }
    this->rowStatements.clear();
    for (KeptStatement& kept : this->queryStatements)
    {
        n_assert2(!kept.taken, "statements are forgotten between runs, never during one");
        sqlite3_finalize(kept.stmt);
    }
    this->queryStatements.clear();
}

bool nSQLite3Database::GetRowPrepared(const nString& tableName, const nString& column, const nString& value,
                                      nSqlRow& row)
{
    // The key is the table, a NUL byte, then the column, so ('ab', 'c') and ('a', 'bc') get
    // different keys; as a member, statementKey reuses its buffer on each call.
    this->statementKey.assign(tableName.Get(), size_t(tableName.Length()));
    this->statementKey.push_back('\0');
    this->statementKey.append(column.Get(), size_t(column.Length()));
    auto it = this->rowStatements.find(this->statementKey);
    if (it == this->rowStatements.end())
    {
        // the checks of the lookup as text, once per statement
        this->CheckTable("GetRow", tableName);
        this->CheckColumn("GetRow", tableName, column);
        nString sql("SELECT * FROM ");
        sql.Append(tableName);
        // The column is double-quoted, and with double-quoted strings turned off at open, a
        // dropped column makes the statement fail instead of comparing text.
        sql.Append(" WHERE \"");
        sql.Append(column);
        sql.Append("\"=?");
        sqlite3_stmt* stmt = nullptr;
        // A failed prepare answers false, and GetRow then falls back to the text lookup, whose
        // checks report what is wrong.
        if (SQLITE_OK != sqlite3_prepare_v2(this->sqliteHandle, sql.Get(), -1, &stmt, nullptr) || !stmt)
        {
            sqlite3_finalize(stmt);
            return false;
        }
        it = this->rowStatements.emplace(this->statementKey, stmt).first;
    }
    sqlite3_stmt* stmt = it->second;
    // SQLITE_STATIC makes SQLite keep no copy, which fits because the binding is cleared below
    // while value still lives.
    sqlite3_bind_text(stmt, 1, value.Get(), value.Length(), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    if (SQLITE_ROW == rc)
    {
        const int numColumns = sqlite3_column_count(stmt);
        row.Reserve(numColumns);
        // NULL cells are skipped, so the row holds only the columns that have a value.
        for (int c = 0; c < numColumns; c++)
        {
            const char* cell = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            if (cell)
            {
                const char* name = sqlite3_column_name(stmt, c);
                row.Set(name ? name : "", cell);
            }
        }
    }
    // The reset and the cleared bindings leave the cached statement ready for the next value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if ((SQLITE_ROW != rc) && (SQLITE_DONE != rc))
    {
        // the schema changed under the statement: drop it, and the text
        // lookup says what is wrong
        sqlite3_finalize(stmt);
        this->rowStatements.erase(it);
        row = nSqlRow(0);
        return false;
    }
    // one execution, as the text lookup counts it
    nSQLite3Query::queryCount++;
    return true;
}

// Tries the cached prepared lookup first; only when it fails does it check the names, fatally if
// they are wrong, and fall back to the text WHERE lookup. With no match it answers an empty row.
nSqlRow nSQLite3Database::GetRow(const nString& tableName, const nString& column, const nString& value)
{
    this->CheckOpen();
    nSqlRow row(0);
    if (!this->GetRowPrepared(tableName, column, value, row))
    {
        this->CheckTable("GetRow", tableName);
        this->CheckColumn("GetRow", tableName, column);
        nString where("\"");
        where.Append(column);
        where.Append("\"=");
        where.Append(Literal(value));
        row = this->GetRow(tableName, where);
    }
    return row;
}

// verb is INSERT INTO or INSERT OR REPLACE INTO. The table and every column are checked before the
// SQL is built, and the write goes through Exec, so a full disk is noted instead of fatal. A row
// id=1, name=O'Neil on T gives INSERT INTO T ('id', 'name') VALUES ('1', 'O''Neil').
void nSQLite3Database::Insert(const char* verb, const nString& tableName, const nSqlRow& row)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("InsertRow", tableName);
    const nArray<nString>& columns = row.GetColumns();
    const nArray<nString>& values = row.GetValues();
    for (int i = 0; i < columns.Size(); i++)
    {
        this->CheckColumn("InsertRow", tableName, columns[i]);
    }
    nString sql(verb);
    sql.Append(" ");
    sql.Append(tableName);
    sql.Append(" (");
    for (int i = 0; i < columns.Size(); i++)
    {
        sql.Append(i > 0 ? ", '" : "'");
        sql.Append(columns[i]);
        sql.Append("'");
    }
    sql.Append(") VALUES (");
    for (int i = 0; i < values.Size(); i++)
    {
        if (i > 0)
        {
            sql.Append(", ");
        }
        sql.Append(Literal(values[i]));
    }
    sql.Append(")");
    this->Exec("InsertRow", sql);
}

void nSQLite3Database::InsertRow(const nString& tableName, const nSqlRow& row)
{
    this->Insert("INSERT INTO", tableName, row);
}

void nSQLite3Database::InsertOrReplaceRow(const nString& tableName, const nSqlRow& row)
{
    this->Insert("INSERT OR REPLACE INTO", tableName, row);
}

void nSQLite3Database::UpdateRow(const nString& tableName, const nString& whereClause, const nSqlRow& row)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    // Columns and values pair up by index, so both arrays must be the same length.
    n_assert(row.GetColumns().Size() == row.GetValues().Size());
    n_assert(whereClause.IsValid());
    this->CheckTable("UpdateRow", tableName);
    const nArray<nString>& columns = row.GetColumns();
    const nArray<nString>& values = row.GetValues();
    for (int i = 0; i < columns.Size(); i++)
    {
        this->CheckColumn("UpdateRow", tableName, columns[i]);
    }
    nString sql("UPDATE ");
    sql.Append(tableName);
    sql.Append(" SET ");
    for (int i = 0; i < columns.Size(); i++)
    {
        // A row a=1, b=x gives SET "a"='1', "b"='x'.
        sql.Append(i > 0 ? ", \"" : "\"");
        sql.Append(columns[i]);
        sql.Append("\"=");
        sql.Append(Literal(values[i]));
    }
    sql.Append(" WHERE ");
    sql.Append(whereClause);
    this->Exec("UpdateRow", sql);
}

void nSQLite3Database::UpdateRow(const nString& tableName, const nString& column, const nString& value,
                                 const nSqlRow& row)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("UpdateRow", tableName);
    this->CheckColumn("UpdateRow", tableName, column);
    nString where("\"");
    where.Append(column);
    where.Append("\"=");
    where.Append(Literal(value));
    this->UpdateRow(tableName, where, row);
}

void nSQLite3Database::DeleteRow(const nString& tableName, const nString& whereClause)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("DeleteRow", tableName);
    nString sql("DELETE FROM ");
    sql.Append(tableName);
    // An empty whereClause deletes every row of the table.
    if (whereClause.IsValid())
    {
        sql.Append(" WHERE ");
        sql.Append(whereClause);
    }
    this->Exec("DeleteRow", sql);
}

void nSQLite3Database::DeleteRow(const nString& tableName, const nString& column, const nString& value)
{
    this->CheckOpen();
    if (this->WritesDropped())
    {
        return;
    }
    this->CheckTable("DeleteRow", tableName);
    this->CheckColumn("DeleteRow", tableName, column);
    // The column goes in unquoted, which CheckColumn above limits to plain names.
    nString where(column);
    where.Append("=");
    where.Append(Literal(value));
    this->DeleteRow(tableName, where);
}

//------------------------------------------------------------------------------
//  Queries and transactions
//------------------------------------------------------------------------------
nSqlQuery* nSQLite3Database::CreateQuery(const nString& sqlStatement)
{
    // The caller owns the new query and must Release it.
    nSQLite3Query* query = new nSQLite3Query(this);
    query->SetSqlStatement(sqlStatement);
    return query;
}

void nSQLite3Database::BeginTransaction()
{
    // writeFailure is cleared first, so GetWriteFailure reports only refusals met since this call;
    // inTransaction is set only if BEGIN itself was not refused.
    this->writeFailure.Clear();
    this->Exec("BeginTransaction", "BEGIN");
    this->inTransaction = this->writeFailure.IsEmpty();
}

void nSQLite3Database::EndTransaction()
{
    // a transaction that met a refused write is rolled back already
    this->Exec("EndTransaction", "END");
    // inTransaction is cleared whether or not END ran.
    this->inTransaction = false;
}

nString nSQLite3Database::GetWriteFailure() const
{
    return this->writeFailure;
}
