//------------------------------------------------------------------------------
//  nD3D9Server: rendering (viewport and render targets, lights, the
//  transforms fed to the shared shader, mesh and shader bindings, draws)
//  and the occlusion query factory.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9mesh.h"
#include "gfx2/nd3d9mesharray.h"
#include "gfx2/nd3d9occlusionquery.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9texture.h"
#include "gfx2/nd3d9trace.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"

using namespace platform::gfx;

namespace
{
// Maps the engine's primitive types to the device's. Any value not listed here, TriangleList
// included, becomes a triangle list.
platform::gfx::PrimitiveType DevicePrimitive(nGfxServer2::PrimitiveType t)
{
    switch (t)
    {
    case nGfxServer2::PointList: return platform::gfx::PrimitiveType::PointList;
    case nGfxServer2::LineList: return platform::gfx::PrimitiveType::LineList;
    case nGfxServer2::LineStrip: return platform::gfx::PrimitiveType::LineStrip;
    case nGfxServer2::TriangleStrip: return platform::gfx::PrimitiveType::TriangleStrip;
    case nGfxServer2::TriangleFan: return platform::gfx::PrimitiveType::TriangleFan;
    default: return platform::gfx::PrimitiveType::TriangleList;
    }
}

// Copies x, y, z and w into r, g, b and a, in that order.
ColorValue ToColorValue(const vector4& c)
{
    ColorValue v;
    v.r = c.x;
    v.g = c.y;
    v.b = c.z;
    v.a = c.w;
    return v;
}

// Clamps a color channel to a byte. Values at or below zero give 0, and so does NaN, because the
// negated comparison is true for it. Values of 1 or more give 255. Values in between are
// truncated, not rounded: 0.5 gives 127.5, which becomes 127.
uint8_t PackComponent(float f)
{
    if (!(f > 0.0f))
    {
        return 0;
    }
    return f >= 1.0f ? 255 : uint8_t(f * 255.0f);
}

// Returns the first three elements of one matrix row. AddLight's FFP branch reads row 3 of a light
// transform as the light's position and row 2, negated, as its direction.
vector3 Row(const matrix44& m, int row)
{
    return vector3(m.m[row][0], m.m[row][1], m.m[row][2]);
}
}

// Allocates a new query object on every call. This server keeps no pointer to it.
nOcclusionQuery* nD3D9Server::NewOcclusionQuery()
{
    return new nD3D9OcclusionQuery;
}

// Converts a vertex or index count into a primitive count. Leftovers are dropped: 7 indices as a
// TriangleList give 2. Strips and fans can go negative: 1 vertex in a TriangleStrip gives -1.
// DrawPrimitives clamps such results to 0.
int nD3D9Server::GetPrimitiveCount(PrimitiveType primType, int n)
{
    switch (primType)
    {
    case PointList: return n;
    case LineList: return n / 2;
    case LineStrip: return n - 1;
    case TriangleList: return n / 3;
    case TriangleStrip:
    case TriangleFan: return n - 2;
    default: return 0;
    }
}

//------------------------------------------------------------------------------
//  Viewport and render targets
//------------------------------------------------------------------------------

void nD3D9Server::SetViewport(nViewport& vp)
{
    // The base class records the viewport first. The device viewport is then read back so that any
    // field other than x, y, width and height is kept. The float values are truncated to integers.
    nGfxServer2::SetViewport(vp);
    if (this->d3d9Device)
    {
        Viewport v = this->d3d9Device->GetViewport();
        v.x = uint32_t(vp.x);
        v.y = uint32_t(vp.y);
        v.width = uint32_t(vp.width);
        v.height = uint32_t(vp.height);
        this->d3d9Device->SetViewport(v);
    }
}

