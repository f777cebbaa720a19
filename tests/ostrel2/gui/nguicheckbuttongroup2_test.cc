//------------------------------------------------------------------------------
//  The option button group: its row of buttons and size, one option on,
//  clicks and the mouse-over highlight, its own brushes and tooltips, a
//  group without options, and buttons of dropped options.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicheckbutton.h"
#include "gui/nguicheckbuttongroup2.h"

class GuiOptionGroupTest : public GuiToolTest
{
protected:
    /// three options, shown, placed at (0.1, 0.2)
    nGuiCheckButtonGroup2* NewGroup(std::initializer_list<const char*> options)
    {
        // The group is made with a wide placeholder rectangle because its real size is only known
        // once Show has built the buttons.
        nGuiCheckButtonGroup2* group =
            this->Make<nGuiCheckButtonGroup2>("nguicheckbuttongroup2", "group", rectangle(0.1f, 0.2f, 0.9f, 0.3f));
        for (const char* o : options)
        {
            group->AddOption(o);
        }
        // Show comes before SetRect because GetMinSize reflects the built buttons; three
        // "button_n" buttons of width w give 3w + 0.01 across.
        group->Show();
        // Shrinks the group to its minimum size and keeps the top-left corner at (0.1, 0.2), so
        // every button rectangle checked later is relative to that corner.
        group->SetRect(rectangle(0.1f, 0.2f, 0.1f + group->GetMinSize().x, 0.2f + group->GetMinSize().y));
        return group;
    }

    // Gives one '1' or '0' per option from each button's check state, read through GetButtonAt in
    // index order; with three options and the first on, it reads "100".
    std::string States(nGuiCheckButtonGroup2* group) const
    {
        std::string s;
        for (int i = 0; i < group->GetNumOptions(); i++)
        {
            s += group->GetButtonAt(i)->GetState() ? "1" : "0";
        }
        return s;
    }
    // Walks the buttons like States but reads the mouse-over flag, so "010" means only the middle
    // button is highlighted.
    std::string Highlights(nGuiCheckButtonGroup2* group) const
    {
        std::string s;
        for (int i = 0; i < group->GetNumOptions(); i++)
        {
            s += group->GetButtonAt(i)->GetMouseOver() ? "1" : "0";
        }
        return s;
    }
};

TEST_F(GuiOptionGroupTest, LaysItsButtonsOutInARow)
{
    nGuiCheckButtonGroup2* group = this->NewGroup({"low", "mid", "high"});
    const vector2 brush = this->gui->ComputeScreenSpaceBrushSize("button_n");
    const float w = brush.x;
    const float h = brush.y;
    // Three buttons with two gaps of 0.005 between them give a width of 3w + 0.01; the height is
    // that of one button.
    EXPECT_FLOAT_EQ(3.0f * w + 2.0f * 0.005f, group->GetMinSize().x);
    EXPECT_FLOAT_EQ(h, group->GetMaxSize().y);
    for (int i = 0; i < 3; i++)
    {
        nGuiCheckButton* b = group->GetButtonAt(i);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ("Button" + std::to_string(i), b->GetName());
        // Button i starts after i widths and i gaps, so the third starts at 2w + 0.01; coordinates
        // are the group's own, with the top at 0.
        const float left = float(i) * (w + 0.005f);
        EXPECT_TRUE(RectNear(rectangle(left, 0.0f, left + w, h), b->GetRect())) << i;
        EXPECT_STREQ(i == 0 ? "low" : (i == 1 ? "mid" : "high"), b->GetText());
        EXPECT_STREQ("GuiSmall", b->GetFont());
        EXPECT_EQ(nGuiTextLabel::Center, b->GetAlignment());
        EXPECT_STREQ("button_n", b->GetDefaultBrush());
        EXPECT_EQ(0.5f, b->GetColor().y);
    }
    // A fresh group starts with option 0 on, and SetOnButtonIndex moves the single "on" to the
    // index given.
    EXPECT_EQ("100", this->States(group));
    group->SetOnButtonIndex(2);
    EXPECT_EQ("001", this->States(group));
}

