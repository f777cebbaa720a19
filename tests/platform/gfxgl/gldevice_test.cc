/*
 * Checks the OpenGL device against Direct3D 9 behaviour, running each test twice through the bool
 * parameter: once on a window and once headless. The GLDeviceOnWindowOrNot fixture supplies the
 * device, a screen-space program, SetColor, Quad, DrawTriangles, and read-back of the 64 x 64 back
 * buffer or of any surface as 32-bit ARGB values. Each test sets render states, clears or draws
 * between BeginScene and EndScene, then compares exact pixels. This checks colour packing, pixel
 * centres, winding, alpha and stencil arithmetic, depth shared across targets, queries and device
 * loss bit for bit.
 */
#include "gltestdevice.h"

#include <cstring>
#include <functional>

using namespace gltest;

namespace
{
/// The engine's packing: each component times 255, truncated.
Color Pack(float r, float g, float b, float a)
{
    // The channels are truncated, not rounded: 0.25, 0.5 and 0.75 become 63, 127 and 191, which
    // are 0x3f, 0x7f and 0xbf. MakeColor takes alpha first.
    return MakeColor(uint32_t(a * 255.0f), uint32_t(r * 255.0f), uint32_t(g * 255.0f), uint32_t(b * 255.0f));
}

int CountColor(const std::vector<uint32_t>& pixels, uint32_t color)
{
    int n = 0;
    for (uint32_t p : pixels)
    {
        // Only the low 24 bits are compared, so a pixel matches whatever its alpha.
        n += (p & 0xffffff) == (color & 0xffffff) ? 1 : 0;
    }
    return n;
}
}

TEST_P(GLDeviceOnWindowOrNot, FirstFrameIsBlackAndAClearReadsBackTruncated)
{
    // Before any clear or present, the back buffer reads opaque black everywhere.
    for (uint32_t p : this->ReadBackBuffer())
    {
        ASSERT_EQ(p, 0xff000000u);
    }

    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    ASSERT_EQ(this->device->Clear(ClearTarget | ClearZBuffer | ClearStencil, Pack(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 0),
              Result::Ok);
    ASSERT_EQ(this->device->EndScene(), Result::Ok);
    ASSERT_EQ(this->device->Present(), Result::Ok);
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    for (uint32_t p : pixels)
    {
        // 0xff3f7fbf is Pack's truncated colour; the clear does not round it up again.
        ASSERT_EQ(p, 0xff3f7fbfu);
    }
}

TEST_P(GLDeviceOnWindowOrNot, ClearsOnlyTheViewportCutByAnEnabledScissor)
{
    // This clear uses the full default viewport, so every pixel outside the later viewport stays
    // black.
    this->device->Clear(ClearTarget, 0xff000000, 1.0f, 0);
    Viewport vp;
    vp.x = 8;
    vp.y = 4;
    vp.width = 16;
    vp.height = 8;
    ASSERT_EQ(this->device->SetViewport(vp), Result::Ok);
    // With the scissor test off, this clear fills only the 16 x 8 viewport at (8, 4): x 8 to 23
    // and y 4 to 11.
    this->device->Clear(ClearTarget, 0xffff0000, 1.0f, 0);
    Rect scissor = {0, 0, 12, 64};
    this->device->SetScissorRect(scissor);
    this->device->SetRenderState(RenderState::ScissorTestEnable, 1);
    // Scissor and viewport intersect, so x 8 to 11 turn green and x 12 to 23 stay red.
    this->device->Clear(ClearTarget, 0xff00ff00, 1.0f, 0);

    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            uint32_t expected = 0xff000000;
            if (x >= 8 && x < 24 && y >= 4 && y < 12)
            {
                expected = x < 12 ? 0xff00ff00 : 0xffff0000;
            }
            ASSERT_EQ(pixels[size_t(y) * 64 + size_t(x)], expected) << x << "," << y;
        }
    }
}

