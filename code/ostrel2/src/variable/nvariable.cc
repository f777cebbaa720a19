//------------------------------------------------------------------------------
//  nVariable
//------------------------------------------------------------------------------
#include "variable/nvariable.h"

#include <cstdlib>

// FreeOwned decides what to free only from stringVal and matrixVal, so both start null.
nVariable::nVariable() :
    handle(InvalidHandle),
    type(Void),
    float4Val(),
    stringVal(nullptr),
    matrixVal(nullptr)
{
}

// Typed but empty. A Matrix variable built here has no matrix until SetMatrix, and GetMatrix
// asserts on it.
nVariable::nVariable(Type t, Handle h) :
    handle(h),
    type(t),
    float4Val(),
    stringVal(nullptr),
    matrixVal(nullptr)
{
}

// Delegating first stores the type, because each typed setter and getter asserts it.
nVariable::nVariable(Handle h, int val) :
    nVariable(Int, h)
{
    this->intVal = val;
}

nVariable::nVariable(Handle h, float val) :
    nVariable(Float, h)
{
    this->floatVal = val;
}

nVariable::nVariable(Handle h, const nFloat4& val) :
    nVariable(Float4, h)
{
    this->float4Val = val;
}

// SetVector4 asserts Vector4, which the delegated constructor has already stored.
nVariable::nVariable(Handle h, const vector4& val) :
    nVariable(Vector4, h)
{
    this->SetVector4(val);
}

nVariable::nVariable(Handle h, const char* str) :
    nVariable(String, h)
{
    this->SetString(str);
}

nVariable::nVariable(Handle h, const matrix44& val) :
    nVariable(Matrix, h)
{
    this->SetMatrix(val);
}

// Starts from the Void state so the assignment's asserts on stringVal and matrixVal see null
// pointers.
nVariable::nVariable(const nVariable& rhs) :
    nVariable()
{
    *this = rhs;
}

nVariable::~nVariable()
{
    this->FreeOwned();
}

// Plain-value types copy float4Val. Strings and matrices are deep-copied so each variable owns its
// own. The asserts require the target to own no string or matrix beforehand, so an existing
// variable must be cleared before it is reassigned. Handle and type are copied last.
nVariable& nVariable::operator=(const nVariable& rhs)
{
    if (this == &rhs)
    {
        return *this;
    }
    switch (rhs.type)
    {
    case Void:
    case Int:
    case Float:
    case Float4:
    case Object:
    case Reserved:
    case Vector4:
        this->FreeOwned();
        this->float4Val = rhs.float4Val;
        break;
    case String:
        n_assert(0 == this->stringVal);
        this->FreeOwned();
        this->stringVal = rhs.stringVal ? n_string_duplicate(rhs.stringVal) : nullptr;
        break;
    case Matrix:
        n_assert(0 == this->matrixVal);
        this->FreeOwned();
        this->matrixVal = rhs.matrixVal ? new matrix44(*rhs.matrixVal) : nullptr;
        break;
    default:
        n_assert(false);
        break;
    }
    this->handle = rhs.handle;
    this->type = rhs.type;
    return *this;
}

// Frees whatever string or matrix is held, whatever the type says, and nulls the pointers so a
// second call or the destructor does nothing.
void nVariable::FreeOwned()
{
    if (this->stringVal)
    {
        free(this->stringVal);
        this->stringVal = nullptr;
    }
    if (this->matrixVal)
    {
        delete this->matrixVal;
        this->matrixVal = nullptr;
    }
}

// Returns the variable to the default state: no value, Void type, InvalidHandle.
void nVariable::Clear()
{
    this->FreeOwned();
    this->float4Val = nFloat4();
    this->type = Void;
    this->handle = InvalidHandle;
}

// No setter changes the type; it is fixed by construction or assignment, and a mismatch fails the
// assert.
void nVariable::SetInt(int val)
{
    n_assert(Int == this->type);
    this->intVal = val;
}

int nVariable::GetInt() const
{
    n_assert(Int == this->type);
    return this->intVal;
}

void nVariable::SetFloat(float val)
{
    n_assert(Float == this->type);
    this->floatVal = val;
}

float nVariable::GetFloat() const
{
    n_assert(Float == this->type);
    return this->floatVal;
}

void nVariable::SetFloat4(const nFloat4& val)
{
    n_assert(Float4 == this->type);
    this->float4Val = val;
}

const nFloat4& nVariable::GetFloat4() const
{
    n_assert(Float4 == this->type);
    return this->float4Val;
}

// A Vector4 is stored component by component in float4Val, the same storage a Float4 uses.
void nVariable::SetVector4(const vector4& val)
{
    n_assert(Vector4 == this->type);
    this->float4Val.x = val.x;
    this->float4Val.y = val.y;
    this->float4Val.z = val.z;
    this->float4Val.w = val.w;
}

vector4 nVariable::GetVector4() const
{
    n_assert(Vector4 == this->type);
    return vector4(this->float4Val.x, this->float4Val.y, this->float4Val.z, this->float4Val.w);
}

// Duplicating before freeing keeps a call with this variable's own GetString() valid.
void nVariable::SetString(const char* str)
{
    n_assert(String == this->type);
    n_assert(str);
    char* copy = n_string_duplicate(str);
    if (this->stringVal)
    {
        free(this->stringVal);
    }
    this->stringVal = copy;
}

const char* nVariable::GetString() const
{
    n_assert(String == this->type);
    return this->stringVal;
}

void nVariable::SetObj(void* obj)
{
    n_assert(Object == this->type);
    this->objectVal = obj;
}

void* nVariable::GetObj() const
{
    n_assert(Object == this->type);
    return this->objectVal;
}

// Allocates only on the first set, for example after nVariable(Matrix, h); later sets assign into
// the existing matrix.
void nVariable::SetMatrix(const matrix44& val)
{
    n_assert(Matrix == this->type);
    if (this->matrixVal)
    {
        *this->matrixVal = val;
    }
    else
    {
        this->matrixVal = new matrix44(val);
    }
}

const matrix44& nVariable::GetMatrix() const
{
    n_assert(Matrix == this->type);
    n_assert(this->matrixVal);
    return *this->matrixVal;
}
