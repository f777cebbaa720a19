//------------------------------------------------------------------------------
//  nvariant.cc
//------------------------------------------------------------------------------
#include "util/nvariant.h"

#include <cstdlib>
#include <cstring>

static_assert(sizeof(int) == 4, "the type code is a 32-bit word");

// Starts as Void with a zeroed int, so the setter finds no owned string or matrix before it stores
// the copy.
nVariant::nVariant(const char* val) : type(Void), i(0)
{
    this->SetString(val);
}

nVariant::nVariant(const matrix44& val) : type(Void), i(0)
{
    this->SetMatrix44(val);
}

// Copy asserts that its target is Void, so copy construction starts from that state.
nVariant::nVariant(const nVariant& rhs) : type(Void), i(0)
{
    this->Copy(rhs);
}

// Self-assignment is skipped because deleting first would free the string or matrix that Copy then
// reads from.
nVariant& nVariant::operator=(const nVariant& rhs)
{
    if (this != &rhs)
    {
        this->Delete();
        this->Copy(rhs);
    }
    return *this;
}

// Only String and Matrix44 own heap storage. The string came from n_string_duplicate and is freed
// with free; the matrix is freed with delete. The type tag is not changed here.
void nVariant::Release()
{
    if (String == this->type)
    {
        n_assert(this->str);
        free(this->str);
        this->str = nullptr;
    }
    else if (Matrix44 == this->type)
    {
        n_assert(this->m);
        delete this->m;
        this->m = nullptr;
    }
}

// Deep copy. A String gets its own duplicate and a Matrix44 a new heap matrix, so each variant
// releases its own storage. The type is set only after the value is in place. An unknown type tag
// is a fatal error.
void nVariant::Copy(const nVariant& rhs)
{
    n_assert(Void == this->type);
    switch (rhs.type)
    {
        case Void:
            break;
        case Int:
            this->i = rhs.i;
            break;
        case Float:
            this->f = rhs.f;
            break;
        case Bool:
            this->b = rhs.b;
            break;
        case Vector3:
            this->v3 = rhs.v3;
            break;
        case Vector4:
            this->v4 = rhs.v4;
            break;
        case String:
            this->str = n_string_duplicate(rhs.str);
            break;
        case Matrix44:
            this->m = new matrix44(*rhs.m);
            break;
        default:
            n_fatal_error("nVariant::Copy(): invalid type!");
    }
    this->type = rhs.type;
}

// Each setter clears the old content through Delete() before storing the new type tag and value.
void nVariant::SetInt(int val)
{
    this->Delete();
    this->type = Int;
    this->i = val;
}

void nVariant::SetFloat(float val)
{
    this->Delete();
    this->type = Float;
    this->f = val;
}

void nVariant::SetBool(bool val)
{
    this->Delete();
    this->type = Bool;
    this->b = val;
}

void nVariant::SetVector3(const vector3& val)
{
    this->Delete();
    this->type = Vector3;
    this->v3 = val;
}

void nVariant::SetVector4(const vector4& val)
{
    this->Delete();
    this->type = Vector4;
    this->v4 = val;
}

void nVariant::SetString(const char* val)
{
    n_assert(val);
    // duplicate first: val may be this variant's own text
    char* copy = n_string_duplicate(val);
    this->Delete();
    this->type = String;
    this->str = copy;
}

// A variant that already holds a matrix reuses its heap matrix by assignment instead of allocating
// again.
void nVariant::SetMatrix44(const matrix44& val)
{
    if (Matrix44 == this->type)
    {
        *this->m = val;
        return;
    }
    // copy first: val may be this variant's own matrix
    matrix44* copy = new matrix44(val);
    this->Delete();
    this->type = Matrix44;
    this->m = copy;
}

// Variants of different types are never equal, and two Void variants also compare unequal. Strings
// compare by content with strcmp, matrices by value, and floats with exact ==.
bool nVariant::operator==(const nVariant& rhs) const
{
    if (this->type != rhs.type)
    {
        return false;
    }
    switch (this->type)
    {
        case Void:
            return false;
        case Int:
            return this->i == rhs.i;
        case Bool:
            return this->b == rhs.b;
        case Float:
            return this->f == rhs.f;
        case Vector3:
            return this->v3 == rhs.v3;
        case Vector4:
            return this->v4 == rhs.v4;
        case String:
            return 0 == strcmp(this->str, rhs.str);
        case Matrix44:
            return *this->m == *rhs.m;
        default:
            n_fatal_error("nVariant::operator==(): invalid variant type!");
    }
}

bool nVariant::operator!=(const nVariant& rhs) const
{
    return !(*this == rhs);
}
