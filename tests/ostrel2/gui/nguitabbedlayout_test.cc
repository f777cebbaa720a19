//------------------------------------------------------------------------------
//  Tabbed layouts and text tables: the active tab's form alone is shown,
//  tabs chosen by script and by click, tabs made anew; a table's columns
//  share its text area, its cells take the font it was last given.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguicheckbutton.h"
#include "gui/nguitabbedlayout.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitexttable.h"

// Fixture with a window holding a three-tab layout, each tab's form carrying a label; the helpers
// open the window, collect the drawn texts and sum up each tab's state.
class GuiTabbedLayoutTest : public GuiDialogTest
{
protected:
    /// three tabs in a window at (0.1, 0.1) - (0.7, 0.6), each child form
    /// holding a text label "tab<i>"
    void SetUp() override
    {
        GuiDialogTest::SetUp();
        this->window = this->gui->NewWindow("nguiwindow", false);
        this->window->SetRect(rectangle(0.1f, 0.1f, 0.7f, 0.6f));
        this->path = this->PathOf(this->window) + "/tabs";
        // The layout fills the window, which is 0.6 wide and 0.5 high.
        this->tabs = this->New<nGuiTabbedLayout>("nguitabbedlayout", this->path, rectangle(0.0f, 0.0f, 0.6f, 0.5f));
        // Setting the tab count by script creates each tab button and its child form, which the
        // loop then fills.
        this->Tcl(this->path + ".setnumtabs 3");
        for (int i = 0; i < 3; i++)
        {
            const std::string n = std::to_string(i);
            this->Tcl(this->path + ".gettabbuttonat " + n);
            // The square brackets put the button's path from the inner command in place, so
            // settext goes to that button: texts T0, T1, T2.
            this->Tcl("[" + this->path + ".gettabbuttonat " + n + "].settext T" + n);
            // The command returns the form's path, and the label is made under it.
            const std::string form = this->Tcl(this->path + ".getchildlayoutat " + n);
            nGuiTextLabel* label =
                this->New<nGuiTextLabel>("nguitextlabel", form + "/label", rectangle(0.0f, 0.0f, 0.1f, 0.05f));
            label->SetText(("tab" + n).c_str());
        }
    }
    void Open()
    {
        this->window->Show();
        // Brought to the front so the window is on top when clicks arrive.
        this->UserRoot()->BringToFront(this->window);
    }
    /// the texts drawn by a render, in order
    std::string Drawn()
    {
        // Renders, then joins the texts the graphics server recorded, in drawing order, with
        // single spaces.
        this->Render();
        std::string all;
        for (const auto& t : this->gfx->texts)
        {
            all += (all.empty() ? "" : " ") + t.text;
        }
        return all;
    }
    // Two characters per tab: 1 or 0 for the button's state, S or - for whether its form is shown;
    // "1S0-0-" means tab 0 is on and is the only one shown.
    std::string States()
    {
        std::string s;
        for (int i = 0; i < 3; i++)
        {
            s += this->tabs->GetTabButtonAt(i)->GetState() ? "1" : "0";
            s += this->tabs->GetChildLayoutAt(i)->IsShown() ? "S" : "-";
        }
        return s;
    }

    nGuiWindow* window = nullptr;
    nGuiTabbedLayout* tabs = nullptr;
    std::string path;
};

TEST_F(GuiTabbedLayoutTest, OnlyTheActiveTabsFormIsShown)
{
    this->Open();
    EXPECT_EQ("1S0-0-", this->States());
    // Of the three labels only tab0 is drawn.
    EXPECT_EQ("T0 tab0 T1 T2", this->Drawn());

    // Setting a tab by script turns its button on, turns the others off and shows only its form.
    this->Tcl(this->path + ".setactivetab 2");
    EXPECT_EQ("2", this->Tcl(this->path + ".getactivetab"));
    EXPECT_EQ("0-0-1S", this->States());
    EXPECT_EQ("T0 T1 T2 tab2", this->Drawn());

    // the tab row along the top, each form below the tabs
    const vector2 tab = this->BrushSize("tabbutton_n");
    for (int i = 0; i < 3; i++)
    {
        const rectangle expected(i * tab.x, 0.0f, (i + 1) * tab.x, tab.y);
        EXPECT_TRUE(RectNear(expected, this->tabs->GetTabButtonAt(i)->GetRect())) << i;
        EXPECT_STREQ("tabbutton_p", this->tabs->GetTabButtonAt(i)->GetPressedBrush());
    }
    EXPECT_TRUE(RectNear(rectangle(0.0f, tab.y, 0.6f, 0.5f), this->tabs->GetChildLayoutAt(2)->GetRect()));

    // hidden and shown again: the same tab
    this->window->Hide();
    // Hiding the window removes the layout's attachments; showing it again brings back tab 2, not
    // the first.
    EXPECT_EQ(0, this->tabs->GetNumAttachments());
    this->Open();
    EXPECT_EQ("0-0-1S", this->States());
}