void nD3D9Server::SetRenderTarget(int index, nTexture2* t)
{
    // Render targets may only change outside BeginScene.
    n_assert(!this->inBeginScene);
    n_assert(this->d3d9Device);
    n_assert((index >= 0) && (index < MaxRenderTargets));
    nGfxServer2::SetRenderTarget(index, t);
    Device* device = this->d3d9Device.get();
    // A slot at or beyond the device's count of simultaneous render targets is recorded by the
    // base class only; nothing is bound on the device for it.
    if (uint32_t(index) < this->devCaps.numSimultaneousRTs)
    {
        if (t)
        {
            // only a texture of this server has device surfaces; another one
            // (a base texture) holds its slot and draws nowhere
            nD3D9Texture* texture = dynamic_cast<nD3D9Texture*>(t);
            // An unloaded texture binds nothing, so whatever surface the device had in that slot
            // stays bound.
            const bool loaded = texture && texture->IsLoaded();
            Surface* color = loaded ? texture->GetRenderTargetSurface() : nullptr;
            Surface* depth = loaded ? texture->GetDepthStencilSurface() : nullptr;
            // The color and depth surfaces are bound independently. A texture with a color surface
            // but no depth surface leaves the previous depth-stencil surface in place.
            if (color)
            {
                Result hr = device->SetRenderTarget(uint32_t(index), color);
                if (Failed(hr))
                {
                    n_dxtrace(hr, "SetRenderTarget() on D3D device failed!");
                }
            }
            if (depth)
            {
                Result hr = device->SetDepthStencilSurface(depth);
                if (Failed(hr))
                {
                    n_dxtrace(hr, "SetDepthStencilSurface() on D3D device failed!");
                }
            }
        }
        else if (0 == index)
        {
            // Clearing slot 0 restores the back buffer. Its depth-stencil surface is bound only if
            // rebinding the color surface succeeded.
            Result hr = device->SetRenderTarget(0, this->backBufferSurface);
            if (Succeeded(hr))
            {
                hr = device->SetDepthStencilSurface(this->depthStencilSurface);
            }
            if (Failed(hr))
            {
                n_dxtrace(hr, "SetRenderTarget() on D3D device failed! (index == 0)");
            }
        }
        else
        {
            // Clearing any other slot unbinds that slot on the device.
            Result hr = device->SetRenderTarget(uint32_t(index), nullptr);
            if (Failed(hr))
            {
                n_dxtrace(hr, "SetRenderTarget() on D3D device failed! (index != 0)");
            }
        }
    }
    // the target's size may differ
    this->UpdateScissorRect();
}

//------------------------------------------------------------------------------
//  Lights
//------------------------------------------------------------------------------

void nD3D9Server::ClearLights()
{
    // In FFP mode this disables the first min(maxActiveLights, 8) device lights. In the other
    // modes only the base class's light list is cleared.
    n_assert(this->d3d9Device);
    nGfxServer2::ClearLights();
    if (FFP == this->lightMode)
    {
        const uint32_t num = n_min(this->devCaps.maxActiveLights, 8u);
        for (uint32_t i = 0; i < num; i++)
        {
            Result hr = this->d3d9Device->LightEnable(i, false);
            n_assert(Succeeded(hr));
        }
    }
}

void nD3D9Server::RemoveLight(int index)
{
    nGfxServer2::RemoveLight(index);
    // A negative index turns into a huge unsigned value here, so it is skipped, as is any index
    // past the device's light count. The base class still removes the light.
    if (this->d3d9Device && uint32_t(index) < this->devCaps.maxActiveLights)
    {
        Result hr = this->d3d9Device->LightEnable(uint32_t(index), false);
        n_assert(Succeeded(hr));
    }
}

