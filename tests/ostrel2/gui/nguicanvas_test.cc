//------------------------------------------------------------------------------
//  The canvas: curves turned into screen strips once per change and drawn
//  in their colour with the window's alpha; a canvas outside any window;
//  the diagram canvas's axes, ticks and value labels.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicanvas.h"
#include "gui/nguidiagramcanvas.h"
#include "gui/nguitextlabel.h"

// Canvas tests run inside the tool fixture's window. They check the line strips that the test
// graphics server records.
class GuiCanvasTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        // the window's alpha halves whatever it draws
        this->userSkin->SetActiveWindowColor(vector4(1.0f, 1.0f, 1.0f, 0.5f));
        this->userSkin->SetInactiveWindowColor(vector4(1.0f, 1.0f, 1.0f, 0.5f));
    }

    // The canvas is made as a child named "canvas" of the fixture's window, with the white brush
    // behind its lines.
    nGuiCanvas* NewCanvas(const rectangle& r)
    {
        nGuiCanvas* canvas = this->Make<nGuiCanvas>("nguicanvas", "canvas", r);
        canvas->SetDefaultBrush("white");
        return canvas;
    }

    /// the strips of the last Render() in pixels of the 1024 x 768 target
    std::vector<std::vector<vector2>> Strips() const
    {
        std::vector<std::vector<vector2>> strips;
        for (const nTestGfxServer::LinesCall& call : this->gfx->lines2d)
        {
            std::vector<vector2> pixels;
            for (const vector2& v : call.vertices)
            {
                // The recorded vertices are in screen units from 0 to 1. Scaling them to pixels
                // makes 0.25 become 256 in x and 192 in y.
                pixels.push_back(vector2(v.x * 1024.0f, v.y * 768.0f));
            }
            strips.push_back(pixels);
        }
        return strips;
    }

    void RenderLines()
    {
        // The recorded lines are cleared so that Strips() sees only this render's calls.
        this->gfx->lines2d.clear();
        this->Render();
    }
};

