#ifndef PLATFORM_GFX_EFFECT_EFFECT_H
#define PLATFORM_GFX_EFFECT_EFFECT_H
//------------------------------------------------------------------------------
//  An effect: parameters, techniques and passes compiled from an effect
//  file (docs/effect-format.md), shaped like the effect calls the engine
//  makes.
//
//  Create preprocesses the text (macros, #include through the caller's
//  handler), parses it, takes the shared parameters from the pool and
//  compiles every pass into a device program. Any fault is an error text
//  "file(line): error: ..." and no effect.
//
//  Values are kept by the effect (or the pool) and reach the programs only
//  at BeginPass and CommitChanges, and only when they changed since the
//  program last got them: setting a value equal to the current one costs
//  nothing but the comparison. Render states that name a parameter follow
//  its value the same way. Begin without EffectDoNotSaveState remembers the
//  device's values of every state the technique sets and End restores them.
//
//  A sampler whose texture parameter holds no texture reads a white 1x1
//  texture, so an untextured draw shows its colours instead of black.
//
//  Handles are pointers into the effect, valid while it lives; null stands
//  for "none" and is refused with InvalidCall.
//
//  A texture destroyed while a parameter holds it leaves the parameter
//  empty (the effect listens to its device), so a draw never reads a dead
//  texture.
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"
#include "platform/gfx/effect/effectdesc.h"
#include "platform/gfx/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class BaseTexture;
class Device;
class EffectInclude;
class EffectPool;
class EffectValue;
class Program;
class Texture;

/// Flags of Effect::Begin; 0 saves and restores everything.
enum EffectBeginFlags : uint32_t
{
    EffectDoNotSaveState = 1,         ///< render states
    EffectDoNotSaveShaderState = 2,   ///< the bound program
    EffectDoNotSaveSamplerState = 4,  ///< textures and sampler states
};

struct EffectInfo
{
    int parameters;
    int techniques;
};

struct EffectParameterInfo
{
    std::string name;
    std::string semantic;
    EffectParamType type;
    int elements;  ///< 0 for a single value
    int rows;      ///< 4 for float4x4, 1 for scalars and vectors, 0 for textures
    int columns;   ///< components per row
    bool shared;
    int annotations;
};

struct EffectTechniqueInfo
{
    std::string name;
    int passes;
    int annotations;
};

struct EffectPassInfo
{
    std::string name;
    bool hasVertexShader;
    bool hasFragmentShader;
    int annotations;
};

class Effect : public DeviceObjectListener
{
public:
    struct Parameter;
    struct Technique;
    struct Pass;
    typedef const Parameter* ParamHandle;
    typedef const Technique* TechniqueHandle;
    typedef const Pass* PassHandle;
    typedef const EffectAnnotationDesc* AnnotationHandle;

    /// Compiles the effect file text; null with *errors set on failure.
    /// pool and include may be null.
    static std::unique_ptr<Effect> Create(Device* device, const std::string& text, const std::string& fileName,
        const std::vector<EffectMacro>& macros, EffectInclude* include, EffectPool* pool, std::string* errors);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    EffectInfo GetDesc() const;
    const std::string& GetFileName() const { return this->fileName; }

    // --- parameters ---------------------------------------------------------
    ParamHandle GetParameter(int index) const;
    ParamHandle GetParameterByName(const std::string& name) const;
    /// a program of this effect, or (for a shared parameter) of any effect
    /// of the pool, reads the parameter's value
    bool IsParameterRead(ParamHandle p) const;
    Result GetParameterDesc(ParamHandle p, EffectParameterInfo* out) const;
    AnnotationHandle GetAnnotation(ParamHandle p, int index) const;
    AnnotationHandle GetAnnotationByName(ParamHandle p, const std::string& name) const;

