#ifndef DB_ATTRIBUTE_H
#define DB_ATTRIBUTE_H
//------------------------------------------------------------------------------
//  Db::Attribute
//
//  One attribute value: an attribute id and a value of the id's type. This
//  is what entities store and what the world database's cells hold, as the
//  text that AsString writes and SetFromString reads back.
//------------------------------------------------------------------------------
#include "attr/attributeid.h"
#include "attr/typedattributeid.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "util/nstring.h"
#include "util/nvariant.h"

namespace Db
{
class Attribute
{
public:
    /// the value types, as nVariant codes them
    enum Type
    {
        Void = nVariant::Void,
        Int = nVariant::Int,
        Float = nVariant::Float,
        Bool = nVariant::Bool,
        Vector3 = nVariant::Vector3,
        Vector4 = nVariant::Vector4,
        String = nVariant::String,
        Matrix44 = nVariant::Matrix44,
    };

    /// invalid id, no value
    Attribute() : empty(true) {}
    /// an id without a value yet (to be filled by SetFromString or a setter)
    explicit Attribute(const Attr::AttributeID& id) : attrId(id), empty(true) {}
    Attribute(const Attr::IntAttributeID& id, int val);
    Attribute(const Attr::FloatAttributeID& id, float val);
    Attribute(const Attr::BoolAttributeID& id, bool val);
    Attribute(const Attr::Vector3AttributeID& id, const vector3& val);
    Attribute(const Attr::Vector4AttributeID& id, const vector4& val);
    Attribute(const Attr::StringAttributeID& id, const nString& val);
    Attribute(const Attr::Matrix44AttributeID& id, const matrix44& val);

    /// the id is valid
    bool IsValid() const { return this->attrId.IsValid(); }
    const Attr::AttributeID& GetAttributeID() const
    {
        n_assert2(this->attrId.IsValid(), "Valid attribute id");
        return this->attrId;
    }
    int GetType() const
    {
        n_assert2(this->attrId.IsValid(), "Valid attribute id");
        return this->attrId.GetType();
    }
    const nString& GetName() const
    {
        n_assert2(this->attrId.IsValid(), "Valid attribute id");
        return this->attrId.GetName();
    }
    /// no value set yet
    bool IsEmpty() const { return this->empty; }

    void SetInt(int val);
    void SetFloat(float val);
    void SetBool(bool val);
    void SetVector3(const vector3& val);
    void SetVector4(const vector4& val);
    void SetString(const nString& val);
    void SetMatrix44(const matrix44& val);

    int GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    const vector3& GetVector3() const;
    const vector4& GetVector4() const;
    nString GetString() const;
    /// the text value where it is stored, no copy; valid until the value changes
    const char* GetStringPtr() const;
    const matrix44& GetMatrix44() const;

    /// the value as the world database stores it
    nString AsString() const;
    /// true when both carry the same id and exactly the same value (bit for
    /// bit, texts by their characters); a write of it would change nothing
    bool IsSameAs(const Attribute& other) const;

    /// a text value equal to that text (only texts are compared)
    bool HoldsText(const char* text) const;

    /// sets the value from its stored text, by the id's type
    void SetFromString(const nString& text);
    void SetFromString(const char* text);

private:
    Attr::AttributeID attrId;
    nVariant value;
    bool empty;
};
}
#endif
