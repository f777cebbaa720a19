//------------------------------------------------------------------------------
//  db/entity.cc
//------------------------------------------------------------------------------
#include "db/entity.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "db/writer.h"
#include "foundation/ptr.h"

VL_IMPLEMENT_FACTORY(Db::Entity, Foundation::RefCounted)

namespace Db
{
// Every entity uses the same table name, which Load uses to find its row.
Entity::Entity() :
    tableName("_Entities")
{
}

Entity::~Entity()
{
}

void Entity::Save(Writer* writer)
{
    n_assert(writer);
    // Without a GUID attribute nothing is written, not even an empty row.
    if (this->attrs.HasAttr(Attr::GUID))
    {
        writer->BeginRow();
        writer->SetAttrs(this->attrs.GetAttrs());
        writer->EndRow();
    }
}

void Entity::Load()
{
    Ptr<Reader> reader = Reader::Create();
    reader->SetTableName(this->tableName);
    // GetAttr is fatal when GUID is missing, so the GUID has to be set before Load; the filter
    // selects the row by that value.
    reader->AddFilter(this->attrs.GetAttr(Attr::GUID));
    if (reader->Open())
    {
        // When Open fails the attributes stay as they were.
        n_assert(reader->GetNumRows() == 1);
        reader->SetToRow(0);
        this->ReadAttrs(reader);
        reader->Close();
    }
}

void Entity::ReadAttrs(Reader* reader)
{
    n_assert(reader);
    if (reader->HasDistinctColumns())
    {
        // straight from the reader's row: each value is made once
        reader->ReadRowInto(this->attrs);
        return;
    }
    // Each copied attribute goes through SetAttr, which keeps an existing id in its place and
    // appends a new one at the end.
    const nArray<Attribute> rowAttrs = reader->ReadAttrs();
    for (int i = 0; i < rowAttrs.Size(); i++)
    {
        this->attrs.SetAttr(rowAttrs[i]);
    }
}
}
