#ifndef N_D3D9SHADER_H
#define N_D3D9SHADER_H
//------------------------------------------------------------------------------
//  nD3D9Shader: a shader over an effect of the platform's effect layer,
//  compiled from an effect file (docs/effect-format.md) read through the
//  file server, with the gfx server's effect pool for shared parameters.
//
//  Loading compiles the file with the macros VS_PROFILE and PS_PROFILE (the
//  device's shader profiles); "#include" lines read through the file server
//  (nD3D9ShaderInclude). A file that cannot be read or compiled is a fatal
//  error with the compiler's text. The first technique that validates is
//  chosen on load.
//
//  Each effect variable named after a shader parameter gets a handle once
//  per load. Single values and textures set through the shader are cached:
//  setting a value equal to the cached one makes no effect call and counts
//  no render-state change. A lost device empties the cache, so every value
//  is set again afterwards.
//------------------------------------------------------------------------------
#include "gfx2/nshader2.h"
#include "kernel/nautoref.h"
#include "platform/gfx/effect/effect.h"

#include <memory>

class nD3D9Server;

class nD3D9Shader : public nShader2
{
public:
    nD3D9Shader();

    bool CanLoadAsync() const override;
    void OnLost() override;
    void OnRestored() override;

    bool HasTechnique(const char* t) const override;
    bool SetTechnique(const char* t) override;
    const char* GetTechnique() const override;
    int UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl) override;
    bool IsParameterUsed(nShaderState::Param p) override;
    bool IsParameterRead(nShaderState::Param p) override;
    void SetBool(nShaderState::Param p, bool val) override;
    void SetInt(nShaderState::Param p, int val) override;
    void SetFloat(nShaderState::Param p, float val) override;
    void SetVector4(nShaderState::Param p, const vector4& val) override;
    void SetVector3(nShaderState::Param p, const vector3& val) override;
    void SetFloat4(nShaderState::Param p, const nFloat4& val) override;
    void SetMatrix(nShaderState::Param p, const matrix44& val) override;
    void SetTexture(nShaderState::Param p, nTexture2* tex) override;
    void SetBoolArray(nShaderState::Param p, const bool* array, int count) override;
    void SetIntArray(nShaderState::Param p, const int* array, int count) override;
    void SetFloatArray(nShaderState::Param p, const float* array, int count) override;
    void SetFloat4Array(nShaderState::Param p, const nFloat4* array, int count) override;
    void SetVector4Array(nShaderState::Param p, const vector4* array, int count) override;
    void SetMatrixArray(nShaderState::Param p, const matrix44* array, int count) override;
    void SetMatrixPointerArray(nShaderState::Param p, const matrix44** array, int count) override;
    void SetParams(const nShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void CommitChanges() override;
    void EndPass() override;
    void End() override;

    /// the effect, null while unloaded
    platform::gfx::Effect* GetEffect() const { return this->effect.get(); }
    /// the current technique needs software vertex processing
    bool NeedsSoftwareVertexProcessing() const { return this->needsSoftwareVertexProcessing; }

protected:
    ~nD3D9Shader() override;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    typedef platform::gfx::Effect::ParamHandle Handle;

    /// chooses the first technique, with software vertex processing when
    /// only that validates
    void ValidateEffect();
    /// one handle per shader parameter the effect declares
    void UpdateParameterHandles();
    /// the handle of a parameter, null when the effect lacks it
    Handle ParamHandle(nShaderState::Param p) const;
    /// one value went to the effect
    void CountStateChange();

    nAutoRef<nD3D9Server> refGfxServer;
    std::unique_ptr<platform::gfx::Effect> effect;
    bool hasBeenValidated;
    bool didNotValidate;
    bool needsSoftwareVertexProcessing;
    /// the current technique's name
    nString techniqueName;
    Handle parameterHandles[nShaderState::NumParameters];
    /// the values last handed to the effect
    nShaderParams curParams;
};

#endif
