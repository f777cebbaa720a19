//------------------------------------------------------------------------------
//  db/server.cc
//------------------------------------------------------------------------------
#include "db/server.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "db/writer.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

// Keeps the process's single handle to the world database. Open asks the engine's SQL server for
// the database at dbFilename; a valid handle is what makes the server open, and the global
// attributes are then read from the one row of their table. Close writes those globals back
// through a Writer, ends any transaction still open and releases the handle. Transactions are
// counted in transactionDepth, and only the steps from 0 to 1 and from 1 to 0 reach the SQL
// database. The query builders escape every value, and the spare grid lets an ended query's result
// storage serve the next query.
VL_IMPLEMENT_FACTORY(Db::Server, Foundation::RefCounted)

namespace Db
{
N_IMPLEMENT_SINGLETON(Db::Server)

namespace
{
// Used by both LoadGlobalAttributes and SaveGlobalAttributes; each global is one column of the
// table's single row.
const char* const GlobalAttributesTable = "GlobalAttributes";
}

Server::Server() :
    isOpen(false),
    transactionDepth(0)
{
    // Registers this object as the instance that Server::Instance returns, which Writer::Close and
    // Commit rely on.
    N_SINGLETON_CONSTRUCT(Db::Server);
}

Server::~Server()
{
    if (this->IsOpen())
    {
        // Closing here still writes the globals back before the handle goes.
        this->Close();
    }
    N_SINGLETON_DESTRUCT(Db::Server);
}


//------------------------------------------------------------------------------
//  Open and close
//------------------------------------------------------------------------------
bool Server::Open()
{
    n_assert(!this->IsOpen());
    this->globalAttrs.Clear();
    this->refSqlDatabase = nSqlServer::Instance()->NewDatabase(this->dbFilename);
    // Open state is exactly the validity of the handle, and globals are loaded only when it is
    // valid.
    this->isOpen = this->refSqlDatabase.isvalid();
    if (this->isOpen)
    {
        this->LoadGlobalAttributes();
    }
    return this->isOpen;
}

void Server::Close()
{
    n_assert(this->IsOpen());
    // The save runs first because it needs the open database. Its own Begin/End nest inside any
    // open bracket: at depth 2 the save goes to 3 and back to 2, and the lines below then end the
    // real transaction and reset the depth to 0.
    this->SaveGlobalAttributes();
    if (this->transactionDepth > 0)
    {
        // an unbalanced bracket still keeps what was written in it
        this->refSqlDatabase->EndTransaction();
        this->transactionDepth = 0;
    }
    // the reference was ours alone: releasing it closes the file and the
    // dying resource clears the nRef
    this->refSqlDatabase->Release();
    n_assert(!this->refSqlDatabase.isvalid());
    this->globalAttrs.Clear();
    this->isOpen = false;
}

nSqlDatabase* Server::GetSqlDatabase() const
{
    return this->refSqlDatabase.get();
}

//------------------------------------------------------------------------------
//  Transactions
//------------------------------------------------------------------------------
void Server::BeginTransaction()
{
    if (this->IsOpen())
    {
        if (0 == this->transactionDepth)
        {
            // Only the first Begin reaches SQLite. For Begin, Begin, End, End, the database begins
            // on the first call and ends on the fourth.
            this->refSqlDatabase->BeginTransaction();
        }
        this->transactionDepth++;
    }
}

void Server::EndTransaction()
{
    if (this->IsOpen())
    {
        n_assert2(this->transactionDepth > 0, "EndTransaction() without BeginTransaction()");
        this->transactionDepth--;
        if (0 == this->transactionDepth)
        {
            // The outermost End is the only one that ends the SQL transaction, so everything
            // written in nested brackets is committed together.
            this->refSqlDatabase->EndTransaction();
        }
    }
}

nString Server::GetWriteFailure() const
{
    // Returns an empty string when there is no handle, so it can be called before Open or after
    // Close.
    return this->refSqlDatabase.isvalid() ? this->refSqlDatabase->GetWriteFailure() : nString();
}

//------------------------------------------------------------------------------
//  Global attributes
//------------------------------------------------------------------------------
bool Server::HasGlobalAttr(const Attr::AttributeID& attrId) const
{
    n_assert(this->IsOpen());
    return this->globalAttrs.HasAttr(attrId);
}

const Attribute& Server::GetGlobalAttr(const Attr::AttributeID& attrId) const
{
    n_assert(this->IsOpen());
    return this->globalAttrs.GetAttr(attrId);
}

void Server::SetGlobalAttr(const Attribute& attr)
{
    n_assert(this->IsOpen());
    this->globalAttrs.SetAttr(attr);
}

void Server::LoadGlobalAttributes()
{
    n_assert(this->refSqlDatabase.isvalid());
    this->globalAttrs.Clear();
    // A missing table means no globals have been saved yet, which is not an error.
    if (!this->refSqlDatabase->HasTable(GlobalAttributesTable))
    {
        return;
    }
    // No filter is added, so the select returns every row, and only row 0 is read.
    Ptr<Reader> reader = Reader::Create();
    reader->SetTableName(GlobalAttributesTable);
    if (reader->Open())
    {
        // a table without its row holds no globals; the next save writes one
        if (reader->GetNumRows() > 0)
        {
            reader->SetToRow(0);
            // ReadAttrs returns only cells that carry an id, so a column without a value in that
            // row does not become a global.
            const nArray<Attribute> attrs = reader->ReadAttrs();
            for (int i = 0; i < attrs.Size(); i++)
            {
                this->globalAttrs.SetAttr(attrs[i]);
            }
        }
        reader->Close();
    }
}

void Server::SaveGlobalAttributes()
{
    // With no globals the stored table is left as it is rather than dropped.
    if (!this->IsOpen() || (0 == this->globalAttrs.GetAttrs().Size()))
    {
        return;
    }
    // dropping and rewriting is one step: a failure in between must not
    // lose the stored globals
    this->BeginTransaction();
    nSqlDatabase* sqlDatabase = this->GetSqlDatabase();
    if (sqlDatabase->HasTable(GlobalAttributesTable))
    {
        // Dropping first means the table is rewritten with exactly the current globals as columns.
        // Otherwise Commit would add columns to the old table and, for a row without a GUID,
        // insert a second row while Load reads only row 0.
        sqlDatabase->DropTable(GlobalAttributesTable);
    }
    Ptr<Writer> writer = Writer::Create();
    writer->SetTableName(GlobalAttributesTable);
    // The key takes effect because the table was just dropped, so Commit creates it anew.
    writer->SetPrimaryKey(Attr::Name);
    writer->Open();
    writer->BeginRow();
    // Replaces the new row with a copy of all current globals.
    writer->SetAttrs(this->globalAttrs.GetAttrs());
    writer->EndRow();
    writer->Close();
    // The Writer's own bracket in Close nests inside this one, so the drop and the insert are
    // committed together.
    this->EndTransaction();
}

//------------------------------------------------------------------------------
//  Query builders. Every argument stands between single quotes, so its own
//  quotes are doubled.
//------------------------------------------------------------------------------
Ptr<Query> Server::CreateQuery(const nString& sql)
{
    Ptr<Query> query = Query::Create();
    query->SetSqlStatement(sql);
    return query;
}

Ptr<Query> Server::CreateQuery()
{
    return Query::Create();
}

Ptr<Query> Server::CreateLevelsQuery()
{
    return this->CreateQuery("SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels'");
}

Ptr<Query> Server::CreateLevelQuery(const nString& levelId)
{
    nString sql;
    // EscapeValue doubles each single quote, so an id such as a'b becomes the literal 'a''b' and
    // cannot end the string early.
    sql.Format("SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels' AND Id='%s'",
               Query::EscapeValue(levelId).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateCategoriesQuery()
{
    return this->CreateQuery("SELECT * FROM '_Categories'");
}

Ptr<Query> Server::CreateCategoryQuery(const nString& categoryName)
{
    nString sql;
    sql.Format("SELECT * FROM '_Categories' WHERE Name='%s'", Query::EscapeValue(categoryName).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateLevelCategoryGuidsQuery(const nString& levelName, const nString& categoryName)
{
    n_assert(levelName.IsValid() && categoryName.IsValid());
    nString sql;
    // Selects only the GUID column, which is enough to list the instances of one category in one
    // level.
    sql.Format("SELECT GUID FROM '_Entities' WHERE _Type='INSTANCE' AND _Level='%s' AND _Category='%s'",
               Query::EscapeValue(levelName).Get(), Query::EscapeValue(categoryName).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateLevelCategoryQuery(const nString& levelName, const nString& categoryName)
{
    n_assert(levelName.IsValid() && categoryName.IsValid());
    nString sql;
    sql.Format("SELECT * FROM '_Entities' WHERE _Type='INSTANCE' AND _Level='%s' AND _Category='%s'",
               Query::EscapeValue(levelName).Get(), Query::EscapeValue(categoryName).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateCategoryTemplatesQuery(const nString& categoryName)
{
    n_assert(categoryName.IsValid());
    nString sql;
    sql.Format("SELECT * FROM '_Entities' WHERE _Type='TEMPLATE' AND _Category='%s'",
               Query::EscapeValue(categoryName).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateTemplateQuery(const nString& categoryName, const nString& templateId)
{
    // Only the category is asserted; templateId is escaped like any other value.
    n_assert(categoryName.IsValid());
    nString sql;
    sql.Format("SELECT * FROM '_Entities' WHERE _Type='TEMPLATE' AND _Category='%s' AND Id='%s'",
               Query::EscapeValue(categoryName).Get(), Query::EscapeValue(templateId).Get());
    return this->CreateQuery(sql);
}

Ptr<Query> Server::CreateInstanceQuery(const nString& guid)
{
    n_assert(guid.IsValid());
    nString sql;
    sql.Format("SELECT * FROM '_Entities' WHERE _Type='INSTANCE' AND GUID='%s'", Query::EscapeValue(guid).Get());
    return this->CreateQuery(sql);
}

void Server::TakeSpareGrid(std::vector<Attribute>& grid)
{
    // Swaps only when the spare holds more. For example, with a spare capacity of 4096 and a grid
    // capacity of 0, the grid gets the 4096 storage and the spare gets the empty one.
    if (this->spareGrid.capacity() > grid.capacity())
    {
        grid.swap(this->spareGrid);
    }
}

void Server::ReturnSpareGrid(std::vector<Attribute>& grid)
{
    // The grid must come back empty so that the kept storage holds no values of the ended query.
    n_assert2(grid.empty(), "a grid comes back without its cells, which hold the ended query's values");
    // Keeps the larger storage as the spare. For example, a returned capacity of 8000 against a
    // spare of 4096 swaps them, and the caller's vector now holds the 4096 storage.
    if (grid.capacity() > this->spareGrid.capacity())
    {
        grid.swap(this->spareGrid);
    }
}
}
