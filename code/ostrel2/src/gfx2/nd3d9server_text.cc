//------------------------------------------------------------------------------
//  nD3D9Server: text (fonts through one sprite, immediate or queued), lines
//  in 2D and 3D, debug shapes and user primitives.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9font.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9trace.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "platform/gfx/d3dx/font.h"
#include "platform/gfx/d3dx/linebatch.h"
#include "platform/gfx/d3dx/shapemesh.h"
#include "platform/gfx/d3dx/spritebatch.h"
#include "platform/gfx/screendraw.h"

#include <cstring>
#include <string>
#include <vector>

using namespace platform::gfx;
namespace d3dx = platform::d3dx;

namespace
{
/// each component x 255, truncated, after holding it to 0..1
uint32_t ArgbOf(const vector4& c)
{
    // Each component maps on its own: 0.5 gives 127 (127.5 truncated), 1.2 gives 255, and
    // negatives or NaN fail the f > 0 test and give 0.
    auto pack = [](float f) -> uint32_t {
        if (!(f > 0.0f))
        {
            return 0;
        }
        return f >= 1.0f ? 255u : uint32_t(f * 255.0f);
    };
    // The w component goes in as MakeColor's first argument, followed by x, y and z.
    return MakeColor(pack(c.w), pack(c.x), pack(c.y), pack(c.z));
}

/// the D3DX text format of the engine's render flags (word breaks are the
/// engine's own)
uint32_t TextFormatOf(uint flags)
{
    // Engine flags with no D3DX counterpart set no bit. A flags value of 0 therefore gives format
    // 0, which D3DX treats as top-left aligned, clipped text.
    uint32_t format = 0;
    if (flags & nFont2::Bottom)
    {
        format |= d3dx::DT_BOTTOM;
    }
    if (flags & nFont2::Center)
    {
        format |= d3dx::DT_CENTER;
    }
    if (flags & nFont2::Right)
    {
        format |= d3dx::DT_RIGHT;
    }
    if (flags & nFont2::VCenter)
    {
        format |= d3dx::DT_VCENTER;
    }
    if (flags & nFont2::NoClip)
    {
        format |= d3dx::DT_NOCLIP;
    }
    if (flags & nFont2::ExpandTabs)
    {
        format |= d3dx::DT_EXPANDTABS;
    }
    return format;
}

d3dx::Matrix ToD3DX(const matrix44& m)
{
    d3dx::Matrix r;
    // Copies the 16 floats byte for byte with no transpose, so the engine matrix and d3dx::Matrix
    // must share element order.
    memcpy(r.m, m.m, sizeof(r.m));
    return r;
}

platform::gfx::PrimitiveType DevicePrimitive(nGfxServer2::PrimitiveType t)
{
    // Any type without its own case, TriangleList among them, maps to TriangleList.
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
}

nD3D9Server::TextElement::TextElement(nFont2* font, const nString& text, const vector4& color,
                                      const rectangle& rect, uint flags) :
    text(text),
    color(color),
    rect(rect),
    flags(flags)
{
    // The font is held through refFont so that DrawTextBuffer can tell whether it was released
    // before the queued text is drawn.
    n_assert(font);
    this->refFont = font;
}

nFont2* nD3D9Server::NewFont(const nString& rsrcName, const nFontDesc& fontDesc)
{
    // The resource server creates a resource of class nd3d9font under rsrcName. The description is
    // set but nothing is loaded, so callers must call Load themselves.
    nFont2* font = static_cast<nFont2*>(this->refResource->NewResource("nd3d9font", rsrcName, nResource::Font));
    n_assert(font);
    font->SetFontDesc(fontDesc);
    return font;
}

//------------------------------------------------------------------------------
//  Device resources of text, lines and shapes
//------------------------------------------------------------------------------

void nD3D9Server::CreateTextResources()
{
    // The default font is built only once and kept across calls, while the sprite batch below is
    // replaced on every call.
    n_assert(this->d3d9Device);
    if (!this->refDefaultFont.isvalid())
    {
        nFontDesc desc;
        desc.SetTypeFace("Arial");
        desc.SetHeight(16);
        desc.SetWeight(nFontDesc::Bold);
        desc.SetItalic(false);
        desc.SetUnderline(false);
        desc.SetAntiAliased(true);
        nFont2* font = this->NewFont("Default", desc);
        if (!font->Load())
        {
            // Failing to load the default font is fatal.
            n_fatal_error("nD3D9Server: Failed to load default font!");
        }
        this->refDefaultFont = font;
        // The default font also becomes the current font, which Text, GetTextExtent and word
        // breaking use.
        this->SetFont(font);
    }
    this->d3dSprite.reset(new d3dx::SpriteBatch);
}

void nD3D9Server::ReleaseTextResources()
{
    // Queued text is dropped rather than drawn, so text queued before a release never appears.
    this->textElements.Clear();
    this->d3dSprite.reset();
}

void nD3D9Server::ForgetGlyphPages()
{
    // Without a screen draw object there are no glyph pages to forget.
    if (this->screenDraw)
    {
        this->screenDraw->ForgetPages();
    }
}

void nD3D9Server::CreateShapesAndLine()
{
    Device* device = this->d3d9Device.get();
    this->d3dxLine.reset(new d3dx::LineBatch);
    // ScreenDraw submits the sprite and line batches to the device. DrawTextImmediate returns
    // early and EndLines skips submission when it is absent.
    this->screenDraw.reset(new ScreenDraw(device));
    std::string error;
    // A failed Init is logged and traced but is not fatal. The object stays in place and shape
    // creation goes on.
    if (!this->screenDraw->Init(&error))
    {
        n_log_print("nD3D9Server: %s\n", error.c_str());
        n_dxtrace(Result::Fail, "nD3D9Server::DeviceOpen(): D3DXCreateLine() failed!");
    }

    // The position takes the first three floats, and the normal starts at byte 12, right after
    // those three 4-byte floats.
    const std::vector<VertexElement> elements = {{0, 0, DeclType::Float3, DeclUsage::Position, 0},
                                                 {0, 12, DeclType::Float3, DeclUsage::Normal, 0}};
    device->CreateVertexDeclaration(elements, &this->shapeDeclaration);
    // The messages are indexed by shape type, so their order must follow Box, Cylinder, Sphere,
    // Torus, Teapot.
    static const char* const failures[] = {
        "nD3D9Server::DeviceOpen(): D3DXCreateBox() failed!", "nD3D9Server::DeviceOpen(): D3DXCreateCylinder() failed!",
        "nD3D9Server::DeviceOpen(): D3DXCreateSphere() failed!", "nD3D9Server::DeviceOpen(): D3DXCreateTorus() failed!",
        "nD3D9Server::DeviceOpen(): D3DXCreateTeapot() failed!"};
    // Each built-in shape is a unit-sized mesh copied into managed, write-only device buffers.
    // Managed buffers survive a device reset.
    for (int type = Box; type <= Teapot; type++)
    {
        d3dx::ShapeMesh mesh;
        bool ok = false;
        switch (type)
        {
        case Box: ok = d3dx::CreateBox(1.0f, 1.0f, 1.0f, &mesh, &error); break;
        case Cylinder: ok = d3dx::CreateCylinder(1.0f, 1.0f, 1.0f, 18, 1, &mesh, &error); break;
        case Sphere: ok = d3dx::CreateSphere(1.0f, 12, 6, &mesh, &error); break;
        case Torus: ok = d3dx::CreateTorus(1.0f, 0.5f, 18, 12, &mesh, &error); break;
        default: ok = d3dx::CreateTeapot(8, &mesh, &error); break;
        }
        ShapeMesh& shape = this->shapeMeshes[type];
        const uint32_t vertexBytes = uint32_t(mesh.vertices.size() * sizeof(d3dx::ShapeVertex));
        // Indices are 16-bit, so 36 indices take 36 x 2 = 72 bytes.
        const uint32_t indexBytes = uint32_t(mesh.indices.size() * sizeof(uint16_t));
        // The && chain stops at the first failure: a failed mesh build creates no buffers, and a
        // failed vertex buffer creates no index buffer.
        ok = ok && Succeeded(device->CreateVertexBuffer(vertexBytes, UsageWriteOnly, Pool::Managed, &shape.vertexBuffer)) &&
             Succeeded(device->CreateIndexBuffer(indexBytes, UsageWriteOnly, Format::Index16, Pool::Managed,
                                                 &shape.indexBuffer));
        void* data = nullptr;
        if (ok && Succeeded(shape.vertexBuffer->Lock(0, 0, &data, 0)))
        {
            memcpy(data, mesh.vertices.data(), vertexBytes);
            shape.vertexBuffer->Unlock();
        }
        if (ok && Succeeded(shape.indexBuffer->Lock(0, 0, &data, 0)))
        {
            memcpy(data, mesh.indices.data(), indexBytes);
            shape.indexBuffer->Unlock();
        }
        // A failed shape is reset to empty, so DrawShape's assert on its vertex buffer fires if it
        // is drawn later. The remaining shapes are still built.
        if (!ok)
        {
            n_dxtrace(Result::Fail, failures[type]);
            shape = ShapeMesh();
            continue;
        }
        // The counts are set only on success and feed DrawIndexedPrimitive in DrawShapeMesh.
        shape.numVertices = int(mesh.vertices.size());
        shape.numFaces = mesh.NumFaces();
    }
}

void nD3D9Server::ReleaseShapesAndLine()
{
    for (ShapeMesh& shape : this->shapeMeshes)
    {
        // Assigning an empty ShapeMesh drops both buffers the shape held.
        shape = ShapeMesh();
    }
    this->shapeDeclaration.reset();
    // DrawUserPrimitives creates the user declaration lazily, and it is released here with the
    // rest.
    this->userDeclaration.reset();
    this->d3dxLine.reset();
    this->screenDraw.reset();
}

//------------------------------------------------------------------------------
//  Text
//------------------------------------------------------------------------------

void nD3D9Server::Text(const nString& text, const vector4& color, const rectangle& rect, uint flags, bool immediate)
{
    nFont2* font = this->refFont.get_unsafe();
    // With no current font the call does nothing, whether queued or immediate.
    if (!font)
    {
        return;
    }
    if (immediate)
    {
        this->DrawTextImmediate(font, text, color, rect, flags);
    }
    else
    {
        // Queued text waits for DrawTextBuffer and holds its own font, so a later SetFont does not
        // change how it draws.
        this->textElements.Append(TextElement(font, text, color, rect, flags));
    }
}

void nD3D9Server::DrawTextBuffer()
{
    // Elements draw in the order they were queued, then the queue is emptied, so each queued text
    // draws at most once.
    for (int i = 0; i < this->textElements.Size(); i++)
    {
        const TextElement& e = this->textElements[i];
        // a font that died since leaves its text undrawn
        if (e.refFont.isvalid())
        {
            this->DrawTextImmediate(e.refFont.get(), e.text, e.color, e.rect, e.flags);
        }
    }
    this->textElements.Clear();
}

void nD3D9Server::DrawTextImmediate(nFont2* font, const nString& text, const vector4& color,
                                    const rectangle& rect, uint flags)
{
    // Empty text returns before the font assert, so an empty string passes even with a null font.
    if (text.IsEmpty())
    {
        return;
    }
    n_assert(nullptr != font);
    // The font is loaded on first draw if needed.
    if (!font->IsLoaded())
    {
        font->Load();
    }
    const nDisplayMode2& mode = this->GetDisplayMode();
    const int w = mode.GetWidth();
    const int h = mode.GetHeight();
    n_assert(w > 0 && h > 0);
    d3dx::Rect r;
    // The rect is in 0..1 screen units. For example, v0.x = 0.25 on a 1024-wide mode gives left =
    // 256, truncated toward zero.
    r.left = int(rect.v0.x * float(w));
    r.top = int(rect.v0.y * float(h));
    r.right = int(rect.v1.x * float(w));
    r.bottom = int(rect.v1.y * float(h));
    d3dx::Font* d3dFont = static_cast<nD3D9Font*>(font)->GetD3DFont();
    n_assert(d3dFont);
    // Without a sprite batch or screen draw nothing is drawn, as happens before
    // CreateTextResources or after the release calls.
    if (!this->d3dSprite || !this->screenDraw)
    {
        return;
    }
    this->d3dSprite->Begin(d3dx::SPRITE_ALPHABLEND | d3dx::SPRITE_SORT_TEXTURE);
    nString wrapped;
    const nString* drawn = &text;
    // BreakLines wraps against the current font, so the given font is made current for the call
    // and the previous one is restored afterwards.
    if (flags & nFont2::WordBreak)
    {
        // the engine wraps with the current font
        nRef<nFont2> saved = this->refFont.get_unsafe();
        this->refFont = font;
        this->BreakLines(text, rect, wrapped);
        this->refFont = saved.get_unsafe();
        drawn = &wrapped;
    }
    // A count of -1 makes D3DX read the string up to its terminator. The text lands in the sprite
    // batch and is not yet on screen.
    d3dFont->DrawText(this->d3dSprite.get(), drawn->Get(), -1, &r, TextFormatOf(flags), ArgbOf(color));
    this->d3dSprite->End();
    // The sprite batch is only recorded between Begin and End; ScreenDraw then puts it on the
    // device.
    Result hr = this->screenDraw->DrawSprites(*this->d3dSprite);
    if (Failed(hr))
    {
        n_dxtrace(hr, "DrawText() failed");
    }
}

vector2 nD3D9Server::GetTextExtent(const nString& text)
{
    // The result is in 0..1 screen units. For example, a 128-pixel-wide string on a 1024-wide mode
    // gives x = 0.125.
    const nDisplayMode2& mode = this->GetDisplayMode();
    const int w = mode.GetWidth();
    const int h = mode.GetHeight();
    n_assert(w > 0 && h > 0);
    nFont2* font = this->refFont.get_unsafe();
    if (!font)
    {
        return vector2(0.0f, 0.0f);
    }
    if (!font->IsLoaded())
    {
        font->Load();
    }
    d3dx::Font* d3dFont = static_cast<nD3D9Font*>(font)->GetD3DFont();
    n_assert(d3dFont);
    d3dx::Rect r;
    const bool empty = text.IsEmpty();
    // DT_CALCRECT only measures into r. Empty text is measured as one space, so the height is
    // still one line's height while the width is forced to 0.
    d3dFont->DrawText(nullptr, empty ? " " : text.Get(), -1, &r, d3dx::DT_CALCRECT | d3dx::DT_NOCLIP, 0xFFFFFFFFu);
    const float width = empty ? 0.0f : float(r.Width());
    return vector2(width / float(w), float(r.Height()) / float(h));
}

//------------------------------------------------------------------------------
//  Lines
//------------------------------------------------------------------------------

void nD3D9Server::BeginLines()
{
    n_assert(this->d3dxLine);
    nGfxServer2::BeginLines();
    int w = 0;
    int h = 0;
    this->GetCurrentTargetSize(w, h);
    // The line batch takes the current render target's size as its viewport, so DrawLines2d's
    // pixel coordinates match that target.
    this->d3dxLine->SetViewport(0, 0, w, h);
    // Must be paired with EndLines, which closes the batch and submits it. DrawLines2d and
    // DrawLines3d assert inBeginLines.
    if (!this->d3dxLine->Begin())
    {
        n_dxtrace(Result::Fail, "ID3DXLine::Begin() failed!");
    }
}

void nD3D9Server::DrawLines3d(const vector3* vertexList, int numVertices, const vector4& color)
{
    n_assert(vertexList);
    n_assert(numVertices > 0);
    n_assert(this->inBeginLines);
    n_assert(this->d3dxLine);
    // The assert lets the engine's vector3 array be passed as d3dx::Vec3 without copying.
    static_assert(sizeof(vector3) == sizeof(d3dx::Vec3), "a vector3 is three floats");
    // Points are transformed by the model-view-projection in effect at this call, so transforms
    // set later do not apply to these lines.
    const d3dx::Matrix mvp = ToD3DX(this->GetTransform(ModelViewProjection));
    if (!this->d3dxLine->DrawTransform(reinterpret_cast<const d3dx::Vec3*>(vertexList), numVertices, mvp,
                                       ArgbOf(color)))
    {
        n_dxtrace(Result::Fail, "ID3DXLine::DrawTransform() failed!");
    }
}

void nD3D9Server::DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color)
{
    n_assert(vertexList);
    n_assert(numVertices > 0);
    n_assert(this->inBeginLines);
    n_assert(this->d3dxLine);
    int w = 0;
    int h = 0;
    this->GetCurrentTargetSize(w, h);
    // Normalized points are scaled to target pixels; for example, (0.5, 0.5) on an 800x600 target
    // becomes (400, 300).
    std::vector<d3dx::Vec2> pixels;
    pixels.resize(size_t(numVertices));
    for (int i = 0; i < numVertices; i++)
    {
        pixels[size_t(i)].x = vertexList[i].x * float(w);
        pixels[size_t(i)].y = vertexList[i].y * float(h);
    }
    if (!this->d3dxLine->Draw(pixels.data(), numVertices, ArgbOf(color)))
    {
        n_dxtrace(Result::Fail, "ID3DXLine::Draw() failed!");
    }
}

