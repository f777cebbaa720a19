/*
 * Exercises the null graphics device and adapter. They draw nothing; they record calls, count
 * draws and primitives, keep a memory copy of resources and answer with scripted results. A
 * fixture opens a 16x8 device through NullAdapter with call recording and pixel keeping switched
 * on, and ReadyToDraw binds the vertex declaration and program that every draw needs. The tests
 * cover call logs, scene and draw rules, scripted loss and reset, clears and readback, unbinding
 * on destruction, scripted occlusion queries, uniform parsing, adapter answers, locks and vertex
 * capture.
 */
#include "platform/gfx/null/nulladapter.h"
#include "platform/gfx/null/nulldevice.h"
#include "platform/gfx/null/nullprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace platform::gfx;

namespace
{
class NullDeviceTest : public ::testing::Test
{
protected:
    // Every test starts from a freshly opened device.
    void SetUp() override { this->Open(); }

    void Open()
    {
        PresentParams pp;
        pp.backBufferWidth = 16;
        pp.backBufferHeight = 8;
        std::unique_ptr<Device> d;
        ASSERT_EQ(this->adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d), Result::Ok);
        // CreateDevice hands back the base type. The fixture takes ownership as NullDevice to
        // reach the recording and scripting calls, which relies on NullAdapter creating NullDevice
        // objects.
        this->device.reset(static_cast<NullDevice*>(d.release()));
        // Both are switched on here because a device keeps no record and no pixels unless asked,
        // as KeepsNoRecordAndNoPixelsUnlessATestAsks checks.
        this->device->SetRecording(true);
        this->device->SetKeepPixels(true);
    }

    /// A program and declaration so draws are accepted.
    void ReadyToDraw()
    {
        std::vector<VertexElement> elements(1);
        ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
        // The vertex source declares POSITION so the program has an attribute; both main bodies
        // are empty.
        ASSERT_EQ(this->device->CreateProgram("in vec3 POSITION;\nvoid main() {}\n", "void main() {}\n",
                                              &this->program, nullptr),
                  Result::Ok);
        this->device->SetVertexDeclaration(this->declaration.get());
        this->device->SetProgram(this->program.get());
    }

    // Members are destroyed in reverse order: the program and declaration go before the device,
    // and the device goes before the adapter that made it.
    NullAdapter adapter;
    std::unique_ptr<NullDevice> device;
    std::unique_ptr<VertexDeclaration> declaration;
    std::unique_ptr<Program> program;
};
}

TEST_F(NullDeviceTest, RecordsCallsWithTheirArgumentsAndCountsDraws)
{
    this->ReadyToDraw();
    // Drops the creation calls that ReadyToDraw recorded, so the log starts at SetRenderState.
    this->device->ClearCalls();
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    this->device->BeginScene();
    this->device->Clear(ClearTarget | ClearZBuffer, 0xff3f7fbf, 1.0f, 0);
    const float tri[9] = {};
    // Stride 12 is three floats per vertex. The log keeps the count and stride, not the vertex
    // data.
    EXPECT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, 12), Result::Ok);
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::LineStrip, 0, 3), Result::Ok);
    this->device->EndScene();
    this->device->Present();

    // Enums are logged by name, CullNone by its value and the clear colour in hex.
    const std::vector<std::string> expected = {
        "SetRenderState(CullMode, 1)", "BeginScene()",   "Clear(3, 0xff3f7fbf, 1, 0)",
        "DrawPrimitiveUP(TriangleList, 1, 12)", "DrawPrimitive(LineStrip, 0, 3)", "EndScene()", "Present()"};
    EXPECT_EQ(this->device->Calls(), expected);
    // DrawPrimitiveUP is not counted under DrawPrimitive, so the count is one.
    EXPECT_EQ(this->device->CountOf("DrawPrimitive"), 1u);
    EXPECT_EQ(this->device->NumDrawCalls(), 2u);
    // One triangle plus three line-strip segments makes 4 primitives.
    EXPECT_EQ(this->device->NumPrimitives(), 4u);
    EXPECT_EQ(this->device->GetRenderState(RenderState::CullMode), uint32_t(CullNone));

    // With recording off the log stops growing, but the draw counter still runs: 2 + 1 = 3.
    this->device->SetRecording(false);
    this->device->BeginScene();
    this->device->DrawPrimitive(PrimitiveType::PointList, 0, 5);
    this->device->EndScene();
    EXPECT_EQ(this->device->Calls().size(), expected.size());
    EXPECT_EQ(this->device->NumDrawCalls(), 3u);
}

