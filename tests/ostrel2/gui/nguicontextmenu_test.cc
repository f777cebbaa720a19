//------------------------------------------------------------------------------
//  Context menus: placing at the pointer inside the screen, choosing an
//  entry with the right button, closing on any right release.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguicontextmenu.h"
#include "gui/nguitextbutton.h"

// The fixture opens context menus at a chosen pointer position and right-clicks their entries; its
// clock t starts at 20.
class GuiContextMenuTest : public GuiDialogTest
{
protected:
    /// a menu of the entries, opened with the mouse at (x, y)
    nGuiContextMenu* Open(float x, float y, const std::vector<std::string>& entries)
    {
        // The mouse is moved and a frame runs before the menu is made, so the menu can place
        // itself at the pointer.
        this->MoveMouse(x, y);
        this->Frame(this->t += 1.0);
        nGuiContextMenu* menu = static_cast<nGuiContextMenu*>(this->gui->NewWindow("nguicontextmenu", false));
        for (const std::string& e : entries)
        {
            // Entries are added through the menu's script command addentry; each becomes a text
            // button named Entry0, Entry1 and so on in the form layout.
            this->Tcl(this->PathOf(menu) + ".addentry {" + e + "}");
        }
        menu->Show();
        this->UserRoot()->BringToFront(menu);
        return menu;
    }
    /// the screen rectangle of entry i
    rectangle Entry(nGuiContextMenu* menu, int i)
    {
        return this->Child(menu->GetFormLayout(), ("Entry" + std::to_string(i)).c_str())->GetScreenSpaceRect();
    }
    // Button 1 is the right mouse button.
    void RightClick(float x, float y) { this->Click(x, y, this->t, 1); }

    double t = 20.0;
};

TEST_F(GuiContextMenuTest, TheMenuOpensAtThePointerAndStaysOnTheScreen)
{
    const float entryHeight = this->BrushSize("menu_n").y;
    const vector2 pixel = this->gui->GetPixelSize();
    // the widest text: 15 characters of 0.01, and 0.01 of room
    const float width = 0.16f;
    const struct
    {
        float x, y;
        rectangle r;
    } cases[] = {
        {0.3f, 0.4f,
         rectangle(0.3f + pixel.x, 0.4f + pixel.y, 0.3f + pixel.x + width, 0.4f + pixel.y + 3 * entryHeight)},
        {0.98f, 0.99f, rectangle(1.0f - width, 1.0f - 3 * entryHeight, 1.0f, 1.0f)},
    };
    for (const auto& c : cases)
    {
        nGuiContextMenu* menu = this->Open(c.x, c.y, {"Copy", "Paste", "Delete selected"});
        EXPECT_TRUE(RectNear(c.r, menu->GetRect())) << c.x;
        EXPECT_TRUE(menu->IsModal());
        EXPECT_EQ(0, menu->GetWindowFlags());
        EXPECT_STREQ("window", menu->GetDefaultBrush());
        EXPECT_EQ(nullptr, menu->Find("TitleBar"));
        for (int i = 0; i < 3; i++)
        {
            const rectangle e = this->Entry(menu, i);
            // the layout sits inside the window border's top margin
            EXPECT_NEAR(menu->GetRect().v0.y + 0.003f + i * entryHeight, e.v0.y, 1e-5f) << i;
            EXPECT_NEAR(entryHeight, e.Height(), 1e-5f) << i;
            EXPECT_NEAR(width, e.Width(), 1e-5f) << i;
        }
        nGuiTextButton* entry = this->Child<nGuiTextButton>(menu->GetFormLayout(), "Entry2");
        EXPECT_STREQ("Delete selected", entry->GetText());
        EXPECT_EQ(nGuiTextLabel::Left, entry->GetAlignment());
        EXPECT_STREQ("menu_h", entry->GetPressedBrush());
        EXPECT_TRUE(vector4(0.7f, 0.8f, 0.9f, 1.0f).IsEqual(entry->GetColor(), 0.0f));
        // Each case dismisses its menu and runs a frame before the next one opens.
        menu->SetDismissed(true);
        this->Frame(this->t += 1.0);
    }
}

TEST_F(GuiContextMenuTest, ARightReleaseOverAnEntrySelectsItAndCloses)
{
    nGuiTestListener* listener = this->Listen();
    nGuiContextMenu* menu = this->Open(0.3f, 0.4f, {"One", "Two", "Three"});
    const std::string path = this->PathOf(menu);
    const rectangle second = this->Entry(menu, 1);
    // Clicking with the right button inside the second entry picks index 1, posts
    // MenuEntrySelected with the menu's name and asks to close.
    this->RightClick(second.v0.x + 0.01f, second.v0.y + 0.005f);
    EXPECT_EQ(1, menu->GetSelectedIndex());
    EXPECT_EQ("MenuEntrySelected " + std::string(menu->GetName()), Heard(listener, "MenuEntrySelected"));
    EXPECT_TRUE(menu->IsCloseRequested());
    // With the clock moved forward, the next two frames remove the menu from the kernel's tree.
    this->SetClock(11.0);
    this->Frame(this->t += 1.0);
    this->Frame(this->t += 1.0);
    EXPECT_EQ(nullptr, this->ks->Lookup(path.c_str()));
}

TEST_F(GuiContextMenuTest, ARightReleaseElsewhereClosesWithoutAChoice)
{
    nGuiTestListener* listener = this->Listen();
    nGuiContextMenu* menu = this->Open(0.3f, 0.4f, {"One", "Two"});
    // a left click outside does nothing: the menu is modal
    this->Click(0.8f, 0.1f, this->t);
    EXPECT_FALSE(menu->IsCloseRequested());
    this->RightClick(0.8f, 0.1f);
    // -1 means no entry was chosen, and no selection event is posted.
    EXPECT_EQ(-1, menu->GetSelectedIndex());
    EXPECT_EQ("", Heard(listener, "MenuEntrySelected"));
    EXPECT_TRUE(menu->IsCloseRequested());
}

TEST_F(GuiContextMenuTest, AMenuWithoutEntriesIsAnEmptyWindow)
{
    nGuiContextMenu* menu = this->Open(0.3f, 0.4f, {});
    // With no entries the menu has zero height, and Hide leaves it without children.
    EXPECT_NEAR(0.0f, menu->GetRect().Height(), 1e-6f);
    menu->Hide();
    EXPECT_EQ(nullptr, menu->GetHead());
}