int nD3D9Server::AddLight(const nLight& light)
{
    // The range must be positive, because the FFP branch divides by it.
    n_assert(light.GetRange() > 0.0f);
    // The base class returns the light count after adding, so the new light's slot is numLights -
    // 1.
    const int numLights = nGfxServer2::AddLight(light);
    const matrix44& transform = light.GetTransform();
    switch (this->lightMode)
    {
    // With lighting off, the light's transform is only stored. SetTransform writes nothing to the
    // shared shader for the Light type.
    case Off:
        this->SetTransform(Light, transform);
        break;

    case FFP:
    {
        n_assert(this->d3d9Device);
        Device* device = this->d3d9Device.get();
        // Only the first light of a set sets the device's global ambient. The packed channels are
        // passed as w first, then x, y and z. Later lights leave the ambient unchanged.
        if (1 == numLights)
        {
            const vector4& a = light.GetAmbient();
            Result hr = device->SetRenderState(
                RenderState::Ambient,
                MakeColor(PackComponent(a.w), PackComponent(a.x), PackComponent(a.y), PackComponent(a.z)));
            n_assert(Succeeded(hr));
        }
        platform::gfx::Light d3dLight;
        switch (light.GetType())
        {
        case nLight::Point: d3dLight.type = LightType::Point; break;
        case nLight::Directional: d3dLight.type = LightType::Directional; break;
        // Any light type other than Point or Directional is sent to the device as a spot light.
        default: d3dLight.type = LightType::Spot; break;
        }
        d3dLight.diffuse = ToColorValue(light.GetDiffuse());
        d3dLight.specular = ToColorValue(light.GetSpecular());
        d3dLight.ambient = ToColorValue(light.GetAmbient());
        for (int i = 0; i < 3; i++)
        {
            // The position is taken from row 3 of the transform and the direction from row 2,
            // negated.
            d3dLight.position[i] = transform.m[3][i];
            d3dLight.direction[i] = -transform.m[2][i];
        }
        d3dLight.range = light.GetRange();
        d3dLight.falloff = 1.0f;
        d3dLight.attenuation0 = 0.0f;
        // Only the linear attenuation term is nonzero, and it scales with the inverse of the
        // range: a range of 10 gives 0.5, and a range of 50 gives 0.1.
        d3dLight.attenuation1 = 5.0f / light.GetRange();
        d3dLight.attenuation2 = 0.0f;
        // These spot cone angles are in radians: 0 for the inner cone and pi for the outer one.
        d3dLight.theta = 0.0f;
        d3dLight.phi = 3.1415927f;
        // The light goes into the device slot that matches its index in the base class's list, and
        // is then enabled there.
        Result hr = device->SetLight(uint32_t(numLights - 1), d3dLight);
        n_assert(Succeeded(hr));
        hr = device->LightEnable(uint32_t(numLights - 1), true);
        n_assert(Succeeded(hr));
        break;
    }

    case Shader:
    {
        // The transform is stored first so that it can be read back just below from
        // transforms[Light].
        this->SetTransform(Light, transform);
        nShader2* shared = this->SharedShader();
        if (!shared)
        {
            break;
        }
        // Each light parameter is written only if the shared shader uses it, so unused parameters
        // cost nothing.
        if (shared->IsParameterUsed(nShaderState::LightPos))
        {
            // a directional light's position is its direction
            const matrix44& m = this->transforms[Light];
            // A directional light sends row 2 of its transform, not negated (the FFP branch
            // negates it). Other light types send row 3.
            shared->SetVector3(nShaderState::LightPos, Row(m, nLight::Directional == light.GetType() ? 2 : 3));
        }
        if (shared->IsParameterUsed(nShaderState::LightType))
        {
            // The light type is sent as its enum's integer value.
            shared->SetInt(nShaderState::LightType, int(light.GetType()));
        }
        if (shared->IsParameterUsed(nShaderState::LightRange))
        {
            shared->SetFloat(nShaderState::LightRange, light.GetRange());
        }
        if (shared->IsParameterUsed(nShaderState::LightDiffuse))
        {
            shared->SetVector4(nShaderState::LightDiffuse, light.GetDiffuse());
        }
        if (shared->IsParameterUsed(nShaderState::LightSpecular))
        {
            shared->SetVector4(nShaderState::LightSpecular, light.GetSpecular());
        }
        if (shared->IsParameterUsed(nShaderState::LightAmbient))
        {
            shared->SetVector4(nShaderState::LightAmbient, light.GetAmbient());
        }
        if (shared->IsParameterUsed(nShaderState::ShadowIndex))
        {
            shared->SetVector4(nShaderState::ShadowIndex, light.GetShadowLightMask());
        }
        break;
    }
    }
    return numLights;
}

//------------------------------------------------------------------------------
//  Transforms
//------------------------------------------------------------------------------

namespace
{
/// what a model transform feeds the shared shader, in the order of the
/// bits of nD3D9Server::ModelReads()
const nShaderState::Param ModelParams[] = {nShaderState::ModelViewProjection, nShaderState::ModelEyePos,
                                           nShaderState::Model,           nShaderState::InvModel,
                                           nShaderState::ModelView,       nShaderState::InvModelView};
// There are six model parameters, so ModelReads uses bits 0 through 5.
const int NumModelParams = sizeof(ModelParams) / sizeof(ModelParams[0]);
}