void nD3D9Server::EndLines()
{
    n_assert(this->d3dxLine);
    nGfxServer2::EndLines();
    if (!this->d3dxLine->End())
    {
        n_dxtrace(Result::Fail, "ID3DXLine::End() failed!");
    }
    // Lines reach the screen only here, when ScreenDraw submits the closed batch. Without
    // ScreenDraw the batch is ended but never shown.
    if (this->screenDraw)
    {
        Result hr = this->screenDraw->DrawLines(*this->d3dxLine);
        if (Failed(hr))
        {
            n_dxtrace(hr, "ID3DXLine::End() failed!");
        }
    }
}

//------------------------------------------------------------------------------
//  Shapes
//------------------------------------------------------------------------------

void nD3D9Server::DrawShapeMesh(ShapeType type)
{
    // The shape's buffers must exist; DrawShape and DrawShapeNS assert this before calling.
    const ShapeMesh& shape = this->shapeMeshes[type];
    Device* device = this->d3d9Device.get();
    // The stride is one ShapeVertex, matching the position-plus-normal declaration made in
    // CreateShapesAndLine.
    device->SetStreamSource(0, shape.vertexBuffer.get(), 0, sizeof(d3dx::ShapeVertex));
    device->SetVertexDeclaration(this->shapeDeclaration.get());
    device->SetIndices(shape.indexBuffer.get());
    // Draws numFaces triangles over numVertices vertices, starting at index 0.
    Result hr = device->DrawIndexedPrimitive(platform::gfx::PrimitiveType::TriangleList, 0, 0,
                                             uint32_t(shape.numVertices), 0, uint32_t(shape.numFaces));
    if (Failed(hr))
    {
        n_dxtrace(hr, "DrawSubset() failed in nD3D9Server::DrawShape()");
    }
}