TEST_F(GuiOptionGroupTest, AClickTurnsOneOptionOnAndPostsOneAction)
{
    nGuiCheckButtonGroup2* group = this->NewGroup({"low", "mid", "high"});
    // A frame runs before the log is cleared, so nothing heard while the group settles is counted.
    this->Frame(this->t += 1.0);
    this->listener->heard.clear();
    // Only events from the widget named "group" are recorded, so events from the button itself are
    // not counted.
    this->listener->only = "group";
    this->ClickOn(group->GetButtonAt(2), this->t += 1.0);
    EXPECT_EQ("001", this->States(group));
    EXPECT_EQ(2, group->GetOnButtonIndex());
    EXPECT_EQ(1u, this->Heard("Action group"));
    // a click on the option that is on leaves it on
    this->ClickOn(group->GetButtonAt(2), this->t += 1.0);
    EXPECT_EQ("001", this->States(group));
}

TEST_F(GuiOptionGroupTest, TheHighlightFollowsTheMouse)
{
    nGuiCheckButtonGroup2* group = this->NewGroup({"low", "mid", "high"});
    const rectangle b0 = group->GetButtonAt(0)->GetScreenSpaceRect();
    const rectangle b1 = group->GetButtonAt(1)->GetScreenSpaceRect();
    // The mouse goes just inside each button's top-left corner in screen space, and a frame has to
    // pass before the highlight changes.
    this->MoveMouse(b0.v0.x + 0.01f, b0.v0.y + 0.01f);
    this->Frame(this->t += 1.0);
    EXPECT_EQ("100", this->Highlights(group));
    this->MoveMouse(b1.v0.x + 0.01f, b1.v0.y + 0.01f);
    this->Frame(this->t += 1.0);
    EXPECT_EQ("010", this->Highlights(group));
    // This point is away from every button, so no button stays highlighted.
    this->MoveMouse(0.5f, 0.9f);
    this->Frame(this->t += 1.0);
    EXPECT_EQ("000", this->Highlights(group));
}

TEST_F(GuiOptionGroupTest, OwnBrushesAndTooltipsPerButton)
{
    // A 256 by 64 brush is wider than "button_n", so the size check shows which brush sets the
    // button width.
    this->Brush("wide_n", 256.0f, 64.0f);
    nGuiCheckButtonGroup2* group =
        this->Make<nGuiCheckButtonGroup2>("nguicheckbuttongroup2", "group", rectangle(0.1f, 0.2f, 0.9f, 0.3f));
    group->AddOption("a");
    group->AddOption("b");
    // Brushes and tooltips go to the buttons in the order they are added: the first call goes to
    // button 0 and the second to button 1.
    group->AddBrushes("wide_n", "pressed", "highlight");
    group->AddBrushes("white", "pressed", "highlight");
    group->AddTooltip("first");
    group->AddTooltip("second");
    group->SetFont("GuiDefault");
    group->Show();
    // the first button's brush sizes every button
    EXPECT_FLOAT_EQ(2.0f * this->gui->ComputeScreenSpaceBrushSize("wide_n").x + 0.005f, group->GetMinSize().x);
    EXPECT_STREQ("white", group->GetButtonAt(1)->GetDefaultBrush());
    EXPECT_STREQ("second", group->GetButtonAt(1)->GetTooltip());
    EXPECT_STREQ("GuiDefault", group->GetButtonAt(0)->GetFont());
}

TEST_F(GuiOptionGroupTest, NoOptionsNoButtonsAndDroppedOptionsGo)
{
    // An empty option list builds no buttons and logs a message when shown; the Render afterwards
    // checks that the empty group can still be drawn.
    nGuiCheckButtonGroup2* group = this->NewGroup({});
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiCheckButtonGroup2 group: no options, no buttons"));
    EXPECT_EQ(nullptr, group->GetButtonAt(0));
    this->Render();

    // Options are changed only while the group is hidden, because the buttons are built at Show.
    group->Hide();
    group->AddOption("a");
    group->AddOption("b");
    group->AddOption("c");
    group->Show();
    nGuiCheckButton* first = group->GetButtonAt(0);
    group->Hide();
    // Hiding leaves the group with no attachments.
    EXPECT_EQ(0, group->GetNumAttachments());
    // Three options are cut to one: the next Show reuses button 0 and gives it the new text, while
    // Button1 and Button2 no longer exist in the object tree.
    group->ClearOptions();
    group->AddOption("x");
    group->Show();
    // the kept button is used again, the others are gone
    EXPECT_EQ(first, group->GetButtonAt(0));
    EXPECT_STREQ("x", first->GetText());
    EXPECT_EQ(nullptr, this->ks->Lookup(this->Path("group/Button1").c_str()));
    EXPECT_EQ(nullptr, this->ks->Lookup(this->Path("group/Button2").c_str()));

    // an index that names no option leaves every option off
    group->SetOnButtonIndex(4);
    EXPECT_FALSE(first->GetState());
}