// Caches a bitmask of which ModelParams the shared shader reads. Bit i stands for ModelParams[i].
// For example, a shader that reads only ModelViewProjection and Model gives bits 0 and 2, which is
// 5.
uint32_t nD3D9Server::ModelReads(nShader2* shared)
{
    // The mask is recomputed only when the effect generation or the shared shader pointer differs
    // from the cached one. Otherwise the cached mask is returned.
    if (this->modelReadsGeneration != this->effectGeneration || this->modelReadsShader != shared)
    {
        uint32_t reads = 0;
        for (int i = 0; i < NumModelParams; i++)
        {
            if (shared->IsParameterRead(ModelParams[i]))
            {
                reads |= 1u << i;
            }
        }
        this->modelReads = reads;
        this->modelReadsGeneration = this->effectGeneration;
        this->modelReadsShader = shared;
    }
    return this->modelReads;
}

void nD3D9Server::SetTransform(TransformType type, const matrix44& matrix)
{
    nGfxServer2::SetTransform(type, matrix);
    nShader2* shared = this->SharedShader();
    if (!shared)
    {
        return;
    }
    // The MvpOnly hint limits writes to the model-view-projection matrix and the eye values. When
    // it is clear, the full set is written.
    const bool all = 0 == (this->hints & MvpOnly);
    auto t = [this](TransformType which) -> const matrix44& { return this->GetTransform(which); };
    switch (type)
    {
    case Model:
    {
        // Every draw sets the model: only the values some program reads are
        // worked out and written (the others would cost five products and
        // an inverse per draw). Which those are changes only with the
        // effects, so it is asked once per set of effects.
        const uint32_t reads = this->ModelReads(shared) & (all ? ~0u : 3u);
        if (reads & 1u)
        {
            shared->SetMatrix(nShaderState::ModelViewProjection, t(ModelViewProjection));
        }
        if (reads & 2u)
        {
            // The eye position in model space is row 3 of the inverse model-view matrix.
            shared->SetVector3(nShaderState::ModelEyePos, Row(t(InvModelView), 3));
        }
        // These sources line up with ModelParams[2] through ModelParams[5], which is why the loop
        // indexes them with i - 2.
        const TransformType sources[] = {Model, InvModel, ModelView, InvModelView};
        for (int i = 2; i < NumModelParams; i++)
        {
            if (reads & (1u << i))
            {
                shared->SetMatrix(ModelParams[i], t(sources[i - 2]));
            }
        }
        break;
    }
    // A view change writes MVP and the model eye position without consulting ModelReads. The eye
    // direction is row 2 of the view matrix, negated.
    case View:
        shared->SetMatrix(nShaderState::ModelViewProjection, t(ModelViewProjection));
        shared->SetVector3(nShaderState::ModelEyePos, Row(t(InvModelView), 3));
        shared->SetVector3(nShaderState::EyeDir, -Row(t(View), 2));
        if (all)
        {
            shared->SetMatrix(nShaderState::View, t(View));
            shared->SetMatrix(nShaderState::InvView, t(InvView));
            shared->SetMatrix(nShaderState::ModelView, t(ModelView));
            shared->SetMatrix(nShaderState::InvModelView, t(InvModelView));
            shared->SetVector3(nShaderState::EyePos, Row(t(InvView), 3));
        }
        break;
    case Projection:
        shared->SetMatrix(nShaderState::ModelViewProjection, t(ModelViewProjection));
        if (all)
        {
            shared->SetMatrix(nShaderState::Projection, t(Projection));
        }
        break;
    case Texture0:
    case Texture1:
    case Texture2:
    case Texture3:
        if (all)
        {
            // This relies on the TextureTransform parameters being consecutive: Texture2 writes
            // TextureTransform0 + 2.
            shared->SetMatrix(nShaderState::Param(nShaderState::TextureTransform0 + (type - Texture0)), t(type));
        }
        break;
    // Light and any other type not listed write nothing to the shader; the base class only stores
    // them.
    default:
        break;
    }
}

//------------------------------------------------------------------------------
//  Bindings
//------------------------------------------------------------------------------

