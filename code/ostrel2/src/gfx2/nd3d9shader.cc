//------------------------------------------------------------------------------
//  nD3D9Shader
//------------------------------------------------------------------------------
#include "gfx2/nd3d9shader.h"
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9shaderinclude.h"
#include "gfx2/nd3d9texture.h"
#include "gfx2/nd3d9trace.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/effect/effectpool.h"

#include <string>
#include <vector>

// Registers nD3D9Shader with the kernel as a subclass of nshader2.
N_IMPLEMENT_CLASS(nD3D9Shader, "nshader2")

using namespace platform::gfx;

namespace
{
/// the profile name of an encoded shader version, empty below 1.1
nString ProfileName(const char* prefix, uint32_t version)
{
    // Bits 8..15 hold the major and bits 0..7 the minor version. For example, 0x0300 with prefix
    // "ps" gives "ps_3_0", while version 1.0 or 0 gives an empty name.
    const uint32_t major = (version >> 8) & 0xff;
    const uint32_t minor = version & 0xff;
    nString name;
    if (major > 1 || (1 == major && minor >= 1))
    {
        name.Format("%s_%u_%u", prefix, major, minor);
    }
    return name;
}

/// the texture a loaded engine texture gives the effect
BaseTexture* DeviceTexture(nTexture2* tex)
{
    // A null or not-yet-loaded texture gives null, which clears the effect's texture slot.
    if (!tex || !tex->IsLoaded())
    {
        return nullptr;
    }
    return static_cast<nD3D9Texture*>(tex)->GetBaseTexture();
}
}

nD3D9Shader::nD3D9Shader() :
    refGfxServer("/sys/servers/gfx"),
    hasBeenValidated(false),
    didNotValidate(false),
    needsSoftwareVertexProcessing(false)
{
    // All handles start null, meaning no parameter is used until UpdateParameterHandles maps them.
    for (Handle& h : this->parameterHandles)
    {
        h = nullptr;
    }
}

