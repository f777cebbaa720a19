//------------------------------------------------------------------------------
//  The text view: scrolling by calls, slider and wheel states, selection by
//  mouse and keys, wrapped lines, drawing, the font and the script commands.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguislider2.h"
#include "gui/nguitextview.h"
#include "input/nkey.h"

// Each helper advances the fixture's clock t before it runs a frame, so no two frames in a test
// share a time. One-second steps keep clicks apart unless a test adds only 0.1 to make a double
// click.
class GuiTextViewTest : public GuiToolTest
{
protected:
    /// 0.205 high with lines of 0.02: 10 lines fit
    nGuiTextView* NewView(int numLines)
    {
        // The rectangle is 0.4 wide and 0.205 high. At 0.02 per line, 0.205 / 0.02 gives 10.25, so
        // ten whole rows show, which GetNumVisibleLines reports as 10.
        nGuiTextView* view = this->Make<nGuiTextView>("nguitextview", "view", rectangle(0.1f, 0.1f, 0.5f, 0.305f));
        view->SetDefaultBrush("white");
        view->SetHighlightBrush("highlight");
        // The view is shown before it is filled. HidingReleasesTheSlider shows that the slider
        // exists only while the view is shown, so UpdateSlider in Fill has a slider to set.
        view->Show();
        this->Fill(view, numLines);
        this->Frame(this->t += 1.0);
        return view;
    }

    void Fill(nGuiTextView* view, int numLines)
    {
        // BeginAppend discards the earlier lines: WrappedTextFillsLinesOfTheViewsWidth counts one
        // line after it. Each Fill therefore replaces the content instead of adding to it.
        view->BeginAppend();
        for (int i = 0; i < numLines; i++)
        {
            view->AppendLine(("line " + std::to_string(i)).c_str());
        }
        // The slider's range becomes the line count and its knob the visible count, for example 25
        // and 10 in ScrollsWithinTheLines.
        view->UpdateSlider();
    }

    /// the screen height of the middle of a visible row
    static float RowY(int row) { return 0.1f + 0.02f * float(row) + 0.01f; }

    // The u and d keys are bound to the ScrollUp and ScrollDown input states, which the view reads
    // as wheel turns. A failed mapping is recorded as a fatal failure.
    void MapWheel()
    {
        this->input->BeginMap();
        ASSERT_TRUE(this->input->Map("keyb0:u.pressed", "ScrollUp"));
        ASSERT_TRUE(this->input->Map("keyb0:d.pressed", "ScrollDown"));
        this->input->EndMap();
    }
    /// one frame of input and GUI with the key held
    void Wheel(int key)
    {
        // Down and up are triggered at separate times, each followed by a GUI frame. The pressed
        // state therefore lasts one frame, and one call scrolls once.
        this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, key);
        this->input->Trigger(this->t += 1.0);
        this->Frame(this->t);
        this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, key);
        this->input->Trigger(this->t += 1.0);
        this->Frame(this->t);
    }
    void Key(int key)
    {
        // Only a KeyDown is posted, and the view handles it in the frame that follows.
        this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, key);
        this->Frame(this->t += 1.0);
    }
};

