//------------------------------------------------------------------------------
//  nArg: typed script argument.
//------------------------------------------------------------------------------
#include "kernel/narg.h"
#include "mathlib/matrix.h"

#include <cstdlib>
#include <cstring>

// A new argument is Void and owns nothing; l and listLen are zeroed the same way Clear leaves
// them.
nArg::nArg() : type(Void), l(nullptr), listLen(0)
{
}

// Starting as Void means Copy's Clear has nothing to free before the copy is made.
nArg::nArg(const nArg& rhs) : type(Void), l(nullptr), listLen(0)
{
    this->Copy(rhs);
}

nArg::~nArg()
{
    this->Clear();
}

nArg& nArg::operator=(const nArg& rhs)
{
    // Self-assignment is skipped.
    if (this != &rhs)
    {
        this->Copy(rhs);
    }
    return *this;
}

// Releases only the storage this argument owns: a string allocated by n_string_duplicate (hence
// free), a list array from new[] and a heap matrix. Other types hold values or a borrowed object
// pointer.
void nArg::Clear()
{
    switch (this->type)
    {
    case String:
        free(this->s);
        break;
    case List:
        // delete[] destroys the elements from the last to the first
        delete[] this->l;
        break;
    case Matrix44:
        delete this->m44;
        break;
    default:
        break;
    }
    // Resetting to Void lets any setter run next, since each setter asserts Void or its own type.
    this->type = Void;
    this->l = nullptr;
    this->listLen = 0;
}

void nArg::Copy(const nArg& rhs)
{
    // When the types match, the old storage is kept so the setter can reuse it (SetM44 copies in
    // place, SetS frees the old text). Otherwise Clear is needed first, because the setters reject
    // a different type.
    if (this->type != rhs.type)
    {
        this->Clear();
    }
    switch (rhs.type)
    {
    case Void:
        break;
    case Int:
        this->SetI(rhs.i);
        break;
    case Float:
        this->SetF(rhs.f);
        break;
    case Bool:
        this->SetB(rhs.b);
        break;
    case Object:
        this->SetO(rhs.o);
        break;
    case String:
        this->SetS(rhs.s);
        break;
    case Float4:
        this->SetF4(rhs.f4);
        break;
    case Matrix44:
        n_assert(rhs.m44);
        this->SetM44(rhs.m44);
        break;
    // Deep copy: each element is copied recursively into a fresh array that this argument then
    // owns. An empty list becomes a null pointer with length 0.
    case List:
    {
        nArg* copy = nullptr;
        if (rhs.listLen > 0)
        {
            copy = new nArg[rhs.listLen];
            for (int idx = 0; idx < rhs.listLen; idx++)
            {
                copy[idx].Copy(rhs.l[idx]);
            }
        }
        this->SetL(copy, rhs.listLen);
        break;
    }
    }
}

// Resets to the zero value of the type named by a prototype letter. Unrecognised letters,
// including 'v', leave the argument unchanged; Float4 and Matrix44 have no letter here.
void nArg::Reset(char typeLetter)
{
    switch (typeLetter)
    {
    case 'b':
        this->Clear();
        this->SetB(false);
        break;
    case 'f':
        this->Clear();
        this->SetF(0.0f);
        break;
    case 'i':
        this->Clear();
        this->SetI(0);
        break;
    case 'l':
        this->Clear();
        this->SetL(nullptr, 0);
        break;
    case 'o':
        this->Clear();
        this->SetO(nullptr);
        break;
    case 's':
        this->Clear();
        this->SetS(nullptr);
        break;
    default:
        break;
    }
}

