//------------------------------------------------------------------------------
//  The drag box as the GUI server feeds it: the threshold on both axes, the
//  started, updated, finished and cancelled events, the dragged rectangle,
//  presses over the GUI, and its drawing.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguidragbox.h"

#include <cstdio>

// The fixture makes a 16x16 "dragbox" brush with alpha 0.5 and creates the drag box through script
// at /res/gui/dragbox. It hands the box to the GUI server and registers a listener with only set
// to "dragbox".
class GuiDragBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        this->WriteTexture("band_16x16.png", 16, 16);
        this->userSkin->AddBrush("dragbox", "tex:band_16x16.png", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f),
                                 vector4(1.0f, 1.0f, 1.0f, 0.5f));
        this->Tcl("new nguidragbox /res/gui/dragbox\n/sys/servers/gui.setdragbox /res/gui/dragbox");
        this->box = static_cast<nGuiDragBox*>(this->ks->Lookup("/res/gui/dragbox"));
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->listener->only = "dragbox";
        this->gui->RegisterEventListener(this->listener);
    }

    /// the drag box's own events heard since the last call
    std::string DragEvents()
    {
        std::string all;
        for (const std::string& h : this->listener->heard)
        {
            // Only events starting with "DragBox" are kept, each cut at its first space and joined
            // by " | ". The heard list is then cleared, so each call sees only new events.
            if (0 == h.compare(0, 7, "DragBox"))
            {
                all += (all.empty() ? "" : " | ") + h.substr(0, h.find(' '));
            }
        }
        this->listener->heard.clear();
        return all;
    }

    std::string RectText(const rectangle& r)
    {
        char buf[64];
        // "%g" prints 0.1 as "0.1", which keeps the expected strings short; four such floats fit
        // in 64 bytes.
        snprintf(buf, sizeof(buf), "%g %g %g %g", r.v0.x, r.v0.y, r.v1.x, r.v1.y);
        return buf;
    }

    nGuiDragBox* box = nullptr;
    nGuiTestListener* listener = nullptr;
};

TEST_F(GuiDragBoxTest, PastTheThresholdOnBothAxesItStartsUpdatesAndFinishes)
{
    EXPECT_EQ(this->box, this->gui->GetDragBox());
    EXPECT_EQ("/res/gui/dragbox", this->Tcl("/sys/servers/gui.getdragbox"));
    const struct
    {
        char input;
        float x;
        float y;
        const char* events;
        bool valid;
    } steps[] = {
        {'p', 0.1f, 0.1f, "", false},
        // 0.02 across is below the threshold
        {'m', 0.12f, 0.5f, "", false},
        {'m', 0.2f, 0.5f, "DragBoxStarted | DragBoxUpdated", true},
        {'m', 0.3f, 0.6f, "DragBoxUpdated", true},
        // back below the threshold: no longer valid, nothing posted
        {'m', 0.11f, 0.6f, "", false},
        {'m', 0.05f, 0.0f, "DragBoxUpdated", true},
        {'r', 0.0f, 0.0f, "DragBoxFinished", true},
    };
    for (const auto& s : steps)
    {
        ('p' == s.input) ? this->Press(s.x, s.y) : ('r' == s.input) ? this->Release(s.x, s.y)
                                                                     : this->MoveMouse(s.x, s.y);
        this->Frame(11.0);
        EXPECT_EQ(s.events, this->DragEvents()) << s.input << " " << s.x << " " << s.y;
        EXPECT_EQ(s.valid, this->box->IsDragValid()) << s.input << " " << s.x << " " << s.y;
        if (0 == strcmp(s.events, "DragBoxStarted | DragBoxUpdated"))
        {
            EXPECT_EQ("0.1 0.1 0.2 0.5", this->RectText(this->box->GetDragRect()));
            EXPECT_EQ("0.1 0.1 0.2 0.5", this->RectText(this->box->GetRect()));
        }
    }
    EXPECT_FALSE(this->box->IsDragging());
    // Released at (0, 0), the rectangle runs from there to the press point, with v0 as the smaller
    // corner.
    EXPECT_EQ("0 0 0.1 0.1", this->RectText(this->box->GetDragRect()));
}

