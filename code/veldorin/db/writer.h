#ifndef DB_WRITER_H
#define DB_WRITER_H
//------------------------------------------------------------------------------
//  Db::Writer
//
//  Collects rows of attributes in memory and commits them to one table of
//  the world database on Close: a missing table is created (every column
//  TEXT, the primary key's column unique, a duplicate replacing the older
//  row), an existing one gets the columns it lacks. A row without a GUID is
//  inserted; a row with a GUID updates only its own columns of the row with
//  that GUID and is dropped when no such row exists, so a writer never
//  invents entities.
//
//  The commit runs as one transaction (or inside the caller's), so a write
//  that fails part-way leaves the database as it was.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "foundation/rtti.h"
#include "foundation/refcounted.h"
#include "util/narray.h"

namespace Db
{
class Writer : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Writer)
public:
    Writer();
    virtual ~Writer();

    void SetTableName(const nString& name);
    const nString& GetTableName() const { return this->tableName; }
    /// the key column when the table has to be created
    void SetPrimaryKey(const Attr::AttributeID& attrId);

    bool Open();
    /// commits the rows
    void Close();
    bool IsOpen() const { return this->isOpen; }

    void BeginRow();
    /// sets one attribute of the current row
    void SetAttr(const Attribute& attr);
    /// replaces the current row's attributes
    void SetAttrs(const nArray<Attribute>& attrs);
    void EndRow();

    int GetNumRows() const { return this->rows.Size(); }

private:
    void Commit();

    nString tableName;
    Attr::AttributeID primaryKey;
    /// the distinct ids of all ended rows, in order of first appearance
    nArray<Attr::AttributeID> columns;
    nArray<nArray<Attribute>> rows;
    bool isOpen;
    bool inBeginRow;
};
}
#endif
