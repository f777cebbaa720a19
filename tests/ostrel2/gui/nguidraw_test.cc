//------------------------------------------------------------------------------
//  GUI drawing: the quad batch, texts between quads, the global colour, the
//  vertices of a quad and the GUI transform.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gfx2/ncamera2.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"

namespace
{
/// the draw, shader and text lines of the log, in order
std::vector<std::string> Drawing()
{
    // Keeps only lines that start with Draw, DiffMap0, MatDiffuse or Text, since find returns 0
    // only for a match at the very start; shader, pass and texture load lines are dropped, so the
    // batch tests compare just what reaches the draw calls.
    std::vector<std::string> lines;
    for (const std::string& line : GuiLog())
    {
        if (0 == line.find("Draw") || 0 == line.find("DiffMap0") || 0 == line.find("MatDiffuse") ||
            0 == line.find("Text"))
        {
            lines.push_back(line);
        }
    }
    return lines;
}
}

class GuiDrawTest : public GuiTest
{
protected:
    // Creates an nguilabel under the user root window with the given rectangle and sets its
    // default brush; in these tests each such label adds one quad unless its brush name is empty.
    nGuiLabel* Label(const std::string& name, const char* brush, const rectangle& r)
    {
        nGuiLabel* label = this->New<nGuiLabel>("nguilabel", "/res/gui/UserRootWindow/" + name, r);
        label->SetDefaultBrush(brush);
        return label;
    }
    // One rectangle shared by the labels, so they all overlap; position plays no part in what the
    // batch tests expect.
    const rectangle r = rectangle(0.1f, 0.1f, 0.2f, 0.2f);
};

TEST_F(GuiDrawTest, QuadsOfOneTextureAndNearlyOneColourDrawOnce)
{
    // Both brushes cut the same 16 by 16 region from the same texture and differ only in alpha:
    // against white's drawn 1 1 1 1 that is a gap of 0.0005 for almost and 0.01 for faded.
    this->userSkin->AddBrush("almost", "tex:gui_256x256.png", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f),
                             vector4(1.0f, 1.0f, 1.0f, 0.9995f));
    this->userSkin->AddBrush("faded", "tex:gui_256x256.png", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f),
                             vector4(1.0f, 1.0f, 1.0f, 0.99f));
    // A quad is six vertices, so Draw 12 means both labels went out in one call and two Draw 6
    // lines mean the batch was split. With almost the colour gap is small enough to merge, and the
    // batch keeps the first quad's 1 1 1 1. Faded and red start a new MatDiffuse. A new texture
    // starts a new DiffMap0 without repeating the colour line.
    const struct
    {
        const char* second;
        std::vector<std::string> drawing;
    } cases[] = {
        {"white", {"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 12"}},
        {"almost", {"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 12"}},
        {"faded", {"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 6", "MatDiffuse 1 1 1 0.99", "Draw 6"}},
        {"red", {"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 6", "MatDiffuse 1 0 0 1", "Draw 6"}},
        {"other", {"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 6", "DiffMap0 tex:other_128x64.png",
                   "Draw 6"}},
    };
    nGuiLabel* first = this->Label("first", "white", this->r);
    nGuiLabel* second = this->Label("second", "white", this->r);
    // The two labels stay and only the second one's brush changes, so each Render is compared as a
    // whole frame against one case.
    for (const auto& c : cases)
    {
        second->SetDefaultBrush(c.second);
        this->Render();
        EXPECT_EQ(c.drawing, Drawing()) << c.second;
    }
    (void)first;
}

// The 2048 quads share one texture and colour. The first call carries 2047 quads, 2047 times 6
// being 12282 vertices, and the last quad goes out as a second call of 6 with no new texture or
// colour line.
TEST_F(GuiDrawTest, ADrawCallTakesAtMost2047Quads)
{
    for (int i = 0; i < 2048; i++)
    {
        this->Label("l" + std::to_string(i), "white", this->r);
    }
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 12282",
                                        "Draw 6"}),
              Drawing());
}

