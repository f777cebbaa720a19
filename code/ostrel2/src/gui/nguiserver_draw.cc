//------------------------------------------------------------------------------
//  nGuiServer: drawing. Quads of one texture and colour are batched into the
//  shared dynamic mesh and go out in one draw call; a change of texture or
//  colour, a full buffer or a text draws what was queued.
//------------------------------------------------------------------------------
#include "gui/nguiserver.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguibrush.h"
#include "gui/nguidragbox.h"
#include "gui/nguimousecursor.h"
#include "gui/nguiresource.h"
#include "gui/nguiskin.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwindow.h"

namespace
{
/// eight floats per vertex: coordinate, normal, uv
const int vertexWidth = 8;
// A quad is two triangles of a triangle list, so two of its four corners are written twice.
const int verticesPerQuad = 6;
}

// The mesh is set up only once. Coord, Normal and Uv0 give 3+3+2 floats, which matches
// vertexWidth.
void nGuiServer::ValidateMesh()
{
    if (!this->dynMesh.IsValid())
    {
        this->dynMesh.Initialize(nGfxServer2::TriangleList, nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0, 0, false,
                                 nString("dyn_"), true);
    }
}

// If NewShader gives null, refShader stays invalid and Render returns early, so the next frame
// tries again. A shader that is unloaded is loaded again each time this runs.
void nGuiServer::ValidateShader()
{
    if (!this->refShader.isvalid())
    {
        nShader2* shader = nGfxServer2::Instance()->NewShader(nString());
        if (nullptr == shader)
        {
            // a gfx server without shaders: nothing to draw with
            return;
        }
        shader->SetFilename("shaders:gui.fx");
        this->refShader = shader;
    }
    nShader2* shader = this->refShader.get();
    if (shader->IsUnloaded())
    {
        const bool guiShaderLoaded = shader->Load();
        // A gui shader that fails to load stops at this assertion.
        n_assert(guiShaderLoaded);
    }
}

// x and y in 0..1 map to clip space -1..1 at z 1. For example, x 0 gives -1 and x 1 gives 1. The
// point is then transformed by the inverse projection and scaled by ten times the near plane.
vector3 nGuiServer::ScreenToView(const matrix44& invProj, float nearPlane, float x, float y) const
{
    const vector4 p = invProj.TransformVector4(vector4(2.0f * x - 1.0f, 2.0f * y - 1.0f, 1.0f, 1.0f));
    const float s = nearPlane * 10.0f;
    return vector3(p.x * s, p.y * s, p.z * s);
}

// The model matrix scales by the span between the two transformed corners and moves to their
// midpoint. The -0.5..0.5 quad coordinates written by DrawTexture therefore stretch from p0 to p1.
matrix44 nGuiServer::ComputeGuiTransform() const
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    matrix44 invProj = gfx->GetTransform(nGfxServer2::Projection);
    invProj.Invert();
    const float nearPlane = gfx->GetCamera().GetNearPlane();
    const vector3 p0 = this->ScreenToView(invProj, nearPlane, 0.0f, 0.0f);
    const vector3 p1 = this->ScreenToView(invProj, nearPlane, 1.0f, 1.0f);
    matrix44 m;
    m.Scale(p1 - p0);
    m.SetTranslation((p0 + p1) * 0.5f);
    return m;
}

