// One contract for every device back end: each create, lock and draw case
// runs on the null and the GL device (both made through the device table)
// and must give the same result on both.
#include "platform/gfx/adaptertable.h"
#include "platform/gfx/null/nulladapter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace platform::gfx;

namespace
{
// The vertex stage reads one vec3 input named POSITION, which matches the single Float3 element
// that ReadyToDraw declares, and passes it through unchanged; the fragment stage writes a constant
// colour.
const char* const VertexSource = "in vec3 POSITION;\n"
                                 "void main() { gl_Position = vec4(POSITION, 1.0); }\n";
const char* const FragmentSource = "void main() { gfx_Color0 = vec4(1.0); }\n";

/// A small device of one back end, with what the draw cases need.
class World
{
public:
    // Builds a 16 x 8 X8R8G8B8 back buffer with an automatic D24S8 depth-stencil surface. Several
    // cases depend on these numbers, such as ReadBackBuffer's 16 x 8 copy and the stencil clear in
    // Clear.
    explicit World(const std::string& backEnd)
    {
        this->adapter = AdapterTable::Create(backEnd);
        // An unknown back end leaves both adapter and device null, and IsOpen then reports false.
        if (!this->adapter)
        {
            return;
        }
        PresentParams pp;
        pp.backBufferWidth = 16;
        pp.backBufferHeight = 8;
        pp.backBufferFormat = Format::X8R8G8B8;
        pp.enableAutoDepthStencil = true;
        pp.autoDepthStencilFormat = Format::D24S8;
        // The result is not kept; IsOpen later checks only whether the out pointer was filled.
        this->adapter->CreateDevice(CreateHardwareVertexProcessing, pp, &this->device);
    }

    // These resets run before any member is destroyed. The case's objects therefore go first and
    // the four draw objects next, all while the device and adapter still exist. The members are
    // then destroyed in reverse order of declaration, so the device goes before the adapter.
    ~World()
    {
        // every object tells its device when it goes: before the device
        this->objects = {};
        this->declaration.reset();
        this->program.reset();
        this->vertices.reset();
        this->indices.reset();
    }

    // D and C dereference the device without a check, so they may only be used once IsOpen is
    // true; the test asserts that before it runs a case.
    Device& D() { return *this->device; }
    bool IsOpen() const { return this->device != nullptr; }
    const Caps& C() const { return this->device->GetDeviceCaps(); }

    /// Scene begun, program and position declaration bound, a 4-vertex buffer
    /// on stream 0 and a 6-index buffer bound.
    Result ReadyToDraw()
    {
        // One Float3 element, 12 bytes per vertex, which is the stride bound on stream 0 below.
        std::vector<VertexElement> elements(1);
        elements[0].type = DeclType::Float3;
        Result r = this->device->CreateVertexDeclaration(elements, &this->declaration);
        std::string log;
        // Each create runs only if every earlier one succeeded. The first failure is the one
        // returned, and in that case nothing is bound.
        if (Succeeded(r))
        {
            r = this->device->CreateProgram(VertexSource, FragmentSource, &this->program, &log);
        }
        if (Succeeded(r))
        {
            // 4 * 12 bytes hold the four Float3 vertices that a two-triangle strip needs.
            r = this->device->CreateVertexBuffer(4 * 12, 0, Pool::Managed, &this->vertices);
        }
        if (Succeeded(r))
        {
            // 6 * 2 bytes hold six 16-bit indices, enough for two triangles in a list.
            r = this->device->CreateIndexBuffer(6 * 2, 0, Format::Index16, Pool::Managed, &this->indices);
        }
        if (Failed(r))
        {
            return r;
        }
        this->device->SetVertexDeclaration(this->declaration.get());
        this->device->SetProgram(this->program.get());
        this->device->SetStreamSource(0, this->vertices.get(), 0, 12);
        this->device->SetIndices(this->indices.get());
        // The scene is begun last, after every binding, and its result is what the caller gets
        // once all the creates have succeeded.
        return this->device->BeginScene();
    }