// The type must already be set, for example by Reset from a prototype, because it decides what is
// read from the list. Int, Float, Bool and Object are written directly, strings are duplicated via
// SetS, and Float4 reads four floats through a pointer. Lists cannot be passed this way.
void nArg::SetFromVaList(va_list* args)
{
    // variadic promotion rules: float arrives as double, bool as int, and
    // pointers have their full width
    switch (this->type)
    {
    case Int:
        this->i = va_arg(*args, int);
        break;
    case Float:
        this->f = float(va_arg(*args, double));
        break;
    case String:
        this->SetS(va_arg(*args, const char*));
        break;
    case Bool:
        this->b = (va_arg(*args, int) != 0);
        break;
    case Object:
        this->o = va_arg(*args, nObject*);
        break;
    case Float4:
    {
        const float* f4p = va_arg(*args, const float*);
        n_assert(f4p);
        nFloat4 val = {f4p[0], f4p[1], f4p[2], f4p[3]};
        this->f4 = val;
        break;
    }
    case Matrix44:
    {
        const matrix44* mat = va_arg(*args, const matrix44*);
        n_assert(mat);
        this->SetM44(mat);
        break;
    }
    case List:
        n_assert(0);
        break;
    case Void:
        break;
    }
}

// Every setter accepts only Void or its own type, so changing an argument's type needs Clear
// first. Every getter asserts the stored type.
void nArg::SetI(int val)
{
    n_assert((Void == this->type) || (Int == this->type));
    this->type = Int;
    this->i = val;
}

int nArg::GetI() const
{
    n_assert(Int == this->type);
    return this->i;
}

void nArg::SetF(float val)
{
    n_assert((Void == this->type) || (Float == this->type));
    this->type = Float;
    this->f = val;
}

float nArg::GetF() const
{
    n_assert(Float == this->type);
    return this->f;
}

void nArg::SetB(bool val)
{
    n_assert((Void == this->type) || (Bool == this->type));
    this->type = Bool;
    this->b = val;
}

bool nArg::GetB() const
{
    n_assert(Bool == this->type);
    return this->b;
}

// A null value leaves the type as String with a null text.
void nArg::SetS(const char* val)
{
    n_assert((Void == this->type) || (String == this->type));
    // duplicate before freeing: the text may be our own
    char* copy = val ? n_string_duplicate(val) : nullptr;
    if (String == this->type)
    {
        free(this->s);
    }
    this->type = String;
    this->s = copy;
}

const char* nArg::GetS() const
{
    n_assert(String == this->type);
    return this->s;
}

void nArg::SetO(nObject* val)
{
    n_assert((Void == this->type) || (Object == this->type));
    this->type = Object;
    this->o = val;
}

nObject* nArg::GetO() const
{
    n_assert(Object == this->type);
    return this->o;
}

// The argument takes ownership of the array and later releases it with delete[], so the array must
// come from new[]. Passing the array it already holds only changes the length, because Clear would
// otherwise free the very array being stored.
void nArg::SetL(nArg* list, int num)
{
    n_assert((Void == this->type) || (List == this->type));
    n_assert(num >= 0);
    if (List == this->type && list == this->l)
    {
        this->listLen = num;
        return;
    }
    this->Clear();
    this->type = List;
    this->l = list;
    this->listLen = num;
}

// The array stays owned by this argument; the caller receives the pointer and the length as the
// return value.
int nArg::GetL(nArg*& list) const
{
    n_assert(List == this->type);
    list = this->l;
    return this->listLen;
}

void nArg::SetF4(const nFloat4& val)
{
    n_assert((Void == this->type) || (Float4 == this->type));
    this->type = Float4;
    this->f4 = val;
}

const nFloat4& nArg::GetF4() const
{
    n_assert(Float4 == this->type);
    return this->f4;
}

// An existing matrix is overwritten in place; otherwise a heap copy is made that this argument
// owns until Clear.
void nArg::SetM44(const matrix44* val)
{
    n_assert((Void == this->type) || (Matrix44 == this->type));
    n_assert(val);
    if (Matrix44 == this->type)
    {
        *this->m44 = *val;
    }
    else
    {
        this->type = Matrix44;
        this->m44 = new matrix44(*val);
    }
}

const matrix44* nArg::GetM44() const
{
    n_assert(Matrix44 == this->type);
    return this->m44;
}
