//------------------------------------------------------------------------------
//  Device resources:
//  - a shader parameter set of 12 values (matrices, vectors, scalars) handed
//    to the "shape" effect, once with every value new each time and once
//    with the values it already has (the cache's case), on the null device;
//  - texture upload: level 0 of a 1024 x 1024 A8R8G8B8 texture written
//    through a lock and uploaded by the unlock, and a whole 1024 x 1024 DDS
//    file loaded (read, parsed, uploaded), on the GL device (MB/s).
//------------------------------------------------------------------------------
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "support/enginescene.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds 12 values: six matrices, three vectors, one int and two floats, each depending on seed,
// so sets built from different seeds differ in every value.
nShaderParams MakeParams(float seed)
{
    nShaderParams params;
    matrix44 m;
    // Seed goes into one element, which makes matrices from seed 1 and seed 2 unequal.
    m.m[3][0] = seed;
    const nShaderState::Param matrices[] = {nShaderState::Model, nShaderState::View, nShaderState::Projection,
                                            nShaderState::ModelView, nShaderState::ModelViewProjection,
                                            nShaderState::InvModel};
    for (nShaderState::Param p : matrices)
    {
        params.SetArg(p, nShaderArg(m));
    }
    params.SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(seed, 0.5f, 0.25f, 1.0f)));
    params.SetArg(nShaderState::EyePos, nShaderArg(vector4(seed, 1.0f, 2.0f, 1.0f)));
    params.SetArg(nShaderState::LightDiffuse, nShaderArg(vector4(1.0f, seed, 1.0f, 1.0f)));
    // The condition is (int(seed) & 1): seed 1 gives 2 and seed 2 gives 3, so even this int
    // differs between the two sets.
    params.SetArg(nShaderState::CullMode, nShaderArg(int(seed) & 1 ? 2 : 3));
    params.SetArg(nShaderState::Time, nShaderArg(seed));
    params.SetArg(nShaderState::LightRange, nShaderArg(seed + 10.0f));
    return params;
}

void BM_ShaderParamsAllNew(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::Null);
    nShader2* shader = d.gfx->GetShapeShader();
    const nShaderParams a = MakeParams(1.0f);
    const nShaderParams b = MakeParams(2.0f);
    bool flip = false;
    for (auto _ : state)
    {
        // Because flip starts false, the first call hands b, and each later call alternates, so
        // every value differs from the one the shader last received.
        shader->SetParams(flip ? a : b);
        flip = !flip;
    }
    // Each iteration counts as many items as a has valid params, so the rate is in params per
    // second.
    state.SetItemsProcessed(state.iterations() * a.GetNumValidParams());
}
BENCHMARK(BM_ShaderParamsAllNew);

void BM_ShaderParamsAllRedundant(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::Null);
    nShader2* shader = d.gfx->GetShapeShader();
    const nShaderParams a = MakeParams(1.0f);
    // This untimed call gives the shader the values of a, so every timed call repeats values it
    // already holds.
    shader->SetParams(a);
    for (auto _ : state)
    {
        shader->SetParams(a);
    }
    state.SetItemsProcessed(state.iterations() * a.GetNumValidParams());
}
BENCHMARK(BM_ShaderParamsAllRedundant);

const int TextureSize = 1024;

void BM_TextureLockUpload(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::GL);
    nTexture2* tex = d.gfx->NewTexture("upload");
    // TMPDIR is used when set, otherwise /tmp.
    const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/ostrel-upload-bench.dds";
    platform::d3dx::Image image;
    std::string error;
    image.Create(platform::d3dx::ResourceType::Texture, platform::d3dx::Format::A8R8G8B8, TextureSize, TextureSize, 1,
                 1, &error);
    // A blank 1024 x 1024 DDS file is saved so the texture can be loaded and made on the device
    // before it is locked.
    platform::d3dx::SaveTextureToFile(path, platform::d3dx::ImageFileFormat::DDS, image, &error);
    tex->SetFilename(path.c_str());
    tex->Load();
    uint8_t value = 0;
    for (auto _ : state)
    {
        nTexture2::LockInfo info;
        if (tex->Lock(nTexture2::WriteOnly, 0, info))
        {
            // The fill covers surfPitch bytes for each of the 1024 rows, row padding included;
            // value is a uint8_t, so it wraps after 256 iterations and the fill changes every
            // time.
            memset(info.surfPointer, value++, size_t(info.surfPitch) * TextureSize);
            tex->Unlock(0);
        }
    }
    // Each iteration counts 1024 * 1024 * 4 = 4,194,304 bytes, the size of level 0 in A8R8G8B8.
    state.SetBytesProcessed(state.iterations() * int64_t(TextureSize) * TextureSize * 4);
    tex->Release();
    remove(path.c_str());
}
BENCHMARK(BM_TextureLockUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextureLoadDds(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::GL);
    const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/ostrel-load-bench.dds";
    platform::d3dx::Image image;
    std::string error;
    image.Create(platform::d3dx::ResourceType::Texture, platform::d3dx::Format::A8R8G8B8, TextureSize, TextureSize, 1,
                 1, &error);
    platform::d3dx::SaveTextureToFile(path, platform::d3dx::ImageFileFormat::DDS, image, &error);
    nTexture2* tex = d.gfx->NewTexture("load");
    tex->SetFilename(path.c_str());
    // The filename is set once; Unload after each Load makes every timed Load read, parse and
    // upload the whole file again.
    for (auto _ : state)
    {
        tex->Load();
        tex->Unload();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(TextureSize) * TextureSize * 4);
    tex->Release();
    // The temporary DDS file is deleted only after the texture is released.
    remove(path.c_str());
}
BENCHMARK(BM_TextureLoadDds)->Unit(benchmark::kMillisecond)->UseRealTime();
}
