#ifndef DB_ATTRIBUTECONTAINER_H
#define DB_ATTRIBUTECONTAINER_H
//------------------------------------------------------------------------------
//  Db::AttributeContainer
//
//  An ordered bag of attribute values with at most one value per id. The
//  order is the order in which ids were first added, which is also the
//  column order when the bag is written to the world database. Lookups are
//  linear and compare id records, never names: a bag holds a few dozen
//  attributes at most.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "util/narray.h"

namespace Db
{
class AttributeContainer
{
public:
    AttributeContainer();

    /// index of the attribute with that id, -1 when there is none
    int FindAttrIndex(const Attr::AttributeID& attrId) const;
    bool HasAttr(const Attr::AttributeID& attrId) const { return -1 != this->FindAttrIndex(attrId); }
    /// the stored attribute; a missing one is fatal (test HasAttr first)
    const Attribute& GetAttr(const Attr::AttributeID& attrId) const;
    /// appends a new id; an existing one keeps its place and takes the value,
    /// which must be of the same type and not empty
    void SetAttr(const Attribute& attr);
    /// as SetAttr, taking the value's contents
    void SetAttr(Attribute&& attr);
    /// as SetAttr; a matrix already there is overwritten in place
    void SetMatrix44(const Attr::Matrix44AttributeID& attrId, const matrix44& val);
    /// SetAttr for each of num cells that carries an id, in order; a cell
    /// without a value whose texts entry is set takes its value from that
    /// text (as SetFromString), made in place. The cells' ids must be
    /// distinct, so only the attributes held before the call are searched
    void SetRowAttrs(const Attribute* cells, const char* const* texts, int num);
    const nArray<Attribute>& GetAttrs() const { return this->attrs; }
    /// drops every attribute; the capacity stays
    void Clear() { this->attrs.Clear(); }

private:
    /// SetAttr at a known index, -1 to append
    void SetAttrAt(int attrIndex, const Attribute& attr);
    void SetAttrAt(int attrIndex, Attribute&& attr);
    /// the checks before a value replaces the one at attrIndex
    void CheckReplacement(int attrIndex, const Attribute& attr) const;

    nArray<Attribute> attrs;
};
}
#endif
