//------------------------------------------------------------------------------
//  Effect
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effect.h"

#include "platform/gfx/device.h"
#include "platform/gfx/effect/effectglsl.h"
#include "platform/gfx/effect/effectparser.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfx/effect/effectvalue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
/// A uniform of a pass's program and the version of the value it holds.
struct UniformBinding
{
    // UploadValues skips the upload while this equals the value's Version. OnResetDevice sets it
    // back to 0.
    int location;
    const EffectValue* value;
    uint64_t uploaded;  ///< 0: never
    // Compile sets this only when the program reports the uniform as Mat4. UploadValues then
    // uploads through SetMat4Array instead of SetMatrixArray.
    const UniformInfo* mat4;  ///< the program's uniform when it is a mat4
};

/// A sampler of a pass's program: its texture unit, states and texture.
struct SamplerBinding
{
    uint32_t unit;
    int location;
    const EffectSamplerDesc* desc;
    const EffectValue* texture;
    // The texture parameter's Version last bound to the unit. ApplySamplers rebinds between draws
    // only when it differs.
    uint64_t applied;
};

/// A render state of a pass: a constant, or a parameter's value.
struct StateBinding
{
    RenderState state;
    uint32_t constant;
    const EffectValue* param;  ///< null for a constant
    uint64_t applied;
};

// Converts a parameter number into a render-state word. Float states get the float's bit pattern
// and Bool states get 0 or 1. Other states are truncated toward zero: in-range negatives wrap
// through int64, so -1 becomes 0xffffffff; values at or above 4294967295 saturate; values below
// -2^31 become 0.
uint32_t StateWord(RenderState state, double v)
{
    switch (RenderStateKind(state))
    {
        case StateKind::Float:
            return FloatBits(float(v));
        case StateKind::Bool:
            return v != 0.0 ? 1u : 0u;
        default:
            break;
    }
    // Written as a negated comparison so that NaN also yields 0.
    if (!(v >= -2147483648.0))
    {
        return 0u;
    }
    return v >= 4294967295.0 ? 0xffffffffu : uint32_t(int64_t(std::trunc(v)));
}

template <class T>
const EffectAnnotationDesc* AnnotationByName(const std::vector<EffectAnnotationDesc>& list, const T& name)
{
    for (const auto& a : list)
    {
        if (a.name == name)
        {
            return &a;
        }
    }
    return nullptr;
}
}

struct Effect::Parameter
{
    const EffectParamDesc* desc;
    EffectValue* value;
};

struct Effect::Pass
{
    // Undoes the AddReader that Compile made for each uniform binding, so IsParameterRead counts
    // only live passes.
    ~Pass()
    {
        for (const UniformBinding& u : this->uniforms)
        {
            u.value->DropReader();
        }
    }

    const EffectPassDesc* desc;
    std::unique_ptr<Program> program;  ///< null for a pass of states only
    std::vector<UniformBinding> uniforms;
    std::vector<SamplerBinding> samplers;
    std::vector<StateBinding> states;
    // Indices into states, so CommitChanges checks only the parameter-driven states instead of the
    // whole list.
    std::vector<size_t> boundStates;  ///< the states that follow a parameter
    // Cleared by OnResetDevice; UploadValues sets it once it has written each sampler's unit
    // number into the program.
    bool unitsSet;  ///< the sampler uniforms hold their units
};

struct Effect::Technique
{
    const EffectTechniqueDesc* desc;
    std::vector<std::unique_ptr<Pass>> passes;
    bool valid;
};

// What Begin captured from the device and End writes back.
struct Effect::Saved
{
    struct Unit
    {
        uint32_t unit;
        BaseTexture* texture;
        uint32_t states[uint32_t(SamplerState::NumSamplerStates)];
    };
    std::vector<std::pair<RenderState, uint32_t>> states;
    std::vector<Unit> units;
    bool hasProgram = false;
    Program* program = nullptr;
    /// between SaveStates and RestoreStates; the lists keep their room
    bool active = false;
};

//------------------------------------------------------------------------------
//  Creation
//------------------------------------------------------------------------------
Effect::Effect(Device* device, const std::string& fileName)
    : device(device), fileName(fileName), current(nullptr), activePass(nullptr), inBegin(false), lost(false)
{
    // The registration lets the device call OnDeviceObjectDestroyed; the destructor removes it.
    if (this->device)
    {
        this->device->AddObjectListener(this);
    }
}

