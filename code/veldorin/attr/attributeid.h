#ifndef ATTR_ATTRIBUTEID_H
#define ATTR_ATTRIBUTEID_H
//------------------------------------------------------------------------------
//  Attr::AttributeID
//
//  Handle of an attribute id: one pointer to the id's record, null for the
//  invalid id. Two handles are equal exactly when they name the same record;
//  names are compared only by FindByName.
//------------------------------------------------------------------------------
#include "attr/_attridtyped.h"

namespace Attr
{
class AttributeID
{
public:
    AttributeID() : defPtr(0) {}
    AttributeID(const AttrIdTyped* record) : defPtr(record) {}
    virtual ~AttributeID() {}

    bool IsValid() const { return 0 != this->defPtr; }
    const nString& GetName() const;
    int GetType() const;
    uchar GetAccessMode() const;
    const AttrIdTyped* GetRecord() const { return this->defPtr; }

    bool operator==(const AttributeID& rhs) const { return this->defPtr == rhs.defPtr; }
    bool operator!=(const AttributeID& rhs) const { return this->defPtr != rhs.defPtr; }

    /// the id of that exact (case-sensitive) name, or the invalid id
    static AttributeID FindByName(const nString& name);

protected:
    const AttrIdTyped* defPtr;
};

//------------------------------------------------------------------------------
inline const nString& AttributeID::GetName() const
{
    n_assert(this->IsValid());
    return this->defPtr->GetName();
}

//------------------------------------------------------------------------------
inline int AttributeID::GetType() const
{
    n_assert(this->IsValid());
    return this->defPtr->GetType();
}

//------------------------------------------------------------------------------
inline uchar AttributeID::GetAccessMode() const
{
    n_assert(this->IsValid());
    return this->defPtr->GetAccessMode();
}

/// so that id constants (record pointers) compare with handles on either side
inline bool operator==(const AttrIdTyped* lhs, const AttributeID& rhs) { return lhs == rhs.GetRecord(); }
inline bool operator!=(const AttrIdTyped* lhs, const AttributeID& rhs) { return lhs != rhs.GetRecord(); }
}
#endif