TEST_F(GuiTabbedLayoutTest, AClickOnATabActivatesIt)
{
    this->Open();
    const vector2 tab = this->BrushSize("tabbutton_n");
    double t = 20.0;
    // the tabs start at the window's corner (0.1, 0.1)
    this->Click(0.1f + 1.5f * tab.x, 0.1f + 0.5f * tab.y, t);
    EXPECT_EQ(1, this->tabs->GetActiveTab());
    EXPECT_EQ("0-1S0-", this->States());
    // the active tab again: it stays on
    this->Click(0.1f + 1.5f * tab.x, 0.1f + 0.5f * tab.y, t);
    EXPECT_EQ(1, this->tabs->GetActiveTab());
    EXPECT_EQ("0-1S0-", this->States());
}

TEST_F(GuiTabbedLayoutTest, NewTabsReplaceTheOldOnesWithTheirContent)
{
    this->Open();
    // nRefs turn invalid when their objects are destroyed, which shows whether the old button and
    // tab 1's old label survive.
    nRef<nGuiWidget> oldButton(this->tabs->GetTabButtonAt(0));
    nRef<nGuiWidget> oldContent(static_cast<nGuiWidget*>(this->tabs->GetChildLayoutAt(1)->Find("label")));
    this->Tcl(this->path + ".setactivetab 1");
    // Fewer tabs rebuild every button and form, so the old content is gone, while the active tab 1
    // is kept because it still exists.
    this->Tcl(this->path + ".setnumtabs 2");
    EXPECT_FALSE(oldButton.isvalid());
    EXPECT_FALSE(oldContent.isvalid());
    EXPECT_EQ("2", this->Tcl(this->path + ".getnumtabs"));
    EXPECT_EQ(1, this->tabs->GetActiveTab());
    EXPECT_TRUE(this->tabs->GetChildLayoutAt(1)->IsShown());
    EXPECT_FALSE(this->tabs->GetChildLayoutAt(0)->IsShown());
    // Buttons are named TabButton plus their index.
    EXPECT_NE(nullptr, this->tabs->Find("TabButton1"));
    EXPECT_EQ(nullptr, this->tabs->Find("TabButton2"));
    // placed at once, as the layout is shown
    const vector2 tab = this->BrushSize("tabbutton_n");
    // The new button 1 is placed at once because the layout is shown.
    EXPECT_TRUE(RectNear(rectangle(tab.x, 0.0f, 2 * tab.x, tab.y), this->tabs->GetTabButtonAt(1)->GetRect()));
}