    Result SetBool(ParamHandle p, bool v);
    Result SetInt(ParamHandle p, int v);
    Result SetFloat(ParamHandle p, float v);
    /// Four floats; a float2/float3 takes the first ones.
    Result SetVector(ParamHandle p, const float v[4]);
    /// 16 floats, row-major.
    Result SetMatrix(ParamHandle p, const float m[16]);
    Result SetBoolArray(ParamHandle p, const bool* v, uint32_t count);
    Result SetIntArray(ParamHandle p, const int* v, uint32_t count);
    Result SetFloatArray(ParamHandle p, const float* v, uint32_t count);
    Result SetVectorArray(ParamHandle p, const float* v4, uint32_t count);
    Result SetMatrixArray(ParamHandle p, const float* m16, uint32_t count);
    Result SetMatrixPointerArray(ParamHandle p, const float* const* m, uint32_t count);
    /// The texture must stay alive while set (set null before destroying it).
    Result SetTexture(ParamHandle p, BaseTexture* texture);

    Result GetBool(ParamHandle p, bool* v) const;
    Result GetInt(ParamHandle p, int* v) const;
    Result GetFloat(ParamHandle p, float* v) const;
    Result GetVector(ParamHandle p, float v[4]) const;
    Result GetMatrix(ParamHandle p, float m[16]) const;
    /// Up to count components one after the other.
    Result GetFloatArray(ParamHandle p, float* v, uint32_t count) const;
    Result GetTexture(ParamHandle p, BaseTexture** texture) const;

    // --- techniques and passes ----------------------------------------------
    TechniqueHandle GetTechnique(int index) const;
    TechniqueHandle GetTechniqueByName(const std::string& name) const;
    Result GetTechniqueDesc(TechniqueHandle t, EffectTechniqueInfo* out) const;
    AnnotationHandle GetAnnotation(TechniqueHandle t, int index) const;
    AnnotationHandle GetAnnotationByName(TechniqueHandle t, const std::string& name) const;
    PassHandle GetPass(TechniqueHandle t, int index) const;
    Result GetPassDesc(PassHandle p, EffectPassInfo* out) const;
    AnnotationHandle GetAnnotationByName(PassHandle p, const std::string& name) const;
    /// Ok when every pass of the technique compiled and linked.
    Result ValidateTechnique(TechniqueHandle t) const;
    /// The first valid technique after `after` (null: from the start);
    /// Fail with *next null when there is none.
    Result FindNextValidTechnique(TechniqueHandle after, TechniqueHandle* next) const;
    /// InvalidCall between Begin and End.
    Result SetTechnique(TechniqueHandle t);
    TechniqueHandle GetCurrentTechnique() const { return this->current; }

    // --- drawing ------------------------------------------------------------
    /// Starts the current technique; *numPasses gets its pass count.
    Result Begin(uint32_t* numPasses, uint32_t flags);
    /// Binds the pass's program, states, textures and changed values.
    Result BeginPass(uint32_t pass);
    /// Hands values changed inside the pass to the device.
    Result CommitChanges();
    Result EndPass();
    /// Ends the technique, restoring the saved states.
    Result End();

    /// The device was lost: nothing is handed to it until the reset.
    Result OnLostDevice();
    /// The device was reset: every value is handed to it again.
    Result OnResetDevice();

    /// Empties every parameter that holds the dying texture.
    void OnDeviceObjectDestroyed(const DeviceObject* object) override;

private:
    struct Saved;

    Effect(Device* device, const std::string& fileName);
    bool Build(EffectDesc& desc, EffectPool* pool, std::string& errors);
    bool Compile(Technique& t, Pass& p, std::string& errors);
    void MakeWhiteTexture();
    EffectValue* Value(ParamHandle p) const;
    void ApplyStates(Pass& p, bool all);
    void ApplySamplers(Pass& p, bool all);
    void UploadValues(Pass& p);
    void SaveStates(uint32_t flags);
    void RestoreStates();

    Device* device;
    std::string fileName;
    EffectDesc desc;
    std::vector<std::unique_ptr<EffectValue>> ownValues;
    std::vector<std::unique_ptr<Parameter>> params;
    std::vector<std::unique_ptr<Technique>> techniques;
    const Technique* current;
    Pass* activePass;
    bool inBegin;
    bool lost;
    std::unique_ptr<Saved> saved;
    std::unique_ptr<Texture> white;  ///< bound for samplers without a texture
};
}
}
#endif