void nD3D9Server::BeginShapes()
{
    nGfxServer2::BeginShapes();
    nShader2* shader = this->refShapeShader.get();
    // The shape shader is begun with state saving and stays begun until EndShapes. It must have
    // exactly one pass, since DrawShape and DrawUserPrimitives use pass 0 only.
    const int numPasses = shader->Begin(true);
    n_assert(1 == numPasses);
}

void nD3D9Server::DrawShape(ShapeType type, const matrix44& model, const vector4& color)
{
    n_assert(this->shapeMeshes[type].vertexBuffer);
    n_assert(this->inBeginShapes);
    nShader2* shader = this->refShapeShader.get();
    // The color is set only when the shader declares a MatDiffuse parameter.
    if (shader->IsParameterUsed(nShaderState::MatDiffuse))
    {
        shader->SetVector4(nShaderState::MatDiffuse, color);
    }
    // The model matrix is pushed before the pass begins and popped after it ends, so it applies to
    // this shape only.
    this->PushTransform(Model, model);
    shader->BeginPass(0);
    this->DrawShapeMesh(type);
    shader->EndPass();
    this->PopTransform(Model);
}

void nD3D9Server::DrawShapeNS(ShapeType type, const matrix44& model)
{
    n_assert(this->shapeMeshes[type].vertexBuffer);
    this->PushTransform(Model, model);
    // Uses whatever shader is current instead of the shape shader, and begins no pass.
    // CommitChanges sends changed parameters, such as the pushed model transform, into the pass
    // the caller has open.
    if (nShader2* shader = this->refShader.get_unsafe())
    {
        shader->CommitChanges();
        this->DrawShapeMesh(type);
    }
    else
    {
        // Without a current shader nothing is drawn, and the transform is still popped.
        n_log_print("nD3D9Server::DrawShapeNS(): no shader is set, nothing is drawn\n");
    }
    this->PopTransform(Model);
}

