//------------------------------------------------------------------------------
//  Client windows: the frame's children by flags and their places, dragging
//  by the title bar and the size button, closing, hiding and showing.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguibutton.h"
#include "gui/nguitextbutton.h"

// Window makes a 0.4 by 0.3 client window at (0.2, 0.2) through the GUI server, and Children lists
// the names of its children, separated by spaces.
class GuiClientWindowTest : public GuiDialogTest
{
protected:
    nGuiClientWindow* Window()
    {
        nGuiClientWindow* w = static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", false));
        w->SetRect(rectangle(0.2f, 0.2f, 0.6f, 0.5f));
        return w;
    }
    std::string Children(nRoot* w) const
    {
        std::string names;
        // Walks the children with GetHead and GetSucc, so the string follows their order in the
        // tree.
        for (nRoot* c = w->GetHead(); c; c = c->GetSucc())
        {
            names += (names.empty() ? "" : " ") + std::string(c->GetName());
        }
        return names;
    }
};

TEST_F(GuiClientWindowTest, TheFlagsDecideTheFrameAndItsPlaces)
{
    // window 0.4 x 0.3; border l 0.004, t 0.003, r 0.006, b 0.005
    const vector2 s = this->BrushSize("close_n");
    // t is the title bar height; the close button's size s comes from "close_n".
    const float t = this->BrushSize("titlebar").y;
    // In the first case the right edge is 0.4 - 0.006 = 0.394 and the bottom is 0.3 - s.y - 0.005,
    // because the size button takes the bottom strip; without that button the bottom is 0.3 -
    // 0.005 = 0.295, and without a title bar the top is only 0.003.
    const struct
    {
        bool title, close, size, movable;
        const char* children;
        rectangle layout;
    } cases[] = {
        {true, true, true, true, "TitleBar CloseButton SizeButton Layout",
         rectangle(0.004f, t + 0.003f, 0.394f, 0.3f - s.y - 0.005f)},
        {true, false, false, false, "TitleBar Layout", rectangle(0.004f, t + 0.003f, 0.394f, 0.295f)},
        {false, true, false, false, "CloseButton Layout", rectangle(0.004f, 0.003f, 0.394f, 0.295f)},
        {false, false, false, false, "Layout", rectangle(0.004f, 0.003f, 0.394f, 0.295f)},
    };
    for (const auto& c : cases)
    {
        nGuiClientWindow* w = this->Window();
        const std::string path = this->PathOf(w);
        // The title bar flag is set in C++ and the other three flags through script commands,
        // which are then read back before Show.
        w->SetTitleBar(c.title);
        this->Tcl(path + ".setclosebutton " + (c.close ? "true" : "false"));
        this->Tcl(path + ".setresizable " + (c.size ? "true" : "false"));
        this->Tcl(path + ".setmovable " + (c.movable ? "true" : "false"));
        EXPECT_EQ(c.close ? "true" : "false", this->Tcl(path + ".hasclosebutton"));
        EXPECT_EQ(c.size ? "true" : "false", this->Tcl(path + ".isresizable"));
        EXPECT_EQ(c.movable ? "true" : "false", this->Tcl(path + ".ismovable"));
        // The frame's children are built at Show, so all four flags must be set before it.
        w->Show();
        EXPECT_EQ(c.children, this->Children(w)) << c.children;
        EXPECT_TRUE(RectNear(c.layout, w->GetFormLayout()->GetRect())) << c.children;
        EXPECT_STREQ("window", w->GetDefaultBrush());
        // The minimum size is 5 by 2 title heights whatever the flags are.
        EXPECT_NEAR(5.0f * t, w->GetMinSize().x, 1e-6f);
        EXPECT_NEAR(2.0f * t, w->GetMinSize().y, 1e-6f);
        if (c.title)
        {
            nGuiTextButton* bar = this->Child<nGuiTextButton>(w, "TitleBar");
            EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 0.4f, t), bar->GetRect()));
            EXPECT_STREQ("NoTitle", bar->GetText());
            EXPECT_STREQ("titlebar", bar->GetPressedBrush());
            // The title bar is sticky only when the window is movable.
            EXPECT_EQ(c.movable, bar->IsSticky());
            EXPECT_TRUE(vector4(0.1f, 0.2f, 0.3f, 1.0f).IsEqual(bar->GetColor(), 0.0f));
        }
        if (c.close)
        {
            // centred in the title height even without a title bar
            const float top = (t - s.y) * 0.5f;
            EXPECT_TRUE(RectNear(rectangle(0.4f - s.x - 0.005f, top, 0.395f, top + s.y),
                                 this->Child(w, "CloseButton")->GetRect()));
        }
        if (c.size)
        {
            nGuiWidget* sizeButton = this->Child(w, "SizeButton");
            // The size button sits flush in the bottom-right corner and is sticky.
            EXPECT_TRUE(RectNear(rectangle(0.4f - s.x, 0.3f - s.y, 0.4f, 0.3f), sizeButton->GetRect()));
            EXPECT_TRUE(sizeButton->IsSticky());
        }
        // Each case's window is marked dismissed and a frame runs before the next case builds its
        // own.
        w->SetDismissed(true);
        this->Frame(20.0);
    }
}