TEST_F(GuiCanvasTest, ACurveCoversTheCanvasOnTheScreen)
{
    nGuiCanvas* canvas = this->NewCanvas(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    canvas->BeginCurve(1.0f, 0.5f, 0.25f, 1.0f);
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    canvas->EndCurve();
    this->RenderLines();
    const std::vector<std::vector<vector2>> strips = this->Strips();
    ASSERT_EQ(1u, strips.size());
    ASSERT_EQ(2u, strips[0].size());
    EXPECT_TRUE(strips[0][0].IsEqual(vector2(0.0f, 0.0f), 1e-3f));
    // A canvas that fills the screen maps the curve from (0, 0) to (1, 1) onto the opposite
    // corners.
    EXPECT_TRUE(strips[0][1].IsEqual(vector2(1024.0f, 768.0f), 1e-3f));
    // the curve's colour with the window's alpha
    EXPECT_TRUE(this->gfx->lines2d[0].color.IsEqual(vector4(1.0f, 0.5f, 0.25f, 0.5f), 1e-6f));
    // the brush goes out before the lines, which lie on top
    const std::vector<std::string>& log = GuiLog();
    // "Draw 6" must come before BeginLines, so the brush is drawn under the curve.
    const auto lines = std::find(log.begin(), log.end(), "BeginLines");
    ASSERT_NE(log.end(), lines);
    EXPECT_NE(lines, std::find(log.begin(), lines, "Draw 6"));
    // EndLines comes exactly two log entries after BeginLines, so exactly one entry lies between
    // them.
    EXPECT_EQ(lines + 2, std::find(lines, log.end(), "EndLines"));
}

TEST_F(GuiCanvasTest, EachCurveIsOneStripOfItsLines)
{
    nGuiCanvas* canvas = this->NewCanvas(rectangle(0.25f, 0.25f, 0.75f, 0.75f));
    canvas->BeginCurve(1.0f, 0.0f, 0.0f, 1.0f);
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(0.5f, 0.0f));
    canvas->AddLine(vector2(0.5f, 0.0f), vector2(0.0f, 0.5f));
    canvas->AddLine(vector2(0.5f, 0.5f), vector2(0.5f, 0.5f));
    canvas->EndCurve();
    // no line: no curve
    canvas->BeginCurve(0.0f, 1.0f, 0.0f, 1.0f);
    canvas->EndCurve();
    canvas->BeginCurve(0.0f, 0.0f, 1.0f, 1.0f);
    canvas->AddLine(vector2(1.0f, 0.0f), vector2(-1.0f, 1.0f));
    canvas->EndCurve();
    EXPECT_EQ(2, canvas->GetNumCurves());

    this->RenderLines();
    const nArray<nGuiCanvas::CurveRange>& ranges = canvas->GetCurveRanges();
    ASSERT_EQ(2, ranges.Size());
    // The ranges are packed one after another: the second curve starts at vertex 4, and the two
    // curves hold 6 vertices in all.
    EXPECT_EQ(0, ranges[0].firstVertex);
    EXPECT_EQ(4, ranges[0].numVertices);
    EXPECT_EQ(4, ranges[1].firstVertex);
    EXPECT_EQ(2, ranges[1].numVertices);
    EXPECT_EQ(6, canvas->GetVertices().Size());
    const std::vector<std::vector<vector2>> strips = this->Strips();
    ASSERT_EQ(2u, strips.size());
    // The four points fit each line's first point followed by the last first point plus its second
    // vector: (0.5, 0.5) + (0.5, 0.5) = (1, 1). That point lands at x = 1024 * (0.25 + 0.5 * 1) =
    // 768 and y = 768 * 0.75 = 576.
    const vector2 expected[] = {{256.0f, 192.0f}, {512.0f, 192.0f}, {512.0f, 384.0f}, {768.0f, 576.0f}};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_TRUE(strips[0][size_t(i)].IsEqual(expected[i], 1e-3f)) << i;
    }
    // The second point is (1, 0) + (-1, 1) = (0, 1), which lands at the rectangle's left edge and
    // bottom edge.
    EXPECT_TRUE(strips[1][1].IsEqual(vector2(256.0f, 576.0f), 1e-3f));

    // With the new rectangle from 0 to 0.5, the point (1, 1) lands at half the screen, (512, 384).
    // The curves are kept, not rebuilt twice.
    canvas->SetRect(rectangle(0.0f, 0.0f, 0.5f, 0.5f));
    this->RenderLines();
    EXPECT_EQ(2, canvas->GetCurveRanges().Size());
    EXPECT_TRUE(this->Strips()[0][3].IsEqual(vector2(512.0f, 384.0f), 1e-3f));
}

TEST_F(GuiCanvasTest, TheStripsAreBuiltOnlyAfterAChange)
{
    nGuiCanvas* canvas = this->NewCanvas(rectangle(0.25f, 0.25f, 0.75f, 0.75f));
    canvas->BeginCurve(1.0f, 1.0f, 1.0f, 1.0f);
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    canvas->EndCurve();
    EXPECT_TRUE(canvas->IsDirty());
    this->RenderLines();
    EXPECT_FALSE(canvas->IsDirty());
    // UpdateMesh on a canvas that is not dirty only logs a message.
    canvas->UpdateMesh();
    EXPECT_NE(std::string::npos, this->log->text.find("Canvas not dirty!"));

    // a moved window leaves the strips as they were: no rebuild per frame
    this->window->SetRect(rectangle(0.1f, 0.0f, 1.1f, 1.0f));
    this->RenderLines();
    // The window moved by 0.1, yet the first point stays at 256, because moving the window did not
    // mark the canvas dirty.
    EXPECT_TRUE(this->Strips()[0][0].IsEqual(vector2(256.0f, 192.0f), 1e-3f));
    // a new line, a new rectangle or the focus build them again
    canvas->BeginCurve(1.0f, 1.0f, 1.0f, 1.0f);
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 0.0f));
    canvas->EndCurve();
    this->RenderLines();
    // Adding a curve rebuilds the strips with the moved window: 1024 * (0.1 + 0.25) = 358.4.
    EXPECT_TRUE(this->Strips()[0][0].IsEqual(vector2(358.4f, 192.0f), 1e-3f));
    EXPECT_EQ(2u, this->Strips().size());
    canvas->OnObtainFocus();
    // Gaining focus marks the canvas dirty again, so the next render rebuilds its strips.
    EXPECT_TRUE(canvas->IsDirty());
}