// A text is drawn at its place among the quads: a is flushed as Draw 6 before the text, and b and
// c, which come after it, go out together as Draw 12. The text's rectangle is 0.005 narrower on
// each side than the widget's, so 0.5 to 0.7 becomes 0.505 to 0.695.
TEST_F(GuiDrawTest, ATextLiesOverTheQuadsBeforeItAndUnderThoseAfter)
{
    this->Label("a", "white", this->r);
    nGuiTextLabel* text =
        this->New<nGuiTextLabel>("nguitextlabel", "/res/gui/UserRootWindow/t", rectangle(0.5f, 0.5f, 0.7f, 0.6f));
    text->SetText("hi");
    this->Label("b", "white", this->r);
    // an empty brush name draws nothing and leaves the batch alone
    this->Label("none", "", this->r);
    this->Label("c", "white", this->r);
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 6",
                                        "Text hi|1 1 1 1|0.505 0.5 0.695 0.6|36|GuiDefault", "Draw 12"}),
              Drawing());
}

TEST_F(GuiDrawTest, TheGlobalColourTintsQuadsAndTheAlphaOfTexts)
{
    // the root window draws with the skin's active window colour
    this->userSkin->SetActiveWindowColor(vector4(1.0f, 1.0f, 1.0f, 0.5f));
    // The red brush's 1 0 0 1, tinted by the window colour 1 1 1 0.5, is logged as 1 0 0 0.5.
    this->Label("a", "red", this->r);
    nGuiTextLabel* text =
        this->New<nGuiTextLabel>("nguitextlabel", "/res/gui/UserRootWindow/t", rectangle(0.5f, 0.5f, 0.7f, 0.6f));
    text->SetText("hi");
    // The text keeps its own red, green and blue (0.5 1 1), and only its alpha is tinted: 1 times
    // 0.5 gives the logged 0.5.
    text->SetColor(vector4(0.5f, 1.0f, 1.0f, 1.0f));
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 0 0 0.5", "Draw 6",
                                        "Text hi|0.5 1 1 0.5|0.505 0.5 0.695 0.6|36|GuiDefault"}),
              Drawing());
    EXPECT_TRUE(vector4(1.0f, 1.0f, 1.0f, 1.0f).IsEqual(this->gui->GetGlobalColor(), 0.0f))
        << "the window restores the colour";
}