void nD3D9Server::DrawUserPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                     int numVertices, int vertexWidth, const void* indices, IndexType indexType,
                                     const matrix44& model, const vector4& color)
{
    Device* device = this->d3d9Device.get();
    // Draws with pass 0 of the shape shader, so BeginShapes must already have begun it.
    nShader2* shader = this->refShapeShader.get();
    if (shader->IsParameterUsed(nShaderState::MatDiffuse))
    {
        shader->SetVector4(nShaderState::MatDiffuse, color);
    }
    this->PushTransform(Model, model);
    shader->BeginPass(0);
    // the first three floats of a vertex are its position
    const std::vector<VertexElement> elements = {{0, 0, DeclType::Float3, DeclUsage::Position, 0}};
    // Created once and reused until ReleaseShapesAndLine drops it.
    if (!this->userDeclaration)
    {
        device->CreateVertexDeclaration(elements, &this->userDeclaration);
    }
    device->SetVertexDeclaration(this->userDeclaration.get());
    // vertexWidth counts floats, so a width of 6 gives a 24-byte stride.
    const uint32_t stride = uint32_t(vertexWidth) * 4;
    Result hr;
    // With indices, numVertices bounds the vertex range and indexType picks 32-bit or 16-bit
    // indices. Without indices, numVertices is not used.
    if (indices)
    {
        hr = device->DrawIndexedPrimitiveUP(DevicePrimitive(type), 0, uint32_t(numVertices), uint32_t(numPrimitives),
                                            indices, Index32 == indexType ? Format::Index32 : Format::Index16,
                                            vertexList, stride);
    }
    else
    {
        hr = device->DrawPrimitiveUP(DevicePrimitive(type), uint32_t(numPrimitives), vertexList, stride);
    }
    n_assert(Succeeded(hr));
    shader->EndPass();
    this->PopTransform(Model);
}

void nD3D9Server::DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                      int vertexWidth, const matrix44& model, const vector4& color)
{
    // Draws without indices, so the vertex count of 0 and Index16 are not used on that path.
    this->DrawUserPrimitives(type, numPrimitives, vertexList, 0, vertexWidth, nullptr, Index16, model, color);
}

void nD3D9Server::DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                             int numVertices, int vertexWidth, void* indices, IndexType indexType,
                                             const matrix44& model, const vector4& color)
{
    this->DrawUserPrimitives(type, numPrimitives, vertexList, numVertices, vertexWidth, indices, indexType, model,
                             color);
}

void nD3D9Server::EndShapes()
{
    nGfxServer2::EndShapes();
    this->refShapeShader->End();
    // Clears the server's current mesh, since shape drawing set the stream, declaration and index
    // buffer on the device directly.
    this->SetMesh(nullptr, nullptr);
}
