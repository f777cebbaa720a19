//------------------------------------------------------------------------------
//  nShadowServer2
//------------------------------------------------------------------------------
#include "shadow2/nshadowserver2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "shadow2/nshadowcaster2.h"

N_IMPLEMENT_CLASS_CMDS(nShadowServer2, "nroot")

N_IMPLEMENT_SINGLETON(nShadowServer2)

nShadowServer2::nShadowServer2() :
    isOpen(false),
    inBeginScene(false),
    inBeginLight(false),
    useZFail(true),
    enableShadows(true),
    numPasses(0)
{
    N_SINGLETON_CONSTRUCT(nShadowServer2);
}

nShadowServer2::~nShadowServer2()
{
    if (this->isOpen)
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(nShadowServer2);
}

// Must not already be open. The gfx server may hand back a shader of this name that is already
// loaded, so Load runs only when it is not loaded. Open returns true on every path that passes the
// assertions.
bool nShadowServer2::Open()
{
    n_assert(!this->IsOpen());
    const nString fileName("shaders:shadow.fx");
    nShader2* shader = nGfxServer2::Instance()->NewShader(fileName);
    n_assert2(shader, "the gfx server makes shaders");
    shader->SetFilename(fileName);
    if (!shader->IsLoaded())
    {
        const bool shadowShaderLoaded = shader->Load();
        n_assert2(shadowShaderLoaded, "the shadow effect shaders:shadow.fx loads");
    }
    // BeginScene, BeginLight, RenderShadowCaster and EndLight all use this reference, so Open has
    // to run before any of them.
    this->refShader = shader;
    this->isOpen = true;
    return true;
}

// Must be open. The shader is unloaded and then released, and the reference is cleared, so
// GetShader returns null afterwards.
void nShadowServer2::Close()
{
    n_assert(this->IsOpen());
    if (this->refShader.isvalid())
    {
        this->refShader->Unload();
        this->refShader->Release();
        this->refShader.invalidate();
    }
    this->isOpen = false;
}

nShader2* nShadowServer2::GetShader() const
{
    return this->refShader.isvalid() ? this->refShader.get() : nullptr;
}

// Maps Static to "nstaticshadowcaster2" and Skinned to "nskinnedshadowcaster2". Any other type
// leaves className null, skips the resource server and trips the assertion. A null name is passed
// on as an empty string, and the resource is created as a Mesh resource.
nShadowCaster2* nShadowServer2::NewShadowCaster(int type, const char* name)
{
    const char* className = nullptr;
    if (Static == type)
    {
        className = "nstaticshadowcaster2";
    }
    else if (Skinned == type)
    {
        className = "nskinnedshadowcaster2";
    }
    nResource* newCaster =
        className ? nResourceServer::Instance()->NewResource(className, nString(name ? name : ""), nResource::Mesh)
                  : nullptr;
    n_assert2(newCaster, "the caster type is 0 (static) or 1 (skinned)");
    return static_cast<nShadowCaster2*>(newCaster);
}

// Must not already be inside a scene. It returns false, with inBeginScene left false, when shadows
// are off, the target has no stencil bits, or the adapter reports quirk 1. Callers must then skip
// BeginLight, because BeginLight asserts inBeginScene.
bool nShadowServer2::BeginScene()
{
    n_assert(!this->inBeginScene);
    nGfxServer2* gfx = nGfxServer2::Instance();
    // the adapter quirk 1 cannot draw the volumes correctly
    if (!this->enableShadows || (gfx->GetNumStencilBits() < 1) || (1 == gfx->GetAdapterQuirk()))
    {
        return false;
    }
    n_assert2(this->refShader.isvalid(), "the shadow server is open");
    nShader2* shader = this->refShader.get();
    // With z-fail, front faces that fail the depth test decrement the stencil and back faces that
    // fail increment it. With z-pass, front faces that pass increment and back faces that pass
    // decrement. The mode is read only here, so a change through SetUseZFail takes effect at the
    // next BeginScene.
    if (this->useZFail)
    {
        shader->SetInt(nShaderState::StencilFrontZFailOp, StencilDecr);
        shader->SetInt(nShaderState::StencilFrontPassOp, StencilKeep);
        shader->SetInt(nShaderState::StencilBackZFailOp, StencilIncr);
        shader->SetInt(nShaderState::StencilBackPassOp, StencilKeep);
    }
    else
    {
        shader->SetInt(nShaderState::StencilFrontZFailOp, StencilKeep);
        shader->SetInt(nShaderState::StencilFrontPassOp, StencilIncr);
        shader->SetInt(nShaderState::StencilBackZFailOp, StencilKeep);
        shader->SetInt(nShaderState::StencilBackPassOp, StencilDecr);
    }
    this->inBeginScene = true;
    return true;
}