TEST_F(GuiTextViewTest, ScrollsWithinTheLines)
{
    nGuiTextView* view = this->NewView(25);
    EXPECT_EQ(10, view->GetNumVisibleLines());
    nGuiSlider2* slider = view->GetSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_TRUE(slider->IsShown());
    EXPECT_FLOAT_EQ(25.0f, slider->GetRange());
    EXPECT_FLOAT_EQ(10.0f, slider->GetKnobSize());

    view->LineDown(3);
    EXPECT_EQ(3, view->GetLineOffset());
    EXPECT_FLOAT_EQ(3.0f, slider->GetPosition());
    view->ScrollToEnd();
    // ScrollToEnd stops at 25 - 10 = 15, the last offset that still fills all ten rows.
    EXPECT_EQ(15, view->GetLineOffset());
    EXPECT_FLOAT_EQ(15.0f, slider->GetPosition());
    // Scrolling past either end clamps. LineDown(4) from 15 stays at 15, and LineUp(20) from 15
    // stops at 0.
    view->LineDown(4);
    EXPECT_EQ(15, view->GetLineOffset());
    view->LineUp(20);
    EXPECT_EQ(0, view->GetLineOffset());

    // the slider sits at the right edge, the view's full height
    const rectangle r = slider->GetRect();
    // The slider's rectangle is relative to the view. It ends at x 0.4, the view's width, and
    // spans y 0 to 0.205, the view's height.
    EXPECT_NEAR(0.4f, r.v1.x, 1e-6f);
    EXPECT_NEAR(0.0f, r.v0.y, 1e-6f);
    EXPECT_NEAR(0.205f, r.v1.y, 1e-6f);

    // fewer lines than fit: no slider, nothing to scroll
    this->Fill(view, 5);
    // With 5 lines the largest offset would be 5 - 10, below zero, so ScrollToEnd leaves 0 and the
    // slider is hidden after the frame.
    view->ScrollToEnd();
    this->Frame(this->t += 1.0);
    EXPECT_EQ(0, view->GetLineOffset());
    EXPECT_FALSE(slider->IsShown());
}

TEST_F(GuiTextViewTest, TheSliderMovesTheLinesToTheNearestOne)
{
    nGuiTextView* view = this->NewView(25);
    const struct
    {
        float value;
        int offset;
    } cases[] = {{4.5f, 5}, {4.49f, 4}, {0.0f, 0}, {15.0f, 15}};
    for (const auto& c : cases)
    {
        // Each position is set on the slider and read back after one frame. Positions round to the
        // nearest line: 4.5 goes up to 5 and 4.49 down to 4.
        view->GetSlider()->SetPosition(c.value);
        this->Frame(this->t += 1.0);
        EXPECT_EQ(c.offset, view->GetLineOffset()) << c.value;
    }
}

TEST_F(GuiTextViewTest, WheelStatesScrollOnlyUnderTheMouse)
{
    this->MapWheel();
    nGuiTextView* view = this->NewView(25);
    this->MoveMouse(0.2f, 0.2f);
    // With the pointer over the view, one u press moves the offset from 0 to 3. At 15 the offset
    // stays clamped, and d from 2 (15 minus 13) clamps at 0.
    this->Wheel(N_KEY_U);
    EXPECT_EQ(3, view->GetLineOffset());
    view->ScrollToEnd();
    this->Wheel(N_KEY_U);
    EXPECT_EQ(15, view->GetLineOffset());
    view->LineUp(13);
    this->Wheel(N_KEY_D);
    EXPECT_EQ(0, view->GetLineOffset());

    // With the pointer outside the view, the same state leaves the offset alone.
    this->MoveMouse(0.8f, 0.8f);
    this->Wheel(N_KEY_U);
    EXPECT_EQ(0, view->GetLineOffset());
}

TEST_F(GuiTextViewTest, ClicksSelectLinesAndADoubleClickOpensTheSelectedOne)
{
    nGuiTextView* view = this->NewView(5);
    view->SetSelectionEnabled(true);
    this->listener->only = "view";

    this->Click(0.2f, RowY(2), this->t += 1.0);
    EXPECT_EQ(2, view->GetSelectionIndex());
    EXPECT_EQ(1u, this->Heard("SelectionChanged view"));
    // below the last line
    this->Click(0.2f, RowY(7), this->t += 1.0);
    EXPECT_EQ(2, view->GetSelectionIndex());
    EXPECT_EQ(0u, this->Heard("SelectionChanged view"));

    // a double click on the selected line; the view's own clicks are 0.1 s apart
    this->Click(0.2f, RowY(2), this->t += 1.0);
    // The second click comes 0.1 s after the first on the already selected line, so it counts as a
    // double click and gives exactly one SelectionDblClicked.
    this->Click(0.2f, RowY(2), this->t += 0.1);
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SelectionDblClicked view")));
    this->listener->heard.clear();

    // a double click elsewhere at the height of the selection opens nothing
    nGuiTestButton* other = this->New<nGuiTestButton>("nguitestbutton", this->Path("other"),
                                                      rectangle(0.7f, 0.1f, 0.9f, 0.3f));
    (void)other;
    // Clearing the filter lets the listener hear every widget, so the other button's DoubleClick
    // is counted too.
    this->listener->only.clear();
    // At x 0.8 the pointer is over the other button, past the view's right edge at 0.5, though it
    // is at the height of the selected row.
    this->Click(0.8f, RowY(2), this->t += 1.0);
    this->Click(0.8f, RowY(2), this->t += 0.1);
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("DoubleClick other")));
    EXPECT_EQ(0u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SelectionDblClicked view")));
}