TEST_F(NullDeviceTest, DrawsNeedASceneAProgramADeclarationAndIndices)
{
    // Outside a scene every draw is refused.
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
    this->device->BeginScene();
    // Inside a scene a draw still needs a program and a declaration.
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
    this->ReadyToDraw();
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    // No index buffer is set, so indexed draws are refused.
    EXPECT_EQ(this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::InvalidCall);
    // Scenes do not nest, and Present waits for EndScene; a second EndScene has no scene to end.
    EXPECT_EQ(this->device->BeginScene(), Result::InvalidCall);
    EXPECT_EQ(this->device->Present(), Result::InvalidCall);
    this->device->EndScene();
    EXPECT_EQ(this->device->EndScene(), Result::InvalidCall);
}

TEST_F(NullDeviceTest, ScriptedLossNeedsAResetWithoutDefaultPoolResources)
{
    std::unique_ptr<Texture> target;
    ASSERT_EQ(this->device->CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    std::unique_ptr<Texture> managed;
    ASSERT_EQ(this->device->CreateTexture(8, 8, 0, 0, Format::DXT1, Pool::Managed, &managed), Result::Ok);
    // Only the Default-pool render target counts. The Managed texture keeps its memory copy across
    // the reset below.
    EXPECT_EQ(this->device->NumDefaultPoolResources(), 1u);
    this->device->SetRenderState(RenderState::ZFunc, CmpAlways);

    // Scripts the loss. While the device is lost, Present and Reset both report DeviceLost instead
    // of acting.
    this->device->SetCooperativeLevel(Result::DeviceLost);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(this->device->Present(), Result::DeviceLost);
    EXPECT_EQ(this->device->Reset(this->device->GetPresentParams()), Result::DeviceLost);

    this->device->SetCooperativeLevel(Result::DeviceNotReset);
    PresentParams pp = this->device->GetPresentParams();
    pp.backBufferWidth = 32;
    // In DeviceNotReset, Reset is refused while the Default-pool target still exists; releasing it
    // is the precondition.
    EXPECT_EQ(this->device->Reset(pp), Result::InvalidCall);
    target.reset();
    // A scripted failure leaves the device waiting for a reset, so the caller can retry.
    this->device->SetResetResult(Result::Fail);
    EXPECT_EQ(this->device->Reset(pp), Result::Fail);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::DeviceNotReset);
    this->device->SetResetResult(Result::Ok);
    // A successful reset adopts the 32-wide back buffer, binds it again as target 0 and resizes
    // the viewport. It also restores render states to their defaults, so ZFunc reads CmpLessEqual
    // again.
    ASSERT_EQ(this->device->Reset(pp), Result::Ok);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(this->device->GetBackBuffer()->Width(), 32u);
    EXPECT_EQ(this->device->GetRenderTarget(0), this->device->GetBackBuffer());
    EXPECT_EQ(this->device->GetViewport().width, 32u);
    EXPECT_EQ(this->device->GetRenderState(RenderState::ZFunc), uint32_t(CmpLessEqual));
    // The managed 8x8 texture with 0 levels survived with its full chain of 8, 4, 2 and 1.
    EXPECT_EQ(managed->GetLevelCount(), 4u);
}

