//------------------------------------------------------------------------------
//  nRpPass
//------------------------------------------------------------------------------
#include "renderpath/nrppass.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "misc/nconserver.h"
#include "renderpath/nguirenderer.h"
#include "renderpath/nrenderpath2.h"
#include "shadow2/nshadowserver2.h"

#include <cstring>

// A pass of a render path section. It binds render targets, clears them, optionally applies its
// own shader, and can draw the GUI and a full-screen quad before its phases run. Validate must
// come first: it names the profiler, gives the phases their back-pointers and validates them,
// resolves the shader alias and creates the quad mesh. Begin returns how many phases to render, or
// 0 when the pass is skipped. End undoes Begin's work only if Begin got as far as starting the
// scene.
nRpPass::nRpPass() :
    renderPath(nullptr),
    section(nullptr),
    inBegin(false),
    renderTargetNames(MaxRenderTargets),
    rpShaderIndex(-1),
    phases(0, 4),
    clearFlags(0),
    clearColor(0.0f, 0.0f, 0.0f, 1.0f),
    clearDepth(1.0f),
    clearStencil(0),
    shadowTechnique(NoShadows),
    drawQuad(false),
    drawGui(false),
    shadowEnabledCondition(false),
    occlusionQuery(false),
    drawStats(true),
    profilerBound(false)
{
}

nRpPass::ShadowTechnique nRpPass::StringToShadowTechnique(const char* str)
{
    n_assert(str);
    if (0 == strcmp(str, "NoShadows"))
    {
        return NoShadows;
    }
    if (0 == strcmp(str, "Simple"))
    {
        return Simple;
    }
    if (0 == strcmp(str, "MultiLight"))
    {
        return MultiLight;
    }
    // Any unknown name stops the program.
    n_fatal_error("nRpPass::StringToShadowTechnique: Invalid string '%s'!", str);
}

nShader2* nRpPass::GetShader() const
{
    // A pass without a shader alias keeps index -1 and renders without a shader of its own.
    if (-1 == this->rpShaderIndex)
    {
        return nullptr;
    }
    n_assert(this->renderPath);
    return this->renderPath->GetShader(this->rpShaderIndex).GetShader();
}

void nRpPass::Validate()
{
    n_assert(this->renderPath);
    n_assert(this->section);
    // profilerBound keeps the profiler from being set up twice if Validate runs again; passes that
    // are not ordinary get no profiler.
    if (!this->profilerBound && this->IsOrdinary())
    {
        nString profName;
        profName.Format("profRpPass_%s_%s", this->section->GetName().Get(), this->name.Get());
        // names from the file must not lead elsewhere in the object tree
        profName.ReplaceChars("/:", '_');
        this->profiler.Initialize(profName.Get());
        this->profilerBound = true;
    }
    for (int i = 0; i < this->phases.Size(); i++)
    {
        nRpPhase& phase = this->phases[i];
        // Phases need all three back-pointers before their own Validate runs.
        phase.SetRenderPath(this->renderPath);
        phase.SetSection(this->section);
        phase.SetPass(this);
        phase.Validate();
    }
    // The alias is looked up only once, and an alias that is not listed in the render path is
    // fatal.
    if ((-1 == this->rpShaderIndex) && !this->shaderAlias.IsEmpty())
    {
        this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
        if (-1 == this->rpShaderIndex)
        {
            n_fatal_error("nRpPass::Validate(): couldn't find shader alias '%s' in render path xml file!",
                          this->shaderAlias.Get());
        }
    }
    if (!this->quadMesh.IsValid())
    {
        // one mesh for every pass: 4 vertices of position and uv, 6 indices,
        // rewritten at every draw
        nMesh2* mesh = nGfxServer2::Instance()->NewMesh("_rpmesh");
        n_assert2(mesh, "the gfx server makes meshes");
        // Every pass asks for the same mesh name, so only the first one to find it unloaded sets
        // its format and loads it.
        if (!mesh->IsLoaded())
        {
            mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Uv0);
            mesh->SetNumVertices(4);
            mesh->SetNumIndices(6);
            mesh->SetVertexUsage(nMesh2::UsageDynamic);
            mesh->SetIndexUsage(nMesh2::UsageDynamic);
            mesh->Load();
        }
        this->quadMesh.Adopt(mesh);
    }
}

bool nRpPass::ShadowsPossible() const
{
    // Shadows need stencil bits and an existing shadow server with shadows enabled.
    if (nGfxServer2::Instance()->GetNumStencilBits() < 1)
    {
        return false;
    }
    nShadowServer2* shadowServer = nShadowServer2::InstanceOrNull();
    return shadowServer && shadowServer->GetEnableShadows();
}