Effect::~Effect()
{
    if (this->device)
    {
        this->device->RemoveObjectListener(this);
    }
}

// Clears any texture parameter that refers to the destroyed object, so ApplySamplers falls back to
// the white texture for it.
void Effect::OnDeviceObjectDestroyed(const DeviceObject* object)
{
    for (const auto& p : this->params)
    {
        EffectValue* value = p->value;
        if (value->Texture() && static_cast<const DeviceObject*>(value->Texture()) == object)
        {
            value->SetTexture(nullptr);
        }
    }
}

// Each step runs only if the earlier ones succeeded, and the first failure's message is kept. On
// success errors is set to empty; on failure the half-built effect is destroyed and null is
// returned.
std::unique_ptr<Effect> Effect::Create(Device* device, const std::string& text, const std::string& fileName,
    const std::vector<EffectMacro>& macros, EffectInclude* include, EffectPool* pool, std::string* errors)
{
    std::string message;
    std::unique_ptr<Effect> effect(new Effect(device, fileName));
    EffectDesc desc;
    bool ok = device != nullptr;
    if (!ok)
    {
        message = fileName + ": error: no device";
    }
    ok = ok && EffectParser::ParseText(text, fileName, macros, include, desc, message);
    ok = ok && effect->Build(desc, pool, message);
    if (errors)
    {
        *errors = ok ? std::string() : message;
    }
    if (!ok)
    {
        effect.reset();
    }
    return effect;
}

bool Effect::Build(EffectDesc& parsed, EffectPool* pool, std::string& errors)
{
    // Parameters, techniques and passes keep pointers into this->desc, so it is moved in first and
    // must not be resized afterwards.
    this->desc = std::move(parsed);
    // Parameters are built before techniques because Compile looks them up by index through
    // s.param and s.texture.
    for (const EffectParamDesc& d : this->desc.params)
    {
        EffectValue* value = nullptr;
        if (d.shared && pool)
        {
            // Shared parameters come from the pool when one is given, so effects using the same
            // pool share one value. A failed acquire aborts the build with the pool's message.
            value = pool->Acquire(d, this->desc.files[size_t(d.file)], errors);
            if (value == nullptr)
            {
                return false;
            }
        }
        else
        {
            this->ownValues.push_back(std::make_unique<EffectValue>(d));
            value = this->ownValues.back().get();
        }
        this->params.push_back(std::unique_ptr<Parameter>(new Parameter{&d, value}));
    }
    for (const EffectTechniqueDesc& td : this->desc.techniques)
    {
        std::unique_ptr<Technique> t(new Technique{&td, {}, true});
        for (const EffectPassDesc& pd : td.passes)
        {
            std::unique_ptr<Pass> p(new Pass{&pd, nullptr, {}, {}, {}, {}, false});
            if (!this->Compile(*t, *p, errors))
            {
                return false;
            }
            t->passes.push_back(std::move(p));
        }
        this->techniques.push_back(std::move(t));
    }
    // The first technique becomes current, so Begin can run without an explicit SetTechnique.
    this->current = this->techniques.empty() ? nullptr : this->techniques[0].get();
    if (!this->desc.samplers.empty())
    {
        // Only effects that declare samplers need the fallback texture.
        this->MakeWhiteTexture();
    }
    return true;
}

void Effect::MakeWhiteTexture()
{
    std::unique_ptr<Texture> t;
    LockedRect rect;
    if (Failed(this->device->CreateTexture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &t)) ||
        Failed(t->LockRect(0, &rect, nullptr, 0)))
    {
        // Leaves white null, so ApplySamplers may then pass null to SetTexture.
        return;  // samplers without a texture then read the device's null texture
    }
    static const uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};
    memcpy(rect.bits, white, sizeof(white));
    t->UnlockRect(0);
    this->white = std::move(t);
}