TEST_F(NullDeviceTest, ClearFillsTheBackBufferThatReadbackCopies)
{
    Viewport vp;
    vp.x = 4;
    vp.width = 4;
    vp.height = 8;
    // The first clear blacks the whole 16x8 buffer. The second is limited to the viewport, columns
    // 4 to 7.
    this->device->Clear(ClearTarget, 0xff000000, 1.0f, 0);
    this->device->SetViewport(vp);
    this->device->Clear(ClearTarget, 0xff3f7fbf, 1.0f, 0);
    std::unique_ptr<Surface> copy;
    ASSERT_EQ(this->device->CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, &copy), Result::Ok);
    ASSERT_EQ(this->device->GetRenderTargetData(this->device->GetBackBuffer(), copy.get()), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, LockReadOnly), Result::Ok);
    const uint32_t* row = static_cast<const uint32_t*>(locked.bits);
    // In row 0, columns 3 and 8 lie outside the viewport and stay black; columns 4 and 7 are its
    // edges.
    EXPECT_EQ(row[3], 0xff000000u);
    EXPECT_EQ(row[4], 0xff3f7fbfu);
    EXPECT_EQ(row[7], 0xff3f7fbfu);
    EXPECT_EQ(row[8], 0xff000000u);
    copy->UnlockRect();

    // stencil needs a stencil buffer
    std::unique_ptr<Surface> depth;
    ASSERT_EQ(this->device->CreateDepthStencilSurface(16, 8, Format::D24X8, 0, true, &depth), Result::Ok);
    this->device->SetDepthStencilSurface(depth.get());
    // D24X8 has no stencil bits, so a stencil clear is refused while a depth clear passes.
    EXPECT_EQ(this->device->Clear(ClearStencil, 0, 1.0f, 0), Result::InvalidCall);
    EXPECT_EQ(this->device->Clear(ClearZBuffer, 0, 1.0f, 0), Result::Ok);
    // the wrong size or format is refused
    std::unique_ptr<Surface> small;
    ASSERT_EQ(this->device->CreateOffscreenPlainSurface(8, 8, Format::X8R8G8B8, Pool::SystemMem, &small), Result::Ok);
    // An 8-wide copy against the 16-wide back buffer is refused.
    EXPECT_EQ(this->device->GetRenderTargetData(this->device->GetBackBuffer(), small.get()), Result::InvalidCall);
}

TEST_F(NullDeviceTest, KeepsNoRecordAndNoPixelsUnlessATestAsks)
{
    // a program drawing frame after frame on it must not grow or pay per pixel
    for (const bool asked : {false, true})
    {
        SCOPED_TRACE(asked);
        NullAdapter adapter;
        // A fresh adapter takes these settings from its own configuration, not from the fixture.
        adapter.Config().recordCalls = asked;
        adapter.Config().keepPixels = asked;
        PresentParams pp;
        pp.backBufferWidth = 4;
        pp.backBufferHeight = 2;
        std::unique_ptr<Device> made;
        ASSERT_EQ(adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &made), Result::Ok);
        NullDevice* device = static_cast<NullDevice*>(made.get());
        device->BeginScene();
        device->Clear(ClearTarget, 0xff3f7fbf, 1.0f, 0);
        device->EndScene();
        device->Present();
        // When recording there are four calls: BeginScene, Clear, EndScene and Present.
        EXPECT_EQ(device->Calls().size(), asked ? 4u : 0u);
        EXPECT_EQ(device->CountOf("Clear"), asked ? 1u : 0u);
        EXPECT_EQ(device->NumPresents(), 1u) << "the counters always run";
        std::unique_ptr<Surface> copy;
        ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, Format::X8R8G8B8, Pool::SystemMem, &copy), Result::Ok);
        ASSERT_EQ(device->GetRenderTargetData(device->GetBackBuffer(), copy.get()), Result::Ok);
        LockedRect locked;
        ASSERT_EQ(copy->LockRect(&locked, nullptr, LockReadOnly), Result::Ok);
        // Pixel 7 is the last of the 4x2 buffer. Without kept pixels the readback gives zeros
        // instead of the clear colour.
        EXPECT_EQ(static_cast<const uint32_t*>(locked.bits)[7], asked ? 0xff3f7fbfu : 0u);
        copy->UnlockRect();
    }
}

TEST_F(NullDeviceTest, DestroyedObjectsAreUnbound)
{
    this->ReadyToDraw();
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(this->device->CreateTexture(4, 4, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &texture),
              Result::Ok);
    std::unique_ptr<VertexBuffer> vb;
    ASSERT_EQ(this->device->CreateVertexBuffer(64, 0, Pool::Managed, &vb), Result::Ok);
    // The texture, a render target, a stream and the program are all bound before their owners are
    // destroyed.
    this->device->SetTexture(3, texture.get());
    this->device->SetRenderTarget(1, texture->GetSurfaceLevel(0));
    this->device->SetStreamSource(2, vb.get(), 16, 16);
    // Destroying each object clears every binding to it, including the render target taken from
    // the texture's level. The released Default-pool texture no longer counts.
    texture.reset();
    vb.reset();
    this->program.reset();
    EXPECT_EQ(this->device->GetTexture(3), nullptr);
    EXPECT_EQ(this->device->GetRenderTarget(1), nullptr);
    EXPECT_EQ(this->device->GetStreamSource(2).buffer, nullptr);
    EXPECT_EQ(this->device->GetProgram(), nullptr);
    EXPECT_EQ(this->device->NumDefaultPoolResources(), 0u);
}

