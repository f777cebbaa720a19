//------------------------------------------------------------------------------
//  nShaderArg
//------------------------------------------------------------------------------
#include "gfx2/nshaderarg.h"
#include "gfx2/ntexture2.h"

// Holds one shader argument as a tagged value: the type field says which stored value (b, i, f,
// f4, m or tex) is meaningful. Every setter writes its value and switches the type, and every
// getter asserts that the type matches. Vector4 values are stored as Float4, so either getter
// reads them back. Assignment copies only the field that the source's type selects, and equality
// compares that same field, so a Float4 argument and a Vector4 argument holding the same numbers
// compare equal.
nShaderArg::nShaderArg() :
    type(nShaderState::Void),
    f4{0.0f, 0.0f, 0.0f, 0.0f}
{
}

nShaderArg::nShaderArg(nShaderState::Type t) :
    type(t),
    f4{0.0f, 0.0f, 0.0f, 0.0f}
{
}

nShaderArg::nShaderArg(bool val) :
    nShaderArg()
{
    this->SetBool(val);
}

nShaderArg::nShaderArg(int val) :
    nShaderArg()
{
    this->SetInt(val);
}

nShaderArg::nShaderArg(float val) :
    nShaderArg()
{
    this->SetFloat(val);
}

nShaderArg::nShaderArg(const nFloat4& val) :
    nShaderArg()
{
    this->SetFloat4(val);
}

nShaderArg::nShaderArg(const vector4& val) :
    nShaderArg()
{
    this->SetVector4(val);
}

nShaderArg::nShaderArg(const matrix44& val) :
    nShaderArg()
{
    this->SetMatrix44(val);
}

nShaderArg::nShaderArg(nTexture2* val) :
    nShaderArg()
{
    this->SetTexture(val);
}

// Default construction runs first so that operator= finds a valid, empty texture reference to
// invalidate.
nShaderArg::nShaderArg(const nShaderArg& rhs) :
    nShaderArg()
{
    *this = rhs;
}

nShaderArg& nShaderArg::operator=(const nShaderArg& rhs)
{
    if (this == &rhs)
    {
        return *this;
    }
    this->type = rhs.type;
    // Dropped for every type, so the target keeps no texture from its former value unless the
    // source is itself a texture.
    this->tex.invalidate();
    switch (rhs.type)
    {
    case nShaderState::Void:
        break;
    case nShaderState::Bool:
        this->b = rhs.b;
        break;
    case nShaderState::Int:
        this->i = rhs.i;
        break;
    case nShaderState::Float:
        this->f = rhs.f;
        break;
    case nShaderState::Float4:
        this->f4 = rhs.f4;
        break;
    case nShaderState::Matrix44:
        this->m = rhs.m;
        break;
    case nShaderState::Texture:
        this->tex = rhs.tex;
        break;
    // Only the listed types are valid; any other type value ends the program.
    default:
        n_fatal_error("nShaderArg::operator=(): Invalid argument type!");
    }
    return *this;
}

bool nShaderArg::operator==(const nShaderArg& rhs) const
{
    // Arguments of different types are never equal, even when they hold the same number, for
    // example an Int 1 and a Float 1.0.
    if (this->type != rhs.type)
    {
        return false;
    }
    switch (this->type)
    {
    case nShaderState::Void:
        return true;
    case nShaderState::Bool:
        return this->b == rhs.b;
    case nShaderState::Int:
        return this->i == rhs.i;
    case nShaderState::Float:
        // Exact float comparison: 0.0 equals -0.0, and a NaN never equals anything, not even
        // itself.
        return this->f == rhs.f;
    case nShaderState::Float4:
        return (this->f4.x == rhs.f4.x) && (this->f4.y == rhs.f4.y) && (this->f4.z == rhs.f4.z) &&
               (this->f4.w == rhs.f4.w);
    case nShaderState::Matrix44:
        for (int r = 0; r < 4; r++)
        {
            for (int c = 0; c < 4; c++)
            {
                if (this->m.m[r][c] != rhs.m.m[r][c])
                {
                    return false;
                }
            }
        }
        return true;
    case nShaderState::Texture:
        // Compares texture identity by pointer, not texture contents.
        return this->tex.get_unsafe() == rhs.tex.get_unsafe();
    default:
        n_fatal_error("nShaderArg::operator==(): Invalid nShaderArg type!");
    }
}

void nShaderArg::SetBool(bool val)
{
    this->type = nShaderState::Bool;
    this->b = val;
}

bool nShaderArg::GetBool() const
{
    n_assert(nShaderState::Bool == this->type);
    return this->b;
}

void nShaderArg::SetInt(int val)
{
    this->type = nShaderState::Int;
    this->i = val;
}

int nShaderArg::GetInt() const
{
    n_assert(nShaderState::Int == this->type);
    return this->i;
}

void nShaderArg::SetFloat(float val)
{
    this->type = nShaderState::Float;
    this->f = val;
}

float nShaderArg::GetFloat() const
{
    n_assert(nShaderState::Float == this->type);
    return this->f;
}

void nShaderArg::SetFloat4(const nFloat4& val)
{
    this->type = nShaderState::Float4;
    this->f4 = val;
}

const nFloat4& nShaderArg::GetFloat4() const
{
    n_assert(nShaderState::Float4 == this->type);
    return this->f4;
}

// After this call the type is Float4, so GetFloat4 and GetVector4 both succeed, while a Vector4
// type never appears.
void nShaderArg::SetVector4(const vector4& val)
{
    this->SetFloat4(nFloat4{val.x, val.y, val.z, val.w});
}

vector4 nShaderArg::GetVector4() const
{
    const nFloat4& v = this->GetFloat4();
    return vector4(v.x, v.y, v.z, v.w);
}

const matrix44& nShaderArg::GetMatrix44() const
{
    n_assert(nShaderState::Matrix44 == this->type);
    return this->m;
}

void nShaderArg::SetTexture(nTexture2* val)
{
    this->type = nShaderState::Texture;
    // Holds a reference to the texture instead of a copy; GetTexture returns the same pointer.
    this->tex.set(val);
}

nTexture2* nShaderArg::GetTexture() const
{
    n_assert(nShaderState::Texture == this->type);
    return this->tex.get_unsafe();
}