TEST_F(GuiTabbedLayoutTest, BadTabNumbersAreRefusedWithAMessage)
{
    this->Open();
    // Cleared so Logged sees only the messages from the bad calls below.
    this->log->text.clear();
    this->Tcl(this->path + ".setnumtabs 0");
    this->Tcl(this->path + ".setactivetab 3");
    this->Tcl(this->path + ".setactivetab -1");
    // Each bad call leaves the layout as it was: three tabs, tab 0 active.
    EXPECT_EQ("3", this->Tcl(this->path + ".getnumtabs"));
    EXPECT_EQ("0", this->Tcl(this->path + ".getactivetab"));
    EXPECT_EQ("1S0-0-", this->States());
    EXPECT_EQ(nullptr, this->tabs->GetTabButtonAt(3));
    // Out of range, the getters give null; the call for tab 3 also logs, as checked below.
    EXPECT_EQ(nullptr, this->tabs->GetChildLayoutAt(-1));
    EXPECT_TRUE(this->Logged("nGuiTabbedLayout::SetNumTabs(): 'tabs' keeps 3 tabs, 0 is less than one"));
    EXPECT_TRUE(this->Logged("nGuiTabbedLayout::SetActiveTab(): 'tabs' has no tab 3 (it has 3)"));
    EXPECT_TRUE(this->Logged("nGuiTabbedLayout::GetTabButtonAt(): 'tabs' has no tab 3 (it has 3)"));

    // without tabs the layout shows as an empty one
    nGuiTabbedLayout* empty = this->New<nGuiTabbedLayout>(
        "nguitabbedlayout", this->PathOf(this->window) + "/empty", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    // Shown with no tabs, a layout only logs that setnumtabs is needed.
    empty->Show();
    EXPECT_TRUE(this->Logged("nGuiTabbedLayout::OnShow(): 'empty' has no tabs, 'setnumtabs' first"));
}

// The dialog fixture reused for the text table tests.
class GuiTextTableTest : public GuiDialogTest
{
};

TEST_F(GuiTextTableTest, ColumnsShareTheTextAreaBetweenTheBorders)
{
    nGuiWindow* window = this->gui->NewWindow("nguiwindow", true);
    nGuiTextTable* table = this->New<nGuiTextTable>("nguitexttable", this->PathOf(window) + "/table",
                                                    rectangle(0.1f, 0.2f, 0.51f, 0.5f));
    // Three columns by two rows; SetCell and SetColumnAttrs take the column first.
    table->SetDimensions(3, 2);
    // Column widths are fractions of the text area: 0.5, 0.25 and 0.25 of 0.4 give 0.2, 0.1 and
    // 0.1.
    table->SetColumnAttrs(0, vector4(1.0f, 0.0f, 0.0f, 1.0f), nGuiTextLabel::Left, 0.5f);
    table->SetColumnAttrs(1, vector4(0.0f, 1.0f, 0.0f, 1.0f), nGuiTextLabel::Center, 0.25f);
    table->SetColumnAttrs(2, vector4(0.0f, 0.0f, 1.0f, 1.0f), nGuiTextLabel::Right, 0.25f);
    for (int c = 0; c < 3; c++)
    {
        for (int r = 0; r < 2; r++)
        {
            // Each cell holds its column digit then its row digit, so "10" is column 1, row 0.
            table->SetCell(c, r, (std::to_string(c) + std::to_string(r)).c_str());
        }
    }
    table->Show();
    // one line: a capital X of the fixture's fonts
    EXPECT_NEAR(0.02f, table->GetLineHeight(), 1e-6f);
    EXPECT_NEAR(0.04f, table->GetMinSize().y, 1e-6f);
    EXPECT_NEAR(0.04f, table->GetMaxSize().y, 1e-6f);
    this->Render();
    // One draw per cell, column by column, each column top to bottom.
    ASSERT_EQ(6u, this->gfx->texts.size());
    // text area: 0.105 to 0.505, 0.4 wide
    const struct
    {
        const char* text;
        rectangle r;
        uint align;
    } cells[] = {
        {"00", rectangle(0.105f, 0.2f, 0.305f, 0.22f), nGfxServer2::Left},
        {"01", rectangle(0.105f, 0.22f, 0.305f, 0.24f), nGfxServer2::Left},
        {"10", rectangle(0.305f, 0.2f, 0.405f, 0.22f), nGfxServer2::Center},
        {"11", rectangle(0.305f, 0.22f, 0.405f, 0.24f), nGfxServer2::Center},
        {"20", rectangle(0.405f, 0.2f, 0.505f, 0.22f), nGfxServer2::Right},
        {"21", rectangle(0.405f, 0.22f, 0.505f, 0.24f), nGfxServer2::Right},
    };
    // The column edges 0.105, 0.305 and 0.405 follow from the widths; rows start at the table's
    // top, 0.2, and step by the line height 0.02.
    for (size_t i = 0; i < 6; i++)
    {
        const nTestGfxServer::TextCall& t = this->gfx->texts[i];
        EXPECT_EQ(cells[i].text, t.text);
        EXPECT_TRUE(RectNear(cells[i].r, t.rect)) << t.text;
        // Each cell is drawn with its column's alignment plus tab expansion.
        EXPECT_EQ(cells[i].align | nGfxServer2::ExpandTabs, t.flags) << t.text;
    }
    // The last cell, in column 2, keeps that column's blue.
    EXPECT_TRUE(vector4(0.0f, 0.0f, 1.0f, 1.0f).IsEqual(this->gfx->texts[5].color, 0.0f));

    this->log->text.clear();
    // A column past the last and a negative one are refused with a message; the table stays 3 x 2
    // and the bad cell reads empty.
    table->SetCell(3, 0, "x");
    table->SetColumnAttrs(-1, vector4(), nGuiTextLabel::Left, 0.1f);
    EXPECT_TRUE(this->Logged("nGuiTextTable::SetCell(): 'table' has no cell 3, 0 (it has 3 x 2)"));
    EXPECT_TRUE(this->Logged("nGuiTextTable::SetColumnAttrs(): 'table' has no column -1 (it has 3)"));
    EXPECT_STREQ("", table->GetCell(3, 0));
}

TEST_F(GuiTextTableTest, ANewFontNameIsLookedUpAtTheNextDraw)
{
    nGuiWindow* window = this->gui->NewWindow("nguiwindow", true);
    nGuiTextTable* table = this->New<nGuiTextTable>("nguitexttable", this->PathOf(window) + "/table",
                                                    rectangle(0.1f, 0.2f, 0.5f, 0.5f));
    table->SetDimensions(1, 1);
    table->SetColumnAttrs(0, vector4(1.0f, 1.0f, 1.0f, 1.0f), nGuiTextLabel::Left, 1.0f);
    table->SetCell(0, 0, "cell");
    // the font a cell is drawn with ends its log line
    auto drawnFont = [this]() -> std::string {
        this->Render();
        const std::vector<std::string> texts = GuiLogLines("Text cell|");
        return (1 == texts.size()) ? texts[0].substr(texts[0].rfind('|') + 1) : "drawn " + std::to_string(texts.size());
    };
    table->Show();
    // Before any SetFont the cells use GuiSmall.
    EXPECT_EQ("GuiSmall", drawnFont());

    // the font the table found before is not kept
    table->SetFont("GuiDefault");
    EXPECT_EQ("GuiDefault", drawnFont());

    // An unknown name fails fatally only at the next draw, where it is looked up, not when it is
    // set.
    table->SetFont("NoSuchFont");
    EXPECT_OSTREL_FATAL(this->Render(), "nGuiTextTable table: Unknown font 'NoSuchFont'!");
}