TEST_F(NullDeviceTest, ScriptedOcclusionAnswersAfterNotReadyPolls)
{
    std::unique_ptr<Query> a;
    std::unique_ptr<Query> b;
    ASSERT_EQ(this->device->CreateQuery(QueryType::Occlusion, &a), Result::Ok);
    ASSERT_EQ(this->device->CreateQuery(QueryType::Occlusion, &b), Result::Ok);
    uint32_t pixels = 99;
    // A query that was never issued has no data to give.
    EXPECT_EQ(a->GetData(&pixels, true), Result::InvalidCall);
    // Results go to the ended queries in order, so a gets 0 and b gets 250. Query a's first two
    // polls return NotReady.
    this->device->QueueOcclusionResults({0, 250});
    this->device->SetQueryNotReadyPolls(2);
    a->Issue(IssueBegin);
    a->Issue(IssueEnd);
    b->Issue(IssueBegin);
    b->Issue(IssueEnd);
    EXPECT_EQ(a->GetData(&pixels, true), Result::NotReady);
    EXPECT_EQ(a->GetData(&pixels, true), Result::NotReady);
    EXPECT_EQ(a->GetData(&pixels, true), Result::Ok);
    // Zero visible pixels is a real answer, not a failure.
    EXPECT_EQ(pixels, 0u);
    // The loop makes no assumption about how many polls b needs.
    while (b->GetData(&pixels, true) == Result::NotReady)
    {
    }
    EXPECT_EQ(pixels, 250u);
    // Without query support, creation itself reports NotAvailable.
    this->device->SetQueriesAvailable(false);
    std::unique_ptr<Query> none;
    EXPECT_EQ(this->device->CreateQuery(QueryType::Occlusion, &none), Result::NotAvailable);
}

TEST_F(NullDeviceTest, ProgramsTakeTheirUniformsFromTheSources)
{
    std::unique_ptr<Program> p;
    std::string log;
    // Uniforms are taken from both sources. LightPos appears in each but counts once, and the name
    // behind a // comment is not a declaration, which leaves six uniforms.
    ASSERT_EQ(this->device->CreateProgram("uniform mat4 ModelViewProjection;\n"
                                          "uniform vec3 LightPos; // comment: uniform float Hidden;\n"
                                          "uniform vec4 Rows[4];\nin vec4 POSITION;\nin vec2 TEXCOORD0;\n",
                                          "uniform bool Lit;\nuniform int Flags[3];\nuniform sampler2D DiffMap0;\n"
                                          "uniform vec3 LightPos;\n",
                                          &p, &log),
              Result::Ok);
    NullProgram* np = static_cast<NullProgram*>(p.get());
    EXPECT_EQ(p->Uniforms().size(), 6u);
    EXPECT_EQ(p->UniformLocation("Hidden"), -1);
    // Attributes are the vertex source's in declarations, in their order.
    EXPECT_EQ(p->Attributes(), (std::vector<std::string>{"POSITION", "TEXCOORD0"}));
    // An array's first element shares the array's location.
    EXPECT_EQ(p->UniformLocation("Rows[0]"), p->UniformLocation("Rows"));

    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    p->SetMatrix(p->UniformLocation("ModelViewProjection"), m);
    // The matrix is stored in the order given, without a transpose.
    EXPECT_EQ(*np->FloatValue("ModelViewProjection"), std::vector<float>(m, m + 16));   // untransposed
    const float v[4] = {1, 2, 3, 1};
    p->SetVector(p->UniformLocation("LightPos"), v);
    // A vec3 keeps the first three of the four components passed.
    EXPECT_EQ(*np->FloatValue("LightPos"), (std::vector<float>{1, 2, 3}));
    // A vec4[4] takes a whole matrix, one row per element: 16 floats.
    p->SetMatrix(p->UniformLocation("Rows"), m);   // a matrix into float4 rows
    EXPECT_EQ(np->FloatValue("Rows")->size(), 16u);
    const bool flags[3] = {true, false, true};
    p->SetBoolArray(p->UniformLocation("Flags"), flags, 3);
    // Bools are stored as the ints 1 and 0.
    EXPECT_EQ(*np->IntValue("Flags"), (std::vector<int>{1, 0, 1}));
    p->SetBool(p->UniformLocation("Lit"), true);
    EXPECT_EQ(*np->IntValue("Lit"), std::vector<int>{1});
    // A sampler's value is its texture unit, set as an int.
    p->SetInt(p->UniformLocation("DiffMap0"), 2);
    EXPECT_EQ(*np->IntValue("DiffMap0"), std::vector<int>{2});
    p->SetFloat(-1, 1.0f);   // an absent uniform is ignored
    // The six set calls above are counted under Uniform; the call on location -1 adds none.
    EXPECT_EQ(this->device->CountOf("Uniform"), 6u);

    // An #error line fails the build, and its text becomes the log.
    EXPECT_EQ(this->device->CreateProgram("#error bad vertex\n", "", &p, &log), Result::Fail);
    EXPECT_EQ(log, "#error bad vertex");
}