nD3D9Shader::~nD3D9Shader()
{
    // A loaded shader unloads itself so that its effect is released and the server no longer holds
    // it as current shader.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nD3D9Shader::CanLoadAsync() const
{
    // Always false, so this shader is never loaded asynchronously.
    return false;
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

bool nD3D9Shader::LoadResource()
{
    // Expects an unloaded shader with no effect, and a device that already exists.
    n_assert(!this->IsLoaded());
    n_assert(!this->effect);
    nD3D9Server* gfxServer = this->refGfxServer.get();
    Device* d3d9Dev = gfxServer->GetD3DDevice();
    n_assert(d3d9Dev);

    // the whole file through the file server
    nFileServer2* fileServer = nFileServer2::Instance();
    const nString mangledPath = fileServer->ManglePath(this->GetFilename());
    nFile* file = fileServer->NewFileObject();
    // an undefined assign mangles to nothing
    if (mangledPath.IsEmpty() || !file->Open(mangledPath, "r"))
    {
        file->Release();
        // A missing file is fatal. The message shows the unmangled name when mangling gave
        // nothing.
        n_fatal_error("nD3D9Shader: could not load shader file '%s'!",
                      mangledPath.IsEmpty() ? this->GetFilename().Get() : mangledPath.Get());
    }
    const int size = file->GetSize();
    // A size of 0 or less gives an empty buffer and no read, and a short read keeps only the bytes
    // read, so the effect compiles from whatever text arrived.
    std::vector<char> buffer(size_t(size > 0 ? size : 0));
    const int read = size > 0 ? file->Read(buffer.data(), size) : 0;
    file->Close();
    file->Release();
    const std::string text(buffer.data(), size_t(read > 0 ? read : 0));

    // Includes resolve against the shader file's own directory.
    nString dir = mangledPath.UpToLastSeparator();
    dir.StripTrailingSlash();
    nD3D9ShaderInclude include(dir);
    EffectPool* effectPool = gfxServer->GetEffectPool();
    n_assert(effectPool);

    const Caps& caps = gfxServer->GetDevCaps();
    // The device caps decide the profiles, which the effect source sees as VS_PROFILE and
    // PS_PROFILE. Caps below 1.1 fall back to 2.0.
    nString vsProfile = ProfileName("vs", caps.vertexShaderVersion);
    nString psProfile = ProfileName("ps", caps.pixelShaderVersion);
    if (vsProfile.IsEmpty())
    {
        n_log_print("Invalid Vertex Shader profile! Fallback to vs_2_0!\n");
        vsProfile = "vs_2_0";
    }
    if (psProfile.IsEmpty())
    {
        n_log_print("Invalid Pixel Shader profile! Fallback to ps_2_0!\n");
        psProfile = "ps_2_0";
    }
    n_log_print("Shader profiles: %s %s\n", vsProfile.Get(), psProfile.Get());

    const std::vector<EffectMacro> macros = {{"VS_PROFILE", vsProfile.Get()}, {"PS_PROFILE", psProfile.Get()}};
    std::string errors;
    // Every effect is created in the server's effect pool, with the macros and the include handler
    // above.
    this->effect = Effect::Create(d3d9Dev, text, mangledPath.Get(), macros, &include, effectPool, &errors);
    // The server is told of the change before the failure check.
    gfxServer->EffectsChanged();
    if (!this->effect)
    {
        n_fatal_error("nD3D9Shader: failed to load fx file '%s' with:\n\n%s\n", mangledPath.Get(),
                      errors.empty() ? "No D3DX error message." : errors.c_str());
    }
    // The flags are reset because ValidateEffect asserts that it has not yet run.
    this->hasBeenValidated = false;
    this->didNotValidate = false;
    // The state becomes Valid before validation, which picks a technique and maps the parameter
    // handles.
    this->SetState(Valid);
    this->ValidateEffect();
    return true;
}

void nD3D9Shader::UnloadResource()
{
    n_assert(this->IsLoaded());
    n_assert(this->effect);
    nD3D9Server* gfxServer = this->refGfxServer.get();
    n_assert(gfxServer->GetD3DDevice());
    if (gfxServer->GetShader() == this)
    {
        // If the server still uses this shader as current, it is detached before the effect is
        // released.
        gfxServer->SetShader(nullptr);
    }
    this->effect.reset();
    gfxServer->EffectsChanged();
    this->techniqueName.Clear();
    // Handles and cached values are cleared, so a reload starts with nothing mapped and every
    // value is sent again.
    for (Handle& h : this->parameterHandles)
    {
        h = nullptr;
    }
    this->curParams.Clear();
    this->SetState(Unloaded);
}

void nD3D9Shader::ValidateEffect()
{
    n_assert(!this->hasBeenValidated);
    n_assert(this->effect);
    nD3D9Server* gfxServer = this->refGfxServer.get();
    n_assert(gfxServer->GetD3DDevice());

    // The server's software-processing flag is saved and forced off so hardware processing is
    // tried first; it is restored at the end.
    const bool softwareProcessing = gfxServer->GetSoftwareProcessing();
    gfxServer->SetSoftwareProcessing(false);
    Effect::TechniqueHandle technique = nullptr;
    // If no technique validates in hardware, software processing is tried. Either outcome is only
    // logged, and loading goes on.
    if (Failed(this->effect->FindNextValidTechnique(nullptr, &technique)))
    {
        gfxServer->SetSoftwareProcessing(true);
        if (Succeeded(this->effect->FindNextValidTechnique(nullptr, &technique)))
        {
            n_log_print("nD3D9Shader() info: shader '%s' needs software vertex processing\n",
                        this->GetFilename().Get());
        }
        else
        {
            n_log_print("nD3D9Shader() warning: shader '%s' did not validate!\n", this->GetFilename().Get());
        }
    }
    EffectTechniqueInfo info;
    // The effect's first technique is then made current through SetTechnique, which also decides
    // needsSoftwareVertexProcessing.
    if (Succeeded(this->effect->GetTechniqueDesc(this->effect->GetTechnique(0), &info)))
    {
        this->SetTechnique(info.name.c_str());
    }
    // Set before the handles are mapped; Begin checks it to skip a second validation.
    this->hasBeenValidated = true;
    this->UpdateParameterHandles();
    gfxServer->SetSoftwareProcessing(softwareProcessing);
}

void nD3D9Shader::UpdateParameterHandles()
{
    for (Handle& h : this->parameterHandles)
    {
        h = nullptr;
    }
    const EffectInfo info = this->effect->GetDesc();
    for (int i = 0; i < info.parameters; i++)
    {
        Handle h = this->effect->GetParameter(i);
        n_assert(nullptr != h);
        EffectParameterInfo desc;
        Result hr = this->effect->GetParameterDesc(h, &desc);
        if (Failed(hr))
        {
            n_dxtrace(hr, "GetParameterDesc() failed in UpdateParameterHandles()");
            continue;
        }
        // Names are matched to engine parameters, and effect parameters with unknown names are
        // ignored. If two effect parameters map to the same engine parameter, the later handle
        // wins.
        const nShaderState::Param p = nShaderState::StringToParam(desc.name.c_str());
        if (nShaderState::InvalidParameter != p)
        {
            this->parameterHandles[p] = h;
        }
    }
}

//------------------------------------------------------------------------------
//  Device loss
//------------------------------------------------------------------------------

void nD3D9Shader::OnLost()
{
    // Lost and restored must alternate; each asserts that the other came last.
    n_assert(Lost != this->GetState());
    n_assert(this->effect);
    this->effect->OnLostDevice();
    this->SetState(Lost);
    // the device forgot the values: all of them go again
    this->curParams.Clear();
}

void nD3D9Shader::OnRestored()
{
    n_assert(Lost == this->GetState());
    n_assert(this->effect);
    // The effect gets its device resources back. Values are resent on the next set, since OnLost
    // emptied the cache.
    this->effect->OnResetDevice();
    this->SetState(Valid);
}

//------------------------------------------------------------------------------
//  Techniques
//------------------------------------------------------------------------------

bool nD3D9Shader::HasTechnique(const char* t) const
{
    n_assert(t);
    n_assert(this->effect);
    // Unlike SetTechnique, a missing name just gives false.
    return nullptr != this->effect->GetTechniqueByName(t);
}

bool nD3D9Shader::SetTechnique(const char* t)
{
    n_assert(t);
    n_assert(this->effect);
    Effect::TechniqueHandle technique = this->effect->GetTechniqueByName(t);
    if (!technique)
    {
        // A missing technique is fatal.
        n_fatal_error("nD3D9Shader::SetTechnique(%s): technique not found in shader file %s!\n", t,
                      this->GetFilename().Get());
    }
    // Software processing is needed only when the server emulates vertex shaders and the
    // technique's first pass has a vertex shader. Begin and every pass call apply this flag.
    this->needsSoftwareVertexProcessing = false;
    if (this->refGfxServer->AreVertexShadersEmulated())
    {
        Effect::PassHandle pass = this->effect->GetPass(technique, 0);
        n_assert(nullptr != pass);
        EffectPassInfo passInfo;
        Result hr = this->effect->GetPassDesc(pass, &passInfo);
        n_assert(Succeeded(hr));
        this->needsSoftwareVertexProcessing = passInfo.hasVertexShader;
    }
    // techniqueName changes only on success, so after a failure GetTechnique still names the
    // previous technique.
    if (Succeeded(this->effect->SetTechnique(technique)))
    {
        this->techniqueName = t;
        return true;
    }
    n_log_print("nD3D9Shader::SetTechnique(%s) on shader %s failed!\n", t, this->GetFilename().Get());
    return false;
}

const char* nD3D9Shader::GetTechnique() const
{
    n_assert(this->effect);
    // An empty name, as before any technique is set, gives null.
    return this->techniqueName.IsEmpty() ? nullptr : this->techniqueName.Get();
}

int nD3D9Shader::UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl)
{
    n_assert(this->effect);
    int added = 0;
    const EffectInfo info = this->effect->GetDesc();
    for (int i = 0; i < info.parameters; i++)
    {
        Handle h = this->effect->GetParameter(i);
        n_assert(nullptr != h);
        const EffectAnnotationDesc* annotation = this->effect->GetAnnotationByName(h, "Instance");
        // Only parameters carrying a bool annotation named Instance that is true count as instance
        // data.
        if (!annotation || annotation->type != EffectAnnotationType::Bool || 0 == annotation->intValue)
        {
            continue;
        }
        nShaderState::Param param = nShaderState::InvalidParameter;
        // The engine parameter is found by looking the handle up in parameterHandles. An instance
        // parameter whose name maps to no engine parameter fails the assert.
        for (int p = 0; p < nShaderState::NumParameters; p++)
        {
            if (this->parameterHandles[p] == h)
            {
                param = nShaderState::Param(p);
                break;
            }
        }
        n_assert(nShaderState::InvalidParameter != param);
        EffectParameterInfo desc;
        Result hr = this->effect->GetParameterDesc(h, &desc);
        if (Failed(hr))
        {
            n_dxtrace(hr, "GetDesc() failed on effect");
            continue;
        }
        nShaderState::Type type = nShaderState::Void;
        // Float2 and Float3 widen to Float4 in the stream. Any type other than float, float
        // vectors and 4x4 matrices is fatal.
        switch (desc.type)
        {
        case EffectParamType::Float: type = nShaderState::Float; break;
        case EffectParamType::Float2:
        case EffectParamType::Float3:
        case EffectParamType::Float4: type = nShaderState::Float4; break;
        case EffectParamType::Float4x4: type = nShaderState::Matrix44; break;
        default:
            n_fatal_error("nShader2: Invalid data type for instance parameter '%s' in shader '%s'!",
                          desc.name.c_str(), this->GetFilename().Get());
        }
        // Parameters already in decl are not added twice. For example, a decl holding one of two
        // marked parameters gains one component and 1 is returned.
        bool present = false;
        for (int c = 0; c < decl.Size(); c++)
        {
            if (decl[c].GetParam() == param)
            {
                present = true;
                break;
            }
        }
        if (!present)
        {
            decl.Append(nInstanceStream::Component(type, param));
            added++;
        }
    }
    return added;
}

//------------------------------------------------------------------------------
//  Parameters
//------------------------------------------------------------------------------

nD3D9Shader::Handle nD3D9Shader::ParamHandle(nShaderState::Param p) const
{
    n_assert(this->effect && (p < nShaderState::NumParameters));
    // Null means the effect does not declare p.
    return this->parameterHandles[p];
}

void nD3D9Shader::CountStateChange()
{
    this->refGfxServer->CountRenderStateChange();
}

bool nD3D9Shader::IsParameterUsed(nShaderState::Param p)
{
    n_assert(p < nShaderState::NumParameters);
    // True when the effect declares p. IsParameterRead instead asks the effect whether it reads p,
    // and gives false when no effect is loaded.
    return nullptr != this->parameterHandles[p];
}

bool nD3D9Shader::IsParameterRead(nShaderState::Param p)
{
    n_assert(p < nShaderState::NumParameters);
    return this->effect && this->effect->IsParameterRead(this->parameterHandles[p]);
}

void nD3D9Shader::SetBool(nShaderState::Param p, bool val)
{
    Handle h = this->ParamHandle(p);
    // The value is cached even when the effect lacks p, and the change is counted either way. A
    // missing handle counts as success.
    this->curParams.SetArg(p, nShaderArg(val));
    Result hr = !h ? Result::Ok : this->effect->SetBool(h, val);
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetBool() on shader failed!");
    }
}