int nRpPass::Begin()
{
    n_assert(!this->inBegin);
    n_assert(this->renderPath);
    // A pass tied to shadows is skipped when they are not possible; because inBegin stays false,
    // End then does nothing.
    if (this->shadowEnabledCondition && !this->ShadowsPossible())
    {
        return 0;
    }
    if (this->IsOrdinary())
    {
        this->profiler.Start();
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The stats hint is set or cleared on every pass, so one pass's setting never carries over to
    // the next.
    if (this->drawStats)
    {
        gfx->SetHint(nGfxServer2::CountStats);
    }
    else
    {
        gfx->ClearHint(nGfxServer2::CountStats);
    }

    for (int i = 0; i < MaxRenderTargets; i++)
    {
        const nString& rtName = this->renderTargetNames[i];
        if (!rtName.IsEmpty())
        {
            const int rtIndex = this->renderPath->FindRenderTargetIndex(rtName);
            // A name with no matching render target is fatal.
            if (-1 == rtIndex)
            {
                n_fatal_error("nRpPass: invalid render target name: %s!", rtName.Get());
            }
            gfx->SetRenderTarget(i, this->renderPath->GetRenderTarget(rtIndex).GetTexture());
        }
        else if (0 == i)
        {
            gfx->SetRenderTarget(0, nullptr);
        }
    }

    // If the scene can't start, the pass is dropped with 0 phases and inBegin stays false.
    if (!gfx->BeginScene())
    {
        this->profiler.Stop();
        return 0;
    }
    if (0 != this->clearFlags)
    {
        gfx->Clear(this->clearFlags, this->clearColor.x, this->clearColor.y, this->clearColor.z, this->clearColor.w,
                   this->clearDepth, this->clearStencil);
    }

    nShader2* shader = this->GetShader();
    if (shader)
    {
        // Global variable values are copied into the shader params before those params are
        // applied.
        nRenderPath2::UpdateVariableShaderParams(this->varContext, this->shaderParams);
        if (!this->technique.IsEmpty())
        {
            shader->SetTechnique(this->technique.Get());
        }
        shader->SetParams(this->shaderParams);
        gfx->SetShader(shader);
        const int numShaderPasses = shader->Begin(true);
        // The pass shader must have exactly one pass, which stays open until End.
        n_assert(1 == numShaderPasses);
        shader->BeginPass(0);
    }
    // The GUI is drawn before the quad.
    if (this->drawGui)
    {
        this->RenderGui();
    }
    if (this->drawQuad)
    {
        this->DrawFullScreenQuad();
    }
    // The flag is set only once the scene has begun, and End checks it.
    this->inBegin = true;
    return this->phases.Size();
}

void nRpPass::End()
{
    n_assert(this->renderPath);
    if (!this->inBegin)
    {
        return;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    nShader2* shader = this->GetShader();
    if (shader)
    {
        shader->EndPass();
        shader->End();
    }
    gfx->EndScene();
    // The slots are unbound only when slot 0 was bound to a named target; otherwise the bindings
    // stay in place.
    if (!this->renderTargetNames[0].IsEmpty())
    {
        for (int i = 0; i < MaxRenderTargets; i++)
        {
            gfx->SetRenderTarget(i, nullptr);
        }
    }
    this->inBegin = false;
    if (this->IsOrdinary())
    {
        this->profiler.Stop();
    }
}

void nRpPass::RenderGui()
{
    // The GUI is found by its object path and is skipped if it is absent or is not a GUI renderer.
    nGuiRenderer* gui = dynamic_cast<nGuiRenderer*>(nKernelServer::Instance()->Lookup("/sys/servers/gui"));
    if (gui)
    {
        gui->Render();
    }
    // The console is drawn after the GUI, so it appears on top.
    nConServer* console = nConServer::InstanceOrNull();
    if (console)
    {
        console->Render();
    }
}

void nRpPass::DrawFullScreenQuad()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    nMesh2* mesh = this->quadMesh.Get();
    n_assert2(mesh, "Validate() made the quad mesh");

    float w;
    float h;
    // The quad is sized to render target 0 when one is bound, and to the display mode otherwise.
    nTexture2* rt = gfx->GetRenderTarget(0);
    if (rt)
    {
        w = float(rt->GetWidth());
        h = float(rt->GetHeight());
    }
    else
    {
        const nDisplayMode2& mode = gfx->GetDisplayMode();
        w = float(mode.GetWidth());
        h = float(mode.GetHeight());
    }
    // half-texel offsets so each texel lands on exactly one pixel
    const float x0 = -1.0f;
    // With a width of 800, x1 is 1 - 1/800 = 0.99875, u0 is 0.5/800 = 0.000625 and u1 is 0.999375.
    // The vertical values follow the same pattern with h, and y runs from 1 down while v runs up
    // from near 0.
    const float x1 = 1.0f - 1.0f / w;
    const float y0 = 1.0f;
    const float y1 = 1.0f / h - 1.0f;
    const float u0 = 0.5f / w;
    const float u1 = 1.0f - 0.5f / w;
    const float v0 = 0.5f / h;
    const float v1 = 1.0f - 0.5f / h;
    // Each vertex holds position x, y, z and then u, v, matching the mesh's Coord and Uv0
    // components.
    const float vertices[4][5] = {
        {x0, y0, 0.0f, u0, v0},
        {x0, y1, 0.0f, u0, v1},
        {x1, y0, 0.0f, u1, v0},
        {x1, y1, 0.0f, u1, v1},
    };
    // Two triangles, 0-1-2 and 1-3-2, cover the quad.
    static const ushort indices[6] = {0, 1, 2, 1, 3, 2};

    float* vPtr = mesh->LockVertices();
    ushort* iPtr = mesh->LockIndices();
    n_assert2(vPtr && iPtr, "the quad mesh has buffers");
    memcpy(vPtr, vertices, sizeof(vertices));
    memcpy(iPtr, indices, sizeof(indices));
    mesh->UnlockIndices();
    mesh->UnlockVertices();

    // With identity model, view and projection transforms, the vertex positions land directly in
    // clip space; the transforms are popped in reverse order afterwards.
    const matrix44 identity;
    gfx->PushTransform(nGfxServer2::Model, identity);
    gfx->PushTransform(nGfxServer2::View, identity);
    gfx->PushTransform(nGfxServer2::Projection, identity);
    gfx->SetMesh(mesh, mesh);
    gfx->SetVertexRange(0, 4);
    gfx->SetIndexRange(0, 6);
    gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    // Unbinding the mesh keeps later draws from using it.
    gfx->SetMesh(nullptr, nullptr);
    gfx->PopTransform(nGfxServer2::Projection);
    gfx->PopTransform(nGfxServer2::View);
    gfx->PopTransform(nGfxServer2::Model);
}
