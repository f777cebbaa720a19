//------------------------------------------------------------------------------
//  Windows: fading in and out, closing and release, modal child windows,
//  bringing to the front, Escape and the window colour.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguilabel.h"
#include "input/nkey.h"

class GuiWindowTest : public GuiTest
{
protected:
    /// a hidden child window of the root window with a white label inside
    nGuiWindow* Window(const rectangle& r)
    {
        // Passing false gives a hidden window.
        nGuiWindow* w = this->gui->NewWindow("nguiwindow", false);
        w->SetRect(r);
        // The white brush makes the label's draw show up as a MatDiffuse line in the GUI log,
        // whose last value is the alpha.
        nGuiLabel* label = this->New<nGuiLabel>("nguilabel", this->PathOf(w) + "/label", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
        label->SetDefaultBrush("white");
        return w;
    }
    std::string PathOf(nRoot* obj) const { return obj->GetFullName().Get(); }
    /// the alpha the window's label was drawn with
    std::string LabelAlpha()
    {
        this->Render();
        const std::vector<std::string> colours = GuiLogLines("MatDiffuse");
        // The alpha is the text after the last blank of the newest MatDiffuse line, or "none" if
        // nothing was drawn.
        return colours.empty() ? "none" : colours.back().substr(colours.back().rfind(' ') + 1);
    }
};

TEST_F(GuiWindowTest, AWindowIsCreatedHiddenAndStillRunsItsFrame)
{
    nGuiWindow* w = this->Window(rectangle(0.1f, 0.1f, 0.5f, 0.5f));
    EXPECT_FALSE(w->IsShown());
    // Closing a hidden window still dismisses it at the next frame.
    this->Tcl(this->PathOf(w) + ".close");
    this->SetClock(10.5);
    this->Frame(20.0);
    EXPECT_TRUE(w->IsDismissed());
}

TEST_F(GuiWindowTest, FadingIn)
{
    const struct
    {
        float fadeInTime;
        std::vector<std::pair<double, const char*>> frames;
    } cases[] = {
        // too short to fade: only the first frame is transparent
        {0.005f, {{10.0, "0"}, {10.001, "1"}, {10.5, "1"}}},
        {1.0f, {{10.0, "0"}, {10.25, "0.25"}, {10.5, "0.5"}, {11.0, "1"}, {12.0, "1"}}},
        {0.0f, {{10.0, "1"}, {10.1, "1"}}},
    };
    for (const auto& c : cases)
    {
        // The clock is set back to 10.0 before each new window, so every fade starts at 10.0.
        this->SetClock(10.0);
        nGuiWindow* w = this->Window(rectangle(0.1f, 0.1f, 0.5f, 0.5f));
        this->Tcl(this->PathOf(w) + ".setfadeintime " + Num(c.fadeInTime));
        w->Show();
        for (const auto& f : c.frames)
        {
            this->SetClock(f.first);
            EXPECT_EQ(f.second, this->LabelAlpha()) << c.fadeInTime << " at " << f.first;
        }
        // Dismissing the window and running a frame releases it before the next row.
        w->SetDismissed(true);
        this->Frame(20.0);
    }
}

TEST_F(GuiWindowTest, FadingOutEndsDismissedAndReleased)
{
    nGuiWindow* w = this->Window(rectangle(0.1f, 0.1f, 0.5f, 0.5f));
    const std::string path = this->PathOf(w);
    // With a one-second fade-out from the close at 10.0, the alpha is 1 - (t - 10.0), so 0.75 at
    // 10.25. It is 0 at 11.0 but the window is dismissed only at a later frame, 11.5.
    w->SetFadeOutTime(1.0);
    w->SetCloseCommand("settooltip closed");
    w->Show();
    this->SetClock(9.0);
    this->LabelAlpha();

    this->SetClock(10.0);
    this->Tcl(path + ".close");
    const struct
    {
        double clock;
        const char* alpha;
        bool dismissed;
    } steps[] = {
        {10.25, "0.75", false}, {10.5, "0.5", false}, {11.0, "0", false}, {11.5, "0", true},
    };
    for (const auto& s : steps)
    {
        this->SetClock(s.clock);
        // closing again does not restart the fade
        w->Close();
        EXPECT_EQ(s.alpha, this->LabelAlpha()) << s.clock;
        // OnFrame checks the fade directly, without the GUI's frame.
        w->OnFrame();
        EXPECT_EQ(s.dismissed, w->IsDismissed()) << s.clock;
    }
    EXPECT_EQ("true", this->Tcl(path + ".isdismissed"));
    EXPECT_EQ("settooltip closed", this->Tcl(path + ".getclosecommand"));
    EXPECT_STREQ("closed", w->GetTooltip());
    // The GUI's frame releases the dismissed window, so its path is gone.
    this->Frame(20.0);
    EXPECT_EQ(nullptr, this->ks->Lookup(path.c_str()));
}

TEST_F(GuiWindowTest, WithoutAFadeOutTheWindowGoesAtTheNextFrame)
{
    nGuiWindow* w = this->Window(rectangle(0.1f, 0.1f, 0.5f, 0.5f));
    const std::string path = this->PathOf(w);
    w->SetCloseCommand("incr ::closes");
    this->Tcl("set ::closes 0");
    w->Show();
    this->LabelAlpha();
    w->Close();
    // Without a fade-out the alpha stays 1 until the window is dismissed.
    EXPECT_EQ("1", this->LabelAlpha()) << "unfaded until dismissed";
    w->OnFrame();
    EXPECT_FALSE(w->IsDismissed()) << "the clock has not moved";
    this->SetClock(10.01);
    this->Frame(20.0);
    // Dismissal ran the close command exactly once.
    EXPECT_TRUE(w->IsDismissed());
    EXPECT_EQ("1", this->Tcl("set ::closes"));
    // released at the next trigger
    this->Frame(21.0);
    EXPECT_EQ(nullptr, this->ks->Lookup(path.c_str()));
}

TEST_F(GuiWindowTest, ADismissedWindowDeeperDownStaysAndRunsItsCloseCommandEachFrame)
{
    // A window nested inside another window is dismissed but never released; its close command
    // runs at each of the three frames.
    nGuiWindow* outer = this->Window(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    outer->Show();
    nGuiWindow* inner =
        this->New<nGuiWindow>("nguiwindow", this->PathOf(outer) + "/inner", rectangle(0.1f, 0.1f, 0.2f, 0.2f));
    inner->SetCloseCommand("incr ::closes");
    this->Tcl("set ::closes 0");
    inner->Close();
    this->SetClock(11.0);
    this->Frame(20.0);
    this->Frame(21.0);
    this->Frame(22.0);
    EXPECT_EQ("3", this->Tcl("set ::closes"));
    EXPECT_EQ(inner, this->ks->Lookup((this->PathOf(outer) + "/inner").c_str()));
}

TEST_F(GuiWindowTest, AModalWindowSwallowsClicksOutsideIt)
{
    nGuiWindow* back = this->Window(rectangle(0.0f, 0.0f, 0.6f, 0.6f));
    back->Show();
    nGuiTestButton* backButton =
        this->New<nGuiTestButton>("nguitestbutton", this->PathOf(back) + "/b", rectangle(0.0f, 0.0f, 0.6f, 0.6f));
    nGuiWindow* dialog = this->Window(rectangle(0.5f, 0.5f, 0.9f, 0.9f));
    dialog->Show();
    // BringToFront puts the dialog in front of the back window.
    this->UserRoot()->BringToFront(dialog);
    nGuiTestButton* dialogButton =
        this->New<nGuiTestButton>("nguitestbutton", this->PathOf(dialog) + "/b", rectangle(0.0f, 0.0f, 0.4f, 0.4f));
    this->Tcl(this->PathOf(dialog) + ".setmodal true");
    EXPECT_EQ("true", this->Tcl(this->PathOf(dialog) + ".ismodal"));

    // over the window behind, and over nothing
    this->Press(0.2f, 0.2f);
    this->Press(0.95f, 0.1f);
    this->Frame(20.0);
    EXPECT_EQ(0, backButton->presses);
    EXPECT_EQ(dialog, this->UserRoot()->GetTopMostWindow());
    EXPECT_TRUE(this->gui->IsMouseOverGui());

    this->Press(0.7f, 0.7f);
    this->Frame(21.0);
    EXPECT_EQ(1, dialogButton->presses);
}

TEST_F(GuiWindowTest, AClickOnAWindowBehindBringsItToTheFront)
{
    nGuiWindow* a = this->Window(rectangle(0.0f, 0.0f, 0.6f, 0.6f));
    a->Show();
    nGuiTestButton* aButton =
        this->New<nGuiTestButton>("nguitestbutton", this->PathOf(a) + "/b", rectangle(0.0f, 0.0f, 0.6f, 0.6f));
    nGuiWindow* b = this->Window(rectangle(0.5f, 0.5f, 0.9f, 0.9f));
    b->Show();
    this->UserRoot()->BringToFront(b);
    EXPECT_TRUE(b->HasFocus());
    EXPECT_FALSE(a->HasFocus());

    // The press lands where only a lies: a becomes the root's last child, takes the focus from b,
    // and its button gets both the focus and the press.
    this->Press(0.2f, 0.2f);
    this->Frame(20.0);
    EXPECT_EQ(a, this->UserRoot()->GetTopMostWindow());
    EXPECT_EQ(a, this->UserRoot()->GetTail());
    EXPECT_TRUE(a->HasFocus());
    EXPECT_TRUE(aButton->HasFocus()) << "the focus goes down the window's tree";
    EXPECT_FALSE(b->HasFocus());
    EXPECT_EQ(1, aButton->presses);

    // the window colour follows the focus
    this->userSkin->SetInactiveWindowColor(vector4(0.5f, 0.5f, 0.5f, 1.0f));
    a->UpdateColor();
    b->UpdateColor();
    EXPECT_TRUE(vector4(1.0f, 1.0f, 1.0f, 1.0f).IsEqual(a->GetWindowColor(), 0.0f));
    EXPECT_TRUE(vector4(0.5f, 0.5f, 0.5f, 1.0f).IsEqual(b->GetWindowColor(), 0.0f));
    this->gui->SetSkin(nullptr);
    b->UpdateColor();
    EXPECT_TRUE(vector4(1.0f, 1.0f, 1.0f, 1.0f).IsEqual(b->GetWindowColor(), 0.0f)) << "white without a skin";

    // only child windows come to the front
    const size_t before = this->log->text.size();
    a->BringToFront(b);
    EXPECT_NE(std::string::npos, this->log->text.find("is no child window of", before));
    EXPECT_EQ(a, this->UserRoot()->GetTail());
}

TEST_F(GuiWindowTest, EscapeRunsTheCommandOfTheWindowItReachesUnhandled)
{
    nGuiWindow* root = this->UserRoot();
    this->Tcl("set ::escaped {}");
    // With no escape command, Escape goes unhandled; with one it is handled, and other keys stay
    // unhandled.
    EXPECT_FALSE(root->OnKeyDown(N_KEY_ESC)) << "no command: unhandled";
    root->SetEscapeCommand("lappend ::escaped root");
    EXPECT_TRUE(root->OnKeyDown(N_KEY_ESC));
    EXPECT_FALSE(root->OnKeyDown(N_KEY_A));
    EXPECT_EQ("root", this->Tcl("set ::escaped"));

    nGuiWindow* dialog = this->Window(rectangle(0.2f, 0.2f, 0.8f, 0.8f));
    dialog->Show();
    this->Tcl(this->PathOf(dialog) + ".setescapecommand {lappend ::escaped dialog}");
    EXPECT_EQ("lappend ::escaped dialog", this->Tcl(this->PathOf(dialog) + ".getescapecommand"));
    this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, N_KEY_ESC);
    this->Frame(20.0);
    // The Escape from input reaches the shown dialog, which handles it, so only "dialog" is
    // appended and root's command does not run again.
    EXPECT_EQ("root dialog", this->Tcl("set ::escaped"));
}

TEST_F(GuiWindowTest, ScriptsSetTheCloseCommandTheFadeOutAndTheDismissal)
{
    nGuiWindow* w = this->Window(rectangle(0.1f, 0.1f, 0.5f, 0.5f));
    const std::string path = this->PathOf(w);
    // The braces pass the whole command as one argument.
    this->Tcl(path + ".setclosecommand {puts closed}");
    EXPECT_EQ("puts closed", this->Tcl(path + ".getclosecommand"));
    this->Tcl(path + ".setfadeouttime 0.25");
    EXPECT_DOUBLE_EQ(0.25, w->GetFadeOutTime());
    EXPECT_EQ("false", this->Tcl(path + ".isdismissed"));
    this->Tcl(path + ".setdismissed true");
    EXPECT_TRUE(w->IsDismissed());
    EXPECT_EQ("true", this->Tcl(path + ".isdismissed"));
}