void nD3D9Shader::SetInt(nShaderState::Param p, int val)
{
    Handle h = this->ParamHandle(p);
    // As in SetBool, the value is cached first and sent only if the effect declares p.
    this->curParams.SetArg(p, nShaderArg(val));
    Result hr = !h ? Result::Ok : this->effect->SetInt(h, val);
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetInt() on shader failed!");
    }
}

void nD3D9Shader::SetFloat(nShaderState::Param p, float val)
{
    Handle h = this->ParamHandle(p);
    this->curParams.SetArg(p, nShaderArg(val));
    Result hr = !h ? Result::Ok : this->effect->SetFloat(h, val);
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetFloat() on shader failed!");
    }
}

void nD3D9Shader::SetVector4(nShaderState::Param p, const vector4& val)
{
    Handle h = this->ParamHandle(p);
    this->curParams.SetArg(p, nShaderArg(val));
    // Copied into a plain array of four floats in x, y, z, w order.
    const float v[4] = {val.x, val.y, val.z, val.w};
    Result hr = !h ? Result::Ok : this->effect->SetVector(h, v);
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetVector() on shader failed!");
    }
}

void nD3D9Shader::SetVector3(nShaderState::Param p, const vector3& val)
{
    // The w component is set to 1.
    this->SetVector4(p, vector4(val.x, val.y, val.z, 1.0f));
}