// Records the pass's render states first, so even a pass without shaders gets its state list. It
// then compiles the program and binds uniforms and samplers by name. A compile failure marks the
// whole technique invalid.
bool Effect::Compile(Technique& t, Pass& p, std::string& errors)
{
    const EffectPassDesc& pd = *p.desc;
    for (const EffectStateDesc& s : pd.states)
    {
        const EffectValue* param = s.param >= 0 ? this->params[size_t(s.param)]->value : nullptr;
        if (param)
        {
            p.boundStates.push_back(p.states.size());
        }
        p.states.push_back(StateBinding{RenderState(s.id), s.value, param, 0});
    }
    if (!pd.hasVertex)
    {
        return true;
    }
    const std::string vertex = EffectGlsl::StageSource(this->desc, pd.vertex);
    // A pass without a fragment shader gets an empty main appended, so the device still receives a
    // complete pair of stages.
    const std::string fragment = EffectGlsl::StageSource(this->desc, pd.fragment) + (pd.hasFragment ? "" : "void main() {}\n");
    std::string log;
    Result r = this->device->CreateProgram(vertex, fragment, &p.program, &log);
    if (Failed(r) || !p.program)
    {
        errors = this->desc.files[size_t(pd.file)] + "(" + std::to_string(pd.line) + "): error: technique '" +
            t.desc->name + "', pass '" + pd.name + "' does not compile:\n" + EffectGlsl::MapLog(log, this->desc.files);
        t.valid = false;
        return false;
    }
    // Textures have no uniform of their own; they reach the program only through samplers.
    // Parameters the program does not expose (location < 0) get no binding and no reader.
    for (const auto& param : this->params)
    {
        if (param->desc->type == EffectParamType::Texture)
        {
            continue;
        }
        int location = p.program->UniformLocation(param->desc->name.c_str());
        if (location >= 0)
        {
            const UniformInfo* info = p.program->UniformAt(location);
            p.uniforms.push_back(
                UniformBinding{location, param->value, 0, info && info->type == UniformType::Mat4 ? info : nullptr});
            param->value->AddReader();
        }
    }
    // Units are assigned in the order of the effect's sampler list, counting only samplers this
    // program uses. With samplers A, B and C of which the pass uses A and C, they get units 0 and
    // 1.
    uint32_t unit = 0;
    for (const EffectSamplerDesc& s : this->desc.samplers)
    {
        int location = p.program->UniformLocation(s.name.c_str());
        if (location < 0)
        {
            continue;
        }
        if (unit >= MaxSamplers)
        {
            errors = this->desc.files[size_t(pd.file)] + "(" + std::to_string(pd.line) + "): error: pass '" + pd.name +
                "' uses more than " + std::to_string(MaxSamplers) + " samplers";
            return false;
        }
        p.samplers.push_back(SamplerBinding{unit++, location, &s, this->params[size_t(s.texture)]->value, 0});
    }
    return true;
}

//------------------------------------------------------------------------------
//  Parameters
//------------------------------------------------------------------------------
EffectInfo Effect::GetDesc() const
{
    return EffectInfo{int(this->params.size()), int(this->techniques.size())};
}

bool Effect::IsParameterRead(ParamHandle p) const
{
    return p && p->value->IsRead();
}

Effect::ParamHandle Effect::GetParameter(int index) const
{
    return index >= 0 && size_t(index) < this->params.size() ? this->params[size_t(index)].get() : nullptr;
}

Effect::ParamHandle Effect::GetParameterByName(const std::string& name) const
{
    for (const auto& p : this->params)
    {
        if (p->desc->name == name)
        {
            return p.get();
        }
    }
    return nullptr;
}

Result Effect::GetParameterDesc(ParamHandle p, EffectParameterInfo* out) const
{
    if (!p || !out)
    {
        return Result::InvalidCall;
    }
    const EffectParamDesc& d = *p->desc;
    const int components = EffectParamComponents(d.type);
    out->name = d.name;
    out->semantic = d.semantic;
    out->type = d.type;
    out->elements = d.elements;
    // Float4x4 reports 4x4. Types with a positive component count report one row of that many
    // columns; any other type reports 0x0.
    out->rows = d.type == EffectParamType::Float4x4 ? 4 : components > 0 ? 1 : 0;
    out->columns = d.type == EffectParamType::Float4x4 ? 4 : components;
    out->shared = d.shared;
    out->annotations = int(d.annotations.size());
    return Result::Ok;
}

Effect::AnnotationHandle Effect::GetAnnotation(ParamHandle p, int index) const
{
    if (!p || index < 0 || size_t(index) >= p->desc->annotations.size())
    {
        return nullptr;
    }
    return &p->desc->annotations[size_t(index)];
}