// Each quad is written as 48 floats, six vertices of eight: x and y, then 0, then 0 0 1, then u
// and v.
TEST_F(GuiDrawTest, AQuadIsTwoTrianglesWithHalfPixelOffsetsAndFlippedV)
{
    this->Label("a", "white", rectangle(0.25f, 0.5f, 0.75f, 1.0f));
    this->Render();
    const std::vector<std::vector<float>> draws = this->Draws();
    ASSERT_EQ(1u, draws.size());
    const std::vector<float>& v = draws[0];
    ASSERT_EQ(48u, v.size());
    // Half a pixel in unit screen coordinates for a 1024 by 768 display.
    const float hx = 0.5f / 1024.0f;
    const float hy = 0.5f / 768.0f;
    // The display centre becomes the origin and the half pixel is subtracted: left 0.25 becomes
    // 0.25 - 0.5 - 0.00048828125, about -0.2505.
    const float left = 0.25f - 0.5f - hx;
    const float right = 0.75f - 0.5f - hx;
    // y is flipped to point up: screen top 0.5 lands at 0 and bottom 1.0 at -0.5, and the half
    // pixel is then added.
    const float top = 0.5f - 0.5f + hy;
    const float bottom = 0.5f - 1.0f + hy;
    // the brush's uv rectangle is (0.001953125, 0.9375, 0.0625, 0.998046875)
    const float uMin = 0.001953125f;
    const float uMax = 0.0625f;
    // v is flipped the same way, so the top edge takes 1 minus the rectangle's larger v.
    const float vTop = 1.0f - 0.998046875f;
    const float vBottom = 1.0f - 0.9375f;
    const float expected[6][4] = {
        {left, top, uMin, vTop},     {right, top, uMax, vTop},       {right, bottom, uMax, vBottom},
        {left, top, uMin, vTop},     {right, bottom, uMax, vBottom}, {left, bottom, uMin, vBottom},
    };
    for (int i = 0; i < 6; i++)
    {
        // Each vertex begins eight floats after the previous one. Slots 2 to 5 hold 0, 0, 0 and 1
        // for every vertex.
        const float* p = &v[size_t(i) * 8];
        EXPECT_FLOAT_EQ(expected[i][0], p[0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(expected[i][1], p[1]) << "vertex " << i;
        EXPECT_EQ(0.0f, p[2]);
        EXPECT_EQ(0.0f, p[3]);
        EXPECT_EQ(0.0f, p[4]);
        EXPECT_EQ(1.0f, p[5]);
        EXPECT_FLOAT_EQ(expected[i][2], p[6]) << "vertex " << i;
        EXPECT_FLOAT_EQ(expected[i][3], p[7]) << "vertex " << i;
    }
}

// A perspective camera gives a projection far from identity, so the corner checks can pass only if
// the model matrix recorded for the draw is built against this projection.
TEST_F(GuiDrawTest, TheGuiTransformMapsTheUnitSquareOntoTheDisplay)
{
    nCamera2 camera;
    camera.SetAngleOfView(60.0f);
    camera.SetAspectRatio(4.0f / 3.0f);
    camera.SetNearPlane(0.5f);
    camera.SetFarPlane(500.0f);
    this->gfx->SetCamera(camera);
    // Both matrices are read before Render; the view is compared again afterwards.
    const matrix44 projection = this->gfx->GetTransform(nGfxServer2::Projection);
    const matrix44 view = this->gfx->GetTransform(nGfxServer2::View);
    this->Label("a", "white", this->r);
    this->Render();
    ASSERT_EQ(1u, this->gfx->drawModels.size());
    const matrix44& model = this->gfx->drawModels[0];
    // model space corners of the screen, and where they must land
    const struct
    {
        float x, y, clipX, clipY;
    } corners[] = {{-0.5f, 0.5f, -1.0f, 1.0f}, {0.5f, -0.5f, 1.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : corners)
    {
        // The point goes through model space, then the projection, then the division by w. The
        // model-space range -0.5 to 0.5 in x and y, with y up, covers the display: (-0.5, 0.5)
        // lands on the top left clip corner (-1, 1).
        const vector4 world = model.TransformVector4(vector4(c.x, c.y, 0.0f, 1.0f));
        const vector4 clip = projection.TransformVector4(world);
        EXPECT_NEAR(c.clipX, clip.x / clip.w, 1e-4f) << c.x << " " << c.y;
        EXPECT_NEAR(c.clipY, clip.y / clip.w, 1e-4f) << c.x << " " << c.y;
    }
    // the view is the identity while the GUI draws and comes back after
    EXPECT_TRUE(view.IsEqual(this->gfx->GetTransform(nGfxServer2::View), 0.0f));
    // After rendering, the model transform equals a default matrix44.
    EXPECT_TRUE(matrix44().IsEqual(this->gfx->GetTransform(nGfxServer2::Model), 0.0f));
}

// With a two-pass effect the whole tree, tooltip text included, is drawn in each pass, and only
// pass 0 logs the texture load. Here the full log is compared, not just the draw lines.
TEST_F(GuiDrawTest, EveryPassDrawsTheTreeTheTooltipIncluded)
{
    this->UseGuiEffect(TwoPassGuiEffect());
    nGuiTextLabel* tip = this->New<nGuiTextLabel>("nguitextlabel", "/res/gui/Tooltip", this->r);
    // Showing the same tooltip twice still gives one tooltip text per pass. Its rectangle is r
    // narrowed by 0.005 on each side.
    this->gui->ShowToolTip("tip", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->gui->ShowToolTip("tip", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->Label("a", "white", this->r);
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"SetShader shaders:gui.fx", "Begin", "BeginPass 0",
                                        "Load tex:gui_256x256.png", "DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1", "Draw 6",
                                        "Text tip|0 0 0 1|0.105 0.1 0.195 0.2|36|GuiDefault", "EndPass",
                                        "BeginPass 1", "DiffMap0 tex:gui_256x256.png", "MatDiffuse 1 1 1 1",
                                        "Draw 6", "Text tip|0 0 0 1|0.105 0.1 0.195 0.2|36|GuiDefault", "EndPass",
                                        "End"}),
              GuiLog());
    EXPECT_TRUE(tip->IsShown());
}

TEST_F(GuiDrawTest, AShaderThatDoesNotLoadIsAnAssertion)
{
    // The GUI is closed first so that Open runs again with the new effect name. The pattern
    // accepts either the shader's message or the GUI's assertion text.
    this->gui->Close();
    // the effect file is missing: the shader itself ends the program
    // before the GUI's own assertion
    this->UseGuiEffect("");
    EXPECT_OSTREL_FATAL(this->gui->Open(), "could not load shader file '.*gui.fx'|guiShaderLoaded");
}