TEST_F(GuiCanvasTest, OutsideAnyWindowNothingIsDrawn)
{
    // The canvas lives under /res/gui and not under any window. Render returns false and writes
    // nothing to the GUI log.
    nGuiCanvas* canvas = this->New<nGuiCanvas>("nguicanvas", "/res/gui/loose", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    canvas->BeginCurve(1.0f, 1.0f, 1.0f, 1.0f);
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    canvas->EndCurve();
    GuiLog().clear();
    EXPECT_FALSE(canvas->Render());
    EXPECT_TRUE(GuiLog().empty());

    canvas->Hide();
    EXPECT_FALSE(canvas->Render());
}

TEST_F(GuiCanvasTest, LinesOutsideACurveAreAFault)
{
    nGuiCanvas* canvas = this->NewCanvas(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    // AddLine and EndCurve are only valid between BeginCurve and EndCurve; outside that span they
    // fail an assertion.
    EXPECT_OSTREL_FATAL(canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)), "this->inCurve");
    EXPECT_OSTREL_FATAL(canvas->EndCurve(), "this->inCurve");
}

//------------------------------------------------------------------------------
//  The diagram canvas
//------------------------------------------------------------------------------

class GuiDiagramCanvasTest : public GuiToolTest
{
protected:
    // The diagram covers x from 0.1 to 0.7 and y from 0.1 to 0.5. Its colour is the one the ticks
    // and labels are expected to show.
    nGuiDiagramCanvas* NewDiagram()
    {
        nGuiDiagramCanvas* diagram =
            this->Make<nGuiDiagramCanvas>("nguidiagramcanvas", "diagram", rectangle(0.1f, 0.1f, 0.7f, 0.5f));
        diagram->SetColor(vector4(0.0f, 1.0f, 0.0f, 1.0f));
        return diagram;
    }
    // Reads the text of one of the diagram's labels, picked by its enum value.
    std::string Text(nGuiDiagramCanvas* d, nGuiDiagramCanvas::Label l) const { return d->GetLabel(l)->GetText(); }
};