    /// What a case makes.
    struct Objects
    {
        // Cases store what they create here through the create calls' out pointers. Because these
        // are members of World, they outlive the case's lambda and are released by the destructor
        // before the device.
        std::unique_ptr<VertexBuffer> vb;
        std::unique_ptr<IndexBuffer> ib;
        std::unique_ptr<VertexDeclaration> decl;
        std::unique_ptr<Texture> texture;
        std::unique_ptr<CubeTexture> cube;
        std::unique_ptr<Surface> surface;
        // A second surface, for the case that needs both a source and a destination plain surface.
        std::unique_ptr<Surface> other;
        std::unique_ptr<Query> query;
        std::unique_ptr<Program> program;
    };

private:
    std::unique_ptr<Adapter> adapter;
    std::unique_ptr<Device> device;

public:
    // Public so that the case functions, which receive only World&, can pass these slots as out
    // pointers.
    Objects objects;
    std::unique_ptr<VertexDeclaration> declaration;
    std::unique_ptr<Program> program;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
};

// One contract entry: run makes its calls on a fresh World and returns the last Result, which must
// equal expected on every back end.
struct Case
{
    const char* name;
    Result expected;
    // A plain function pointer, to which the captureless lambdas in Cases convert.
    Result (*run)(World& w);
};

// Fills only stream, type, usage and usageIndex; every other field keeps VertexElement's default.
// The type defaults to Float3 on stream 0, so Element(DeclUsage::Position, 0) is a three-float
// position on the first stream.
VertexElement Element(DeclUsage usage, uint8_t index, DeclType type = DeclType::Float3, uint16_t stream = 0)
{
    VertexElement e;
    e.stream = stream;
    e.type = type;
    e.usage = usage;
    e.usageIndex = index;
    return e;
}

// One triangle of three Float3 vertices (nine floats at a 12-byte stride), and the indices 0, 1, 2
// that draw it once.
const float Triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const uint16_t TriangleIndices[3] = {0, 1, 2};

// Each case gets its own World. A case's position in this array is part of its test parameter, and
// its name becomes part of the test name.
const Case Cases[] = {
    // --- vertex and index buffers --------------------------------------------
    {"VertexBuffer", Result::Ok, [](World& w) { return w.D().CreateVertexBuffer(64, 0, Pool::Managed, &w.objects.vb); }},
    {"VertexBufferEmpty", Result::InvalidCall,
     [](World& w) { return w.D().CreateVertexBuffer(0, 0, Pool::Managed, &w.objects.vb); }},
    {"VertexBufferNoOut", Result::InvalidCall,
     [](World& w) { return w.D().CreateVertexBuffer(64, 0, Pool::Managed, nullptr); }},
    {"VertexBufferDynamicManaged", Result::InvalidCall,
     [](World& w) { return w.D().CreateVertexBuffer(64, UsageDynamic, Pool::Managed, &w.objects.vb); }},
    {"VertexBufferDynamicDefault", Result::Ok,
     [](World& w) { return w.D().CreateVertexBuffer(64, UsageDynamic | UsageWriteOnly, Pool::Default, &w.objects.vb); }},
    {"IndexBuffer32", Result::Ok,
     [](World& w) { return w.D().CreateIndexBuffer(64, 0, Format::Index32, Pool::Managed, &w.objects.ib); }},
    {"IndexBufferPixelFormat", Result::InvalidCall,
     [](World& w) { return w.D().CreateIndexBuffer(64, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.ib); }},
    {"IndexBufferEmpty", Result::InvalidCall,
     [](World& w) { return w.D().CreateIndexBuffer(0, 0, Format::Index16, Pool::Managed, &w.objects.ib); }},
    {"IndexBufferDynamicManaged", Result::InvalidCall,
     [](World& w) { return w.D().CreateIndexBuffer(64, UsageDynamic, Format::Index16, Pool::Managed, &w.objects.ib); }},

    // --- vertex declarations -------------------------------------------------
    {"Declaration", Result::Ok,
     [](World& w) {
         return w.D().CreateVertexDeclaration(
             {Element(DeclUsage::Position, 0), Element(DeclUsage::TexCoord, 0, DeclType::Float2)}, &w.objects.decl);
     }},
    {"DeclarationEmpty", Result::InvalidCall, [](World& w) { return w.D().CreateVertexDeclaration({}, &w.objects.decl); }},
    {"DeclarationUnusedType", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateVertexDeclaration({Element(DeclUsage::Position, 0, DeclType::Unused)}, &w.objects.decl);
     }},
    {"DeclarationStreamPastTheLast", Result::InvalidCall,
     [](World& w) {
         // MaxStreams is one past the last valid stream index, so this element names a stream that
         // does not exist.
         return w.D().CreateVertexDeclaration({Element(DeclUsage::Position, 0, DeclType::Float3, MaxStreams)},
                                              &w.objects.decl);
     }},
    {"DeclarationSemanticWithoutSlot", Result::InvalidCall,
     [](World& w) { return w.D().CreateVertexDeclaration({Element(DeclUsage::TexCoord, 8)}, &w.objects.decl); }},
    {"DeclarationPastTheAttributeCount", Result::Ok,
     [](World& w) {
         // a mesh array declares its second stream so (slot 16)
         return w.D().CreateVertexDeclaration(
             {Element(DeclUsage::Position, 0), Element(DeclUsage::Position, 1, DeclType::Float3, 1)}, &w.objects.decl);
     }},

