//------------------------------------------------------------------------------
//  Labels with a behaviour of their own: the slide's part of the texture,
//  the GUI's mouse cursor, icons dragged over their canvas.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguiicon.h"
#include "gui/nguiiconcanvas.h"
#include "gui/nguimousecursor.h"
#include "gui/nguiresource.h"
#include "gui/nguislide.h"

class GuiIconTest : public GuiTest
{
protected:
    // Paths under the GUI's user root window, where the tests create their widgets.
    std::string RootPath(const char* name) const { return std::string("/res/gui/UserRootWindow/") + name; }
};

TEST_F(GuiIconTest, ASlideShowsItsPartOfTheTextureEverywhereTheBrushIsDrawn)
{
    nGuiSlide* slide = this->New<nGuiSlide>("nguislide", this->RootPath("slide"), rectangle(0.1f, 0.1f, 0.3f, 0.3f));
    nGuiLabel* other = this->New<nGuiLabel>("nguilabel", this->RootPath("other"), rectangle(0.5f, 0.5f, 0.6f, 0.6f));
    // Without a brush there is nothing to change, and SetUvRect returns false.
    EXPECT_FALSE(slide->SetUvRect(rectangle(0.1f, 0.2f, 0.3f, 0.4f))) << "no brush: nothing changes";

    slide->SetDefaultBrush("white");
    other->SetDefaultBrush("white");
    const rectangle part(0.25f, 0.5f, 0.5f, 0.75f);
    EXPECT_TRUE(slide->SetUvRect(part));
    this->Render();
    // Both labels use the white brush, yet the frame makes one draw; both quads checked in it
    // carry the slide's part.
    ASSERT_EQ(1u, this->Draws().size());
    EXPECT_TRUE(RectNear(part, DrawnUv(this->Draws()[0], 0)));
    EXPECT_TRUE(RectNear(part, DrawnUv(this->Draws()[0], 1)));
    // it stays through the next frames
    this->Render();
    EXPECT_TRUE(RectNear(part, DrawnUv(this->Draws()[0], 0)));
}

TEST_F(GuiIconTest, TheMouseCursorSitsOnTheMouseAtItsBrushsSizeAndFadesIn)
{
    nGuiMouseCursor* cursor =
        this->New<nGuiMouseCursor>("nguimousecursor", "/res/gui/GuiMouseCursor", rectangle(0.0f, 0.0f, 0.0f, 0.0f));
    nGuiLabel* label = this->New<nGuiLabel>("nguilabel", this->RootPath("label"), rectangle(0.1f, 0.1f, 0.3f, 0.3f));
    label->SetDefaultBrush("other");
    this->MoveMouse(0.5f, 0.5f);
    // A frame at 11 with the mouse at (0.5, 0.5) fixes where the cursor will sit.
    this->Frame(11.0);
    cursor->SetFadeInTime(1.0);
    this->SetClock(20.0);
    // The fade starts when the brush is set at clock 20 and lasts 1: alpha 0 at 20, 0.5 at 20.5,
    // and 1 from 21 on, so 21.5 still shows 1.
    cursor->SetCursor("white");
    ASSERT_EQ(cursor, this->gui->GetMouseCursor());
    // hot spot (0, 0): the top-left corner on the mouse
    const vector2 white = this->gui->ComputeScreenSpaceBrushSize("white");
    EXPECT_TRUE(RectNear(rectangle(0.5f, 0.5f, 0.5f + white.x, 0.5f + white.y), cursor->GetRect()));

    const struct
    {
        double clock;
        const char* colour;
    } frames[] = {{20.0, "MatDiffuse 1 1 1 0"}, {20.5, "MatDiffuse 1 1 1 0.5"}, {21.5, "MatDiffuse 1 1 1 1"}};
    for (const auto& f : frames)
    {
        this->SetClock(f.clock);
        this->Render();
        // drawn after the root window's widgets
        EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:other_128x64.png", "DiffMap0 tex:gui_256x256.png"}),
                  GuiLogLines("DiffMap0"))
            << f.clock;
        EXPECT_EQ(f.colour, GuiLogLines("MatDiffuse").back()) << f.clock;
    }
    // After the drawing the global colour is back to opaque white, so the fade does not carry over
    // to other widgets.
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), this->gui->GetGlobalColor());

    // another brush, centred on the mouse as it moves
    cursor->SetHotSpot(vector2(0.5f, 0.5f));
    // With hot spot (0.5, 0.5) the brush's centre sits on the mouse, and the cursor takes the new
    // brush's size.
    cursor->SetCursor("other");
    this->MoveMouse(0.4f, 0.4f);
    this->Frame(12.0);
    const vector2 other = this->gui->ComputeScreenSpaceBrushSize("other");
    EXPECT_TRUE(RectNear(rectangle(0.4f - other.x * 0.5f, 0.4f - other.y * 0.5f, 0.4f + other.x * 0.5f,
                                   0.4f + other.y * 0.5f),
                         cursor->GetRect()));
    // Inside is false even at the cursor's own centre.
    EXPECT_FALSE(cursor->Inside(vector2(0.4f, 0.4f)));
}