TEST_F(GuiTextViewTest, KeysMoveTheSelection)
{
    nGuiTextView* view = this->NewView(25);
    view->SetSelectionEnabled(true);
    this->MoveMouse(0.2f, 0.2f);
    this->Frame(this->t += 1.0);
    this->listener->only = "view";

    view->SetSelectionIndex(5);
    this->Key(N_KEY_UP);
    EXPECT_EQ(4, view->GetSelectionIndex());
    EXPECT_EQ(0, view->GetLineOffset());
    EXPECT_EQ(1u, this->Heard("SelectionChanged view"));

    this->Key(N_KEY_DOWN);
    EXPECT_EQ(5, view->GetSelectionIndex());
    EXPECT_EQ(1, view->GetLineOffset());
    EXPECT_EQ(1u, this->Heard("SelectionChanged view"));

    // At the last line, 24, Down keeps the selection and posts no event.
    view->SetSelectionIndex(24);
    this->Key(N_KEY_DOWN);
    EXPECT_EQ(24, view->GetSelectionIndex());
    EXPECT_EQ(0u, this->Heard("SelectionChanged view"));

    // without the mouse over it the view takes no keys
    this->MoveMouse(0.8f, 0.8f);
    // A frame is run after the pointer leaves so the view sees the move before Up is tried.
    this->Frame(this->t += 1.0);
    this->Key(N_KEY_UP);
    EXPECT_EQ(24, view->GetSelectionIndex());
}

TEST_F(GuiTextViewTest, LettersJumpToTheFirstLineFromThatLetterOn)
{
    nGuiTextView* view = this->NewView(0);
    view->SetSelectionEnabled(true);
    view->SetLetterSearchEnabled(true);
    // BeginAppend clears the empty view. The lines are Apple, banana, an empty line and grape, at
    // indexes 0 to 3.
    view->BeginAppend();
    for (const char* line : {"Apple", "banana", "", "grape"})
    {
        view->AppendLine(line);
    }
    this->MoveMouse(0.2f, 0.2f);
    this->Frame(this->t += 1.0);
    const struct
    {
        int key;
        int from;
        int selected;
    } cases[] = {
        {N_KEY_B, 0, 1},
        // the upper-case A lies below 'a'
        {N_KEY_A, 3, 1},
        {N_KEY_C, 0, 3},
        {N_KEY_Z, 2, 2},
        {N_KEY_5, 3, 0},
    };
    // Each key selects the first line from the top whose first character is not below the key's
    // character, whatever the start. For C: Apple's 'A' and banana's 'b' lie below 'c' and the
    // empty line has no first character, so grape at 3 wins. Z matches nothing and keeps 2. '5'
    // lies below 'A', so Apple at 0 is chosen.
    for (const auto& c : cases)
    {
        view->SetSelectionIndex(c.from);
        this->Key(c.key);
        EXPECT_EQ(c.selected, view->GetSelectionIndex()) << c.key;
    }
    // letters count only with letter search on
    view->SetLetterSearchEnabled(false);
    // With letter search off, G, which would reach grape, leaves the selection at 0.
    view->SetSelectionIndex(0);
    this->Key(N_KEY_G);
    EXPECT_EQ(0, view->GetSelectionIndex());
}

