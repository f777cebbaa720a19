//------------------------------------------------------------------------------
//  db/attribute.cc
//------------------------------------------------------------------------------
#include "db/attribute.h"

#include <cstdlib>
#include <cstring>

namespace Db
{
// Each typed constructor stores the value and marks it set; the asserts then require a valid id
// whose reported type matches the value's type, so a typed id that carries a different type stops
// here.
Attribute::Attribute(const Attr::IntAttributeID& id, int val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Int);
}

Attribute::Attribute(const Attr::FloatAttributeID& id, float val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Float);
}

Attribute::Attribute(const Attr::BoolAttributeID& id, bool val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Bool);
}

Attribute::Attribute(const Attr::Vector3AttributeID& id, const vector3& val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Vector3);
}

Attribute::Attribute(const Attr::Vector4AttributeID& id, const vector4& val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Vector4);
}

// The variant is given the character data of val, not the nString itself.
Attribute::Attribute(const Attr::StringAttributeID& id, const nString& val) :
    attrId(id),
    value(val.Get()),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == String);
}

Attribute::Attribute(const Attr::Matrix44AttributeID& id, const matrix44& val) :
    attrId(id),
    value(val),
    empty(false)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Matrix44);
}

//------------------------------------------------------------------------------
//  Setters: the id fixes the type; the variant frees an old string or matrix.
//------------------------------------------------------------------------------
void Attribute::SetInt(int val)
{
    // A setter on an attribute whose id has another type fails the assert before the variant
    // changes, so the stored value's type always follows the id's type.
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Int);
    this->value.SetInt(val);
    // Clearing the flag lets an attribute that was made from an id alone pass the getters' checks
    // from now on.
    this->empty = false;
}

void Attribute::SetFloat(float val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Float);
    this->value.SetFloat(val);
    this->empty = false;
}

void Attribute::SetBool(bool val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Bool);
    this->value.SetBool(val);
    this->empty = false;
}

void Attribute::SetVector3(const vector3& val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Vector3);
    this->value.SetVector3(val);
    this->empty = false;
}

void Attribute::SetVector4(const vector4& val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Vector4);
    this->value.SetVector4(val);
    this->empty = false;
}

void Attribute::SetString(const nString& val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == String);
    this->value.SetString(val.Get());
    this->empty = false;
}

void Attribute::SetMatrix44(const matrix44& val)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    n_assert(this->GetType() == Matrix44);
    this->value.SetMatrix44(val);
    this->empty = false;
}

//------------------------------------------------------------------------------
//  Getters
//------------------------------------------------------------------------------
int Attribute::GetInt() const
{
    // Every getter requires a set value of the id's own type; reading an attribute made from an id
    // alone, before a setter or SetFromString, fails here.
    n_assert(!this->IsEmpty() && (this->GetType() == Int));
    return this->value.GetInt();
}

float Attribute::GetFloat() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == Float));
    return this->value.GetFloat();
}

bool Attribute::GetBool() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == Bool));
    return this->value.GetBool();
}

const vector3& Attribute::GetVector3() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == Vector3));
    return this->value.GetVector3();
}

const vector4& Attribute::GetVector4() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == Vector4));
    return this->value.GetVector4();
}

// Goes through GetStringPtr, so the same checks apply, and returns its own nString rather than a
// pointer into the variant.
nString Attribute::GetString() const
{
    return nString(this->GetStringPtr());
}

const char* Attribute::GetStringPtr() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == String));
    // The pointer refers to the variant's storage and changes meaning as soon as the value is set
    // again.
    return this->value.GetString();
}

const matrix44& Attribute::GetMatrix44() const
{
    n_assert(!this->IsEmpty() && (this->GetType() == Matrix44));
    return this->value.GetMatrix44();
}

