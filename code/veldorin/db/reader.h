#ifndef DB_READER_H
#define DB_READER_H
//------------------------------------------------------------------------------
//  Db::Reader
//
//  Row-by-row view of one select on a table of the world database. Set the
//  table and the filters, Open (which runs the query), step through the
//  rows with SetToRow and read the current row's attributes, Close. A reader
//  serves one Open: Close releases its query.
//------------------------------------------------------------------------------
#include "db/query.h"
#include "foundation/ptr.h"

namespace Db
{
class Reader : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Reader)
public:
    Reader();
    virtual ~Reader();

    void SetTableName(const nString& name);
    /// only rows whose column equals the attribute's value
    void AddFilter(const Attribute& attr);

    /// runs the select; true when it succeeded (also with zero rows)
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    int GetNumRows() const;
    void SetToRow(int rowIndex);

    /// the current row has a value for the id
    bool HasAttr(const Attr::AttributeID& attrId) const;
    /// the current row's cell, or an empty attribute without an id
    const Attribute& GetAttr(const Attr::AttributeID& attrId) const;
    int GetInt(const Attr::AttributeID& attrId) const;
    float GetFloat(const Attr::AttributeID& attrId) const;
    bool GetBool(const Attr::AttributeID& attrId) const;
    const vector3& GetVector3(const Attr::AttributeID& attrId) const;
    const vector4& GetVector4(const Attr::AttributeID& attrId) const;
    nString GetString(const Attr::AttributeID& attrId) const;
    /// GetString's text where the query keeps it, no copy; valid while the
    /// reader is open
    const char* GetStringPtr(const Attr::AttributeID& attrId) const;
    const matrix44& GetMatrix44(const Attr::AttributeID& attrId) const;
    /// copies of the current row's cells that have a value, in column order
    nArray<Attribute> ReadAttrs() const;
    /// the current row's cells that have a value into the container (see
    /// AttributeContainer::SetRowAttrs); needs distinct columns
    void ReadRowInto(AttributeContainer& attrs) const;
    int GetNumColumns() const;
    /// no two columns carry the same id
    bool HasDistinctColumns() const;

private:
    Ptr<Query> query;
    int rowIndex;
    bool isOpen;
};
}
#endif