void nD3D9Shader::SetFloat4(nShaderState::Param p, const nFloat4& val)
{
    this->SetVector4(p, vector4(val.x, val.y, val.z, val.w));
}

void nD3D9Shader::SetMatrix(nShaderState::Param p, const matrix44& val)
{
    Handle h = this->ParamHandle(p);
    // Cached as a matrix, then passed to the effect as a pointer to its 16 floats.
    this->curParams.SetMatrix44(p, val);
    Result hr = !h ? Result::Ok : this->effect->SetMatrix(h, &val.m[0][0]);
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetMatrix() on shader failed!");
    }
}

void nD3D9Shader::SetTexture(nShaderState::Param p, nTexture2* tex)
{
    Handle h = this->ParamHandle(p);
    if (tex)
    {
        // A texture whose unique id matches the cached one is not sent again, and no texture
        // change is counted.
        if (this->curParams.IsParameterValid(p))
        {
            const nShaderArg& cur = this->curParams.GetArg(p);
            if (nShaderState::Texture == cur.GetType() && cur.GetTexture() &&
                cur.GetTexture()->GetUniqueId() == tex->GetUniqueId())
            {
                return;
            }
        }
        this->curParams.SetArg(p, nShaderArg(tex));
        Result hr = !h ? Result::Ok : this->effect->SetTexture(h, DeviceTexture(tex));
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetTexture() on shader failed!");
        }
    }
    else
    {
        // Null is cached as an empty texture argument, so any later non-null texture differs from
        // it and is sent.
        this->curParams.SetArg(p, nShaderArg(nShaderState::Texture));
        Result hr = !h ? Result::Ok : this->effect->SetTexture(h, nullptr);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetTexture(0) on shader failed!");
        }
    }
    // Texture sets count as texture changes, not as render state changes.
    this->refGfxServer->CountTextureChange();
}