    // --- textures --------------------------------------------------------------
    {"TextureFullChain", Result::Ok,
     [](World& w) { return w.D().CreateTexture(16, 8, 0, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.texture); }},
    {"TextureEmpty", Result::InvalidCall,
     [](World& w) { return w.D().CreateTexture(0, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.texture); }},
    {"TextureWiderThanTheCaps", Result::InvalidCall,
     [](World& w) {
         // The limit is read from the device's own caps, so the width is one past whatever this
         // back end reports. The height case and CubeOverTheCaps do the same.
         return w.D().CreateTexture(w.C().maxTextureWidth + 1, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.texture);
     }},
    {"TextureTallerThanTheCaps", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateTexture(8, w.C().maxTextureHeight + 1, 1, 0, Format::A8R8G8B8, Pool::Managed,
                                    &w.objects.texture);
     }},
    {"TexturePaletted", Result::NotAvailable,
     [](World& w) { return w.D().CreateTexture(8, 8, 1, 0, Format::P8, Pool::Managed, &w.objects.texture); }},
    {"TextureCompressed", Result::Ok,
     [](World& w) { return w.D().CreateTexture(16, 16, 0, 0, Format::DXT1, Pool::Managed, &w.objects.texture); }},
    {"RenderTarget", Result::Ok,
     [](World& w) {
         // A render-target texture is accepted with one level in the Default pool. The cases that
         // follow each change one of these at a time: a level count of 0 or 2, the Managed pool,
         // or a compressed format.
         return w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.texture);
     }},
    {"RenderTargetFloat", Result::Ok,
     [](World& w) {
         return w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::R32F, Pool::Default, &w.objects.texture);
     }},
    {"RenderTargetFullChain", Result::InvalidCall,
     [](World& w) {
         // For 8 x 8, a level count of 0 asks for the full chain of 8, 4, 2 and 1, which is four
         // levels, and a render target refuses it.
         return w.D().CreateTexture(8, 8, 0, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.texture);
     }},
    {"RenderTargetTwoLevels", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateTexture(8, 8, 2, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.texture);
     }},
    {"RenderTargetManaged", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Managed, &w.objects.texture);
     }},
    {"RenderTargetCompressed", Result::NotAvailable,
     [](World& w) {
         return w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::DXT5, Pool::Default, &w.objects.texture);
     }},
    {"DepthTexture", Result::Ok,
     [](World& w) {
         // Depth textures follow the same single-level rule. A depth format without the depth
         // usage gives NotAvailable rather than InvalidCall.
         return w.D().CreateTexture(8, 8, 1, UsageDepthStencil, Format::D24S8, Pool::Default, &w.objects.texture);
     }},
    {"DepthTextureFullChain", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateTexture(8, 8, 0, UsageDepthStencil, Format::D24X8, Pool::Default, &w.objects.texture);
     }},
    {"DepthFormatWithoutDepthUsage", Result::NotAvailable,
     [](World& w) { return w.D().CreateTexture(8, 8, 1, 0, Format::D16, Pool::Managed, &w.objects.texture); }},
    {"Cube", Result::Ok,
     [](World& w) { return w.D().CreateCubeTexture(8, 0, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.cube); }},
    {"CubeEmpty", Result::InvalidCall,
     [](World& w) { return w.D().CreateCubeTexture(0, 1, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.cube); }},
    {"CubeOverTheCaps", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateCubeTexture(w.C().maxTextureWidth + 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.cube);
     }},
    {"CubeDepthUsage", Result::InvalidCall,
     [](World& w) {
         // Cubes refuse the depth usage outright with InvalidCall, while a depth format without
         // that usage gives NotAvailable, as it does for plain textures.
         return w.D().CreateCubeTexture(8, 1, UsageDepthStencil, Format::D24S8, Pool::Default, &w.objects.cube);
     }},
    {"CubeDepthFormat", Result::NotAvailable,
     [](World& w) { return w.D().CreateCubeTexture(8, 1, 0, Format::D24S8, Pool::Managed, &w.objects.cube); }},
    {"CubeRenderTarget", Result::Ok,
     [](World& w) {
         return w.D().CreateCubeTexture(8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.cube);
     }},
    {"CubeRenderTargetFullChain", Result::InvalidCall,
     [](World& w) {
         return w.D().CreateCubeTexture(8, 0, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.cube);
     }},

    // --- surfaces, queries, programs -------------------------------------------
    {"DepthSurface", Result::Ok,
     [](World& w) { return w.D().CreateDepthStencilSurface(8, 8, Format::D24S8, 0, true, &w.objects.surface); }},
    {"DepthSurfaceMultisampled", Result::NotAvailable,
     [](World& w) { return w.D().CreateDepthStencilSurface(8, 8, Format::D24S8, 4, true, &w.objects.surface); }},
    {"DepthSurfaceColourFormat", Result::InvalidCall,
     [](World& w) { return w.D().CreateDepthStencilSurface(8, 8, Format::A8R8G8B8, 0, true, &w.objects.surface); }},
    {"DepthSurfaceEmpty", Result::InvalidCall,
     [](World& w) { return w.D().CreateDepthStencilSurface(8, 0, Format::D16, 0, true, &w.objects.surface); }},
    {"OffscreenSurface", Result::Ok,
     [](World& w) {
         // Plain offscreen surfaces are accepted in SystemMem; the Managed pool and a depth format
         // are both refused.
         return w.D().CreateOffscreenPlainSurface(8, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.surface);
     }},
    {"OffscreenSurfaceManaged", Result::InvalidCall,
     [](World& w) { return w.D().CreateOffscreenPlainSurface(8, 8, Format::X8R8G8B8, Pool::Managed, &w.objects.surface); }},
    {"OffscreenSurfaceDepth", Result::InvalidCall,
     [](World& w) { return w.D().CreateOffscreenPlainSurface(8, 8, Format::D16, Pool::SystemMem, &w.objects.surface); }},
    {"OcclusionQuery", Result::Ok, [](World& w) { return w.D().CreateQuery(QueryType::Occlusion, &w.objects.query); }},
    {"OcclusionQueryAsked", Result::Ok, [](World& w) { return w.D().CreateQuery(QueryType::Occlusion, nullptr); }},
    {"OtherQuery", Result::NotAvailable, [](World& w) { return w.D().CreateQuery(QueryType(1), &w.objects.query); }},
    {"Program", Result::Ok,
     [](World& w) { return w.D().CreateProgram(VertexSource, FragmentSource, &w.objects.program, nullptr); }},
    {"ProgramNoOut", Result::InvalidCall,
     [](World& w) { return w.D().CreateProgram(VertexSource, FragmentSource, nullptr, nullptr); }},
    {"ProgramThatFails", Result::Fail,
     [](World& w) {
         // The #error line stops compilation of the vertex stage, so creation returns Fail rather
         // than InvalidCall; log gives the call a place for its messages.
         std::string log;
         return w.D().CreateProgram("#error broken\n", FragmentSource, &w.objects.program, &log);
     }},

    // --- read-back and copies --------------------------------------------------
    {"ReadBackBuffer", Result::Ok,
     [](World& w) {
         // The surface is 16 x 8, the back buffer's size set in World, so the copy succeeds; the 8
         // x 8 surface in the next case is refused.
         w.D().CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.surface);
         return w.D().GetRenderTargetData(w.D().GetBackBuffer(), w.objects.surface.get());
     }},
    {"ReadBackIntoAnotherSize", Result::InvalidCall,
     [](World& w) {
         w.D().CreateOffscreenPlainSurface(8, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.surface);
         return w.D().GetRenderTargetData(w.D().GetBackBuffer(), w.objects.surface.get());
     }},
    {"ReadBackFromAPlainSurface", Result::InvalidCall,
     [](World& w) {
         // Both surfaces have the right size and format, so the refusal comes only from the source
         // being a plain surface rather than a render target.
         w.D().CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.surface);
         w.D().CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.other);
         return w.D().GetRenderTargetData(w.objects.other.get(), w.objects.surface.get());
     }},
    {"StretchIntoARenderTarget", Result::Ok,
     [](World& w) {
         w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, &w.objects.texture);
         // Level 0 of an 8 x 8 render-target texture receives the whole 16 x 8 back buffer, scaled
         // with the linear filter.
         return w.D().StretchRect(w.D().GetBackBuffer(), nullptr, w.objects.texture->LevelSurface(0, 0), nullptr,
                                  TextureFilter::Linear);
     }},
    {"StretchFromAPlainSurface", Result::InvalidCall,
     [](World& w) {
         w.D().CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, &w.objects.surface);
         return w.D().StretchRect(w.objects.surface.get(), nullptr, w.D().GetBackBuffer(), nullptr, TextureFilter::Point);
     }},
    {"StretchFromOutside", Result::InvalidCall,
     [](World& w) {
         // The source rect runs from 8 to 24 across a back buffer 16 pixels wide, so it reaches 8
         // pixels past the right edge.
         Rect r;
         r.left = 8;
         r.right = 24;
         r.bottom = 4;
         w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, &w.objects.texture);
         return w.D().StretchRect(w.D().GetBackBuffer(), &r, w.objects.texture->LevelSurface(0, 0), nullptr,
                                  TextureFilter::Point);
     }},
    {"StretchAnEmptyRect", Result::InvalidCall,
     [](World& w) {
         Rect r;
         r.right = 4;
         w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, &w.objects.texture);
         return w.D().StretchRect(w.D().GetBackBuffer(), nullptr, w.objects.texture->LevelSurface(0, 0), &r,
                                  TextureFilter::Point);
     }},

    // --- locks -------------------------------------------------------------------
    {"LockBuffer", Result::Ok,
     [](World& w) {
         void* p = nullptr;
         w.D().CreateVertexBuffer(64, 0, Pool::Managed, &w.objects.vb);
         // Locks from byte 16 of the 64-byte buffer. A successful lock is undone, so the case's
         // result is that of Unlock.
         Result r = w.objects.vb->Lock(16, 0, &p, 0);
         return Failed(r) ? r : w.objects.vb->Unlock();
     }},
    {"LockBufferPastItsEnd", Result::InvalidCall,
     [](World& w) {
         void* p = nullptr;
         w.D().CreateVertexBuffer(64, 0, Pool::Managed, &w.objects.vb);
         // Bytes 60 to 67 would be needed, but the buffer ends at byte 63.
         return w.objects.vb->Lock(60, 8, &p, 0);
     }},
    {"LockBufferTwice", Result::InvalidCall,
     [](World& w) {
         void* p = nullptr;
         w.D().CreateIndexBuffer(64, 0, Format::Index16, Pool::Managed, &w.objects.ib);
         // The first lock is left open, so the second one is a lock of a buffer that is already
         // locked.
         w.objects.ib->Lock(0, 0, &p, 0);
         return w.objects.ib->Lock(0, 0, &p, 0);
     }},
    {"UnlockUnlockedBuffer", Result::InvalidCall,
     [](World& w) {
         // A freshly created buffer has never been locked, so there is nothing to unlock.
         w.D().CreateVertexBuffer(64, 0, Pool::Managed, &w.objects.vb);
         return w.objects.vb->Unlock();
     }},
    {"LockTextureLevel", Result::Ok,
     [](World& w) {
         LockedRect locked;
         w.D().CreateTexture(16, 16, 0, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.texture);
         // A 16 x 16 full chain has five levels: 16, 8, 4, 2 and 1. Level 2 is the 4 x 4 one, and
         // level 5 in the next case is one past the last.
         Result r = w.objects.texture->LockRect(2, &locked, nullptr, 0);
         return Failed(r) ? r : w.objects.texture->UnlockRect(2);
     }},
    {"LockTextureLevelPastTheChain", Result::InvalidCall,
     [](World& w) {
         LockedRect locked;
         w.D().CreateTexture(16, 16, 0, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.texture);
         return w.objects.texture->LockRect(5, &locked, nullptr, 0);
     }},
    {"LockCompressedMisaligned", Result::InvalidCall,
     [](World& w) {
         // DXT1 stores 4 x 4 blocks, and left = 2 does not fall on a block edge.
         LockedRect locked;
         Rect r;
         r.left = 2;
         r.right = 6;
         r.bottom = 4;
         w.D().CreateTexture(16, 16, 1, 0, Format::DXT1, Pool::Managed, &w.objects.texture);
         return w.objects.texture->LockRect(0, &locked, &r, 0);
     }},
    {"LockRenderTargetTexture", Result::InvalidCall,
     [](World& w) {
         LockedRect locked;
         w.D().CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &w.objects.texture);
         // A render-target texture in the Default pool must refuse the lock, unlike the managed
         // texture above; the back buffer and the depth surface below are refused in the same way.
         return w.objects.texture->LockRect(0, &locked, nullptr, 0);
     }},
    {"LockCubeFace", Result::Ok,
     [](World& w) {
         LockedRect locked;
         w.D().CreateCubeTexture(8, 1, 0, Format::A8R8G8B8, Pool::Managed, &w.objects.cube);
         Result r = w.objects.cube->LockRect(CubeFace::NegativeZ, 0, &locked, nullptr, 0);
         return Failed(r) ? r : w.objects.cube->UnlockRect(CubeFace::NegativeZ, 0);
     }},
    {"LockBackBuffer", Result::InvalidCall,
     [](World& w) {
         LockedRect locked;
         return w.D().GetBackBuffer()->LockRect(&locked, nullptr, 0);
     }},
    {"LockDepthSurface", Result::InvalidCall,
     [](World& w) {
         LockedRect locked;
         w.D().CreateDepthStencilSurface(8, 8, Format::D24S8, 0, true, &w.objects.surface);
         return w.objects.surface->LockRect(&locked, nullptr, 0);
     }},
    {"LockOffscreenSurface", Result::Ok,
     [](World& w) {
         LockedRect locked;
         w.D().CreateOffscreenPlainSurface(8, 8, Format::A8R8G8B8, Pool::SystemMem, &w.objects.surface);
         Result r = w.objects.surface->LockRect(&locked, nullptr, 0);
         return Failed(r) ? r : w.objects.surface->UnlockRect();
     }},

    // --- clears and draws ------------------------------------------------------
    {"Clear", Result::Ok,
     [](World& w) { return w.D().Clear(ClearTarget | ClearZBuffer | ClearStencil, 0xff000000u, 1.0f, 0); }},
    {"ClearStencilWithoutStencil", Result::InvalidCall,
     [](World& w) {
         // D24X8 has depth bits but no stencil bits. Once it is bound in place of the automatic
         // D24S8 surface, a stencil clear has nothing to clear, whereas the Clear case succeeds
         // with D24S8.
         w.D().CreateDepthStencilSurface(16, 8, Format::D24X8, 0, true, &w.objects.surface);
         w.D().SetDepthStencilSurface(w.objects.surface.get());
         return w.D().Clear(ClearStencil, 0, 1.0f, 0);
     }},
    {"ClearDepthWithoutDepthSurface", Result::InvalidCall,
     [](World& w) {
         // Unbinding the depth surface, the automatic one included, leaves a depth clear nothing
         // to act on.
         w.D().SetDepthStencilSurface(nullptr);
         return w.D().Clear(ClearZBuffer, 0, 1.0f, 0);
     }},
    {"Draw", Result::Ok,
     [](World& w) {
         // Two triangles as a strip use exactly the four vertices that ReadyToDraw's buffer holds.
         Result r = w.ReadyToDraw();
         return Failed(r) ? r : w.D().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
     }},
    {"DrawOutsideAScene", Result::InvalidCall,
     [](World& w) {
         // EndScene closes the scene that ReadyToDraw began, so the draw that follows is outside
         // any scene. The next cases likewise each remove one binding after setup.
         w.ReadyToDraw();
         w.D().EndScene();
         return w.D().DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
     }},
    {"DrawWithoutAProgram", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         w.D().SetProgram(nullptr);
         return w.D().DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
     }},
    {"DrawWithoutADeclaration", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         w.D().SetVertexDeclaration(nullptr);
         return w.D().DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
     }},
    {"DrawNothing", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         // A primitive count of zero is refused rather than treated as drawing nothing.
         return w.D().DrawPrimitive(PrimitiveType::TriangleList, 0, 0);
     }},
    {"DrawIndexed", Result::Ok,
     [](World& w) {
         Result r = w.ReadyToDraw();
         // Two triangles from start index 0 use all six indices, over the four vertices 0 to 3.
         return Failed(r) ? r : w.D().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
     }},
    {"DrawIndexedWithoutIndices", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         w.D().SetIndices(nullptr);
         return w.D().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 1);
     }},
    {"DrawIndexedPastTheIndices", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         // Starting at index 3, two triangles need indices 3 to 8, but the buffer holds only six
         // (0 to 5).
         return w.D().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 3, 2);
     }},
    {"DrawFromMemory", Result::Ok,
     [](World& w) {
         Result r = w.ReadyToDraw();
         // One triangle is read straight from Triangle at a 12-byte stride. Afterwards, a buffer
         // still bound on stream 0 is turned into Fail, so that this state check fits the single
         // Result a case returns.
         r = Failed(r) ? r : w.D().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, Triangle, 12);
         // stream 0 is unbound afterwards
         return Failed(r) ? r : w.D().GetStreamSource(0).buffer ? Result::Fail : Result::Ok;
     }},
    {"DrawFromNoMemory", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         return w.D().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, nullptr, 12);
     }},
    {"DrawFromMemoryWithoutStride", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         return w.D().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, Triangle, 0);
     }},
    {"DrawIndexedFromMemory", Result::Ok,
     [](World& w) {
         Result r = w.ReadyToDraw();
         // Both the vertices and the 16-bit indices come from memory: three vertices from 0, drawn
         // as one triangle. Afterwards the bound index buffer must also be gone, checked the same
         // way.
         r = Failed(r) ? r
                       : w.D().DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, TriangleIndices,
                                                      Format::Index16, Triangle, 12);
         // and so are the indices
         return Failed(r) ? r : w.D().GetIndices() ? Result::Fail : Result::Ok;
     }},
    {"DrawIndexedFromMemoryBadIndexFormat", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         // D16 is a depth format, not an index format, so it cannot describe the index data.
         return w.D().DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, TriangleIndices, Format::D16,
                                             Triangle, 12);
     }},
    {"DrawIndexedFromMemoryNoVertices", Result::InvalidCall,
     [](World& w) {
         w.ReadyToDraw();
         // A vertex count of zero is refused even though memory holds a whole triangle.
         return w.D().DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 0, 1, TriangleIndices,
                                             Format::Index16, Triangle, 12);
     }},
};