TEST_P(GLDeviceOnWindowOrNot, QuadCoversThePixelsWhoseCentresItContains)
{
    // Direct3D's pixel centres sit on integer coordinates: edges at .5 take
    // exactly the pixels 10..19 and 5..12, and no row or column more
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Depth testing is off, so the quad's z of 0.5 plays no part in what it covers.
    this->device->SetRenderState(RenderState::ZEnable, ZBufferFalse);
    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    // Edges at 9.5 and 19.5 contain the pixel centres x = 10 to 19; edges at 4.5 and 12.5 contain
    // y = 5 to 12.
    ASSERT_EQ(this->DrawTriangles(Quad(9.5f, 4.5f, 19.5f, 12.5f, 0.5f)), Result::Ok);
    this->device->EndScene();

    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            bool inside = x >= 10 && x <= 19 && y >= 5 && y <= 12;
            ASSERT_EQ(pixels[size_t(y) * 64 + size_t(x)], inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
    }
}

TEST_P(GLDeviceOnWindowOrNot, CullModesFollowDirect3DWinding)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // With y growing down the screen, (0, 0), (64, 0), (0, 64) runs clockwise; swapping the last
    // two gives the same triangle counter-clockwise.
    const std::vector<ScreenVertex> clockwise = {{0, 0, 0.5f, 0, 0}, {64, 0, 0.5f, 0, 0}, {0, 64, 0.5f, 0, 0}};
    const std::vector<ScreenVertex> counterClockwise = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case
    {
        uint32_t cull;
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    } cases[] = {{CullCCW, true, false}, {CullCW, false, true}, {CullNone, true, true}};
    for (const Case& c : cases)
    {
        this->device->SetRenderState(RenderState::CullMode, c.cull);
        for (int which = 0; which < 2; ++which)
        {
            // Clearing before each draw keeps one case's pixels from passing for the next.
            this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
            this->device->BeginScene();
            this->DrawTriangles(which == 0 ? clockwise : counterClockwise);
            this->device->EndScene();
            // Pixel (8, 8) lies inside the triangle, since 8 + 8 < 64.
            bool drawn = this->ReadBackBuffer()[size_t(8) * 64 + 8] == 0xffffffffu;
            EXPECT_EQ(drawn, which == 0 ? c.clockwiseDrawn : c.counterClockwiseDrawn)
                << "cull " << c.cull << (which == 0 ? " clockwise" : " counter-clockwise");
        }
    }
}

TEST_P(GLDeviceOnWindowOrNot, MatricesUploadRowMajorForRowVectors)
{
    // The engine's translation sits in row 3; in GLSL M * v must apply it.
    std::vector<VertexElement> elements(1);
    // A single default vertex element feeds the program's only input, POSITION: three floats,
    // which is the 12-byte stride of the draw below.
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    std::string log;
    ASSERT_EQ(this->device->CreateProgram("in vec3 POSITION;\nuniform mat4 Transform;\n"
                                          "void main() { gl_Position = Transform * vec4(POSITION, 1.0); }\n",
                                          "void main() { gfx_Color0 = vec4(1.0); }\n", &this->program, &log),
              Result::Ok)
        << log;
    // The translation (0.5, 0.5, 0) sits in elements 12 to 14, and the test passes only if
    // Transform * v in the shader applies it.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    this->program->SetMatrix(this->program->UniformLocation("Transform"), translate);
    this->device->SetProgram(this->program.get());
    this->device->SetVertexDeclaration(this->declaration.get());
    // CullNone keeps the quad whatever its winding in clip space.
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    // a quad over the lower left quarter of clip space, moved up right by half
    const float quad[6][3] = {{-1, 0, 0.5f}, {0, 0, 0.5f}, {-1, -1, 0.5f}, {0, 0, 0.5f}, {0, -1, 0.5f}, {-1, -1, 0.5f}};
    this->device->BeginScene();
    // Two triangles of three vertices each, 12 bytes apart, drawn straight from user memory.
    ASSERT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 12), Result::Ok);
    this->device->EndScene();
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    // Half a clip unit is 16 pixels, so the quad moves from x 0 to 31, y 32 to 63 to x 16 to 47, y
    // 16 to 47.
    EXPECT_EQ(pixels[size_t(32) * 64 + 32], 0xffffffffu);   // centre of the moved quad
    EXPECT_EQ(pixels[size_t(16) * 64 + 16], 0xffffffffu);
    EXPECT_EQ(pixels[size_t(56) * 64 + 8], 0xff000000u);    // where it started
    // 32 x 32 white pixels: the move kept the quad's size.
    EXPECT_EQ(CountColor(pixels, 0xffffff), 32 * 32);
}