//------------------------------------------------------------------------------
//  Text forms
//------------------------------------------------------------------------------
nString Attribute::AsString() const
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    // Void is rejected up front; the default case then catches any type code outside the listed
    // ones.
    n_assert(this->GetType() != Void);
    nString str;
    switch (this->GetType())
    {
    case Int:
        str.SetInt(this->GetInt());
        break;
    case Float:
        // Six decimals: 1.5f is written as "1.500000", and 1e-7f as "0.000000", so values this
        // small do not survive being written and read back.
        str.Format("%.6f", this->GetFloat());
        break;
    case Bool:
        // The literal words are what TextAsBool must read back when the cell is parsed again.
        str = this->GetBool() ? "true" : "false";
        break;
    case Vector3:
        str.SetVector3(this->GetVector3());
        break;
    case Vector4:
        str.SetVector4(this->GetVector4());
        break;
    case String:
        str = this->GetString();
        break;
    case Matrix44:
        str.SetMatrix44(this->GetMatrix44());
        break;
    default:
        // Reached for a type code not handled above; it aborts instead of returning an empty text.
        n_fatal_error("Db::Attribute::AsString(): invalid type %d of attribute '%s'!\n", this->GetType(),
                      this->GetName().Get());
    }
    return str;
}

void Attribute::SetFromString(const nString& text)
{
    // Both overloads end in the char pointer version, which does the parsing.
    this->SetFromString(text.Get());
}

bool Attribute::IsSameAs(const Attribute& other) const
{
    // Compares the empty flag, the id and the variant's own type before any value, so attributes
    // with different ids are never the same, even when their values are equal.
    if ((this->empty != other.empty) || !(this->attrId == other.attrId) ||
        (this->value.GetType() != other.value.GetType()))
    {
        return false;
    }
    switch (this->value.GetType())
    {
    case nVariant::Int:
        return this->value.GetInt() == other.value.GetInt();
    case nVariant::Bool:
        return this->value.GetBool() == other.value.GetBool();
    case nVariant::Float:
    {
        // Copied to locals and compared bit for bit, unlike ==: 0.0f and -0.0f count as different,
        // and a NaN matches an identical NaN, so a write is skipped only when the stored bits
        // would not change.
        const float a = this->value.GetFloat();
        const float b = other.value.GetFloat();
        return 0 == memcmp(&a, &b, sizeof(float));
    }
    case nVariant::Vector3:
        // Vectors and matrices are compared as raw memory for the same bit-for-bit result.
        return 0 == memcmp(&this->value.GetVector3(), &other.value.GetVector3(), sizeof(vector3));
    case nVariant::Vector4:
        return 0 == memcmp(&this->value.GetVector4(), &other.value.GetVector4(), sizeof(vector4));
    case nVariant::String:
        // Texts are compared by their characters up to the terminator, not by pointer.
        return 0 == strcmp(this->value.GetString(), other.value.GetString());
    case nVariant::Matrix44:
        return 0 == memcmp(&this->value.GetMatrix44(), &other.value.GetMatrix44(), sizeof(matrix44));
    default:
        // both without a value
        return true;
    }
}

bool Attribute::HoldsText(const char* text) const
{
    // False for an empty attribute or a value that is not a string, whatever the text; text must
    // point to a terminated string.
    return !this->empty && (nVariant::String == this->value.GetType()) && (0 == strcmp(this->value.GetString(), text));
}

void Attribute::SetFromString(const char* text)
{
    n_assert2(this->attrId.IsValid(), "Valid attribute id");
    // The id's type selects the parser, and every case except String ends in the matching setter,
    // so that setter's type check and the clearing of the empty flag apply.
    switch (this->GetType())
    {
    case Int:
        this->SetInt(nString::TextAsInt(text));
        break;
    case Float:
        this->SetFloat(nString::TextAsFloat(text));
        break;
    case Bool:
        this->SetBool(nString::TextAsBool(text));
        break;
    case Vector3:
        // Vector and matrix parsers also receive the attribute's name.
        this->SetVector3(nString::TextAsVector3(text, this->GetName().Get()));
        break;
    case Vector4:
        this->SetVector4(nString::TextAsVector4(text, this->GetName().Get()));
        break;
    case String:
        // the text straight into the value: no string in between
        this->value.SetString(text);
        // The direct write skips SetString, so the flag has to be cleared here or the getters
        // would still see the attribute as empty.
        this->empty = false;
        break;
    case Matrix44:
        this->SetMatrix44(nString::TextAsMatrix44(text, this->GetName().Get()));
        break;
    default:
        // Void or an unknown type is fatal, as in AsString.
        n_fatal_error("Db::Attribute::SetFromString(): invalid type %d of attribute '%s'!\n", this->GetType(),
                      this->GetName().Get());
    }
}
}