void nD3D9Shader::SetBoolArray(nShaderState::Param p, const bool* array, int count)
{
    // Array values are not cached, so neither SetParams nor the texture check sees them.
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetBoolArray(h, array, uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetBoolArray() on shader failed!");
    }
}

void nD3D9Shader::SetIntArray(nShaderState::Param p, const int* array, int count)
{
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetIntArray(h, array, uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetIntArray() on shader failed!");
    }
}

void nD3D9Shader::SetFloatArray(nShaderState::Param p, const float* array, int count)
{
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetFloatArray(h, array, uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetFloatArray() on shader failed!");
    }
}

void nD3D9Shader::SetFloat4Array(nShaderState::Param p, const nFloat4* array, int count)
{
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetVectorArray(h, &array[0].x, uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetVectorArray() on shader failed!");
    }
}

void nD3D9Shader::SetVector4Array(nShaderState::Param p, const vector4* array, int count)
{
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetVectorArray(h, &array[0].x, uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetVectorArray() on shader failed!");
    }
}

void nD3D9Shader::SetMatrixArray(nShaderState::Param p, const matrix44* array, int count)
{
    Handle h = this->ParamHandle(p);
    Result hr = !h ? Result::Ok : this->effect->SetMatrixArray(h, &array[0].m[0][0], uint32_t(count));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetMatrixArray() on shader failed!");
    }
}

void nD3D9Shader::SetMatrixPointerArray(nShaderState::Param p, const matrix44** array, int count)
{
    Handle h = this->ParamHandle(p);
    // Builds one pointer per matrix to its first float; a count of 0 or less gives an empty list.
    std::vector<const float*> rows(size_t(count > 0 ? count : 0));
    for (size_t i = 0; i < rows.size(); i++)
    {
        rows[i] = &array[i]->m[0][0];
    }
    Result hr = !h ? Result::Ok : this->effect->SetMatrixPointerArray(h, rows.data(), uint32_t(rows.size()));
    this->CountStateChange();
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetMatrixPointerArray() on shader failed!");
    }
}

