//------------------------------------------------------------------------------
//  The slider: its children while shown, the knob's placement and rounding,
//  arrows and page areas, dragging and the right button's undo, resizing,
//  the optional track and a slider of no length.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguislider2.h"

#include <algorithm>

// Fixture with the slider's brushes, a window to hold the slider, and a listener whose recorded
// events count the slider's changes.
class GuiSliderTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Each part's brush comes in the three states _n, _p and _h. "slidertrack" is left out, so
        // the track label is absent until a test adds it.
        const char* bases[] = {"arrowleft", "arrowright", "sliderknobhori"};
        for (const char* base : bases)
        {
            for (const char* state : {"_n", "_p", "_h"})
            {
                this->Brush((std::string(base) + state).c_str());
            }
        }
        this->Brush("sliderhori_bg");
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->listener->only = "slider";
        this->gui->RegisterEventListener(this->listener);
        // The screen size of the arrow buttons, the base of every expected position. A slider of
        // width 0.5 has an arrow arrow.x wide at each end.
        this->arrow = this->gui->ComputeScreenSpaceBrushSize("arrowleft_n");
    }

    void Brush(const char* name)
    {
        // Every brush is the same 16 x 16 corner of one texture, so all brushes share one size.
        this->userSkin->AddBrush(name, "tex:gui_256x256.png", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f),
                                 vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }

    /// a horizontal slider of width 0.5 at (0.1, 0.1), shown and placed
    nGuiSlider2* NewSlider(float range, float knob, float value)
    {
        // The slider is 0.5 wide, starts at x 0.1 and is one arrow high.
        nGuiSlider2* s = this->New<nGuiSlider2>("nguislider2", this->Path("slider"),
                                                rectangle(0.1f, 0.1f, 0.6f, 0.1f + this->arrow.y));
        s->SetHorizontal(true);
        s->SetRange(range);
        s->SetKnobSize(knob);
        s->SetPosition(value);
        // created shown, the slider had its rectangle placed already
        this->listener->heard.clear();
        s->Show();
        // One frame after Show places the children and reports one change.
        this->Frame(this->t += 1.0);
        return s;
    }

    std::string Path(const char* name) const { return std::string(this->window->GetFullName().Get()) + "/" + name; }
    nGuiWidget* Child(const char* name) const
    {
        // Gives null when the slider has no such child, and the tests check for that.
        return static_cast<nGuiWidget*>(this->ks->Lookup((this->Path("slider") + "/" + name).c_str()));
    }

    void Click(nGuiWidget* w, double at)
    {
        // Moves to the centre, presses, releases, then runs one frame at the given time, in which
        // the click is handled.
        const rectangle r = w->GetScreenSpaceRect();
        const float x = (r.v0.x + r.v1.x) * 0.5f;
        const float y = (r.v0.y + r.v1.y) * 0.5f;
        this->MoveMouse(x, y);
        this->Press(x, y);
        this->Release(x, y);
        this->Frame(at);
    }

    size_t Changes()
    {
        // Counts the slider's change events since the last call and clears the record, so each
        // call sees only new events.
        const size_t n = size_t(std::count(this->listener->heard.begin(), this->listener->heard.end(),
                                           std::string("SliderChanged slider")));
        this->listener->heard.clear();
        return n;
    }

    nGuiWindow* window = nullptr;
    nGuiTestListener* listener = nullptr;
    vector2 arrow;
    // Frame times start at 10 and only grow, so each frame is later than the one before.
    double t = 10.0;
};