Effect::AnnotationHandle Effect::GetAnnotationByName(ParamHandle p, const std::string& name) const
{
    return p ? AnnotationByName(p->desc->annotations, name) : nullptr;
}

EffectValue* Effect::Value(ParamHandle p) const
{
    return p ? p->value : nullptr;
}

// A setter returns Ok only when the handle is valid and the value's own setter accepts the data.
#define EFFECT_SET(call)                         \
    EffectValue* value = this->Value(p);         \
    return value && value->call ? Result::Ok : Result::InvalidCall

Result Effect::SetBool(ParamHandle p, bool v)
{
    EFFECT_SET(SetScalar(v ? 1.0 : 0.0));
}

Result Effect::SetInt(ParamHandle p, int v)
{
    EFFECT_SET(SetScalar(double(v)));
}

Result Effect::SetFloat(ParamHandle p, float v)
{
    EFFECT_SET(SetScalar(double(v)));
}

Result Effect::SetVector(ParamHandle p, const float v[4])
{
    EFFECT_SET(SetVector(v));
}

Result Effect::SetMatrix(ParamHandle p, const float m[16])
{
    EFFECT_SET(SetMatrix(m));
}

Result Effect::SetBoolArray(ParamHandle p, const bool* v, uint32_t count)
{
    // Clamping the count to 2^20 keeps the conversion to int from overflowing.
    EFFECT_SET(SetFlatBools(v, int(std::min(count, 1u << 20))));
}

Result Effect::SetIntArray(ParamHandle p, const int* v, uint32_t count)
{
    EFFECT_SET(SetFlatInts(v, int(std::min(count, 1u << 20))));
}

Result Effect::SetFloatArray(ParamHandle p, const float* v, uint32_t count)
{
    EFFECT_SET(SetFlat(v, int(std::min(count, 1u << 20))));
}

Result Effect::SetVectorArray(ParamHandle p, const float* v4, uint32_t count)
{
    EFFECT_SET(SetVectors(v4, int(std::min(count, 1u << 20))));
}

Result Effect::SetMatrixArray(ParamHandle p, const float* m16, uint32_t count)
{
    EFFECT_SET(SetMatrices(m16, int(std::min(count, 1u << 20))));
}

Result Effect::SetMatrixPointerArray(ParamHandle p, const float* const* m, uint32_t count)
{
    EFFECT_SET(SetMatrixPointers(m, int(std::min(count, 1u << 20))));
}

Result Effect::SetTexture(ParamHandle p, BaseTexture* texture)
{
    EFFECT_SET(SetTexture(texture));
}

#undef EFFECT_SET

Result Effect::GetBool(ParamHandle p, bool* v) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !v || value->Type() == EffectParamType::Texture)
    {
        return Result::InvalidCall;
    }
    *v = value->Number(0) != 0.0;
    return Result::Ok;
}

Result Effect::GetInt(ParamHandle p, int* v) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !v || value->Type() == EffectParamType::Texture)
    {
        return Result::InvalidCall;
    }
    const double n = value->Number(0);
    *v = n >= -2147483648.0 && n <= 2147483647.0 ? int(n) : 0;
    return Result::Ok;
}

Result Effect::GetFloat(ParamHandle p, float* v) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !v || value->Type() == EffectParamType::Texture)
    {
        return Result::InvalidCall;
    }
    *v = value->Float(0);
    return Result::Ok;
}

Result Effect::GetVector(ParamHandle p, float v[4]) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !v || value->Type() == EffectParamType::Texture || value->Type() == EffectParamType::Float4x4)
    {
        return Result::InvalidCall;
    }
    for (int i = 0; i < 4; ++i)
    {
        // Components beyond the value's own count are filled with 0, so a float2 yields (x, y, 0,
        // 0).
        v[i] = i < value->Components() ? value->Float(i) : 0.0f;
    }
    return Result::Ok;
}

Result Effect::GetMatrix(ParamHandle p, float m[16]) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !m || value->Type() != EffectParamType::Float4x4)
    {
        return Result::InvalidCall;
    }
    std::copy(value->Floats(), value->Floats() + 16, m);
    return Result::Ok;
}