// Must be inside a scene and not inside another light. The light type and range go into the shader
// before it becomes the current shader and Begin is called.
void nShadowServer2::BeginLight(const nLight& light)
{
    n_assert(this->inBeginScene);
    n_assert(!this->inBeginLight);
    nShader2* shader = this->refShader.get();
    shader->SetInt(nShaderState::LightType, int(light.GetType()));
    shader->SetFloat(nShaderState::LightRange, light.GetRange());
    nGfxServer2::Instance()->SetShader(shader);
    // The pass count is kept because RenderShadowCaster and EndLight both branch on whether it is
    // exactly 1.
    this->numPasses = shader->Begin(true);
    // a single pass stays open for every caster of the light
    if (1 == this->numPasses)
    {
        shader->BeginPass(0);
    }
    // The light is copied so that RenderShadowCaster can read its transform and type for every
    // caster until EndLight.
    this->currentLight = light;
    this->inBeginLight = true;
}

void nShadowServer2::RenderShadowCaster(nShadowCaster2* caster, const matrix44& modelMatrix)
{
    n_assert(caster);
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The model transform must be set first, because the next statement reads InvModel back from
    // the gfx server.
    gfx->SetTransform(nGfxServer2::Model, modelMatrix);

    // the light in the caster's model space
    const matrix44 lightMatrix = this->currentLight.GetTransform() * gfx->GetTransform(nGfxServer2::InvModel);
    // A directional light passes row 2 of the model-space light matrix, and every other light type
    // passes row 3. Only x, y and z of that row reach the shader as ModelLightPos.
    const vector4 row = lightMatrix.GetRow((nLight::Directional == this->currentLight.GetType()) ? 2 : 3);
    nShader2* shader = this->refShader.get();
    shader->SetVector3(nShaderState::ModelLightPos, vector3(row.x, row.y, row.z));

    // The caster gets the light and its model-space matrix before drawing, so it can decide
    // whether its lit flags need recomputing.
    caster->SetupShadowVolume(this->currentLight, lightMatrix);
    // With one pass, that pass is already open from BeginLight. With several passes, every caster
    // is drawn once inside each pass.
    if (1 == this->numPasses)
    {
        caster->RenderShadowVolume();
    }
    else
    {
        for (int pass = 0; pass < this->numPasses; pass++)
        {
            shader->BeginPass(pass);
            caster->RenderShadowVolume();
            shader->EndPass();
        }
    }
}

// Closes the pass that BeginLight opened when there is exactly one pass, then ends the shader. The
// scene stays open for the next light.
void nShadowServer2::EndLight()
{
    n_assert(this->inBeginScene);
    n_assert(this->inBeginLight);
    nShader2* shader = this->refShader.get();
    if (1 == this->numPasses)
    {
        shader->EndPass();
    }
    shader->End();
    this->inBeginLight = false;
}

// All lights must have been ended. Only the flag is reset, and the stencil ops set in BeginScene
// stay in the shader.
void nShadowServer2::EndScene()
{
    n_assert(this->inBeginScene);
    n_assert(!this->inBeginLight);
    this->inBeginScene = false;
}