// The number of cases, used as the end of the parameter range below.
const size_t NumCases = sizeof(Cases) / sizeof(Cases[0]);

// Each test receives a back-end name and an index into Cases.
class DeviceContract : public ::testing::TestWithParam<std::tuple<const char*, size_t>>
{
protected:
    static void SetUpTestSuite()
    {
        // one llvmpipe thread: the device is made afresh for every case
        setenv("LP_NUM_THREADS", "1", 1);
        // Makes the null back end known to AdapterTable once, before any test in the suite builds
        // a World on it.
        RegisterNullAdapter();
    }
};

TEST_P(DeviceContract, GivesTheSameResultOnEveryBackEnd)
{
    const std::string backEnd = std::get<0>(GetParam());
    const Case& c = Cases[std::get<1>(GetParam())];
    // ASSERT stops the case before World is built when the back end is not registered.
    ASSERT_TRUE(AdapterTable::Has(backEnd)) << "the program links the " << backEnd << " back end";
    World world(backEnd);
    ASSERT_TRUE(world.IsOpen());
    // Results are compared through ResultString, so a mismatch shows text for both sides, and the
    // case name is added to the message.
    EXPECT_EQ(ResultString(c.run(world)), ResultString(c.expected)) << c.name;
}

// Every back end is crossed with every case index, and the name function joins the two, so case 0
// on the null device is named null_VertexBuffer.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceContract,
                         ::testing::Combine(::testing::Values("null", "gl"), ::testing::Range(size_t(0), NumCases)),
                         [](const ::testing::TestParamInfo<DeviceContract::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + Cases[std::get<1>(info.param)].name;
                         });