TEST_P(GLDeviceOnWindowOrNot, AlphaTestDiscardsOnTheEightBitAlpha)
{
    this->UseScreenProgram(false);
    struct Case
    {
        uint32_t func;
        uint32_t ref;
        bool drawn;
    } cases[] = {
        {CmpGreater, 101, true}, {CmpGreater, 102, false}, {CmpLessEqual, 102, true},
        {CmpEqual, 102, true},   {CmpNever, 0, false},     {CmpAlways, 255, true},
    };
    this->SetColor(1.0f, 1.0f, 1.0f, 0.4f);   // alpha 102
    this->device->SetRenderState(RenderState::AlphaTestEnable, 1);
    // Each case compares the 8-bit alpha 102 with the reference. Greater than 101 passes, greater
    // than 102 fails and equal to 102 passes, so 0.4 becomes exactly 102 before the comparison.
    for (const Case& c : cases)
    {
        this->device->SetRenderState(RenderState::AlphaFunc, c.func);
        this->device->SetRenderState(RenderState::AlphaRef, c.ref);
        this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
        this->device->BeginScene();
        this->DrawTriangles(Quad(0, 0, 64, 64, 0.5f));
        this->device->EndScene();
        // Pixel 0 is white when the quad survived the test, and the clear's black otherwise.
        EXPECT_EQ(this->ReadBackBuffer()[0] == 0xffffffffu, c.drawn) << "func " << c.func << " ref " << c.ref;
    }
}

// The alpha test lives in a second program made at its first draw: values
// set before must come along, values set after must reach both.
// the programs of the alpha test and of the clip planes are linked when a
// draw first needs them; values set before or since reach each
TEST_P(GLDeviceOnWindowOrNot, UniformsReachEveryVariantOfAProgramWhenEverTheyWereSet)
{
    this->UseScreenProgram(false);
    struct Step
    {
        float red;
        float green;
        float alpha;
        uint32_t alphaTest;
        uint32_t func;
        uint32_t clip;       // a plane that keeps every pixel
        uint32_t expected;   // the pixel, black when discarded
    } steps[] = {
        {1.0f, 0.0f, 1.0f, 0, CmpAlways, 0, 0xffff0000u},    // untested
        {-1.0f, 0.0f, 0.0f, 1, CmpAlways, 0, 0xffff0000u},   // tested: the colour set before
        {0.0f, 1.0f, 1.0f, 1, CmpAlways, 0, 0xff00ff00u},    // set while testing
        {-1.0f, 0.0f, 0.0f, 0, CmpAlways, 0, 0xff00ff00u},   // untested again: it got there too
        {0.0f, 1.0f, 0.4f, 1, CmpGreater, 0, 0xff000000u},   // alpha 102 is not above 200
        {-1.0f, 0.0f, 0.0f, 0, CmpGreater, 0, 0xff00ff00u},  // untested: no discard
        {-1.0f, 0.0f, 0.0f, 0, CmpAlways, 1, 0xff00ff00u},   // clipped: the colour set before
        {0.0f, 0.0f, 1.0f, 1, CmpAlways, 1, 0xff000000u},    // tested and clipped, set there
        {-1.0f, 0.0f, 0.0f, 0, CmpAlways, 0, 0xff000000u},   // plain again: it got there too
        {1.0f, 1.0f, 0.4f, 1, CmpGreater, 1, 0xff000000u},   // tested and clipped: discarded
        {-1.0f, 0.0f, 0.0f, 0, CmpAlways, 1, 0xffffff00u},   // clipped alone: the last colour
    };
    // (0, 0, 0, 1) dotted with a clip-space point gives its w, positive for all that is drawn, so
    // enabling this plane switches programs without removing any pixel.
    const float keepAll[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(this->device->SetClipPlane(0, keepAll), Result::Ok);
    // AlphaRef 200 is above the 102 of a 0.4 alpha, so the CmpGreater steps discard the quad
    // whenever the test is on.
    this->device->SetRenderState(RenderState::AlphaRef, 200);
    for (const Step& step : steps)
    {
        // A negative red marks a step that sets no colour, so that step shows whichever colour
        // reached the program last.
        if (step.red >= 0.0f)
        {
            // Blue is always 0, so every expected pixel is black, red, green or yellow.
            this->SetColor(step.red, step.green, 0.0f, step.alpha);
        }
        this->device->SetRenderState(RenderState::AlphaTestEnable, step.alphaTest);
        this->device->SetRenderState(RenderState::AlphaFunc, step.func);
        this->device->SetRenderState(RenderState::ClipPlaneEnable, step.clip);
        this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
        this->device->BeginScene();
        this->DrawTriangles(Quad(0, 0, 64, 64, 0.5f));
        this->device->EndScene();
        // Alpha is forced to 0xff before the comparison, so the alpha written by steps with alpha
        // 0.4 plays no part.
        EXPECT_EQ(this->ReadBackBuffer()[0] | 0xff000000u, step.expected)
            << "step " << (&step - steps) << ": red " << step.red << " test " << step.alphaTest << " clip "
            << step.clip;
    }
}

TEST_P(GLDeviceOnWindowOrNot, ClipPlanesAndColourWriteMasks)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // clip space x >= 0 stays: the right half
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // (1, 0, 0, 0) keeps points with clip x >= 0, which are pixels 32 to 63.
    ASSERT_EQ(this->device->SetClipPlane(0, plane), Result::Ok);
    this->device->SetRenderState(RenderState::ClipPlaneEnable, 1);
    // Only red and blue are written, so white over black reads back as magenta.
    this->device->SetRenderState(RenderState::ColorWriteEnable, ColorWriteRed | ColorWriteBlue);
    this->device->BeginScene();
    this->DrawTriangles(Quad(0, 0, 64, 64, 0.5f));
    this->device->EndScene();
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    EXPECT_EQ(pixels[size_t(10) * 64 + 10], 0xff000000u);
    EXPECT_EQ(pixels[size_t(10) * 64 + 50], 0xffff00ffu);
    // 32 of the 64 columns, on all 64 rows.
    EXPECT_EQ(CountColor(pixels, 0xff00ff), 32 * 64);
}

