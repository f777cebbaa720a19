//------------------------------------------------------------------------------
//  ScreenDraw
//------------------------------------------------------------------------------
#include "platform/gfx/screendraw.h"

#include "platform/gfx/d3dx/glyphatlas.h"
#include "platform/gfx/device.h"

#include <cstring>
#include <vector>

namespace platform
{
namespace gfx
{
namespace
{
// screen pixels (Direct3D's, pixel centres on whole numbers) into clip
// space; the device adds its half-pixel shift, rhw undoes the division
const char* const VertexSource = R"(
in vec4 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD0;
uniform vec2 targetSize;
out vec4 color;
out vec2 uv;
void main()
{
    float w = POSITION.w > 0.0 ? 1.0 / POSITION.w : 1.0;
    vec2 ndc = vec2(POSITION.x / targetSize.x * 2.0 - 1.0, 1.0 - POSITION.y / targetSize.y * 2.0);
    gl_Position = vec4(ndc * w, POSITION.z * w, w);
    color = COLOR;
    uv = TEXCOORD0;
}
)";

// mode 0: the vertex colour; 1: a texture times it; 2: a glyph page's alpha
const char* const FragmentSource = R"(
in vec4 color;
in vec2 uv;
uniform int mode;
uniform sampler2D screenTexture;
void main()
{
    if (mode == 0)
    {
        gfx_Color0 = color;
    }
    else if (mode == 1)
    {
        gfx_Color0 = texture(screenTexture, uv) * color;
    }
    else
    {
        gfx_Color0 = vec4(color.rgb, color.a * texture(screenTexture, uv).a);
    }
}
)";

// The render states SetStates changes; Save and Restore walk this list, so a state newly set in
// SetStates must be added here or it leaks into the engine's later draws.
const RenderState SavedStates[] = {
    RenderState::ZEnable,          RenderState::ZWriteEnable,    RenderState::AlphaBlendEnable,
    RenderState::SrcBlend,         RenderState::DestBlend,       RenderState::BlendOp,
    RenderState::CullMode,         RenderState::AlphaTestEnable, RenderState::StencilEnable,
    RenderState::ColorWriteEnable, RenderState::FillMode,        RenderState::ClipPlaneEnable,
    RenderState::SeparateAlphaBlendEnable,
};
const int NumSavedStates = int(sizeof(SavedStates) / sizeof(SavedStates[0]));

// The sampler states of unit 0 that SetStates changes, kept in step with it the same way.
const SamplerState SavedSamplerStates[] = {
    SamplerState::AddressU, SamplerState::AddressV, SamplerState::MinFilter, SamplerState::MagFilter,
    SamplerState::MipFilter,
};
const int NumSavedSamplerStates = int(sizeof(SavedSamplerStates) / sizeof(SavedSamplerStates[0]));
}

// Device state captured before a batch is drawn and put back afterwards; the two arrays run
// parallel to SavedStates and SavedSamplerStates.
struct ScreenDraw::Saved
{
    uint32_t states[NumSavedStates];
    uint32_t samplerStates[NumSavedSamplerStates];
    // Plain pointers to whatever was bound, null included; Restore rebinds them without owning
    // them.
    Program* program;
    VertexDeclaration* declaration;
    StreamSource stream0;
    IndexBuffer* indices;
    BaseTexture* texture;
};

// The uniform locations stay -1 until Init looks them up.
ScreenDraw::ScreenDraw(Device* device) :
    device(device),
    targetSizeLocation(-1),
    modeLocation(-1),
    textureLocation(-1)
{
}

ScreenDraw::~ScreenDraw() = default;

bool ScreenDraw::Init(std::string* error)
{
    std::string log;
    Result hr = this->device->CreateProgram(VertexSource, FragmentSource, &this->program, &log);
    if (Failed(hr))
    {
        *error = "the screen program does not build: " + log;
        return false;
    }
    // The offsets follow the 28-byte ScreenVertex: 16 bytes of position (x, y, z, rhw), a 4-byte
    // packed colour, then 8 bytes of texture coordinate.
    const std::vector<VertexElement> elements = {
        {0, 0, DeclType::Float4, DeclUsage::Position, 0},
        {0, 16, DeclType::Color, DeclUsage::Color, 0},
        {0, 20, DeclType::Float2, DeclUsage::TexCoord, 0},
    };
    static_assert(sizeof(d3dx::ScreenVertex) == 28, "the declaration follows the vertex");
    hr = this->device->CreateVertexDeclaration(elements, &this->declaration);
    if (Failed(hr))
    {
        *error = std::string("the screen vertex declaration is refused: ") + ResultString(hr);
        return false;
    }
    this->targetSizeLocation = this->program->UniformLocation("targetSize");
    this->modeLocation = this->program->UniformLocation("mode");
    this->textureLocation = this->program->UniformLocation("screenTexture");
    // The sampler uniform is tied to texture unit 0 once here, which is why the draws bind their
    // textures to unit 0 and save only that unit's states.
    this->program->SetInt(this->textureLocation, 0);
    return true;
}

