//------------------------------------------------------------------------------
//  nSqlDatabase: the database-neutral interface; every body is empty.
//------------------------------------------------------------------------------
#include "sql/nsqldatabase.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nSqlDatabase, "nresource")

nSqlDatabase::nSqlDatabase()
{
}

nSqlDatabase::~nSqlDatabase()
{
}

// Answers false, which callers read as no table created; nSQLite3Database gives the same answer
// when the table exists already or writes are dropped.
bool nSqlDatabase::CreateTable(const nString&, const nArray<nString>&, const nString&)
{
    return false;
}

void nSqlDatabase::DropTable(const nString&)
{
}

void nSqlDatabase::RenameTable(const nString&, const nString&)
{
}

void nSqlDatabase::AddColumn(const nString&, const nArray<nString>&)
{
}

bool nSqlDatabase::HasTable(const nString&)
{
    // The query methods of this base all answer no: false, an empty array, a default row or a null
    // query.
    return false;
}

nArray<nString> nSqlDatabase::UpdateTableArray()
{
    // The gettables and getcolumns script commands join this empty array into an empty string.
    return nArray<nString>();
}

nArray<nString> nSqlDatabase::GetColumns(const nString&)
{
    return nArray<nString>();
}

void nSqlDatabase::CreateIndex(const nString&, const nArray<nString>&)
{
}

bool nSqlDatabase::HasIndex(const nString&)
{
    return false;
}

void nSqlDatabase::DropIndex(const nString&)
{
}

bool nSqlDatabase::HasRow(const nString&, const nString&)
{
    return false;
}

bool nSqlDatabase::HasRow(const nString&, const nString&, const nString&)
{
    return false;
}

nSqlRow nSqlDatabase::GetRow(const nString&, const nString&)
{
    return nSqlRow();
}

nSqlRow nSqlDatabase::GetRow(const nString&, const nString&, const nString&)
{
    return nSqlRow();
}

void nSqlDatabase::InsertRow(const nString&, const nSqlRow&)
{
}

void nSqlDatabase::InsertOrReplaceRow(const nString&, const nSqlRow&)
{
}

void nSqlDatabase::UpdateRow(const nString&, const nString&, const nSqlRow&)
{
}

void nSqlDatabase::UpdateRow(const nString&, const nString&, const nString&, const nSqlRow&)
{
}

void nSqlDatabase::DeleteRow(const nString&, const nString&)
{
}

void nSqlDatabase::DeleteRow(const nString&, const nString&, const nString&)
{
}

nSqlQuery* nSqlDatabase::CreateQuery(const nString&)
{
    // The execute script command checks for this null and then answers an empty string.
    return nullptr;
}

void nSqlDatabase::BeginTransaction()
{
}

void nSqlDatabase::EndTransaction()
{
}

nString nSqlDatabase::GetWriteFailure() const
{
    // An empty string means no refused write was noted; nSQLite3Database returns the first disk
    // error message met since its last BeginTransaction.
    return nString();
}