TEST_P(GLDeviceOnWindowOrNot, TwoSidedStencilWrapsAroundAndMasksLaterDraws)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    this->device->SetRenderState(RenderState::StencilEnable, 1);
    this->device->SetRenderState(RenderState::TwoSidedStencilMode, 1);
    // In two-sided mode, clockwise triangles use StencilPass and counter-clockwise ones use
    // CCW_StencilPass.
    this->device->SetRenderState(RenderState::StencilPass, StencilOpIncr);
    this->device->SetRenderState(RenderState::CCW_StencilPass, StencilOpDecr);
    // Colour writes are off, so this pass changes only stencil values.
    this->device->SetRenderState(RenderState::ColorWriteEnable, 0);
    this->device->Clear(ClearTarget | ClearZBuffer | ClearStencil, 0xff000000, 1.0f, 0);
    this->device->BeginScene();
    // a counter-clockwise quad on the left decrements 0 to 255, a clockwise
    // one on the right increments to 1
    std::vector<ScreenVertex> left = Quad(0, 0, 32, 64, 0.5f);
    // Swapping the second and third vertex of each triangle reverses its winding, so both
    // triangles run counter-clockwise.
    std::swap(left[1], left[2]);
    std::swap(left[4], left[5]);
    this->DrawTriangles(left);
    this->DrawTriangles(Quad(32, 0, 64, 64, 0.5f));
    this->device->SetRenderState(RenderState::ColorWriteEnable, ColorWriteAll);
    // One-sided again and keeping values, so the full-screen white quad passes only where the
    // stencil reads 255.
    this->device->SetRenderState(RenderState::TwoSidedStencilMode, 0);
    this->device->SetRenderState(RenderState::StencilPass, StencilOpKeep);
    this->device->SetRenderState(RenderState::StencilFunc, CmpEqual);
    this->device->SetRenderState(RenderState::StencilRef, 255);
    this->DrawTriangles(Quad(0, 0, 64, 64, 0.5f));
    this->device->EndScene();
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    // On the left, 0 decremented wrapped to 255 and the white quad passed; on the right, 1 failed
    // the test and stayed black.
    EXPECT_EQ(pixels[size_t(10) * 64 + 10], 0xffffffffu);
    EXPECT_EQ(pixels[size_t(10) * 64 + 50], 0xff000000u);
}