Result Effect::GetFloatArray(ParamHandle p, float* v, uint32_t count) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !v || value->Type() == EffectParamType::Texture)
    {
        return Result::InvalidCall;
    }
    // The total is components times elements, with a non-array counted as one element. Only
    // min(count, size) floats are copied and the rest of v is left alone.
    const uint32_t size = uint32_t(value->Components() * std::max(1, value->Elements()));
    for (uint32_t i = 0; i < std::min(count, size); ++i)
    {
        v[i] = value->Float(int(i));
    }
    return Result::Ok;
}

Result Effect::GetTexture(ParamHandle p, BaseTexture** texture) const
{
    const EffectValue* value = this->Value(p);
    if (!value || !texture || value->Type() != EffectParamType::Texture)
    {
        return Result::InvalidCall;
    }
    *texture = value->Texture();
    return Result::Ok;
}

//------------------------------------------------------------------------------
//  Techniques and passes
//------------------------------------------------------------------------------
Effect::TechniqueHandle Effect::GetTechnique(int index) const
{
    return index >= 0 && size_t(index) < this->techniques.size() ? this->techniques[size_t(index)].get() : nullptr;
}

Effect::TechniqueHandle Effect::GetTechniqueByName(const std::string& name) const
{
    for (const auto& t : this->techniques)
    {
        if (t->desc->name == name)
        {
            return t.get();
        }
    }
    return nullptr;
}

Result Effect::GetTechniqueDesc(TechniqueHandle t, EffectTechniqueInfo* out) const
{
    if (!t || !out)
    {
        return Result::InvalidCall;
    }
    out->name = t->desc->name;
    out->passes = int(t->passes.size());
    out->annotations = int(t->desc->annotations.size());
    return Result::Ok;
}

Effect::AnnotationHandle Effect::GetAnnotation(TechniqueHandle t, int index) const
{
    if (!t || index < 0 || size_t(index) >= t->desc->annotations.size())
    {
        return nullptr;
    }
    return &t->desc->annotations[size_t(index)];
}

Effect::AnnotationHandle Effect::GetAnnotationByName(TechniqueHandle t, const std::string& name) const
{
    return t ? AnnotationByName(t->desc->annotations, name) : nullptr;
}

Effect::PassHandle Effect::GetPass(TechniqueHandle t, int index) const
{
    if (!t || index < 0 || size_t(index) >= t->passes.size())
    {
        return nullptr;
    }
    return t->passes[size_t(index)].get();
}

Result Effect::GetPassDesc(PassHandle p, EffectPassInfo* out) const
{
    if (!p || !out)
    {
        return Result::InvalidCall;
    }
    out->name = p->desc->name;
    out->hasVertexShader = p->desc->hasVertex;
    out->hasFragmentShader = p->desc->hasFragment;
    out->annotations = int(p->desc->annotations.size());
    return Result::Ok;
}

Effect::AnnotationHandle Effect::GetAnnotationByName(PassHandle p, const std::string& name) const
{
    return p ? AnnotationByName(p->desc->annotations, name) : nullptr;
}

Result Effect::ValidateTechnique(TechniqueHandle t) const
{
    if (!t)
    {
        return Result::InvalidCall;
    }
    for (const auto& p : t->passes)
    {
        // A pass that declares a vertex shader but has no program fails validation, as does a
        // technique that Compile marked invalid.
        if (p->desc->hasVertex && !p->program)
        {
            return Result::Fail;
        }
    }
    return t->valid ? Result::Ok : Result::Fail;
}

Result Effect::FindNextValidTechnique(TechniqueHandle after, TechniqueHandle* next) const
{
    if (!next)
    {
        return Result::InvalidCall;
    }
    *next = nullptr;
    size_t start = 0;
    if (after)
    {
        // If after is not in the list, start ends at size + 1; nothing is searched and the call
        // returns Fail.
        while (start < this->techniques.size() && this->techniques[start].get() != after)
        {
            ++start;
        }
        ++start;
    }
    for (size_t i = start; i < this->techniques.size(); ++i)
    {
        if (Succeeded(this->ValidateTechnique(this->techniques[i].get())))
        {
            *next = this->techniques[i].get();
            return Result::Ok;
        }
    }
    return Result::Fail;
}