void nD3D9Server::SetMesh(nMesh2* vertexMesh, nMesh2* indexMesh)
{
    n_assert(this->d3d9Device);
    // A mesh and a mesh array are never bound at the same time, so any bound array is cleared
    // first.
    if (this->refMeshArray.isvalid())
    {
        this->SetMeshArray(nullptr);
    }
    // If the same pair is already bound, the device calls are skipped, but the base class is still
    // updated.
    if (this->refMesh.get_unsafe() == vertexMesh && this->refIndexMesh.get_unsafe() == indexMesh)
    {
        nGfxServer2::SetMesh(vertexMesh, indexMesh);
        return;
    }
    Device* device = this->d3d9Device.get();
    Result hr = Result::Ok;
    if (vertexMesh)
    {
        // A vertex mesh needs an index mesh. Both are assumed to be this server's mesh class.
        n_assert2(indexMesh, "a vertex mesh comes with an index mesh");
        nD3D9Mesh* vm = static_cast<nD3D9Mesh*>(vertexMesh);
        nD3D9Mesh* im = static_cast<nD3D9Mesh*>(indexMesh);
        VertexBuffer* d3dVBuf = vm->GetVertexBuffer();
        VertexDeclaration* d3dVDecl = vm->GetVertexDeclaration();
        n_assert(d3dVBuf);
        n_assert(d3dVDecl);
        IndexBuffer* d3dIBuf = nullptr;
        // An index mesh with no indices binds a null index buffer.
        if (im->GetNumIndices() > 0)
        {
            d3dIBuf = im->GetIndexBuffer();
            n_assert(d3dIBuf);
        }
        // The stride is the vertex width times four bytes: a width of 8 gives a 32-byte stride.
        hr = device->SetStreamSource(0, d3dVBuf, 0, uint32_t(vm->GetVertexWidth()) * 4);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetStreamSource() on D3D device failed!");
        }
        hr = device->SetVertexDeclaration(d3dVDecl);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetVertexDeclaration() on D3D device failed!");
        }
        // The result of SetIndices is checked after the branches, so the same trace covers both
        // paths. Earlier failures are traced on their own.
        hr = device->SetIndices(d3dIBuf);
    }
    else
    {
        hr = device->SetStreamSource(0, nullptr, 0, 0);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetStreamSource() on D3D device failed!");
        }
        hr = device->SetIndices(nullptr);
    }
    if (Failed(hr))
    {
        n_dxtrace(hr, "SetIndices() on D3D device failed!");
    }
    nGfxServer2::SetMesh(vertexMesh, indexMesh);
}

void nD3D9Server::SetMeshArray(nMeshArray* meshArray)
{
    n_assert(this->d3d9Device);
    Device* device = this->d3d9Device.get();
    if (meshArray)
    {
        // A single mesh is cleared before an array is bound. SetMesh(nullptr, nullptr) does not
        // come back into this branch, because it calls SetMeshArray only with nullptr.
        if (this->refMesh.isvalid())
        {
            this->SetMesh(nullptr, nullptr);
        }
        // The same array stays bound without rebinding any streams.
        if (this->refMeshArray.get_unsafe() == meshArray)
        {
            nGfxServer2::SetMeshArray(meshArray);
            return;
        }
        // The old array is unbound first so that streams the new array leaves empty do not keep
        // the old buffers.
        if (this->refMeshArray.isvalid())
        {
            this->SetMeshArray(nullptr);
        }
        for (int i = 0; i < nMeshArray::MaxVertexStreams; i++)
        {
            nD3D9Mesh* mesh = static_cast<nD3D9Mesh*>(meshArray->GetMeshAt(i));
            // A stream whose mesh is null or has no vertices is not rebound.
            if (mesh && mesh->GetNumVertices() > 0)
            {
                Result hr = device->SetStreamSource(uint32_t(i), mesh->GetVertexBuffer(), 0,
                                                    uint32_t(mesh->GetVertexWidth()) * 4);
                if (Failed(hr))
                {
                    n_dxtrace(hr, "SetStreamSource() on D3D device failed!");
                }
            }
        }
        VertexDeclaration* d3dVDecl = static_cast<nD3D9MeshArray*>(meshArray)->GetVertexDeclaration();
        n_assert(d3dVDecl);
        Result hr = device->SetVertexDeclaration(d3dVDecl);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetVertexDeclaration() on D3D device failed!");
        }
        // The index buffer always comes from the mesh at stream 0. If it is missing, that is a
        // fatal error.
        nD3D9Mesh* first = static_cast<nD3D9Mesh*>(meshArray->GetMeshAt(0));
        IndexBuffer* d3dIBuf = first ? first->GetIndexBuffer() : nullptr;
        if (!d3dIBuf)
        {
            n_fatal_error("The mesh at stream 0 must provide a valid IndexBuffer!\n");
        }
        hr = device->SetIndices(d3dIBuf);
        if (Failed(hr))
        {
            n_dxtrace(hr, "SetIndices() on D3D device failed!");
        }
    }
    else
    {
        // Unbinding clears every stream slot and the index buffer. The results of these calls are
        // not checked.
        for (int i = 0; i < nMeshArray::MaxVertexStreams; i++)
        {
            device->SetStreamSource(uint32_t(i), nullptr, 0, 0);
        }
        device->SetIndices(nullptr);
    }
    nGfxServer2::SetMeshArray(meshArray);
}