TEST(NullAdapter, AnswersFromItsConfiguration)
{
    NullAdapterConfig config;
    // The configuration drives every answer: caps, identifier, desktop mode and the single
    // multisample type 4.
    config.caps.vertexShaderVersion = VertexShaderVersion(1, 1);
    config.caps.hwTransformAndLight = false;
    config.identifier.vendorId = 0x8086;
    config.identifier.deviceId = 0x2572;
    config.desktopMode.format = Format::R5G6B5;
    config.multiSampleTypes = {4};
    NullAdapter adapter(config);
    // Refusals are keyed by format and usage, and optionally by resource type.
    // RefuseDepthStencilMatch pairs a render-target format with a depth format.
    adapter.RefuseFormat(Format::D24S8, UsageDepthStencil);
    adapter.RefuseFormat(Format::A16B16G16R16F, UsageRenderTarget, ResourceType::Texture);
    adapter.RefuseDepthStencilMatch(Format::X8R8G8B8, Format::D24X8);

    Caps caps;
    ASSERT_EQ(adapter.GetDeviceCaps(&caps), Result::Ok);
    // The version set in the configuration comes back in its packed form.
    EXPECT_EQ(caps.vertexShaderVersion, 0xFFFE0101u);
    AdapterIdentifier id;
    adapter.GetAdapterIdentifier(&id);
    EXPECT_EQ(id.deviceId, 0x2572u);
    DisplayMode mode;
    adapter.GetAdapterDisplayMode(&mode);
    EXPECT_EQ(mode.format, Format::R5G6B5);

    // D24S8 is refused only with the depth-stencil usage; with no usage, as a texture, it passes.
    EXPECT_EQ(adapter.CheckDeviceFormat(Format::X8R8G8B8, UsageDepthStencil, ResourceType::Surface, Format::D24S8),
              Result::NotAvailable);
    EXPECT_EQ(adapter.CheckDeviceFormat(Format::X8R8G8B8, 0, ResourceType::Texture, Format::D24S8), Result::Ok);
    // The A16B16G16R16F refusal names Texture, so the same usage on a Surface passes.
    EXPECT_EQ(adapter.CheckDeviceFormat(Format::X8R8G8B8, UsageRenderTarget, ResourceType::Texture,
                                        Format::A16B16G16R16F),
              Result::NotAvailable);
    EXPECT_EQ(adapter.CheckDeviceFormat(Format::X8R8G8B8, UsageRenderTarget, ResourceType::Surface,
                                        Format::A16B16G16R16F),
              Result::Ok);
    // Only the refused pair fails; D16 with the same formats matches.
    EXPECT_EQ(adapter.CheckDepthStencilMatch(Format::X8R8G8B8, Format::X8R8G8B8, Format::D24X8), Result::NotAvailable);
    EXPECT_EQ(adapter.CheckDepthStencilMatch(Format::X8R8G8B8, Format::X8R8G8B8, Format::D16), Result::Ok);
    // Only the multisample types listed in the configuration are available.
    EXPECT_EQ(adapter.CheckDeviceMultiSampleType(Format::X8R8G8B8, true, 4), Result::Ok);
    EXPECT_EQ(adapter.CheckDeviceMultiSampleType(Format::X8R8G8B8, true, 2), Result::NotAvailable);
    // The fourth logged call is the first CheckDeviceFormat, after the caps, identifier and
    // display-mode queries; the usage is logged as its value.
    EXPECT_EQ(adapter.Calls()[3], "CheckDeviceFormat(X8R8G8B8, 2, Surface, D24S8)");

    PresentParams pp;
    pp.backBufferWidth = 8;
    pp.backBufferHeight = 8;
    std::unique_ptr<Device> device;
    // hardware vertex processing needs transform and lighting; one mode exactly
    EXPECT_EQ(adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &device), Result::InvalidCall);
    EXPECT_EQ(adapter.CreateDevice(CreateSoftwareVertexProcessing | CreateMixedVertexProcessing, pp, &device),
              Result::InvalidCall);
    // The extra flag is accepted, and the adapter keeps the whole set of flags it accepted.
    ASSERT_EQ(adapter.CreateDevice(CreateMixedVertexProcessing | CreateFpuPreserve, pp, &device), Result::Ok);
    EXPECT_EQ(adapter.LastBehaviourFlags(), uint32_t(CreateMixedVertexProcessing | CreateFpuPreserve));
    // Mixed processing starts in hardware mode and can be switched to software.
    EXPECT_FALSE(device->GetSoftwareVertexProcessing());
    EXPECT_EQ(device->SetSoftwareVertexProcessing(true), Result::Ok);
    EXPECT_TRUE(device->GetSoftwareVertexProcessing());
    // The device reports the caps from the adapter's configuration.
    EXPECT_EQ(device->GetDeviceCaps().vertexShaderVersion, 0xFFFE0101u);
}