TEST_F(GuiSliderTest, TheKnobShowsTheVisiblePartOfTheRange)
{
    // a is the arrow's share of the width of 0.5, and track is the share left between the arrows.
    // Knob rectangles are these fractions times 0.5.
    const float a = this->arrow.x / 0.5f;
    const float track = 1.0f - 2.0f * a;
    const struct
    {
        float range;
        float knob;
        float value;
        float placed;
        float start;
        float end;
    } cases[] = {
        {10.0f, 1.0f, 0.0f, 0.0f, a, a + 0.1f * track},
        {10.0f, 1.0f, 4.0f, 4.0f, a + 0.4f * track, a + 0.5f * track},
        // past the end the value comes back so that the knob ends at the arrow
        {10.0f, 1.0f, 9.5f, 9.0f, 1.0f - a - 0.1f * track, 1.0f - a},
        // no range: the knob fills the track
        {0.0f, 1.0f, 3.0f, 3.0f, a, 1.0f - a},
        {10.0f, 20.0f, 0.0f, 0.0f, a, 1.0f - a},
    };
    // The knob runs from a + value / range * track over a length of knob / range * track. With
    // range 10, knob 1 and value 4, that is a + 0.4 track to a + 0.5 track. A value of 9.5 is past
    // range - knob = 9 and is placed at 9.
    for (const auto& c : cases)
    {
        nGuiSlider2* slider = this->NewSlider(c.range, c.knob, c.value);
        EXPECT_FLOAT_EQ(c.placed, slider->GetPosition()) << c.range << " " << c.value;
        const rectangle knob = this->Child("Knob")->GetRect();
        EXPECT_NEAR(c.start * 0.5f, knob.v0.x, 1e-5f) << c.range << " " << c.value;
        EXPECT_NEAR(c.end * 0.5f, knob.v1.x, 1e-5f) << c.range << " " << c.value;
        // the page areas reach from the arrows to the knob
        EXPECT_NEAR(a * 0.5f, this->Child("NegArea")->GetRect().v0.x, 1e-5f);
        EXPECT_NEAR(knob.v0.x, this->Child("NegArea")->GetRect().v1.x, 1e-5f);
        EXPECT_NEAR(knob.v1.x, this->Child("PosArea")->GetRect().v0.x, 1e-5f);
        EXPECT_NEAR(0.5f - this->arrow.x, this->Child("PosArea")->GetRect().v1.x, 1e-5f);
        // Creating and showing each slider reports one change. It is then released, so the next
        // case can reuse the path.
        EXPECT_EQ(1u, this->Changes());
        slider->Release();
    }
}

