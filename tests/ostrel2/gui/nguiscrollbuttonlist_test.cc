//------------------------------------------------------------------------------
//  Scroll button lists: paging through the options with the arrows, empty
//  slots, the slot selection across moves, and the size and places of the
//  buttons.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguibutton.h"
#include "gui/nguicheckbutton.h"
#include "gui/nguiscrollbuttonlist.h"

// Each test gets a horizontal scroll button list named list, inside a fresh window that is created
// shown, plus a listener whose only filter keeps only the events sent by the list.
class GuiScrollButtonListTest : public GuiDialogTest
{
protected:
    void SetUp() override
    {
        GuiDialogTest::SetUp();
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->list = this->New<nGuiScrollButtonList>("nguiscrollbuttonlist", this->PathOf(this->window) + "/list",
                                                      rectangle(0.1f, 0.1f, 0.9f, 0.3f));
        this->list->SetHorizontal(true);
        this->listener = this->Listen();
        this->listener->only = "list";
    }
    // Option i is named "o<i>" and its button shows "t<i>", so Slots reports positions through the
    // t-texts.
    void Fill(int numOptions)
    {
        for (int i = 0; i < numOptions; i++)
        {
            this->list->AddOption(("o" + std::to_string(i)).c_str());
            this->list->AddButtonText(("t" + std::to_string(i)).c_str());
        }
    }
    /// the slots' children in order: option texts, or "-" for an empty one
    std::string Slots()
    {
        std::string all;
        // The list's children are walked in their order, which is the order of the slots on
        // screen.
        for (nRoot* c = this->list->GetHead(); c; c = c->GetSucc())
        {
            const std::string name = c->GetName();
            std::string slot;
            // A name such as "EmptyButton0" does not start with "Button", so empty slots fall
            // through to the second test and are never read as check buttons.
            if (0 == name.compare(0, 6, "Button"))
            {
                nGuiCheckButton* b = static_cast<nGuiCheckButton*>(c);
                // A check button that is on gets a trailing "*", so "t0* t1" means the first slot
                // is selected.
                slot = std::string(b->GetText()) + (b->GetState() ? "*" : "");
            }
            else if (0 == name.compare(0, 11, "EmptyButton"))
            {
                slot = "-";
            }
            else
            {
                // Any other child, such as either arrow button, adds nothing to the result.
                continue;
            }
            all += (all.empty() ? "" : " ") + slot;
        }
        return all;
    }
    void Arrow(const char* name)
    {
        // The arrow buttons are looked up by their child names as they stand, "fowardBtn" and
        // "backwardBtn".
        this->ClickOn(this->Child(this->list, name));
    }
    void ClickOn(nGuiWidget* w)
    {
        const rectangle r = w->GetScreenSpaceRect();
        // The click lands on the centre of the widget in screen space, at the fixture's time t.
        this->Click((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f, this->t);
    }

    nGuiWindow* window = nullptr;
    nGuiScrollButtonList* list = nullptr;
    nGuiTestListener* listener = nullptr;
    // One time for every click a test makes through ClickOn.
    double t = 20.0;
};

TEST_F(GuiScrollButtonListTest, TheArrowsPageThroughMoreOptionsThanSlots)
{
    this->Fill(10);
    this->list->Show();
    // With ten options, five slots are shown by default and the first slot is on after Show.
    EXPECT_EQ("t0* t1 t2 t3 t4", this->Slots());
    this->Arrow("fowardBtn");
    // The selection belongs to the slot, not the option: after one step, slot 0 now holds t1 and
    // is still on.
    EXPECT_EQ("t1* t2 t3 t4 t5", this->Slots()) << "the first slot stays selected";
    EXPECT_EQ("Action list", Heard(this->listener, "Action"));

    // steps of 3 stop at the last page, and from there wrap to the first
    this->list->SetScrollStep(3);
    // From first visible 1: 1 + 3 = 4 gives t4..t8; 4 + 3 = 7 is past the last page start 10 - 5 =
    // 5, so it stops at 5; a step from the last page wraps to 0.
    const char* forward[] = {"t4* t5 t6 t7 t8", "t5* t6 t7 t8 t9", "t0* t1 t2 t3 t4"};
    for (const char* expected : forward)
    {
        this->Arrow("fowardBtn");
        EXPECT_EQ(expected, this->Slots());
    }
    // backwards from the first page: the last page; then down to 0
    const char* backward[] = {"t5* t6 t7 t8 t9", "t2* t3 t4 t5 t6", "t0* t1 t2 t3 t4"};
    for (const char* expected : backward)
    {
        this->Arrow("backwardBtn");
        EXPECT_EQ(expected, this->Slots());
    }
}

TEST_F(GuiScrollButtonListTest, FewerOptionsThanSlotsFillWithEmptyButtons)
{
    this->Fill(3);
    this->list->Show();
    // Three options fill three of the five slots, and the other two are empty buttons shown as
    // "-".
    EXPECT_EQ("t0* t1 t2 - -", this->Slots());
    EXPECT_EQ(2, this->list->GetNumEmptyButtons());
    this->Arrow("fowardBtn");
    this->Arrow("backwardBtn");
    EXPECT_EQ("t0* t1 t2 - -", this->Slots()) << "the arrows do not move";
    EXPECT_EQ(0, this->list->GetFirstVisible());
}

TEST_F(GuiScrollButtonListTest, AClickedSlotStaysSelectedAcrossMoves)
{
    this->Fill(8);
    this->list->Show();
    // Clicking the third slot moves the selection from slot 0 to slot 2.
    this->ClickOn(this->list->GetButtonAt(2));
    EXPECT_EQ(2, this->list->GetOnButtonIndex());
    EXPECT_EQ("t0 t1 t2* t3 t4", this->Slots());
    this->Arrow("fowardBtn");
    // Slot 2 stays on after the move, so the star moves from t2 to t3.
    EXPECT_EQ("t1 t2 t3* t4 t5", this->Slots());

    // no selection shows no button on, until the next click
    this->list->SetNoSelection(true);
    // UpdateButtons redraws the slots; only after it does no button show as on.
    this->list->UpdateButtons();
    EXPECT_EQ("t1 t2 t3 t4 t5", this->Slots());
    this->ClickOn(this->list->GetButtonAt(0));
    EXPECT_EQ("t1* t2 t3 t4 t5", this->Slots());

    // a slot chosen by the owner shows again after no selection, too
    this->list->SetNoSelection(true);
    this->list->SetOnButtonIndex(3);
    // Choosing a slot from code clears the no-selection flag, so the chosen slot is shown as on at
    // once.
    EXPECT_FALSE(this->list->GetNoSelection());
    EXPECT_EQ(3, this->list->GetOnButtonIndex());
    EXPECT_EQ("t1 t2 t3 t4* t5", this->Slots());
    this->Arrow("fowardBtn");
    EXPECT_EQ("t2 t3 t4 t5* t6", this->Slots());
}

TEST_F(GuiScrollButtonListTest, TheFirstVisibleOptionStaysInRange)
{
    this->Fill(8);
    const struct
    {
        int set;
        int first;
    } cases[] = {{-4, 0}, {2, 2}, {3, 3}, {4, 3}, {100, 3}};
    for (const auto& c : cases)
    {
        this->list->SetFirstVisible(c.set);
        EXPECT_EQ(c.first, this->list->GetFirstVisible()) << c.set;
    }
    this->list->SetVisibleCount(10);
    // Ten slots for eight options leave nothing to scroll, so the first visible option drops back
    // to 0.
    EXPECT_EQ(0, this->list->GetFirstVisible()) << "all fit";
    this->list->SetVisibleCount(0);
    // A count of zero is refused and logged, and the ten slots set before are kept.
    EXPECT_EQ(10, this->list->GetVisibleCount());
    EXPECT_TRUE(this->Logged("nGuiScrollButtonList::SetVisibleCount(): 'list' keeps 10 slots, 0 is less than one"));
}

TEST_F(GuiScrollButtonListTest, ButtonsSitInARowBetweenTheArrows)
{
    this->Fill(6);
    this->list->SetVisibleCount(3);
    // Each offset belongs to one slot in order and moves that slot down; here the second slot sits
    // 0.01 lower than the first.
    this->list->AddSlotOffset(0.0f);
    this->list->AddSlotOffset(0.01f);
    // Slots are half the button brush wide and as high as the brush.
    this->list->SetButtonSizeFactors(0.5f, 1.0f);
    this->list->Show();
    const vector2 b = this->BrushSize("button_n");
    const float w = 0.5f * b.x;
    // The gap between neighbours in the row: one before each slot and one before the backward
    // arrow.
    const float s = 0.005f;
    // arrows at the button brush's size: forward, then three slots, then backward
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, b.x, b.y), this->Child(this->list, "fowardBtn")->GetRect()));
    EXPECT_TRUE(RectNear(rectangle(b.x + s, 0.0f, b.x + s + w, b.y), this->list->GetButtonAt(0)->GetRect()));
    const rectangle second(b.x + 2 * s + w, 0.01f, b.x + 2 * s + 2 * w, 0.01f + b.y);
    EXPECT_TRUE(RectNear(second, this->list->GetButtonAt(1)->GetRect())) << "the second slot's offset";
    // Forward arrow b.x, then three gaps and slots of s + w each, then one more gap: b.x + 4s +
    // 3w.
    const float backward = b.x + 4 * s + 3 * w;
    EXPECT_TRUE(
        RectNear(rectangle(backward, 0.0f, backward + b.x, b.y), this->Child(this->list, "backwardBtn")->GetRect()));
    // The minimum width is the two arrows, the three slots and the four gaps; the height is one
    // brush.
    EXPECT_NEAR(4 * s + 3 * w + 2 * b.x, this->list->GetMinSize().x, 1e-6f);
    EXPECT_NEAR(b.y, this->list->GetMinSize().y, 1e-6f);

    // hidden and shown again: one set of buttons
    this->list->Hide();
    this->list->Show();
    // Showing the list again rebuilds the slots instead of adding a second set beside the first.
    EXPECT_EQ("t0* t1 t2", this->Slots());
}

TEST_F(GuiScrollButtonListTest, AListWithoutOptionsShowsNothing)
{
    this->list->Show();
    EXPECT_TRUE(this->Logged("nGuiScrollButtonList list: no options, no buttons"));
    // With no options, Show makes no children at all, not even the arrows.
    EXPECT_EQ(nullptr, this->list->GetHead());
}