void nD3D9Server::SetShader(nShader2* shader)
{
    // The base class is only called when the shader actually changes.
    if (this->refShader.get_unsafe() != shader)
    {
        nGfxServer2::SetShader(shader);
    }
}

//------------------------------------------------------------------------------
//  Draws
//------------------------------------------------------------------------------

void nD3D9Server::CountDraw(int numDrawCalls, int numPrimitives)
{
    // The statistics are only accumulated when the CountStats hint is set.
    if (this->hints & CountStats)
    {
        this->statsNumDrawCalls += numDrawCalls;
        this->statsNumPrimitives += numPrimitives;
    }
}

int nD3D9Server::DrawPrimitives(PrimitiveType primType, bool indexed)
{
    Device* device = this->d3d9Device.get();
    if (indexed)
    {
        // Indexed draws count primitives from indexRangeNum. A negative count is clamped to 0 both
        // in the call and in the returned value.
        const int p = GetPrimitiveCount(primType, this->indexRangeNum);
        // The arguments are, in order: base vertex 0, the first vertex of the range, the vertex
        // count, the first index, and the primitive count.
        Result hr = device->DrawIndexedPrimitive(DevicePrimitive(primType), 0, uint32_t(this->vertexRangeFirst),
                                                 uint32_t(this->vertexRangeNum), uint32_t(this->indexRangeFirst),
                                                 uint32_t(p > 0 ? p : 0));
        if (Failed(hr))
        {
            n_dxtrace(hr, "DrawIndexedPrimitive() failed!");
        }
        return p > 0 ? p : 0;
    }
    // Non-indexed draws count primitives from vertexRangeNum and start at vertexRangeFirst.
    const int p = GetPrimitiveCount(primType, this->vertexRangeNum);
    Result hr = device->DrawPrimitive(DevicePrimitive(primType), uint32_t(this->vertexRangeFirst),
                                      uint32_t(p > 0 ? p : 0));
    if (Failed(hr))
    {
        n_dxtrace(hr, "DrawPrimitive() failed!");
    }
    return p > 0 ? p : 0;
}

void nD3D9Server::DrawIndexed(PrimitiveType primType)
{
    // Must be called between BeginScene and EndScene, with a device.
    n_assert(this->d3d9Device && this->inBeginScene);
    nShader2* shader = this->refShader.get_unsafe();
    if (!shader)
    {
        n_log_print("nD3D9Server::DrawIndexed(): no shader is set, nothing is drawn\n");
        return;
    }
    int p = 0;
    // The shader reports how many passes it has, and every pass draws the same range.
    const int numPasses = shader->Begin(false);
    for (int pass = 0; pass < numPasses; pass++)
    {
        shader->BeginPass(pass);
        p = this->DrawPrimitives(primType, true);
        shader->EndPass();
        // Each pass counts as one draw call, but the primitives are counted once after End. Three
        // passes of 100 triangles count as 3 calls and 100 primitives.
        this->CountDraw(1, 0);
    }
    shader->End();
    this->CountDraw(0, p);
}