// A clear of the depths alone leaves every stencil value as it was, however
// the values got there: each case leaves the left half (x < 32) and the right
// half of the automatic depth-stencil surface with the given values, then
// clears the depths and tests both halves for them.
TEST_P(GLDeviceOnWindowOrNot, ADepthClearKeepsTheStencilValues)
{
    struct Case
    {
        const char* name;
        // Sets this case's stencil values; it runs inside the scene, after the colour clear.
        std::function<void()> leave;
        // The stencil value expected where x < 32; right is the value for the other half.
        uint32_t left;
        uint32_t right;
    };
    const auto clearStencil = [this](uint32_t value) {
        // Only ClearStencil is asked for, so the colour and depth arguments go unused.
        this->device->Clear(ClearStencil, 0, 1.0f, value);
    };
    // Scissored to x < 32, so the stencil clear touches only the left half.
    const auto clearLeftStencil = [this](uint32_t value) {
        Rect scissor = {0, 0, 32, 64};
        this->device->SetScissorRect(scissor);
        this->device->SetRenderState(RenderState::ScissorTestEnable, 1);
        this->device->Clear(ClearStencil, 0, 1.0f, value);
        // The scissor is switched off again, so the checking draws later cover both halves uncut.
        this->device->SetRenderState(RenderState::ScissorTestEnable, 0);
    };
    const auto drawLeftStencil = [this](uint32_t value) {
        this->device->SetRenderState(RenderState::StencilEnable, 1);
        this->device->SetRenderState(RenderState::StencilFunc, CmpAlways);
        this->device->SetRenderState(RenderState::StencilPass, StencilOpReplace);
        this->device->SetRenderState(RenderState::StencilRef, value);
        this->device->SetRenderState(RenderState::ColorWriteEnable, 0);
        this->DrawTriangles(Quad(0, 0, 32, 64, 0.5f));
        // Restores colour writes, stencil off and Keep, so the checking draws below depend only on
        // the stencil values.
        this->device->SetRenderState(RenderState::ColorWriteEnable, ColorWriteAll);
        this->device->SetRenderState(RenderState::StencilEnable, 0);
        this->device->SetRenderState(RenderState::StencilPass, StencilOpKeep);
    };
    // The first case must stay first: it alone relies on a new device's stencil of 0, because the
    // loop clears only colour and depth and leaves stencil values from one case to the next.
    const Case cases[] = {
        {"the device's first frame", [] {}, 0, 0},
        {"a whole clear", [&] { clearStencil(5); }, 5, 5},
        {"a clear cut by the scissor",
         [&] {
             clearStencil(5);
             clearLeftStencil(7);
         },
         7, 5},
        {"a draw writing stencil values",
         [&] {
             clearStencil(5);
             drawLeftStencil(9);
         },
         9, 5},
        {"another depth surface cleared meanwhile",
         [&] {
             clearStencil(6);
             // Kept so that the automatic surface can be restored after the other one has been
             // cleared.
             Surface* autoDepth = this->device->GetDepthStencilSurface();
             std::unique_ptr<Surface> other;
             // A second D24S8 surface; clearing its stencil to 3 must leave the automatic
             // surface's 6 alone.
             ASSERT_EQ(this->device->CreateDepthStencilSurface(64, 64, Format::D24S8, 0, true, &other), Result::Ok);
             ASSERT_EQ(this->device->SetDepthStencilSurface(other.get()), Result::Ok);
             clearStencil(3);
             ASSERT_EQ(this->device->SetDepthStencilSurface(autoDepth), Result::Ok);
         },
         6, 6},
    };
    this->UseScreenProgram(false);
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->device->BeginScene();
        this->device->Clear(ClearTarget, 0xff000000, 1.0f, 0);
        // Each case's leave runs after the colour clear and before the depth-only clear under
        // test.
        c.leave();
        // Every stencil value left by the case must survive this depth-only clear.
        this->device->Clear(ClearZBuffer, 0, 1.0f, 0);
        // white where the stencil value is the left half's, red where it is
        // the right half's
        this->device->SetRenderState(RenderState::StencilEnable, 1);
        this->device->SetRenderState(RenderState::StencilFunc, CmpEqual);
        // StencilRef carries the left half's value, so the white quad passes only where that value
        // held.
        this->device->SetRenderState(RenderState::StencilRef, c.left);
        this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        this->DrawTriangles(Quad(0, 0, 32, 64, 0.5f));
        this->device->SetRenderState(RenderState::StencilRef, c.right);
        this->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
        this->DrawTriangles(Quad(32, 0, 64, 64, 0.5f));
        this->device->SetRenderState(RenderState::StencilEnable, 0);
        this->device->EndScene();
        const std::vector<uint32_t> pixels = this->ReadBackBuffer();
        // Each half is checked at two points, on rows 10 and 50, so a value kept in only part of a
        // half still fails.
        EXPECT_EQ(pixels[size_t(10) * 64 + 10], 0xffffffffu);
        EXPECT_EQ(pixels[size_t(50) * 64 + 20], 0xffffffffu);
        EXPECT_EQ(pixels[size_t(10) * 64 + 50], 0xffff0000u);
        EXPECT_EQ(pixels[size_t(50) * 64 + 40], 0xffff0000u);
    }
}

