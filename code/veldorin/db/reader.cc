//------------------------------------------------------------------------------
//  db/reader.cc
//------------------------------------------------------------------------------
#include "db/reader.h"

// Wraps one Query as a cursor over a select result. The setters put the table name and equality
// filters on the query. Open builds the select statement and executes it with SQL errors made
// fatal. Every read then passes the current row index on to the query. The reader holds its query
// through a counted reference, and Close drops that reference. rowIndex is -1 until SetToRow sets
// a real row, and goes back to -1 on Close.
VL_IMPLEMENT_CLASS(Db::Reader, Foundation::RefCounted)

namespace Db
{
// The query exists from construction on, so SetTableName and AddFilter can configure it before
// Open; -1 marks that no row is current yet.
Reader::Reader() :
    query(Query::Create()),
    rowIndex(-1),
    isOpen(false)
{
}

Reader::~Reader()
{
    // Closing here drops the query reference the same way an explicit Close would.
    if (this->isOpen)
    {
        this->Close();
    }
    // Covers a reader that was never opened; after Close the reference is already null.
    this->query = 0;
}

void Reader::SetTableName(const nString& name)
{
    n_assert(!this->isOpen);
    this->query->SetTableName(name);
}

void Reader::AddFilter(const Attribute& attr)
{
    n_assert(!this->isOpen);
    // Filters are always plain equality conditions, never negated; the query writes the value as a
    // quoted, escaped literal.
    this->query->AddWhereAttr(attr, false);
}

bool Reader::Open()
{
    n_assert(!this->isOpen);
    // The statement is built only now from the table and filters, which is why the setters assert
    // that the reader is not yet open.
    this->query->BuildSelectStatement();
    // isOpen follows Execute's result, so a run that returns false leaves the reader closed and
    // Close must not be called on it.
    this->isOpen = this->query->Execute(true);
    return this->isOpen;
}

void Reader::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
    this->rowIndex = -1;
    // Dropping the reader's reference ends its use of the result, so pointers from GetStringPtr
    // must not be used after this.
    this->query = 0;
}

int Reader::GetNumRows() const
{
    n_assert(this->isOpen);
    return this->query->GetNumRows();
}

void Reader::SetToRow(int rowIndex)
{
    n_assert(this->isOpen);
    // The bound is the query's row count, so with a zero-row result no SetToRow call passes.
    n_assert((rowIndex >= 0) && (rowIndex < this->GetNumRows()));
    this->rowIndex = rowIndex;
}

//------------------------------------------------------------------------------
//  Reads of the current row. Before SetToRow there is no current row; the
//  query's own range check catches that.
//------------------------------------------------------------------------------
bool Reader::HasAttr(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->HasAttrValue(attrId, this->rowIndex);
}

const Attribute& Reader::GetAttr(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetAttr(attrId, this->rowIndex);
}

int Reader::GetInt(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetInt(attrId, this->rowIndex);
}

float Reader::GetFloat(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetFloat(attrId, this->rowIndex);
}

bool Reader::GetBool(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetBool(attrId, this->rowIndex);
}

const vector3& Reader::GetVector3(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetVector3(attrId, this->rowIndex);
}

const vector4& Reader::GetVector4(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetVector4(attrId, this->rowIndex);
}

nString Reader::GetString(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetString(attrId, this->rowIndex);
}

const char* Reader::GetStringPtr(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetStringPtr(attrId, this->rowIndex);
}

const matrix44& Reader::GetMatrix44(const Attr::AttributeID& attrId) const
{
    n_assert(this->isOpen);
    return this->query->GetMatrix44(attrId, this->rowIndex);
}

void Reader::ReadRowInto(AttributeContainer& attrs) const
{
    n_assert(this->isOpen);
    this->query->ReadRowInto(this->rowIndex, attrs);
}

int Reader::GetNumColumns() const
{
    n_assert(this->isOpen);
    return this->query->GetNumColumns();
}

bool Reader::HasDistinctColumns() const
{
    n_assert(this->isOpen);
    return this->query->HasDistinctColumns();
}

nArray<Attribute> Reader::ReadAttrs() const
{
    n_assert(this->isOpen);
    const int numColumns = this->query->GetNumColumns();
    // Reserves one slot per column, because at most every column yields an attribute.
    nArray<Attribute> attrs(numColumns, 16);
    for (int c = 0; c < numColumns; c++)
    {
        const Attribute& cell = this->query->GetCell(c, this->rowIndex);
        // Cells without an id are skipped. For example, with columns Name, Pos and Id where the
        // row's Pos has no id, two attributes come back: Name and Id.
        if (cell.IsValid())
        {
            attrs.Append(cell);
        }
    }
    return attrs;
}
}