TEST_F(GuiTextViewTest, WrappedTextFillsLinesOfTheViewsWidth)
{
    nGuiTextView* view = this->NewView(0);
    // Border 0 gives the text the full 0.4 width. The 32 characters up to cccccccccc fit, but
    // adding " dddddddddd" would make 43, so the line breaks at that blank.
    view->SetBorder(0.0f);
    // 0.4 wide: 39 characters of 0.01 fit
    view->AppendWrappedLine("aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd\n\neeee");
    // The two newlines leave no empty line between dddddddddd and eeee. An empty argument still
    // appends one empty line, the fourth.
    view->AppendWrappedLine("");
    ASSERT_EQ(4, view->GetNumLines());
    EXPECT_STREQ("aaaaaaaaaa bbbbbbbbbb cccccccccc", view->GetLineAt(0));
    EXPECT_STREQ("dddddddddd", view->GetLineAt(1));
    EXPECT_STREQ("eeee", view->GetLineAt(2));
    EXPECT_STREQ("", view->GetLineAt(3));

    // 39 characters fit the view, but not beside the slider (16 pixels)
    const char* text = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddd";
    // 10 + 1 + 10 + 1 + 10 + 1 + 6 makes exactly 39 characters, the full width without a slider.
    view->BeginAppend();
    view->AppendWrappedLine(text);
    EXPECT_EQ(1, view->GetNumLines());
    // 25 lines bring the slider. After a frame, the text width no longer holds all 39 characters,
    // so the same text takes two lines.
    this->Fill(view, 25);
    this->Frame(this->t += 1.0);
    view->BeginAppend();
    view->AppendWrappedLine(text);
    EXPECT_EQ(2, view->GetNumLines());
}

TEST_F(GuiTextViewTest, AViewNeverShownWrapsInItsFont)
{
    // This view is never shown and is 0.1 wide. With border 0, "aaaa bbbb" (9 characters) stays on
    // one line and "cccc" moves to the next.
    nGuiTextView* view = this->Make<nGuiTextView>("nguitextview", "view", rectangle(0.1f, 0.1f, 0.2f, 0.3f));
    view->SetBorder(0.0f);
    // 0.1 wide: nine characters fit
    view->AppendWrappedLine("aaaa bbbb cccc");
    ASSERT_EQ(2, view->GetNumLines());
    EXPECT_STREQ("aaaa bbbb", view->GetLineAt(0));
    EXPECT_STREQ("cccc", view->GetLineAt(1));
}

TEST_F(GuiTextViewTest, DrawsTheVisibleLinesAndTheSelection)
{
    nGuiTextView* view = this->NewView(25);
    view->SetSelectionEnabled(true);
    view->SetSelectionIndex(4);
    view->LineDown(3);
    this->Render();
    ASSERT_EQ(10u, this->gfx->texts.size());
    EXPECT_EQ("line 3", this->gfx->texts[0].text);
    EXPECT_EQ("line 12", this->gfx->texts[9].text);
    const rectangle first = this->gfx->texts[0].rect;
    // Text rows are inset by 0.005 on each side of the view's 0.1 to 0.5 width. Each row is 0.02
    // high, starting at the view's top.
    EXPECT_TRUE(RectNear(rectangle(0.105f, 0.1f, 0.495f, 0.12f), first));
    EXPECT_TRUE(RectNear(rectangle(0.105f, 0.12f, 0.495f, 0.14f), this->gfx->texts[1].rect));
    EXPECT_EQ(uint(nGfxServer2::Left | nGfxServer2::ExpandTabs), this->gfx->texts[0].flags);

    // the highlight brush covers row 1 (line 4) across the whole view
    bool highlighted = false;
    for (const std::vector<float>& draw : this->Draws())
    {
        // Each quad takes 48 floats. A quad qualifies when its u times 256, divided by 16, gives 3
        // and its rectangle spans the full view width at row 1 (0.12 to 0.14).
        for (size_t q = 0; q < draw.size() / 48; q++)
        {
            const rectangle uv = DrawnUv(draw, int(q));
            if ((int(uv.v0.x * 256.0f) / 16 == 3) &&
                RectNear(rectangle(0.1f, 0.12f, 0.5f, 0.14f), DrawnRect(draw, int(q))))
            {
                highlighted = true;
            }
        }
    }
    EXPECT_TRUE(highlighted);

    // a new batch keeps the place until the next scroll
    view->LineDown(20);
    this->Fill(view, 30);
    EXPECT_EQ(15, view->GetLineOffset());
}