TEST_P(GLDeviceOnWindowOrNot, RenderTargetWithDepthKeepsTheNearerQuadAndLeavesTheBackBuffer)
{
    this->UseScreenProgram(false);
    std::unique_ptr<Texture> target;
    // A 32 x 16 render-target texture in the default pool, given a depth surface of the same size
    // below.
    ASSERT_EQ(this->device->CreateTexture(32, 16, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    std::unique_ptr<Surface> depth;
    ASSERT_EQ(this->device->CreateDepthStencilSurface(32, 16, Format::D24X8, 0, true, &depth), Result::Ok);
    Surface* back = this->device->GetBackBuffer();
    Surface* autoDepth = this->device->GetDepthStencilSurface();

    ASSERT_EQ(this->device->SetRenderTarget(0, target->GetSurfaceLevel(0)), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(depth.get()), Result::Ok);
    // Setting a render target sizes the viewport to it: 32 wide here, and 64 again after the back
    // buffer returns.
    EXPECT_EQ(this->device->GetViewport().width, 32u);
    this->SetTargetSize(32, 16);
    this->device->BeginScene();
    this->device->Clear(ClearTarget | ClearZBuffer, 0x00000000, 1.0f, 0);
    this->SetColor(0.0f, 1.0f, 0.0f, 0.5f);
    // Green at z 0.3 covers the whole target; red at 0.7 then fails the depth test against it over
    // the left half.
    this->DrawTriangles(Quad(0, 0, 32, 16, 0.3f));
    this->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 16, 16, 0.7f));
    this->device->EndScene();

    std::vector<uint32_t> pixels = this->ReadBack(target->GetSurfaceLevel(0));
    for (uint32_t p : pixels)
    {
        ASSERT_EQ(p, 0x8000ff00u);   // green; alpha 0.5 rounds to nearest in the target
    }
    // Render target 0 cannot be set to nothing.
    EXPECT_EQ(this->device->SetRenderTarget(0, nullptr), Result::InvalidCall);
    ASSERT_EQ(this->device->SetRenderTarget(0, back), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(autoDepth), Result::Ok);
    EXPECT_EQ(this->device->GetViewport().width, 64u);
    // Nothing drawn to the texture reached the back buffer, which is still the first frame's
    // black.
    for (uint32_t p : this->ReadBackBuffer())
    {
        ASSERT_EQ(p, 0xff000000u);
    }
}

