//------------------------------------------------------------------------------
//  db/writer.cc
//------------------------------------------------------------------------------
#include "db/writer.h"

#include "attr/attributes.h"
#include "db/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlrow.h"

// Collects rows of attributes in memory between Open and Close and writes them to one table in
// Close. BeginRow appends an empty row, which SetAttr and SetAttrs fill. EndRow adds the row's ids
// that are new to the column list. Close, when there are rows, runs Commit inside a server
// transaction. Commit makes sure the table has every collected column. It then inserts rows
// without a GUID and updates rows whose GUID is already in the table; a row with a GUID that is
// not found is not written. Nothing reaches the database before Close.
VL_IMPLEMENT_CLASS(Db::Writer, Foundation::RefCounted)

namespace Db
{
Writer::Writer() :
    columns(128, 128),
    rows(128, 128),
    isOpen(false),
    inBeginRow(false)
{
    // Rows double their storage when they grow, so long batches take few reallocations.
    this->rows.SetFlags(nArray<nArray<Attribute>>::DoubleGrowth);
}

Writer::~Writer()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

void Writer::SetTableName(const nString& name)
{
    n_assert(!this->isOpen);
    this->tableName = name;
}

void Writer::SetPrimaryKey(const Attr::AttributeID& attrId)
{
    n_assert(!this->isOpen);
    this->primaryKey = attrId;
}

bool Writer::Open()
{
    n_assert(!this->isOpen);
    n_assert(!this->inBeginRow);
    this->isOpen = true;
    return true;
}

void Writer::BeginRow()
{
    n_assert(this->isOpen);
    n_assert(!this->inBeginRow);
    // Each row starts with no cells and grows by doubling.
    nArray<Attribute> row(0, 128);
    row.SetFlags(nArray<Attribute>::DoubleGrowth);
    this->rows.Append(row);
    this->inBeginRow = true;
}

void Writer::SetAttr(const Attribute& attr)
{
    n_assert(this->isOpen);
    n_assert(this->inBeginRow);
    nArray<Attribute>& row = this->rows.Back();
    const Attr::AttributeID& attrId = attr.GetAttributeID();
    // A linear search by id, so a second value for the same id replaces the first and the row
    // holds each id once.
    for (int i = 0; i < row.Size(); i++)
    {
        if (row[i].GetAttributeID() == attrId)
        {
            row[i] = attr;
            return;
        }
    }
    row.Append(attr);
}

void Writer::SetAttrs(const nArray<Attribute>& attrs)
{
    n_assert(this->isOpen);
    n_assert(this->inBeginRow);
    nArray<Attribute>& row = this->rows.Back();
    // Replaces everything set earlier in this row with a copy of attrs, as given.
    row = attrs;
    row.SetFlags(nArray<Attribute>::DoubleGrowth);
}

void Writer::EndRow()
{
    n_assert(this->isOpen);
    n_assert(this->inBeginRow);
    this->inBeginRow = false;
    const nArray<Attribute>& row = this->rows.Back();
    for (int i = 0; i < row.Size(); i++)
    {
        const Attr::AttributeID& attrId = row[i].GetAttributeID();
        // Columns are kept in first-seen order across all rows, each once. For example, rows
        // {Name, Pos} and {Name, GUID} give the columns Name, Pos, GUID.
        if (-1 == this->columns.FindIndex(attrId))
        {
            this->columns.Append(attrId);
        }
    }
}

void Writer::Close()
{
    n_assert(this->isOpen);
    n_assert(!this->inBeginRow);
    // A writer with no rows does not touch the database, not even to create the table.
    if (this->rows.Size() > 0)
    {
        // one transaction, or a part of the caller's: a fatal error half-way
        // leaves the journal behind and the next open rolls it back
        Server* server = Server::Instance();
        server->BeginTransaction();
        this->Commit();
        server->EndTransaction();
    }
    this->isOpen = false;
}

void Writer::Commit()
{
    nSqlDatabase* sqlDatabase = Server::Instance()->GetSqlDatabase();
    n_assert(0 != sqlDatabase);

    // Reserves one slot per collected column, plus one.
    nArray<nString> columnNames(this->columns.Size() + 1, 16);
    for (int i = 0; i < this->columns.Size(); i++)
    {
        columnNames.Append(this->columns[i].GetName());
    }
    if (sqlDatabase->HasTable(this->tableName))
    {
        // The existing table is not recreated, so its stored rows stay; every collected name is
        // passed to AddColumn.
        sqlDatabase->AddColumn(this->tableName, columnNames);
    }
    else
    {
        // The primary key applies only when the table is created here; without a valid key the key
        // column name is empty.
        const nString keyColumn = this->primaryKey.IsValid() ? this->primaryKey.GetName() : nString();
        sqlDatabase->CreateTable(this->tableName, columnNames, keyColumn);
    }

    const nString guidColumn = Attr::GUID->GetName();
    for (int r = 0; r < this->rows.Size(); r++)
    {
        const nArray<Attribute>& row = this->rows[r];
        nSqlRow sqlRow;
        for (int i = 0; i < row.Size(); i++)
        {
            // Every value is written as its AsString text, under the attribute's name as the
            // column.
            sqlRow.Set(row[i].GetName(), row[i].AsString());
        }
        if (!sqlRow.HasColumn(guidColumn))
        {
            // Rows without a GUID are always inserted as new rows.
            sqlDatabase->InsertRow(this->tableName, sqlRow);
        }
        else
        {
            // only rows that exist are updated: entities are created by the
            // data export, not by saving
            const nString& guid = sqlRow.GetValue(guidColumn);
            if (sqlDatabase->HasRow(this->tableName, guidColumn, guid))
            {
                // Updates the existing row that has this GUID in place, with the row's values.
                sqlDatabase->UpdateRow(this->tableName, guidColumn, guid, sqlRow);
            }
        }
    }
}
}