TEST_F(GuiTextViewTest, TheFontIsLookedUpOnceAndAnUnknownOneIsFatal)
{
    nGuiTextView* view = this->NewView(3);
    this->Render();
    // After a first render, the unknown name is stored and reported by GetFont, but all three
    // lines are still drawn.
    view->SetFont("Nonexistent");
    this->Render();
    EXPECT_EQ(3u, this->gfx->texts.size());
    EXPECT_STREQ("Nonexistent", view->GetFont());

    nGuiTextView* other = this->Make<nGuiTextView>("nguitextview", "other", rectangle(0.1f, 0.1f, 0.5f, 0.3f));
    // This view has never been shown, so Show looks the font up, and the unknown name is fatal
    // there.
    other->SetFont("Nonexistent");
    EXPECT_OSTREL_FATAL(other->Show(), "nGuiTextView other: Unknown font 'Nonexistent'!");
}

TEST_F(GuiTextViewTest, HidingReleasesTheSlider)
{
    nGuiTextView* view = this->NewView(25);
    // The listener count is taken while the view and its slider exist.
    const int listeners = this->gui->GetNumEventListeners();
    view->Hide();
    // Hide deletes the slider: it is gone from the name space, and the view keeps no attachments.
    EXPECT_EQ(nullptr, view->GetSlider());
    EXPECT_EQ(nullptr, this->ks->Lookup(this->Path("view/Slider").c_str()));
    EXPECT_EQ(0, view->GetNumAttachments());
    view->Show();
    this->Frame(this->t += 1.0);
    ASSERT_NE(nullptr, view->GetSlider());
    EXPECT_TRUE(view->GetSlider()->IsShown());
    // Showing again rebuilds the slider with three attachments. The listener count does not exceed
    // the earlier one.
    EXPECT_EQ(3, view->GetNumAttachments());
    EXPECT_LE(this->gui->GetNumEventListeners(), listeners);
}

TEST_F(GuiTextViewTest, ScriptCommands)
{
    this->NewView(0);
    const std::string v = this->Path("view");
    // The whole batch runs as one script, with endappend closing it.
    this->Tcl(v + ".beginappend\n" + v + ".appendline one\n" + v + ".appendline two\n" + v + ".endappend");
    EXPECT_EQ("10", this->Tcl(v + ".getnumvisiblelines"));
    EXPECT_EQ("0", this->Tcl(v + ".getselectionenabled"));
    this->Tcl(v + ".setselectionenabled true\n" + v + ".setselectionindex 1");
    EXPECT_EQ("1", this->Tcl(v + ".getselectionenabled"));
    EXPECT_EQ("1", this->Tcl(v + ".getselectionindex"));
    this->Tcl(v + ".settextcolor 1 0.5 0.25 1\n" + v + ".setborder 0.25\n" + v + ".setfont GuiDefault");
    // Colour components come back with at least one decimal, so 1 reads as 1.0.
    EXPECT_EQ("1.0 0.5 0.25 1.0", this->Tcl(v + ".gettextcolor"));
    EXPECT_EQ("0.25", this->Tcl(v + ".getborder"));
    EXPECT_EQ("GuiDefault", this->Tcl(v + ".getfont"));
    nGuiTextView* view = this->Child<nGuiTextView>("view");
    EXPECT_EQ(2, view->GetNumLines());
    EXPECT_STREQ("two", view->GetLineAt(1));
    // the form layout's commands are not the view's
    EXPECT_EQ(nullptr, this->ks->FindClass("nguitextview")->FindCmdByName("attachform"));
}