TEST_F(GuiDragBoxTest, TheRightButtonCancelsADragValidOrNot)
{
    for (float to : {0.105f, 0.5f})
    {
        this->Press(0.1f, 0.1f);
        this->MoveMouse(to, to);
        // The right button is button 1. At 0.105 the move of 0.005 is under the threshold, so only
        // Cancelled is posted; at 0.5 the drag started first.
        this->Press(to, to, 1);
        this->Frame(11.0);
        const std::string expected = (to > 0.2f) ? "DragBoxStarted | DragBoxUpdated | DragBoxCancelled"
                                                 : "DragBoxCancelled";
        EXPECT_EQ(expected, this->DragEvents()) << to;
        EXPECT_FALSE(this->box->IsDragging());
        // the release after a cancel finishes nothing
        this->Release(to, to);
        this->Frame(12.0);
        EXPECT_EQ("", this->DragEvents()) << to;
    }
}

TEST_F(GuiDragBoxTest, APressOverTheGuiOrOnADisabledBoxStartsNoDrag)
{
    nGuiWindow* window = this->gui->NewWindow("nguiwindow", true);
    window->SetRect(rectangle(0.0f, 0.0f, 0.3f, 0.3f));
    // The press lands on the window covering (0.1, 0.1), so no drag starts.
    this->Press(0.1f, 0.1f);
    this->MoveMouse(0.5f, 0.5f);
    this->Frame(11.0);
    EXPECT_FALSE(this->box->IsDragging());
    EXPECT_EQ("", this->DragEvents());

    window->Hide();
    // With the window hidden the spot is open, but a disabled box still starts nothing.
    this->box->Disable();
    this->Press(0.1f, 0.1f);
    this->MoveMouse(0.5f, 0.5f);
    this->Frame(12.0);
    EXPECT_FALSE(this->box->IsDragging());
    EXPECT_EQ("", this->DragEvents());
}

TEST_F(GuiDragBoxTest, DrawnOnlyWhileValidAndUnfadedAfterTheWindows)
{
    this->Render();
    // Before any drag, rendering sets no DiffMap0 texture, so the box is not drawn.
    EXPECT_TRUE(GuiLogLines("DiffMap0").empty());
    this->Press(0.1f, 0.1f);
    this->MoveMouse(0.3f, 0.4f);
    this->Frame(11.0);
    const vector4 fade(1.0f, 1.0f, 1.0f, 0.25f);
    this->gui->SetGlobalColor(fade);
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"DiffMap0 tex:band_16x16.png"}, GuiLogLines("DiffMap0"));
    // The box is drawn with its brush colour at alpha 0.5, not scaled by the global alpha of 0.25,
    // and the global colour is unchanged after the render.
    EXPECT_EQ("MatDiffuse 1 1 1 0.5", GuiLogLines("MatDiffuse").back());
    EXPECT_EQ(fade, this->gui->GetGlobalColor());
}

TEST_F(GuiDragBoxTest, TheThresholdMustBeAbove0)
{
    EXPECT_EQ("0.029296875", this->Tcl("/res/gui/dragbox.getdragthreshold"));
    this->Tcl("/res/gui/dragbox.setdragthreshold 0.25");
    // Both 0 and -0.5 are refused, the threshold stays 0.25, and the logged message names the last
    // refused value.
    for (const char* bad : {"0", "-0.5"})
    {
        this->Tcl(std::string("/res/gui/dragbox.setdragthreshold ") + bad);
        EXPECT_EQ("0.25", this->Tcl("/res/gui/dragbox.getdragthreshold")) << bad;
    }
    EXPECT_NE(std::string::npos,
              this->log->text.find("nGuiDragBox::SetDragThreshold(): 'dragbox' keeps 0.25, the threshold must be "
                                   "greater than 0 (not -0.5)"));
    // with the larger threshold a move of 0.2 is no drag yet
    this->Press(0.1f, 0.1f);
    this->MoveMouse(0.3f, 0.3f);
    this->Frame(11.0);
    EXPECT_EQ("", this->DragEvents());
}

TEST_F(GuiDragBoxTest, ShownItListensHiddenItDoesNot)
{
    const int before = this->gui->GetNumEventListeners();
    // A first Hide leaves the count unchanged, so the box was not listening before it was shown.
    // Show adds it as a listener, and Hide followed by a frame removes it again.
    this->box->Hide();
    this->Frame(11.0);
    EXPECT_EQ(before, this->gui->GetNumEventListeners());
    this->box->Show();
    EXPECT_EQ(before + 1, this->gui->GetNumEventListeners());
    this->box->Hide();
    this->Frame(12.0);
    EXPECT_EQ(before, this->gui->GetNumEventListeners());
}