void nD3D9Server::Draw(PrimitiveType primType)
{
    n_assert(this->d3d9Device && this->inBeginScene);
    nShader2* shader = this->refShader.get_unsafe();
    if (!shader)
    {
        n_log_print("nD3D9Server::Draw(): no shader is set, nothing is drawn\n");
        return;
    }
    int p = 0;
    // Works like DrawIndexed, except that it draws the vertex range without indices.
    const int numPasses = shader->Begin(false);
    for (int pass = 0; pass < numPasses; pass++)
    {
        shader->BeginPass(pass);
        p = this->DrawPrimitives(primType, false);
        shader->EndPass();
        this->CountDraw(1, 0);
    }
    shader->End();
    this->CountDraw(0, p);
}

// This draw does not call the shader's Begin or BeginPass. It only commits pending parameter
// changes and issues one draw.
void nD3D9Server::DrawIndexedNS(PrimitiveType primType)
{
    // While an instance stream is set, the draw is forwarded to DrawInstanced instead.
    if (this->refInstanceStream.isvalid())
    {
        this->DrawInstanced(primType, true);
        return;
    }
    n_assert(this->d3d9Device && this->inBeginScene);
    nShader2* shader = this->refShader.get_unsafe();
    if (!shader)
    {
        n_log_print("nD3D9Server::DrawIndexedNS(): no shader is set, nothing is drawn\n");
        return;
    }
    shader->CommitChanges();
    this->CountDraw(1, this->DrawPrimitives(primType, true));
}

void nD3D9Server::DrawNS(PrimitiveType primType)
{
    // As in DrawIndexedNS, a set instance stream forwards the draw to DrawInstanced.
    if (this->refInstanceStream.isvalid())
    {
        this->DrawInstanced(primType, false);
        return;
    }
    n_assert(this->d3d9Device && this->inBeginScene);
    nShader2* shader = this->refShader.get_unsafe();
    if (!shader)
    {
        n_log_print("nD3D9Server::DrawNS(): no shader is set, nothing is drawn\n");
        return;
    }
    // Commits the pending shader parameters and issues one non-indexed draw.
    shader->CommitChanges();
    this->CountDraw(1, this->DrawPrimitives(primType, false));
}

void nD3D9Server::DrawInstanced(PrimitiveType primType, bool indexed)
{
    n_assert(this->d3d9Device && this->inBeginScene);
    n_assert(this->refInstanceStream.isvalid());
    nShader2* shader = this->refShader.get_unsafe();
    if (!shader)
    {
        n_log_print("nD3D9Server: an instanced draw without a shader draws nothing\n");
        return;
    }
    // The stream is locked for reading as a flat array of floats. For each instance, the declared
    // components are read in order.
    nInstanceStream* stream = this->refInstanceStream.get();
    const nInstanceStream::Declaration& decl = stream->GetDeclaration();
    const int numInstances = stream->GetCurNumInstances();
    const float* ptr = stream->Lock(nInstanceStream::Read);
    int p = 0;
    for (int instance = 0; instance < numInstances; instance++)
    {
        for (int c = 0; c < decl.Size(); c++)
        {
            const nInstanceStream::Component& component = decl[c];
            switch (component.GetType())
            {
            case nShaderState::Float:
                shader->SetFloat(component.GetParam(), ptr[0]);
                break;
            case nShaderState::Float4:
                shader->SetFloat4(component.GetParam(), nFloat4{ptr[0], ptr[1], ptr[2], ptr[3]});
                break;
            case nShaderState::Matrix44:
                shader->SetMatrix(component.GetParam(), *reinterpret_cast<const matrix44*>(ptr));
                break;
            default:
                break;
            }
            // The pointer moves forward by each component's size, even for types that are not
            // handled, so it stays in step with the declared layout.
            ptr += component.GetSize();
        }
        // Each instance's parameters are committed and then drawn with a separate device draw.
        shader->CommitChanges();
        p = this->DrawPrimitives(primType, indexed);
    }
    stream->Unlock();
    // All the instances count as one draw call, with p × numInstances primitives. Ten instances of
    // 50 triangles count as 1 call and 500 primitives. With no instances, p stays 0.
    this->CountDraw(1, p * numInstances);
}