TEST_F(GuiClientWindowTest, HidingReleasesTheFrameAndShowingMakesItAnew)
{
    nGuiClientWindow* w = this->Window();
    nGuiWidget* content = nullptr;
    w->Show();
    // The nRef handles are used to check, after Hide, whether these objects still exist.
    nRef<nGuiWidget> oldBar(this->Child(w, "TitleBar"));
    nRef<nGuiWidget> oldLayout(w->GetFormLayout());
    // The content widget is created under the layout's path, so it is a child of the layout.
    content = this->New<nGuiWidget>("nguiwidget", this->PathOf(w->GetFormLayout()) + "/content",
                                    rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    nRef<nGuiWidget> refContent(content);
    // The listener count is taken while the window is first shown, so it can be compared after one
    // Hide and Show.
    const int listeners = this->gui->GetNumEventListeners();

    // Hide releases the title bar, the layout and whatever was placed inside the layout, and
    // leaves the window with no children.
    w->Hide();
    EXPECT_FALSE(oldBar.isvalid());
    EXPECT_FALSE(oldLayout.isvalid());
    EXPECT_FALSE(refContent.isvalid()) << "the content dies with the layout";
    EXPECT_EQ("", this->Children(w));
    EXPECT_EQ(nullptr, w->GetFormLayout());

    // A title set while the window is hidden shows up in the title bar built at the next Show.
    this->Tcl(this->PathOf(w) + ".settitle {Second}");
    w->Show();
    EXPECT_EQ("TitleBar CloseButton SizeButton Layout", this->Children(w));
    EXPECT_STREQ("Second", this->Child<nGuiTextButton>(w, "TitleBar")->GetText());
    this->Frame(20.0);
    // After a Hide and a Show the listener count matches the first one, so showing again adds no
    // second registration.
    EXPECT_EQ(listeners, this->gui->GetNumEventListeners()) << "listening once";

    // a title set while shown goes to the bar at once
    this->Tcl(this->PathOf(w) + ".settitle {Third}");
    EXPECT_EQ("Third", this->Tcl(this->PathOf(w) + ".gettitle"));
    EXPECT_STREQ("Third", this->Child<nGuiTextButton>(w, "TitleBar")->GetText());
    // no title reads back as a null string, not an empty one
    this->Tcl(this->PathOf(w) + ".settitle {}");
    EXPECT_EQ(":null:", this->Tcl(this->PathOf(w) + ".gettitle"));
    EXPECT_STREQ("", this->Child<nGuiTextButton>(w, "TitleBar")->GetText());
}

TEST_F(GuiClientWindowTest, ShowingAShownWindowAgainKeepsItsOneFrame)
{
    nGuiClientWindow* w = this->Window();
    w->Show();
    nRef<nGuiWidget> bar(this->Child(w, "TitleBar"));
    // Showing twice more keeps the same title bar alive and builds no second set of children.
    w->Show();
    w->Show();
    EXPECT_TRUE(bar.isvalid());
    EXPECT_EQ("TitleBar CloseButton SizeButton Layout", this->Children(w));
}

TEST_F(GuiClientWindowTest, ShowingLeavesTheWorkingObjectAsItWas)
{
    // The working object is set to /sys first; the checks show that Show and Hide leave it there,
    // even though they create and remove children.
    nRoot* before = this->ks->Lookup("/sys");
    this->ks->SetCwd(before);
    nGuiClientWindow* w = this->Window();
    w->Show();
    EXPECT_EQ(before, this->ks->GetCwd());
    w->Hide();
    EXPECT_EQ(before, this->ks->GetCwd());
}

TEST_F(GuiClientWindowTest, DraggingTheTitleBarKeepsTheWindowOnTheScreen)
{
    nGuiClientWindow* w = static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", true));
    w->SetRect(rectangle(0.2f, 0.2f, 0.6f, 0.5f));
    // grab the title bar at (0.3, 0.21)
    this->MoveMouse(0.3f, 0.21f);
    this->Press(0.3f, 0.21f);
    this->Frame(20.0);
    const struct
    {
        float x, y;
        rectangle r;
    } moves[] = {
        {0.35f, 0.26f, rectangle(0.25f, 0.25f, 0.65f, 0.55f)},
        // beyond the left and the top edge: at 0, same size
        {0.0f, 0.0f, rectangle(0.0f, 0.0f, 0.4f, 0.3f)},
        // beyond the right and the bottom edge
        {0.9f, 0.95f, rectangle(0.6f, 0.7f, 1.0f, 1.0f)},
    };
    double t = 21.0;
    for (const auto& m : moves)
    {
        this->MoveMouse(m.x, m.y);
        this->Frame(t += 1.0);
        EXPECT_TRUE(RectNear(m.r, w->GetRect())) << m.x << " " << m.y;
    }
    this->Release(0.9f, 0.95f);
    this->Frame(t += 1.0);
    // After the release, moving the mouse no longer moves the window.
    this->MoveMouse(0.5f, 0.5f);
    this->Frame(t += 1.0);
    EXPECT_TRUE(RectNear(rectangle(0.6f, 0.7f, 1.0f, 1.0f), w->GetRect())) << "the release ends the drag";

    // not movable: the bar holds still
    w->Hide();
    // The window is hidden and shown again so the title bar is rebuilt with the new movable flag.
    w->SetMovable(false);
    w->SetRect(rectangle(0.2f, 0.2f, 0.6f, 0.5f));
    w->Show();
    this->Click(0.3f, 0.21f, t);
    this->MoveMouse(0.5f, 0.5f);
    this->Press(0.3f, 0.21f);
    this->Frame(t += 1.0);
    this->MoveMouse(0.4f, 0.4f);
    this->Frame(t += 1.0);
    EXPECT_TRUE(RectNear(rectangle(0.2f, 0.2f, 0.6f, 0.5f), w->GetRect()));
}

TEST_F(GuiClientWindowTest, ResizingStopsAtTheMinimumAndAtTheScreenEdge)
{
    nGuiClientWindow* w = static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", true));
    w->SetRect(rectangle(0.2f, 0.2f, 0.6f, 0.5f));
    const float title = this->BrushSize("titlebar").y;
    const vector2 s = this->BrushSize("size_n");
    // the size button's middle
    const float bx = 0.6f - s.x * 0.5f;
    const float by = 0.5f - s.y * 0.5f;
    this->MoveMouse(bx, by);
    this->Press(bx, by);
    this->Frame(20.0);
    const struct
    {
        float dx, dy;
        rectangle r;
    } moves[] = {
        {0.1f, 0.05f, rectangle(0.2f, 0.2f, 0.7f, 0.55f)},
        // far too small: 5 and 2 title heights
        {-0.5f, -0.5f, rectangle(0.2f, 0.2f, 0.2f + 5 * title, 0.2f + 2 * title)},
        {0.9f, 0.9f, rectangle(0.2f, 0.2f, 1.0f, 1.0f)},
    };
    double t = 21.0;
    for (const auto& m : moves)
    {
        this->MoveMouse(bx + m.dx, by + m.dy);
        this->Frame(t += 1.0);
        EXPECT_TRUE(RectNear(m.r, w->GetRect())) << m.dx << " " << m.dy;
    }
    // the layout follows the new size
    EXPECT_TRUE(RectNear(rectangle(0.004f, title + 0.003f, 0.8f - 0.006f, 0.8f - s.y - 0.005f),
                         w->GetFormLayout()->GetRect()));
}

TEST_F(GuiClientWindowTest, TheCloseButtonClosesTheWindow)
{
    nGuiClientWindow* w = static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", true));
    const std::string path = this->PathOf(w);
    w->SetRect(rectangle(0.2f, 0.2f, 0.6f, 0.5f));
    const rectangle close = this->Child(w, "CloseButton")->GetScreenSpaceRect();
    double t = 20.0;
    // The click goes to the middle of the close button in screen space.
    this->Click((close.v0.x + close.v1.x) * 0.5f, (close.v0.y + close.v1.y) * 0.5f, t);
    EXPECT_TRUE(w->IsCloseRequested());
    // the fade-out (0.2 s) runs on the kernel clock
    this->SetClock(11.0);
    this->Frame(t += 1.0);
    this->Frame(t += 1.0);
    // After the kernel clock is set and two frames run, the window's path no longer resolves.
    EXPECT_EQ(nullptr, this->ks->Lookup(path.c_str()));
}