TEST(AdapterTable, PrefersGLAndTakesTheEnvironmentsChoice)
{
    // This test is outside the DeviceContract fixture, so it registers the null back end itself
    // rather than rely on SetUpTestSuite having run.
    RegisterNullAdapter();
    // The list must start with gl, and with the null adapter registered it holds at least two
    // names.
    std::vector<std::string> names = AdapterTable::Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "gl");
    EXPECT_EQ(AdapterTable::Create("none"), nullptr);
    // Both the value and whether the variable was set at all are saved, so the end of the test can
    // restore it exactly for later tests.
    const char* was = getenv("OSTREL_GFX_DEVICE");
    const std::string saved = was ? was : "";
    const bool hadChoice = was != nullptr;
    // With the variable unset, DefaultName falls back to gl; once it is set to null, DefaultName
    // returns null.
    unsetenv("OSTREL_GFX_DEVICE");
    EXPECT_EQ(AdapterTable::DefaultName(), "gl");
    setenv("OSTREL_GFX_DEVICE", "null", 1);
    EXPECT_EQ(AdapterTable::DefaultName(), "null");
    if (hadChoice)
    {
        setenv("OSTREL_GFX_DEVICE", saved.c_str(), 1);
    }
    else
    {
        unsetenv("OSTREL_GFX_DEVICE");
    }
}
}