void ScreenDraw::ForgetPages()
{
    this->pages.clear();
}

BaseTexture* ScreenDraw::PageTextureOf(const d3dx::AtlasPage& page)
{
    // operator[] inserts an empty entry for a page seen for the first time, and its null texture
    // sends it down the create path.
    PageTexture& p = this->pages[&page];
    if (!p.texture || p.width != page.width || p.height != page.height)
    {
        p.texture.reset();
        if (Failed(this->device->CreateTexture(uint32_t(page.width), uint32_t(page.height), 1, UsageNone,
                                               Format::A8, Pool::Managed, &p.texture)))
        {
            // The entry inserted above is removed, so a failed creation leaves no entry behind and
            // the next call tries again.
            this->pages.erase(&page);
            return nullptr;
        }
        p.width = page.width;
        p.height = page.height;
        // One behind the page's version, so a new texture always differs and is uploaded below;
        // for page version 7 it stores 6.
        p.version = page.version - 1;
    }
    if (p.version != page.version)
    {
        LockedRect lr;
        // Rows are copied one at a time because the texture's pitch may exceed the page width,
        // while the page's one-byte pixels are tightly packed. If the lock fails, the version
        // stays behind and the upload is retried on the next call.
        if (Succeeded(p.texture->LockRect(0, &lr, nullptr, LockNone)))
        {
            for (int y = 0; y < page.height; y++)
            {
                memcpy(static_cast<uint8_t*>(lr.bits) + size_t(y) * size_t(lr.pitch),
                       page.pixels.data() + size_t(y) * size_t(page.width), size_t(page.width));
            }
            p.texture->UnlockRect(0);
            p.version = page.version;
        }
    }
    return p.texture.get();
}

void ScreenDraw::Save(Saved& saved) const
{
    // Everything is read back through the device's getters, so Restore sets exactly what was
    // current before.
    for (int i = 0; i < NumSavedStates; i++)
    {
        saved.states[i] = this->device->GetRenderState(SavedStates[i]);
    }
    for (int i = 0; i < NumSavedSamplerStates; i++)
    {
        saved.samplerStates[i] = this->device->GetSamplerState(0, SavedSamplerStates[i]);
    }
    saved.program = this->device->GetProgram();
    saved.declaration = this->device->GetVertexDeclaration();
    saved.stream0 = this->device->GetStreamSource(0);
    saved.indices = this->device->GetIndices();
    saved.texture = this->device->GetTexture(0);
}

void ScreenDraw::Restore(const Saved& saved)
{
    for (int i = 0; i < NumSavedStates; i++)
    {
        this->device->SetRenderState(SavedStates[i], saved.states[i]);
    }
    for (int i = 0; i < NumSavedSamplerStates; i++)
    {
        this->device->SetSamplerState(0, SavedSamplerStates[i], saved.samplerStates[i]);
    }
    this->device->SetProgram(saved.program);
    this->device->SetVertexDeclaration(saved.declaration);
    this->device->SetStreamSource(0, saved.stream0.buffer, saved.stream0.offset, saved.stream0.stride);
    this->device->SetIndices(saved.indices);
    this->device->SetTexture(0, saved.texture);
}