// On a window the automatic depth-stencil surface has two homes, the
// window's depth buffer and a renderbuffer for other targets: the depths one
// target wrote hold under the next
TEST_P(GLDeviceOnWindowOrNot, TheAutomaticDepthsHoldAcrossTargets)
{
    this->UseScreenProgram(false);
    Surface* back = this->device->GetBackBuffer();
    Surface* autoDepth = this->device->GetDepthStencilSurface();
    this->device->BeginScene();
    this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
    this->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 64, 8, 0.25f));   // a red band along the top, near

    std::unique_ptr<Texture> target;
    ASSERT_EQ(this->device->CreateTexture(64, 64, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              Result::Ok);
    ASSERT_EQ(this->device->SetRenderTarget(0, target->GetSurfaceLevel(0)), Result::Ok);
    // The texture target shares the automatic depth surface, which still holds the red band's 0.25
    // in rows 0 to 7.
    ASSERT_EQ(this->device->SetDepthStencilSurface(autoDepth), Result::Ok);
    // Only the colour is cleared, so those depths carry into this target.
    this->device->Clear(ClearTarget, 0xff0000ff, 1.0f, 0);
    this->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 64, 16, 0.5f));   // behind the band, in front of the rest

    ASSERT_EQ(this->device->SetRenderTarget(0, back), Result::Ok);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 64, 24, 0.6f));   // behind both, it shows below them only
    this->device->EndScene();
    // The device renders to the window exactly when the test runs on one.
    EXPECT_EQ(this->GetParam(), this->device->RendersToWindow());

    const std::vector<uint32_t> texture = this->ReadBack(target->GetSurfaceLevel(0));
    EXPECT_EQ(texture[0], 0xff0000ffu) << "the band's depths held the green off";
    EXPECT_EQ(texture[8 * 64], 0xff00ff00u);
    const std::vector<uint32_t> pixels = this->ReadBackBuffer();
    EXPECT_EQ(pixels[0], 0xffff0000u);
    EXPECT_EQ(pixels[8 * 64], 0xff000000u) << "the green's depths held the white off";
    // Row 16 lies below the green's 16 rows, so the white at 0.6 passes against the cleared depth
    // of 1.
    EXPECT_EQ(pixels[16 * 64], 0xffffffffu);
}

// The back buffer beside a depth surface of its own is more than the
// window's framebuffer can serve: it moves off the window mid-frame,
// keeping what the frame drew
TEST_P(GLDeviceOnWindowOrNot, TheBackBufferMovesOffTheWindowWithItsContents)
{
    this->UseScreenProgram(false);
    Surface* autoDepth = this->device->GetDepthStencilSurface();
    this->device->BeginScene();
    this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
    this->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 64, 8, 0.25f));   // a red band along the top, near

    std::unique_ptr<Surface> depth;
    ASSERT_EQ(this->device->CreateDepthStencilSurface(64, 64, Format::D24S8, 0, true, &depth), Result::Ok);
    ASSERT_EQ(this->device->SetDepthStencilSurface(depth.get()), Result::Ok);
    // The new depth surface is cleared to 1, so the white band at 0.5 passes.
    this->device->Clear(ClearZBuffer, 0, 1.0f, 0);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    this->DrawTriangles(Quad(0, 56, 64, 64, 0.5f));   // a white band along the bottom
    // This holds in both runs: with a depth surface of its own, the back buffer no longer renders
    // to the window.
    EXPECT_FALSE(this->device->RendersToWindow());

    // Back on the automatic depths, which still hold the red band's 0.25, so the green at 0.5 is
    // held off rows 0 to 7.
    ASSERT_EQ(this->device->SetDepthStencilSurface(autoDepth), Result::Ok);
    this->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    this->DrawTriangles(Quad(0, 0, 64, 16, 0.5f));   // behind the band: rows 8 and down
    this->device->EndScene();
    // The checks below read the back buffer after Present, so Present must show the moved
    // contents.
    EXPECT_EQ(this->device->Present(), Result::Ok);

    const std::vector<uint32_t> pixels = this->ReadBackBuffer();
    EXPECT_EQ(pixels[0], 0xffff0000u) << "row 0 is still the top";
    EXPECT_EQ(pixels[7 * 64 + 63], 0xffff0000u);
    EXPECT_EQ(pixels[8 * 64], 0xff00ff00u);
    // Row 16 was never drawn and stays black.
    EXPECT_EQ(pixels[16 * 64], 0xff000000u);
    // The white band drawn against the other depth surface is kept after the move.
    EXPECT_EQ(pixels[63 * 64], 0xffffffffu);
}