class GuiIconDragTest : public GuiIconTest
{
protected:
    void SetUp() override
    {
        GuiIconTest::SetUp();
        // The canvas covers 0.2 to 0.6 on screen, and the icon's rectangle is relative to it, so
        // the icon is drawn at 0.3 to 0.4.
        this->canvas = this->New<nGuiIconCanvas>("nguiiconcanvas", this->RootPath("canvas"),
                                                 rectangle(0.2f, 0.2f, 0.6f, 0.6f));
        this->icon = this->New<nGuiIcon>("nguiicon", this->RootPath("canvas/icon"), rectangle(0.1f, 0.1f, 0.2f, 0.2f));
        this->icon->SetDefaultBrush("white");
    }

    void Drag(float fromX, float fromY, float toX, float toY, double t)
    {
        // The mouse is moved before the press, so the press lands on the icon; the move after it
        // and the frame carry the drag.
        this->MoveMouse(fromX, fromY);
        this->Press(fromX, fromY);
        this->MoveMouse(toX, toY);
        this->Frame(t);
    }

    nGuiIconCanvas* canvas = nullptr;
    nGuiIcon* icon = nullptr;
};

TEST_F(GuiIconDragTest, ADroppedIconStaysARefusedOneGoesBack)
{
    const rectangle home(0.1f, 0.1f, 0.2f, 0.2f);
    // within the canvas: it stays
    this->Drag(0.35f, 0.35f, 0.45f, 0.4f, 11.0);
    EXPECT_TRUE(this->icon->IsDragging());
    EXPECT_TRUE(RectNear(rectangle(0.2f, 0.15f, 0.3f, 0.25f), this->icon->GetRect()));
    this->Release(0.45f, 0.4f);
    this->Frame(12.0);
    EXPECT_FALSE(this->icon->IsDragging());
    EXPECT_TRUE(RectNear(rectangle(0.2f, 0.15f, 0.3f, 0.25f), this->icon->GetRect()));

    // beyond the canvas's left edge its centre stops on the edge; released
    // outside the canvas it goes back
    this->icon->SetRect(home);
    // A move of -0.3 would put the icon's centre 0.15 left of the canvas; it stops at the edge,
    // relative x 0, so the rectangle spans -0.05 to 0.05.
    this->Drag(0.35f, 0.35f, 0.05f, 0.35f, 13.0);
    EXPECT_TRUE(RectNear(rectangle(-0.05f, 0.1f, 0.05f, 0.2f), this->icon->GetRect()));
    // Released at x 0.05, outside the canvas's 0.2 to 0.6, the drop is refused and the icon
    // returns to where the drag began.
    this->Release(0.05f, 0.35f);
    this->Frame(14.0);
    EXPECT_TRUE(RectNear(home, this->icon->GetRect()));

    // the right button puts it back; the later release does nothing
    this->Drag(0.35f, 0.35f, 0.5f, 0.5f, 15.0);
    // Button 1, the right one, cancels the drag at once and restores the icon's position.
    this->Press(0.5f, 0.5f, 1);
    this->Frame(16.0);
    EXPECT_FALSE(this->icon->IsDragging());
    EXPECT_TRUE(RectNear(home, this->icon->GetRect()));
    this->Release(0.5f, 0.5f);
    this->Frame(17.0);
    EXPECT_TRUE(RectNear(home, this->icon->GetRect()));
}

