#ifndef ATTR_ATTRIDTYPED_H
#define ATTR_ATTRIDTYPED_H
//------------------------------------------------------------------------------
//  Attr::AttrIdTyped
//
//  The record behind one attribute id: name, value type and access mode.
//  Records are static objects of the files that define the ids; each one
//  enters the registry of its value type when constructed and leaves it when
//  destroyed, so a name read from the world database can be turned back
//  into its id. Records are never copied: ids compare by record address.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "util/nvariant.h"

namespace Attr
{
class AttrIdTyped
{
public:
    /// type is an nVariant type code other than Void
    AttrIdTyped(const char* name, int type, uchar access);
    ~AttrIdTyped();

    const nString& GetName() const { return this->name; }
    int GetType() const { return this->type; }
    uchar GetAccessMode() const { return this->access; }

    /// the records of one value type in registration order; null while
    /// no record of that type exists
    static const nArray<const AttrIdTyped*>* GetRegistry(int type);

private:
    AttrIdTyped(const AttrIdTyped&) = delete;
    AttrIdTyped& operator=(const AttrIdTyped&) = delete;

    nString name;
    int type;
    uchar access;
};

/// A record whose value type is part of its C++ type, so that an id constant
/// picks the matching typed overload (Db::Attribute, entity setters).
template <int TYPE>
class AttrIdOfType : public AttrIdTyped
{
public:
    AttrIdOfType(const char* name, uchar access) : AttrIdTyped(name, TYPE, access) {}
};

typedef AttrIdOfType<nVariant::Int> IntAttrIdTyped;
typedef AttrIdOfType<nVariant::Float> FloatAttrIdTyped;
typedef AttrIdOfType<nVariant::Bool> BoolAttrIdTyped;
typedef AttrIdOfType<nVariant::Vector3> Vector3AttrIdTyped;
typedef AttrIdOfType<nVariant::Vector4> Vector4AttrIdTyped;
typedef AttrIdOfType<nVariant::String> StringAttrIdTyped;
typedef AttrIdOfType<nVariant::Matrix44> Matrix44AttrIdTyped;
}

//------------------------------------------------------------------------------
//  Id constants: VL_DECLARE_ATTRIBUTE(String, GUID) in a header inside
//  namespace Attr gives the constant Attr::GUID; VL_DEFINE_ATTRIBUTE(String,
//  GUID, 7) in the defining .cc (inside namespace Attr) creates and
//  registers the record. The constant is a pointer fixed at compile time, so
//  it may be used from any static initialiser.
//------------------------------------------------------------------------------
#define VL_DECLARE_ATTRIBUTE(type, name) \
    extern const type##AttrIdTyped* const name;

#define VL_DEFINE_ATTRIBUTE(type, name, access) \
    static type##AttrIdTyped name##_record(#name, access); \
    const type##AttrIdTyped* const name = &name##_record;
#endif
