#ifndef N_SHADERARG_H
#define N_SHADERARG_H
//------------------------------------------------------------------------------
//  nShaderArg: one typed value for a shader parameter.
//
//  A texture argument keeps an nRef beside the value, so a texture that is
//  destroyed while an argument names it leaves an empty texture argument
//  behind instead of a dangling pointer. The argument holds no count on it.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "kernel/nref.h"
#include "kernel/ntypes.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector4.h"

class nTexture2;

class nShaderArg
{
public:
    /// Void
    nShaderArg();
    /// the type's zero value
    explicit nShaderArg(nShaderState::Type t);
    explicit nShaderArg(bool val);
    explicit nShaderArg(int val);
    explicit nShaderArg(float val);
    explicit nShaderArg(const nFloat4& val);
    explicit nShaderArg(const vector4& val);
    explicit nShaderArg(const matrix44& val);
    explicit nShaderArg(nTexture2* val);
    nShaderArg(const nShaderArg& rhs);
    nShaderArg& operator=(const nShaderArg& rhs);
    /// same type and value; textures by identity
    bool operator==(const nShaderArg& rhs) const;
    bool operator!=(const nShaderArg& rhs) const { return !(*this == rhs); }

    nShaderState::Type GetType() const { return this->type; }
    void SetBool(bool val);
    bool GetBool() const;
    void SetInt(int val);
    int GetInt() const;
    void SetFloat(float val);
    float GetFloat() const;
    void SetFloat4(const nFloat4& val);
    const nFloat4& GetFloat4() const;
    void SetVector4(const vector4& val);
    vector4 GetVector4() const;
    void SetMatrix44(const matrix44& val)
    {
        this->type = nShaderState::Matrix44;
        this->m = val;
    }
    const matrix44& GetMatrix44() const;
    /// null clears the reference and keeps the type Texture
    void SetTexture(nTexture2* val);
    /// null when the texture is gone or none was set
    nTexture2* GetTexture() const;

private:
    nShaderState::Type type;
    union
    {
        bool b;
        int i;
        float f;
        nFloat4 f4;
    };
    matrix44 m;
    nRef<nTexture2> tex;
};

#endif
