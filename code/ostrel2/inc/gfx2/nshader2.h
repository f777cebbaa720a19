#ifndef N_SHADER2_H
#define N_SHADER2_H
//------------------------------------------------------------------------------
//  nShader2: an effect resource with its techniques and named parameters.
//
//  The base answers every call with nothing (false, 0); the device's shader
//  class does the work. Drawing code makes a shader current on the gfx
//  server, then Begin() reports the number of passes, and each pass runs
//  between BeginPass() and EndPass(); End() closes the effect.
//
//  Values are set by parameter (nShaderState); a parameter the effect does
//  not declare is skipped. Single values and textures are cached, so
//  setting a value the effect already has costs nothing.
//------------------------------------------------------------------------------
#include "gfx2/ninstancestream.h"
#include "gfx2/nshaderparams.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"
#include "resource/nresource.h"

class nTexture2;

class nShader2 : public nResource
{
public:
    nShader2();

    virtual bool HasTechnique(const char* t) const;
    virtual bool SetTechnique(const char* t);
    /// the current technique's name, null without one
    virtual const char* GetTechnique() const;
    /// appends the shader's per-instance parameters; the number appended
    virtual int UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl);
    /// the effect has a variable of that parameter's name
    virtual bool IsParameterUsed(nShaderState::Param p);
    /// a program reads the parameter (for a shared one: a program of any
    /// effect sharing it), so a value set there matters
    virtual bool IsParameterRead(nShaderState::Param p);
    virtual void SetBool(nShaderState::Param p, bool val);
    virtual void SetInt(nShaderState::Param p, int val);
    virtual void SetFloat(nShaderState::Param p, float val);
    virtual void SetVector4(nShaderState::Param p, const vector4& val);
    /// w becomes 1
    virtual void SetVector3(nShaderState::Param p, const vector3& val);
    virtual void SetFloat4(nShaderState::Param p, const nFloat4& val);
    virtual void SetMatrix(nShaderState::Param p, const matrix44& val);
    /// null unbinds
    virtual void SetTexture(nShaderState::Param p, nTexture2* tex);
    virtual void SetBoolArray(nShaderState::Param p, const bool* array, int count);
    virtual void SetIntArray(nShaderState::Param p, const int* array, int count);
    virtual void SetFloatArray(nShaderState::Param p, const float* array, int count);
    virtual void SetFloat4Array(nShaderState::Param p, const nFloat4* array, int count);
    virtual void SetVector4Array(nShaderState::Param p, const vector4* array, int count);
    virtual void SetMatrixArray(nShaderState::Param p, const matrix44* array, int count);
    virtual void SetMatrixPointerArray(nShaderState::Param p, const matrix44** array, int count);
    /// hands over every argument of the set that differs from the last one
    virtual void SetParams(const nShaderParams& params);
    /// with saveState false the device state is left as the passes set it;
    /// the number of passes
    virtual int Begin(bool saveState);
    virtual void BeginPass(int pass);
    virtual void CommitChanges();
    virtual void EndPass();
    virtual void End();

protected:
    ~nShader2() override;
};

#endif
