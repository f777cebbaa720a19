#ifndef ATTR_TYPEDATTRIBUTEID_H
#define ATTR_TYPEDATTRIBUTEID_H
//------------------------------------------------------------------------------
//  Attr::TypedAttributeID
//
//  An attribute id handle restricted to ids of one value type; built only
//  from a record of that type, so passing an id of another type to a typed
//  operation does not compile.
//------------------------------------------------------------------------------
#include "attr/attributeid.h"

namespace Attr
{
template <int TYPE>
class TypedAttributeID : public AttributeID
{
public:
    TypedAttributeID() {}
    TypedAttributeID(const AttrIdOfType<TYPE>* record) : AttributeID(record) {}
};

typedef TypedAttributeID<nVariant::Int> IntAttributeID;
typedef TypedAttributeID<nVariant::Float> FloatAttributeID;
typedef TypedAttributeID<nVariant::Bool> BoolAttributeID;
typedef TypedAttributeID<nVariant::Vector3> Vector3AttributeID;
typedef TypedAttributeID<nVariant::Vector4> Vector4AttributeID;
typedef TypedAttributeID<nVariant::String> StringAttributeID;
typedef TypedAttributeID<nVariant::Matrix44> Matrix44AttributeID;
}
#endif