TEST_F(NullDeviceTest, LocksHandOutTheMemoryCopy)
{
    std::unique_ptr<VertexBuffer> vb;
    ASSERT_EQ(this->device->CreateVertexBuffer(64, 0, Pool::Managed, &vb), Result::Ok);
    void* p = nullptr;
    // 60 + 8 runs past the end of the 64-byte buffer.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), Result::InvalidCall);
    // Size 0 locks from the offset to the end, which is 48 bytes, all filled by the memset.
    ASSERT_EQ(vb->Lock(16, 0, &p, 0), Result::Ok);
    // A second lock while one is open is refused.
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), Result::InvalidCall);
    memset(p, 0xab, 48);
    ASSERT_EQ(vb->Unlock(), Result::Ok);
    // The pointer started at byte 16, so byte 15 stays zero.
    EXPECT_EQ(vb->Data()[15], 0);
    EXPECT_EQ(vb->Data()[16], 0xab);
    // Unlocking when no lock is open is refused.
    EXPECT_EQ(vb->Unlock(), Result::InvalidCall);

    std::unique_ptr<Texture> texture;
    ASSERT_EQ(this->device->CreateTexture(16, 16, 0, 0, Format::DXT1, Pool::Managed, &texture), Result::Ok);
    // Level count 0 asks for the full chain: 16, 8, 4, 2 and 1.
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    LockedRect locked;
    Rect misaligned = {2, 0, 6, 4};
    // DXT locks must fall on 4x4 block edges, and x = 2 does not.
    EXPECT_EQ(texture->LockRect(0, &locked, &misaligned, 0), Result::InvalidCall);
    Rect block = {4, 8, 8, 12};
    ASSERT_EQ(texture->LockRect(0, &locked, &block, 0), Result::Ok);
    // The pitch counts block rows: 16 / 4 = 4 blocks of 8 bytes is 32. The rect starts at block
    // row 8 / 4 = 2 and block column 4 / 4 = 1, so it begins 2 * 32 + 1 * 8 = 72 bytes in.
    EXPECT_EQ(locked.pitch, 32);
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - texture->LevelData(0, 0), 2 * 32 + 8);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::InvalidCall);   // locked already
    texture->UnlockRect(0);
    EXPECT_EQ(texture->GetSurfaceLevel(4)->Width(), 1u);
    // Past the last level there is no surface.
    EXPECT_EQ(texture->GetSurfaceLevel(5), nullptr);

    std::unique_ptr<CubeTexture> cube;
    ASSERT_EQ(this->device->CreateCubeTexture(8, 1, 0, Format::A8R8G8B8, Pool::Managed, &cube), Result::Ok);
    ASSERT_EQ(cube->LockRect(CubeFace::NegativeZ, 0, &locked, nullptr, 0), Result::Ok);
    // LevelData takes faces in enum order, and NegativeZ is face 5.
    EXPECT_EQ(locked.bits, cube->LevelData(5, 0));
    cube->UnlockRect(CubeFace::NegativeZ, 0);

    std::unique_ptr<Texture> target;
    ASSERT_EQ(this->device->CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    // A Default-pool render target cannot be locked.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), Result::InvalidCall);
    // P8 is not a texture format. Dynamic usage is refused in the Managed pool.
    EXPECT_EQ(this->device->CreateTexture(8, 8, 1, 0, Format::P8, Pool::Managed, &texture), Result::NotAvailable);
    EXPECT_EQ(this->device->CreateTexture(8, 8, 1, UsageDynamic, Format::A8R8G8B8, Pool::Managed, &texture),
              Result::InvalidCall);

    // a system-memory image: its memory copy starts as zeros and keeps what
    // a lock wrote for the next
    std::unique_ptr<Surface> image;
    ASSERT_EQ(this->device->CreateOffscreenPlainSurface(4, 2, Format::A8R8G8B8, Pool::SystemMem, &image), Result::Ok);
    // 4 * 2 pixels of 4 bytes each is 32 bytes.
    EXPECT_EQ(image->MemorySize(), 32u);
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), Result::Ok);
    uint32_t* pixels = static_cast<uint32_t*>(locked.bits);
    EXPECT_EQ(std::count(pixels, pixels + 8, 0u), 8);
    pixels[5] = 0xff102030u;
    image->UnlockRect();
    ASSERT_EQ(image->LockRect(&locked, nullptr, LockReadOnly), Result::Ok);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.bits)[5], 0xff102030u);
    // The lock hands out the memory copy itself.
    EXPECT_EQ(locked.bits, image->MemoryData());
    image->UnlockRect();
}

