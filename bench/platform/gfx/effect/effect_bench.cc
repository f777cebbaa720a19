// Cost of handing parameter values to an effect and committing them, with
// values that change every time and with the same values again (which the
// effect filters), on the null device with call recording off.
#include "platform/gfx/effect/effect.h"

#include "platform/gfx/null/nulldevice.h"

#include <benchmark/benchmark.h>

using namespace platform::gfx;

namespace
{
// The pass reads every parameter. ModelViewProjection, Model, LightPos and Time are used in the
// vertex program, MatDiffuse in the fragment program, and CullMode as the pass's cull render
// state.
const char* const Text = R"(
float4x4 ModelViewProjection;
float4x4 Model;
float4 MatDiffuse;
float4 LightPos;
float Time;
int CullMode = 2;
technique t
{
    pass p
    {
        CullMode = <CullMode>;
        vertex { in vec4 POSITION; void main() { gl_Position = ModelViewProjection * Model * POSITION + LightPos * Time; } }
        fragment { void main() { gfx_Color0 = MatDiffuse; } }
    }
}
)";

struct Fixture
{
    Fixture() : device(Caps(), PresentParams(), 0)
    {
        // With recording off, the null device keeps no log of the calls, which would otherwise
        // grow with every iteration.
        this->device.SetRecording(false);
        std::string errors;
        this->effect = Effect::Create(&this->device, Text, "bench.fx", {}, nullptr, nullptr, &errors);
        this->mvp = this->effect->GetParameterByName("ModelViewProjection");
        this->model = this->effect->GetParameterByName("Model");
        this->diffuse = this->effect->GetParameterByName("MatDiffuse");
        this->light = this->effect->GetParameterByName("LightPos");
        this->time = this->effect->GetParameterByName("Time");
        this->cull = this->effect->GetParameterByName("CullMode");
        // The do-not-save flags keep Begin and End from capturing and restoring device state. The
        // pass stays open for the fixture's life, so every commit in SetAll happens inside it. The
        // destructor closes the pass, then the effect, in reverse order.
        this->effect->Begin(nullptr, EffectDoNotSaveState | EffectDoNotSaveShaderState | EffectDoNotSaveSamplerState);
        this->effect->BeginPass(0);
    }

    ~Fixture()
    {
        this->effect->EndPass();
        this->effect->End();
    }

    /// One draw's worth of sets and a commit; `salt` changes every value
    /// when it changes.
    void SetAll(float salt)
    {
        // Salt sits in the matrix's translation slot and in the vectors' first component, so a new
        // salt changes every matrix and vector.
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, salt, 0, 0, 1};
        const float v[4] = {salt, 1, 0, 1};
        this->effect->SetMatrix(this->mvp, m);
        this->effect->SetMatrix(this->model, m);
        this->effect->SetVector(this->diffuse, v);
        this->effect->SetVector(this->light, v);
        this->effect->SetFloat(this->time, salt);
        // The integer follows salt modulo 4. For salts 1, 2, 3, 4 it goes 1, 2, 3, 0, so it also
        // differs on every consecutive call.
        this->effect->SetInt(this->cull, int(salt) & 3);
        this->effect->CommitChanges();
    }

    NullDevice device;
    std::unique_ptr<Effect> effect;
    Effect::ParamHandle mvp, model, diffuse, light, time, cull;
};
}

static void BM_EffectSetChangedValues(benchmark::State& state)
{
    Fixture f;
    float salt = 0.0f;
    for (auto _ : state)
    {
        salt += 1.0f;
        f.SetAll(salt);
    }
    // One iteration hands over six parameter values.
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_EffectSetChangedValues);

static void BM_EffectSetRedundantValues(benchmark::State& state)
{
    Fixture f;
    // The first call outside the loop sets the values, so every timed call repeats values the
    // effect already holds.
    f.SetAll(1.0f);
    for (auto _ : state)
    {
        f.SetAll(1.0f);
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_EffectSetRedundantValues);