TEST_F(GuiIconDragTest, TheCanvasRunsItsButtonDownCommandWithoutAnEvent)
{
    nGuiTestListener* listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                             rectangle(0.0f, 0.0f, 0.0f, 0.0f));
    listener->only = "canvas";
    this->gui->RegisterEventListener(listener);
    this->canvas->SetButtonDownCommand("set ::down 1");
    this->Press(0.5f, 0.5f);
    this->Frame(11.0);
    // The command ran, while the listener, limited to the canvas, heard no ButtonDown event.
    EXPECT_EQ("1", this->Tcl("set ::down"));
    EXPECT_EQ(std::string::npos, listener->Heard().find("ButtonDown"));
    // a press on the icon is the icon's: the canvas says it was handled
    EXPECT_TRUE(this->canvas->OnButtonDown(vector2(0.35f, 0.35f)));
    // AcceptsIconDrop takes screen positions: (0.1, 0.1) lies outside the canvas, (0.3, 0.3)
    // inside it.
    EXPECT_FALSE(this->canvas->AcceptsIconDrop(vector2(0.1f, 0.1f), this->icon));
    EXPECT_TRUE(this->canvas->AcceptsIconDrop(vector2(0.3f, 0.3f), this->icon));
}

TEST_F(GuiIconDragTest, TheCanvasDrawsItsBrushUnderItsIconsWhileShown)
{
    this->canvas->SetDefaultBrush("other");
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:other_128x64.png", "DiffMap0 tex:gui_256x256.png"}),
              GuiLogLines("DiffMap0"));
    ASSERT_EQ(2u, this->Draws().size());
    // The canvas is drawn first at its full rectangle, then the icon at the canvas origin plus its
    // offset: 0.2 + 0.1 = 0.3.
    EXPECT_TRUE(RectNear(rectangle(0.2f, 0.2f, 0.6f, 0.6f), DrawnRect(this->Draws()[0], 0)));
    EXPECT_TRUE(RectNear(rectangle(0.3f, 0.3f, 0.4f, 0.4f), DrawnRect(this->Draws()[1], 0)));

    // hidden: neither the canvas nor its icons
    this->canvas->Hide();
    this->Render();
    EXPECT_TRUE(this->Draws().empty());
    // Render reports false while the canvas is hidden.
    EXPECT_FALSE(this->canvas->Render());
}

TEST_F(GuiIconDragTest, AnIconOffACanvasDoesNotDragAndSaysSo)
{
    nGuiIcon* stray = this->New<nGuiIcon>("nguiicon", this->RootPath("stray"), rectangle(0.7f, 0.7f, 0.8f, 0.8f));
    this->Drag(0.75f, 0.75f, 0.9f, 0.9f, 11.0);
    // Two drags give two attempts; the log must still hold the message only once.
    this->Drag(0.75f, 0.75f, 0.9f, 0.9f, 12.0);
    EXPECT_FALSE(stray->IsDragging());
    EXPECT_TRUE(RectNear(rectangle(0.7f, 0.7f, 0.8f, 0.8f), stray->GetRect()));
    const std::string message =
        "nGuiIcon: '/res/gui/UserRootWindow/stray' is not on an icon canvas and cannot be dragged\n";
    EXPECT_NE(std::string::npos, this->log->text.find(message));
    EXPECT_EQ(this->log->text.find(message), this->log->text.rfind(message)) << "said once";
}