void nD3D9Shader::SetParams(const nShaderParams& params)
{
    n_assert(this->effect);
    const int num = params.GetNumValidParams();
    for (int i = 0; i < num; i++)
    {
        const nShaderState::Param p = params.GetParamByIndex(i);
        Handle h = this->parameterHandles[p];
        const nShaderArg& arg = params.GetArgByIndex(i);
        // Parameters the effect lacks and Void arguments are skipped and, unlike with the single
        // setters, are not cached.
        if (!h || nShaderState::Void == arg.GetType())
        {
            continue;
        }
        // A value equal to the cached one is not sent again. OnLost and UnloadResource empty the
        // cache, which forces a full resend.
        if (this->curParams.IsParameterValid(p) && this->curParams.GetArg(p) == arg)
        {
            continue;
        }
        this->curParams.SetArg(p, arg);
        Result hr = Result::Ok;
        switch (arg.GetType())
        {
        case nShaderState::Bool: hr = this->effect->SetBool(h, arg.GetBool()); break;
        case nShaderState::Int: hr = this->effect->SetInt(h, arg.GetInt()); break;
        case nShaderState::Float: hr = this->effect->SetFloat(h, arg.GetFloat()); break;
        case nShaderState::Float4: hr = this->effect->SetVector(h, &arg.GetFloat4().x); break;
        case nShaderState::Matrix44: hr = this->effect->SetMatrix(h, &arg.GetMatrix44().m[0][0]); break;
        case nShaderState::Texture: hr = this->effect->SetTexture(h, DeviceTexture(arg.GetTexture())); break;
        default: break;
        }
        this->CountStateChange();
        if (Failed(hr))
        {
            n_dxtrace(hr, "Failed to set shader parameter in nD3D9Shader::SetParams");
        }
    }
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------

int nD3D9Shader::Begin(bool saveState)
{
    n_assert(this->effect);
    if (!this->hasBeenValidated)
    {
        // Validation runs here if it has not run yet.
        this->ValidateEffect();
    }
    // The software-processing flag is applied before every effect call, since another shader may
    // have changed it in between.
    this->refGfxServer->SetSoftwareProcessing(this->needsSoftwareVertexProcessing);
    // Without saveState the effect is told not to save device, shader or sampler state, so End
    // leaves the device as the passes set it.
    const uint32_t flags =
        saveState ? 0u : uint32_t(EffectDoNotSaveState | EffectDoNotSaveShaderState | EffectDoNotSaveSamplerState);
    uint32_t numPasses = 0;
    Result hr = this->effect->Begin(&numPasses, flags);
    if (Failed(hr))
    {
        n_dxtrace(hr, "nD3D9Shader: Begin() failed on effect");
        // A failed Begin gives 0 passes, so a caller looping over passes draws nothing.
        return 0;
    }
    return int(numPasses);
}

void nD3D9Shader::BeginPass(int pass)
{
    n_assert(this->effect);
    // Pass calls require an effect that has been validated.
    n_assert(this->hasBeenValidated && !this->didNotValidate);
    this->refGfxServer->SetSoftwareProcessing(this->needsSoftwareVertexProcessing);
    Result hr = this->effect->BeginPass(uint32_t(pass));
    if (Failed(hr))
    {
        n_dxtrace(hr, "nD3D9Shader:BeginPass() failed on effect");
    }
}

void nD3D9Shader::CommitChanges()
{
    n_assert(this->effect);
    n_assert(this->hasBeenValidated && !this->didNotValidate);
    this->refGfxServer->SetSoftwareProcessing(this->needsSoftwareVertexProcessing);
    Result hr = this->effect->CommitChanges();
    if (Failed(hr))
    {
        n_dxtrace(hr, "nD3D9Shader: CommitChanges() failed on effect");
    }
}

void nD3D9Shader::EndPass()
{
    n_assert(this->effect);
    n_assert(this->hasBeenValidated && !this->didNotValidate);
    this->refGfxServer->SetSoftwareProcessing(this->needsSoftwareVertexProcessing);
    Result hr = this->effect->EndPass();
    if (Failed(hr))
    {
        n_dxtrace(hr, "nD3D9Shader: EndPass() failed on effect");
    }
}

void nD3D9Shader::End()
{
    n_assert(this->effect);
    // Unlike the pass calls, End asserts only that validation ran.
    n_assert(this->hasBeenValidated);
    this->refGfxServer->SetSoftwareProcessing(this->needsSoftwareVertexProcessing);
    Result hr = this->effect->End();
    if (Failed(hr))
    {
        n_dxtrace(hr, "End() failed on effect");
    }
}