TEST_F(NullDeviceTest, VertexCaptureKeepsTheVertexRangeOfEveryDraw)
{
    this->ReadyToDraw();
    std::unique_ptr<VertexBuffer> vb;
    // Six vertices of two floats each (stride 8), filled with 0..11, so vertex k holds 2k and 2k +
    // 1.
    ASSERT_EQ(this->device->CreateVertexBuffer(6 * 8, 0, Pool::Managed, &vb), Result::Ok);
    float* v = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&v), 0), Result::Ok);
    for (int i = 0; i < 12; i++)
    {
        v[i] = float(i);
    }
    vb->Unlock();
    std::unique_ptr<IndexBuffer> ib;
    // Six bytes make three 16-bit indices. Capture takes its range from the minimum index and the
    // vertex count.
    ASSERT_EQ(this->device->CreateIndexBuffer(6, 0, Format::Index16, Pool::Managed, &ib), Result::Ok);
    // Offset 8 skips buffer vertex 0, so stream vertex n is buffer vertex n + 1.
    this->device->SetStreamSource(0, vb.get(), 8, 8);
    this->device->SetIndices(ib.get());
    this->device->BeginScene();
    // off at first
    this->device->DrawPrimitive(PrimitiveType::PointList, 0, 1);
    EXPECT_TRUE(this->device->Drawn().empty());

    this->device->SetKeepVertices(true);
    // A line from stream vertex 1 takes buffer vertices 2 and 3, which are floats 4 to 7.
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::LineList, 1, 1), Result::Ok);
    // With the stream offset, this draw reads buffer vertices 3 to 5, which are floats 6 to 11.
    EXPECT_EQ(this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 1, 3, 0, 1), Result::Ok);
    const float up[4] = {7, 8, 9, 10};
    // User-pointer draws are captured too: two points at stride 8, with no buffer.
    EXPECT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::PointList, 2, up, 8), Result::Ok);
    // a refused draw keeps nothing
    EXPECT_EQ(this->device->DrawPrimitive(PrimitiveType::TriangleList, 0, 0), Result::InvalidCall);
    this->device->EndScene();

    const std::vector<NullDevice::DrawnVertices>& drawn = this->device->Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    // stream 0 starts at vertex 1 of the buffer (offset 8)
    EXPECT_EQ(drawn[0].stride, 8u);
    EXPECT_EQ(drawn[0].buffer, vb.get());
    EXPECT_EQ(drawn[2].buffer, nullptr);
    EXPECT_EQ(drawn[0].floats, (std::vector<float>{4, 5, 6, 7}));
    // base vertex 1 + min index 1: vertices 2..4 of the stream
    EXPECT_EQ(drawn[1].floats, (std::vector<float>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(drawn[2].floats, (std::vector<float>{7, 8, 9, 10}));
    this->device->ClearCalls();
    // ClearCalls also empties the vertex capture.
    EXPECT_TRUE(this->device->Drawn().empty());
}