TEST_F(GuiDiagramCanvasTest, TheDefaultsDrawTwoAxesWithFiveTicksEach)
{
    nGuiDiagramCanvas* diagram = this->NewDiagram();
    diagram->Show();
    // The diagram creates its canvas when it is shown; the canvas does not exist before that.
    nGuiCanvas* canvas = diagram->GetCanvas();
    ASSERT_NE(nullptr, canvas);
    // two axes, two arrow heads, five ticks on each axis
    EXPECT_EQ(14, canvas->GetNumCurves());
    // The mesh is built here by hand so that the vertices can be read without a render.
    canvas->UpdateMesh();
    const rectangle r = canvas->GetScreenSpaceRect();
    const float w = r.Width();
    const float h = r.Height();
    const nArray<vector2>& v = canvas->GetVertices();
    // The y axis runs at 1% of the width from the left, from the top down to 99% of the height.
    // The x axis starts at that point and runs to the right edge.
    EXPECT_TRUE(v[0].IsEqual(vector2(r.v0.x + 0.01f * w, r.v0.y), 1e-5f));
    EXPECT_TRUE(v[1].IsEqual(vector2(r.v0.x + 0.01f * w, r.v0.y + 0.99f * h), 1e-5f));
    EXPECT_TRUE(v[2].IsEqual(vector2(r.v0.x + 0.01f * w, r.v0.y + 0.99f * h), 1e-5f));
    EXPECT_TRUE(v[3].IsEqual(vector2(r.v1.x, r.v0.y + 0.99f * h), 1e-5f));
    // the y arrow head: up to the top and down again
    EXPECT_TRUE(v[5].IsEqual(vector2(r.v0.x + 0.01f * w, r.v0.y), 1e-5f));
    EXPECT_TRUE(v[6].IsEqual(vector2(r.v0.x + 0.02f * w, r.v0.y + 0.01f * h), 1e-5f));
    // the first y tick, a sixth of the axis down
    const nGuiCanvas::CurveRange& tick = canvas->GetCurveRanges()[4];
    EXPECT_TRUE(v[tick.firstVertex].IsEqual(vector2(r.v0.x, r.v0.y + 0.99f / 6.0f * h), 1e-5f));
    EXPECT_TRUE(tick.color.IsEqual(vector4(0.0f, 1.0f, 0.0f, 1.0f), 1e-6f));

    for (int l = 0; l < nGuiDiagramCanvas::NumLabels; l++)
    {
        const std::string text = this->Text(diagram, nGuiDiagramCanvas::Label(l));
        // By default no label shows a value; each label is either empty or a single space.
        EXPECT_TRUE(text.empty() || " " == text) << l << " '" << text << "'";
    }

    // the canvas fills the room between the labels
    const rectangle yName = diagram->GetLabel(nGuiDiagramCanvas::YAxisName)->GetRect();
    const rectangle xName = diagram->GetLabel(nGuiDiagramCanvas::XAxisName)->GetRect();
    // The canvas's top edge sits 0.005 below the y-axis name label, and its right edge sits 0.005
    // left of the x-axis name label.
    EXPECT_NEAR(yName.v1.y + 0.005f, canvas->GetRect().v0.y, 1e-6f);
    EXPECT_NEAR(xName.v0.x - 0.005f, canvas->GetRect().v1.x, 1e-6f);

    // Hiding the diagram removes its canvas, its labels and its attachments, so showing it again
    // must build them anew.
    diagram->Hide();
    EXPECT_EQ(nullptr, diagram->GetCanvas());
    EXPECT_EQ(nullptr, this->Child<nGuiWidget>("diagram/yminlabel"));
    EXPECT_EQ(0, diagram->GetNumAttachments());
}

TEST_F(GuiDiagramCanvasTest, ValueLabelsShowTheRangesOrTheirTexts)
{
    const struct
    {
        int yMax;
        const char* yMinText;
        const char* min;
        const char* half;
        const char* max;
    } cases[] = {
        {100, "", "0", "50", "100"},
        // the middle equals the minimum: a blank
        {1, "", "0", " ", "1"},
        {100, "none", "none", " ", "100"},
    };
    for (const auto& c : cases)
    {
        nGuiDiagramCanvas* diagram = this->NewDiagram();
        diagram->SetShowYValues(true);
        diagram->SetShowXValues(true);
        diagram->SetShowAxisNames(true);
        // The second name belongs to the y axis, so YAxisName reads "fps".
        diagram->SetAxisNames("time", "fps");
        diagram->SetYRange(0, c.yMax);
        diagram->SetYTexts(c.yMinText, "");
        diagram->SetXRange(10, 20);
        diagram->Show();
        EXPECT_EQ(c.min, this->Text(diagram, nGuiDiagramCanvas::YMin)) << c.yMax << c.yMinText;
        EXPECT_EQ(c.half, this->Text(diagram, nGuiDiagramCanvas::YHalf)) << c.yMax << c.yMinText;
        EXPECT_EQ(c.max, this->Text(diagram, nGuiDiagramCanvas::YMax)) << c.yMax << c.yMinText;
        // The middle of the x range from 10 to 20 is 15.
        EXPECT_EQ("15", this->Text(diagram, nGuiDiagramCanvas::XHalf));
        EXPECT_EQ("fps", this->Text(diagram, nGuiDiagramCanvas::YAxisName));
        nGuiTextLabel* label = diagram->GetLabel(nGuiDiagramCanvas::YMax);
        // Each value label's minimum size is its text extent, and it is drawn in the diagram's
        // colour.
        EXPECT_TRUE(label->GetMinSize().IsEqual(label->GetTextExtent(), 1e-6f));
        EXPECT_TRUE(label->GetColor().IsEqual(vector4(0.0f, 1.0f, 0.0f, 1.0f), 1e-6f));
        diagram->Hide();
        // Each case builds a new diagram under the same name, so the old one is hidden and
        // released first.
        diagram->Release();
    }
}