Result Effect::SetTechnique(TechniqueHandle t)
{
    // The technique cannot change between Begin and End, because the saved states and the pass
    // indices belong to the current technique.
    if (!t || this->inBegin)
    {
        return Result::InvalidCall;
    }
    this->current = t;
    return Result::Ok;
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------
Result Effect::Begin(uint32_t* numPasses, uint32_t flags)
{
    if (!this->current || this->inBegin)
    {
        return Result::InvalidCall;
    }
    this->inBegin = true;
    // States are saved before any pass touches the device, so End can return the device to its
    // state before Begin.
    this->SaveStates(flags);
    if (numPasses)
    {
        *numPasses = uint32_t(this->current->passes.size());
    }
    return Result::Ok;
}

Result Effect::BeginPass(uint32_t pass)
{
    // Only one pass may be active at a time, and only inside Begin/End.
    if (!this->inBegin || this->activePass || pass >= this->current->passes.size())
    {
        return Result::InvalidCall;
    }
    Pass& p = *this->current->passes[pass];
    this->activePass = &p;
    // While the device is lost the pass is still marked active, so EndPass and CommitChanges stay
    // valid, but nothing reaches the device.
    if (this->lost)
    {
        return Result::Ok;
    }
    if (p.program)
    {
        // The program is set before UploadValues, which writes uniforms through that program.
        this->device->SetProgram(p.program.get());
    }
    this->ApplyStates(p, true);
    this->ApplySamplers(p, true);
    this->UploadValues(p);
    return Result::Ok;
}

// Between draws of one pass it sends only what changed: parameter-driven states, textures whose
// version moved, and uniforms whose version moved.
Result Effect::CommitChanges()
{
    if (!this->activePass)
    {
        return Result::InvalidCall;
    }
    if (this->lost)
    {
        return Result::Ok;
    }
    Pass& p = *this->activePass;
    this->ApplyStates(p, false);
    this->ApplySamplers(p, false);
    this->UploadValues(p);
    return Result::Ok;
}

Result Effect::EndPass()
{
    if (!this->activePass)
    {
        return Result::InvalidCall;
    }
    // Ending a pass restores nothing; states stay as the pass left them until End.
    this->activePass = nullptr;
    return Result::Ok;
}

Result Effect::End()
{
    if (!this->inBegin)
    {
        return Result::InvalidCall;
    }
    this->activePass = nullptr;
    this->inBegin = false;
    this->RestoreStates();
    return Result::Ok;
}

Result Effect::OnLostDevice()
{
    this->lost = true;
    return Result::Ok;
}

Result Effect::OnResetDevice()
{
    this->lost = false;
    for (const auto& t : this->techniques)
    {
        for (const auto& p : t->passes)
        {
            // Forcing both flags makes the next BeginPass resend every sampler unit and uniform to
            // the programs after the reset. States and textures need no reset because BeginPass
            // applies them all anyway.
            p->unitsSet = false;
            for (UniformBinding& u : p->uniforms)
            {
                u.uploaded = 0;
            }
        }
    }
    return Result::Ok;
}

void Effect::ApplyStates(Pass& p, bool all)
{
    if (!all)
    {
        // between draws only a parameter can have moved a state
        for (size_t i : p.boundStates)
        {
            StateBinding& s = p.states[i];
            // The state is resent only if the parameter's version changed since it was last
            // applied.
            if (s.applied != s.param->Version())
            {
                this->device->SetRenderState(s.state, StateWord(s.state, s.param->Number(0)));
                s.applied = s.param->Version();
            }
        }
        return;
    }
    // A full apply sends constants every time and parameter states with their current values, and
    // records each version for later CommitChanges calls.
    for (StateBinding& s : p.states)
    {
        if (!s.param)
        {
            this->device->SetRenderState(s.state, s.constant);
            continue;
        }
        this->device->SetRenderState(s.state, StateWord(s.state, s.param->Number(0)));
        s.applied = s.param->Version();
    }
}

void Effect::ApplySamplers(Pass& p, bool all)
{
    for (SamplerBinding& s : p.samplers)
    {
        if (all)
        {
            // A sampler's fixed states come from the description and are set only on a full apply.
            for (const EffectStateDesc& st : s.desc->states)
            {
                this->device->SetSamplerState(s.unit, SamplerState(st.id), st.value);
            }
        }
        if (all || s.applied != s.texture->Version())
        {
            BaseTexture* t = s.texture->Texture();
            // A parameter without a texture binds the effect's white texture.
            this->device->SetTexture(s.unit, t ? t : this->white.get());
            s.applied = s.texture->Version();
        }
    }
}

void Effect::UploadValues(Pass& p)
{
    Program* program = p.program.get();
    if (!program)
    {
        return;
    }
    // Sampler units are fixed per pass, so they are written once after creation or after a device
    // reset.
    if (!p.unitsSet)
    {
        for (const SamplerBinding& s : p.samplers)
        {
            program->SetInt(s.location, int(s.unit));
        }
        p.unitsSet = true;
    }
    for (UniformBinding& u : p.uniforms)
    {
        const EffectValue& v = *u.value;
        if (u.uploaded == v.Version())
        {
            continue;
        }
        // A non-array value counts as one element.
        const uint32_t elements = uint32_t(std::max(1, v.Elements()));
        switch (v.Type())
        {
            case EffectParamType::Bool:
            case EffectParamType::Int:
                program->SetIntArray(u.location, v.Ints(), elements);
                break;
            case EffectParamType::Float4x4:
                // The Mat4 path needs both the program's uniform info and a float buffer;
                // otherwise the upload goes by location.
                if (u.mat4 && v.Floats())
                {
                    program->SetMat4Array(*u.mat4, v.Floats(), elements);
                }
                else
                {
                    program->SetMatrixArray(u.location, v.Floats(), elements);
                }
                break;
            case EffectParamType::Texture:
                break;
            default:
                // Other types upload elements * components floats; a float3[2] uploads 6.
                program->SetFloatArray(u.location, v.Floats(), elements * uint32_t(v.Components()));
                break;
        }
        u.uploaded = v.Version();
    }
}

void Effect::SaveStates(uint32_t flags)
{
    // kept between techniques: a frame's Begin calls allocate nothing
    if (!this->saved)
    {
        this->saved.reset(new Saved);
    }
    Saved& s = *this->saved;
    s.states.clear();
    s.units.clear();
    s.hasProgram = false;
    s.program = nullptr;
    s.active = true;
    // The list covers every pass of the technique. A state or unit used by several passes is saved
    // once, with the value it had before Begin.
    for (const auto& p : this->current->passes)
    {
        if (!(flags & EffectDoNotSaveState))
        {
            for (const StateBinding& b : p->states)
            {
                auto same = [&](const std::pair<RenderState, uint32_t>& e) { return e.first == b.state; };
                if (std::none_of(s.states.begin(), s.states.end(), same))
                {
                    s.states.emplace_back(b.state, this->device->GetRenderState(b.state));
                }
            }
        }
        if (!(flags & EffectDoNotSaveSamplerState))
        {
            for (const SamplerBinding& b : p->samplers)
            {
                auto same = [&](const Saved::Unit& u) { return u.unit == b.unit; };
                if (std::any_of(s.units.begin(), s.units.end(), same))
                {
                    continue;
                }
                Saved::Unit u;
                u.unit = b.unit;
                u.texture = this->device->GetTexture(b.unit);
                for (uint32_t i = 0; i < uint32_t(SamplerState::NumSamplerStates); ++i)
                {
                    u.states[i] = this->device->GetSamplerState(b.unit, SamplerState(i));
                }
                s.units.push_back(u);
            }
        }
    }
    // The program is saved unless the caller opts out; hasProgram records whether End should
    // restore it.
    if (!(flags & EffectDoNotSaveShaderState))
    {
        s.hasProgram = true;
        s.program = this->device->GetProgram();
    }
}

void Effect::RestoreStates()
{
    // RestoreStates runs at most once per SaveStates.
    if (!this->saved || !this->saved->active)
    {
        return;
    }
    Saved& s = *this->saved;
    // The saved values are dropped even while the device is lost; in that case nothing is written
    // back.
    s.active = false;
    if (!this->lost)
    {
        for (const auto& e : s.states)
        {
            this->device->SetRenderState(e.first, e.second);
        }
        for (const Saved::Unit& u : s.units)
        {
            this->device->SetTexture(u.unit, u.texture);
            for (uint32_t i = 0; i < uint32_t(SamplerState::NumSamplerStates); ++i)
            {
                this->device->SetSamplerState(u.unit, SamplerState(i), u.states[i]);
            }
        }
        if (s.hasProgram)
        {
            this->device->SetProgram(s.program);
        }
    }
}
}
}