TEST_F(GuiSliderTest, ArrowsStepByTheIncrementPageAreasByTheKnob)
{
    nGuiSlider2* slider = this->NewSlider(10.0f, 1.0f, 8.5f);
    this->Changes();
    // Buttons step by the increment of 1 and areas by the knob of 1, both clamped to 0 and range -
    // knob = 9. So 8.5 steps to 9 and stays there, and 0.5 pages down to 0.
    const struct
    {
        const char* child;
        float before;
        float after;
    } cases[] = {
        {"PosButton", 8.5f, 9.0f}, {"PosButton", 9.0f, 9.0f}, {"NegButton", 9.0f, 8.0f},
        {"NegArea", 5.0f, 4.0f},   {"PosArea", 4.0f, 5.0f},   {"NegArea", 0.5f, 0.0f},
        {"NegButton", 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // Each case starts from its own value and a cleared record, and each click reports one
        // change even where the value does not move.
        slider->SetPosition(c.before);
        this->Frame(this->t += 1.0);
        this->Changes();
        this->Click(this->Child(c.child), this->t += 1.0);
        EXPECT_FLOAT_EQ(c.after, slider->GetPosition()) << c.child << " at " << c.before;
        EXPECT_EQ(1u, this->Changes()) << c.child << " at " << c.before;
    }
    // snapping to whole increments
    slider->SetIncrement(2.0f);
    slider->SetSnapToIncrement(true);
    slider->SetPosition(3.3f);
    // The step leaves the position at 4, a whole multiple of the increment of 2.
    slider->StepForward(0.5f);
    EXPECT_FLOAT_EQ(4.0f, slider->GetPosition());
}

TEST_F(GuiSliderTest, DraggingTheKnobAndTheRightButtonsUndo)
{
    nGuiSlider2* slider = this->NewSlider(10.0f, 1.0f, 2.0f);
    this->Changes();
    const rectangle knob = this->Child("Knob")->GetScreenSpaceRect();
    const float x = (knob.v0.x + knob.v1.x) * 0.5f;
    const float y = (knob.v0.y + knob.v1.y) * 0.5f;
    // The length of the track on screen, between the two arrows.
    const float length = 0.5f - 2.0f * this->arrow.x;
    this->MoveMouse(x, y);
    this->Press(x, y);
    this->Frame(this->t += 1.0);
    EXPECT_TRUE(slider->IsDragging());
    // a tenth of the track is a tenth of the range
    this->MoveMouse(x + 0.3f * length, y);
    this->Frame(this->t += 1.0);
    // Moving 0.3 of the track moves the value by 0.3 * 10 = 3, from 2 to 5.
    EXPECT_NEAR(5.0f, slider->GetPosition(), 1e-4f);
    EXPECT_EQ(1u, this->Changes());
    // past the end it stops at range - knob
    this->MoveMouse(x + length, y);
    this->Frame(this->t += 1.0);
    // Dragging past the end stops at range - knob = 9.
    EXPECT_FLOAT_EQ(9.0f, slider->GetPosition());
    this->Changes();

    // Button 1 during the drag cancels it and returns the value to 2, where the drag began, with
    // one change.
    this->Press(x + length, y, 1);
    this->Frame(this->t += 1.0);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FLOAT_EQ(2.0f, slider->GetPosition());
    EXPECT_EQ(1u, this->Changes());

    // a drag ends with the left button's release, the value stays
    this->MoveMouse(x, y);
    this->Press(x, y);
    this->MoveMouse(x + 0.1f * length, y);
    // A tenth of the track is one unit, so the value 2 + 1 = 3 stays after the release.
    this->Release(x + 0.1f * length, y);
    this->Frame(this->t += 1.0);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_NEAR(3.0f, slider->GetPosition(), 1e-4f);
}

TEST_F(GuiSliderTest, ShownItHasItsChildrenHiddenItHasNone)
{
    nGuiSlider2* slider = this->NewSlider(10.0f, 1.0f, 0.0f);
    EXPECT_STREQ("sliderhori_bg", slider->GetDefaultBrush());
    // The test has not yet added the track brush, so the BackgroundLabel child does not exist.
    EXPECT_EQ(nullptr, this->Child("BackgroundLabel")) << "no track brush, no track";
    for (const char* name : {"NegButton", "PosButton", "Knob", "NegArea", "PosArea"})
    {
        EXPECT_NE(nullptr, this->Child(name)) << name;
    }
    EXPECT_STREQ("arrowleft_n", this->Child("NegButton")->GetDefaultBrush());
    EXPECT_STREQ("sliderknobhori_p", this->Child("Knob")->GetPressedBrush());
    // The page areas draw no brush.
    EXPECT_EQ(nullptr, this->Child("NegArea")->GetDefaultBrush());

    // a resize of a shown slider is a change, even with the value kept
    this->Changes();
    // Widening the slider to 0.7 moves PosButton to 0.7 - arrow.x and reports a change, although
    // the value is kept.
    slider->SetRect(rectangle(0.1f, 0.1f, 0.8f, 0.1f + this->arrow.y));
    EXPECT_EQ(1u, this->Changes());
    EXPECT_NEAR(0.7f - this->arrow.x, this->Child("PosButton")->GetRect().v0.x, 1e-5f);

    slider->Hide();
    // Once hidden, the slider has no children and no attachments.
    EXPECT_EQ(nullptr, slider->GetHead());
    EXPECT_EQ(0, slider->GetNumAttachments());

    // With "slidertrack" added, the next Show adds the track between the arrows.
    this->Brush("slidertrack");
    slider->Show();
    nGuiWidget* track = this->Child("BackgroundLabel");
    ASSERT_NE(nullptr, track);
    EXPECT_NEAR(this->arrow.x, track->GetRect().v0.x, 1e-5f);
    EXPECT_NEAR(0.7f - this->arrow.x, track->GetRect().v1.x, 1e-5f);
}

TEST_F(GuiSliderTest, ASliderOfNoLengthSaysSoAndPlacesNoNonsense)
{
    // A slider of zero width and zero height.
    nGuiSlider2* slider = this->New<nGuiSlider2>("nguislider2", this->Path("slider"), rectangle(0.1f, 0.1f, 0.1f, 0.1f));
    slider->SetHorizontal(true);
    slider->Show();
    this->Frame(11.0);
    const rectangle knob = this->Child("Knob")->GetRect();
    // The knob's coordinates stay finite, the log says the knob fills the slider, and the frame
    // after that still renders.
    EXPECT_TRUE(std::isfinite(knob.v0.x) && std::isfinite(knob.v1.x));
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiSlider2: 'slider' has no length, its knob fills it"));
    this->Render();
}