void ScreenDraw::SetStates(int mode)
{
    Device* d = this->device;
    d->SetRenderState(RenderState::ZEnable, ZBufferFalse);
    d->SetRenderState(RenderState::ZWriteEnable, 0);
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    d->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    d->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    d->SetRenderState(RenderState::BlendOp, BlendOpAdd);
    d->SetRenderState(RenderState::CullMode, CullNone);
    d->SetRenderState(RenderState::AlphaTestEnable, 0);
    d->SetRenderState(RenderState::StencilEnable, 0);
    d->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    d->SetRenderState(RenderState::FillMode, FillSolid);
    d->SetRenderState(RenderState::ClipPlaneEnable, 0);
    d->SetRenderState(RenderState::SeparateAlphaBlendEnable, 0);
    // glyphs sit on the pixel grid: point sampling keeps them crisp
    const uint32_t filter = (2 == mode) ? uint32_t(TextureFilter::Point) : uint32_t(TextureFilter::Linear);
    d->SetSamplerState(0, SamplerState::AddressU, AddressClamp);
    d->SetSamplerState(0, SamplerState::AddressV, AddressClamp);
    d->SetSamplerState(0, SamplerState::MinFilter, filter);
    d->SetSamplerState(0, SamplerState::MagFilter, filter);
    d->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::None));
    d->SetProgram(this->program.get());
    d->SetVertexDeclaration(this->declaration.get());
    Surface* target = d->GetRenderTarget(0);
    // The target size feeds the vertex shader's pixel-to-clip mapping; with no target, 1 by 1
    // keeps the division finite. Only the first two components reach targetSize.
    const float size[4] = {target ? float(target->Width()) : 1.0f, target ? float(target->Height()) : 1.0f, 0.0f,
                           0.0f};
    this->program->SetVector(this->targetSizeLocation, size);
    // mode selects the fragment shader's branch: 0 vertex colour, 1 texture times colour, 2 glyph
    // alpha.
    this->program->SetInt(this->modeLocation, mode);
}

Result ScreenDraw::Draw(uint32_t type, const d3dx::ScreenVertex* vertices, int count)
{
    const PrimitiveType primitive = PrimitiveType(type);
    // The vertex count is rounded down to whole primitives: 7 triangle-list vertices draw 2
    // triangles and the last one is dropped; fewer than one primitive draws nothing and still
    // succeeds.
    const uint32_t perPrimitive = (PrimitiveType::LineList == primitive) ? 2 : 3;
    const uint32_t numPrimitives = uint32_t(count) / perPrimitive;
    if (0 == numPrimitives)
    {
        return Result::Ok;
    }
    // DrawPrimitiveUP takes the vertices straight from memory, one ScreenVertex apart, so no
    // vertex buffer is needed.
    return this->device->DrawPrimitiveUP(primitive, numPrimitives, vertices, sizeof(d3dx::ScreenVertex));
}

Result ScreenDraw::DrawSprites(const d3dx::SpriteBatch& batch)
{
    // Without a successful Init there is no program, and the draw is skipped as a success.
    if (!this->program || batch.Runs().empty())
    {
        return Result::Ok;
    }
    Saved saved;
    this->Save(saved);
    Result result = Result::Ok;
    for (const d3dx::SpriteRun& run : batch.Runs())
    {
        BaseTexture* texture = nullptr;
        int mode = 0;
        // Glyph pages draw with mode 2 and device textures with mode 1; an untextured run, or a
        // page whose texture could not be made, falls back to mode 0 with the plain vertex colour.
        if (d3dx::SpriteTextureKind::GlyphPage == run.texture.kind)
        {
            texture = this->PageTextureOf(*static_cast<const d3dx::AtlasPage*>(run.texture.handle));
            mode = 2;
        }
        else if (run.texture.handle)
        {
            texture = static_cast<BaseTexture*>(const_cast<void*>(run.texture.handle));
            mode = 1;
        }
        // States are set for each run because the filter depends on the mode.
        this->SetStates(texture ? mode : 0);
        this->device->SetTexture(0, texture);
        Result hr = this->Draw(uint32_t(PrimitiveType::TriangleList), batch.Vertices().data() + run.firstVertex,
                               run.vertexCount);
        // A failed run does not stop the rest; the last failure is returned, and the saved state
        // is restored either way.
        if (Failed(hr))
        {
            result = hr;
        }
    }
    this->Restore(saved);
    return result;
}

Result ScreenDraw::DrawLines(const d3dx::LineBatch& batch)
{
    if (!this->program || batch.Runs().empty())
    {
        return Result::Ok;
    }
    Saved saved;
    this->Save(saved);
    // Lines are untextured, so the states are set once for all runs.
    this->SetStates(0);
    this->device->SetTexture(0, nullptr);
    Result result = Result::Ok;
    for (const d3dx::LineRun& run : batch.Runs())
    {
        // Any run that is not a line list is drawn as a triangle list.
        const PrimitiveType type =
            d3dx::LinePrimitive::LineList == run.primitive ? PrimitiveType::LineList : PrimitiveType::TriangleList;
        Result hr = this->Draw(uint32_t(type), batch.Vertices().data() + run.firstVertex, run.vertexCount);
        if (Failed(hr))
        {
            result = hr;
        }
    }
    this->Restore(saved);
    return result;
}
}
}