TEST_P(GLDeviceOnWindowOrNot, OcclusionQueryCountsOnlyWhatPassesTheDepthTest)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    std::unique_ptr<Query> behind;
    std::unique_ptr<Query> inFront;
    ASSERT_EQ(this->device->CreateQuery(QueryType::Occlusion, &behind), Result::Ok);
    ASSERT_EQ(this->device->CreateQuery(QueryType::Occlusion, &inFront), Result::Ok);
    this->device->BeginScene();
    this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
    // The opaque quad writes depth 0.5 over 48 x 48 pixels.
    this->DrawTriangles(Quad(8, 8, 56, 56, 0.5f));   // the opaque quad
    behind->Issue(IssueBegin);
    // At 0.8 this quad lies behind the opaque quad everywhere, so no sample passes.
    this->DrawTriangles(Quad(20, 20, 40, 40, 0.8f));
    behind->Issue(IssueEnd);
    inFront->Issue(IssueBegin);
    // At 0.2 all 20 x 20 pixels pass.
    this->DrawTriangles(Quad(20, 20, 40, 40, 0.2f));
    inFront->Issue(IssueEnd);
    this->device->EndScene();

    // Seeded with a non-zero value, so a result of 0 shows that the query wrote it.
    uint32_t pixels = 12345;
    Result r;
    // GetData is polled until it stops returning NotReady.
    while ((r = behind->GetData(&pixels, true)) == Result::NotReady)
    {
    }
    ASSERT_EQ(r, Result::Ok);
    EXPECT_EQ(pixels, 0u);
    while ((r = inFront->GetData(&pixels, true)) == Result::NotReady)
    {
    }
    ASSERT_EQ(r, Result::Ok);
    EXPECT_EQ(pixels, 20u * 20u);
}

TEST_P(GLDeviceOnWindowOrNot, LossNeedsAResetWithNoDefaultPoolResourceAlive)
{
    std::unique_ptr<Texture> target;
    ASSERT_EQ(this->device->CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    std::unique_ptr<Texture> managed;
    // A level count of 0 in the managed pool: this is the resource that does not block Reset.
    ASSERT_EQ(this->device->CreateTexture(8, 8, 0, 0, Format::A8R8G8B8, Pool::Managed, &managed), Result::Ok);
    this->device->SetRenderState(RenderState::CullMode, CullNone);

    // From here, TestCooperativeLevel reports DeviceLost twice and then DeviceNotReset.
    this->device->SimulateLoss(2);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(this->device->Present(), Result::DeviceLost);
    // Clear still returns Ok while the device is lost, whereas Present returns DeviceLost.
    EXPECT_EQ(this->device->Clear(ClearTarget, 0xffffffff, 1.0f, 0), Result::Ok);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::DeviceNotReset);

    PresentParams pp = this->device->GetPresentParams();
    pp.backBufferWidth = 32;
    // Reset is refused while the default-pool render target is alive; the managed texture does not
    // count.
    EXPECT_EQ(this->device->Reset(pp), Result::InvalidCall);
    target.reset();
    ASSERT_EQ(this->device->Reset(pp), Result::Ok);
    EXPECT_EQ(this->device->TestCooperativeLevel(), Result::Ok);
    // Reset restores the default render states, so the CullNone set earlier reads back as CullCCW.
    EXPECT_EQ(this->device->GetRenderState(RenderState::CullMode), uint32_t(CullCCW));
    EXPECT_EQ(this->device->GetBackBuffer()->Width(), 32u);
    // The new 32-wide back buffer sets both the surface width and the viewport.
    EXPECT_EQ(this->device->GetViewport().width, 32u);
    EXPECT_EQ(this->device->Present(), Result::Ok);
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    // Read-back follows the new size: 32 x 64 pixels.
    EXPECT_EQ(pixels.size(), 32u * 64u);
    EXPECT_EQ(pixels[0], 0xff000000u);
}

// Runs every test with true, named OnWindow, and with false, named Headless.
INSTANTIATE_TEST_SUITE_P(Targets, GLDeviceOnWindowOrNot, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnWindow" : "Headless"; });