// Nothing is drawn without a root window or a shader. The view is pushed as identity and the model
// as the gui transform, each pass draws everything through RenderPass, and the two transforms are
// popped in reverse order.
void nGuiServer::Render()
{
    nGuiWindow* root = this->refRootWindow.get_unsafe();
    if (nullptr == root)
    {
        return;
    }
    this->ValidateMesh();
    this->ValidateShader();
    nShader2* shader = this->refShader.get_unsafe();
    if (nullptr == shader)
    {
        return;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->PushTransform(nGfxServer2::View, matrix44());
    gfx->PushTransform(nGfxServer2::Model, this->ComputeGuiTransform());
    gfx->SetShader(shader);
    const int numPasses = shader->Begin(false);
    for (int pass = 0; pass < numPasses; pass++)
    {
        shader->BeginPass(pass);
        this->RenderPass();
        shader->EndPass();
    }
    // every pass of this frame hides a tooltip nobody asked for
    this->toolTipSet = false;
    shader->End();
    gfx->PopTransform(nGfxServer2::Model);
    gfx->PopTransform(nGfxServer2::View);

    if (nGuiSkin* skin = this->refCurrentSkin.get_unsafe())
    {
        skin->UnloadUnusedBrushes();
    }
}

// The batch state is reset so that the first quad of each pass sees a new texture and colour and
// sets both shader parameters again.
void nGuiServer::RenderPass()
{
    this->currentTexture = nullptr;
    this->currentColor.Set(0.0f, 0.0f, 0.0f, 0.0f);
    this->numVertices = 0;
    this->vertexPointer = nullptr;
    this->maxVertices = 0;
    // Without a valid mesh vertexPointer stays null, and DrawTexture then drops every quad.
    const bool haveMesh = this->dynMesh.IsValid();
    if (haveMesh)
    {
        this->dynMesh.Begin(this->vertexPointer, this->maxVertices);
    }

    // Widgets are drawn in order: the root window, the tooltip, the drag box, then the cursor, so
    // later ones lie on top.
    if (nGuiWindow* root = this->refRootWindow.get_unsafe())
    {
        root->Render();
    }
    if (nGuiTextLabel* toolTip = this->refToolTip.get_unsafe())
    {
        if (toolTip->IsShown() && !this->toolTipSet)
        {
            HideIfShown(toolTip);
        }
        toolTip->Render();
    }
    if (nGuiWidget* dragBox = this->refDragBox.get_unsafe())
    {
        dragBox->Render();
    }
    if (nGuiWidget* cursor = this->refMouseCursor.get_unsafe())
    {
        cursor->Render();
    }

    if (haveMesh)
    {
        // End is given the vertices still queued, which draws the last batch of the pass.
        this->dynMesh.End(this->numVertices);
    }
    this->numVertices = 0;
    this->vertexPointer = nullptr;
}

void nGuiServer::FlushBatch()
{
    // Swap is handed the queued count and the vertex pointer. The count then restarts at zero, so
    // the next quad is written from vertexPointer again.
    if (this->numVertices > 0)
    {
        this->dynMesh.Swap(this->numVertices, this->vertexPointer);
        this->numVertices = 0;
    }
}

void nGuiServer::DrawTexture(const rectangle& rect, const rectangle& uvRect, const vector4& color, nTexture2* tex)
{
    n_assert(tex);
    if (nullptr == this->vertexPointer)
    {
        // a gfx server without meshes: nowhere to put the quad
        return;
    }
    const vector4 c(this->globalColor.x * color.x, this->globalColor.y * color.y, this->globalColor.z * color.z,
                    this->globalColor.w * color.w);
    // The room check is >=, so the buffer is flushed before it fills. With maxVertices 600 and 594
    // queued, 594+6 >= 600 triggers a flush.
    bool flush = (this->currentTexture && (this->currentTexture != tex)) ||
                 ((this->numVertices + verticesPerQuad) >= this->maxVertices);
    bool textureChanged = false;
    bool colorChanged = false;
    if (tex != this->currentTexture)
    {
        this->currentTexture = tex;
        textureChanged = true;
        flush = true;
    }
    // The tolerance of 0.001 keeps tiny float differences from splitting a batch.
    if (!c.isequal(this->currentColor, 0.001f))
    {
        this->currentColor = c;
        colorChanged = true;
        flush = true;
    }
    // The flush comes before the new texture or colour is set, so the queued quads still draw with
    // the old values.
    if (flush)
    {
        this->FlushBatch();
    }
    if (textureChanged || colorChanged)
    {
        nShader2* shader = this->refShader.get();
        if (textureChanged && shader->IsParameterUsed(nShaderState::DiffMap0))
        {
            shader->SetTexture(nShaderState::DiffMap0, tex);
        }
        if (colorChanged && shader->IsParameterUsed(nShaderState::MatDiffuse))
        {
            shader->SetVector4(nShaderState::MatDiffuse, c);
        }
        // values set inside a pass reach the device with the next draw
        shader->CommitChanges();
    }

    // hx and hy are half a pixel in 0..1 units; a width of 800 gives 0.000625. Screen x in 0..1
    // becomes -0.5..0.5, and y is flipped because screen y grows downward, so a rect top of 0
    // gives 0.5 + hy.
    const float hx = 0.5f / this->displaySize.x;
    const float hy = 0.5f / this->displaySize.y;
    const float left = rect.v0.x - 0.5f - hx;
    const float right = rect.v1.x - 0.5f - hx;
    const float top = 0.5f - rect.v0.y + hy;
    const float bottom = 0.5f - rect.v1.y + hy;
    const float uLeft = uvRect.v0.x;
    const float uRight = uvRect.v1.x;
    // v is flipped as well: the quad's top uses 1 minus the bottom edge of uvRect.
    const float vTop = 1.0f - uvRect.v1.y;
    const float vBottom = 1.0f - uvRect.v0.y;
    const float corners[verticesPerQuad][4] = {
        {left, top, uLeft, vTop},     {right, top, uRight, vTop},       {right, bottom, uRight, vBottom},
        {left, top, uLeft, vTop},     {right, bottom, uRight, vBottom}, {left, bottom, uLeft, vBottom},
    };
    // New corners go after the vertices already queued. Each corner gets z 0, a normal of (0,0,1)
    // and its uv.
    float* v = this->vertexPointer + this->numVertices * vertexWidth;
    for (const auto& corner : corners)
    {
        v[0] = corner[0];
        v[1] = corner[1];
        v[2] = 0.0f;
        v[3] = 0.0f;
        v[4] = 0.0f;
        v[5] = 1.0f;
        v[6] = corner[2];
        v[7] = corner[3];
        v += vertexWidth;
    }
    this->numVertices += verticesPerQuad;
}

void nGuiServer::DrawBrush(const rectangle& rect, nGuiBrush& brush)
{
    // A brush without a name draws nothing. A resource without a texture also draws nothing.
    if (brush.GetName().IsEmpty())
    {
        return;
    }
    nGuiResource* guiResource = brush.GetGuiResource();
    n_assert(guiResource);
    nTexture2* tex = guiResource->GetTexture();
    if (nullptr == tex)
    {
        // a gfx server without textures draws no brushes
        return;
    }
    this->DrawTexture(rect, guiResource->GetUvRect(), guiResource->GetColor(), tex);
}

void nGuiServer::DrawQueued()
{
    this->FlushBatch();
}

void nGuiServer::DrawText(const char* text, const vector4& color, const rectangle& rect, uint flags)
{
    // what was queued lies under the text
    this->DrawQueued();
    // Only the alpha of the text is scaled by the global colour; its rgb is kept as given.
    vector4 c = color;
    c.w *= this->globalColor.w;
    nGfxServer2::Instance()->Text(nString(text), c, rect, flags, true);
}
