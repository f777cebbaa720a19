//------------------------------------------------------------------------------
//  Widget base: dispatch down the tree, screen-space rectangles, double
//  clicks, commands and events, saving, blinking and the tooltip delay.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguitextlabel.h"
#include "input/nkey.h"

#include <cstdio>

namespace
{
// Prints the corners in the order x0 y0 x1 y1, the same order that rectangle's constructor takes.
std::string RectText(const rectangle& r)
{
    return Num(r.v0.x) + " " + Num(r.v0.y) + " " + Num(r.v1.x) + " " + Num(r.v1.y);
}
}

class GuiWidgetTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The listener has an empty rect and records every event the GUI posts; tests clear heard
        // before a step and compare Heard() after it.
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener", rectangle());
        this->gui->RegisterEventListener(this->listener);
    }
    nGuiTestButton* Button(const std::string& path, const rectangle& r)
    {
        return this->New<nGuiTestButton>("nguitestbutton", path, r);
    }
    nGuiTestListener* listener = nullptr;
};

TEST_F(GuiWidgetTest, TheTopmostEnabledChildTakesThePress)
{
    nGuiTestButton* a = this->Button("/res/gui/UserRootWindow/a", rectangle(0.1f, 0.1f, 0.5f, 0.5f));
    nGuiTestButton* b = this->Button("/res/gui/UserRootWindow/b", rectangle(0.3f, 0.3f, 0.7f, 0.7f));
    // Each row sets b's enabled state, clicks at (x, y) and expects these press counts. At (0.4,
    // 0.4) both rects hold the point and b, created later, wins; (0.9, 0.9) is outside both.
    const struct
    {
        float x, y;
        bool bEnabled;
        int aPresses, bPresses;
    } cases[] = {
        {0.4f, 0.4f, true, 0, 1},  // both under the mouse: the later child
        {0.2f, 0.2f, true, 1, 0},  // only a
        {0.4f, 0.4f, false, 1, 0}, // b disabled
        {0.9f, 0.9f, true, 0, 0},
    };
    double t = 20.0;
    for (const auto& c : cases)
    {
        // The counts are reset so each row counts only its own click.
        a->presses = 0;
        b->presses = 0;
        c.bEnabled ? b->Enable() : b->Disable();
        this->Press(c.x, c.y);
        this->Release(c.x, c.y);
        this->Frame(t += 1.0);
        EXPECT_EQ(c.aPresses, a->presses) << c.x << " " << c.y << " " << c.bEnabled;
        EXPECT_EQ(c.bPresses, b->presses) << c.x << " " << c.y << " " << c.bEnabled;
    }

    // a disabled child gets no moves and no keys either
    this->listener->only = "b";
    b->Disable();
    this->listener->heard.clear();
    this->MoveMouse(0.4f, 0.4f);
    this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, N_KEY_A);
    this->Link(nInputEvent::Char, nInputEvent::Keyboard, 'a');
    this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, N_KEY_A);
    this->Frame(t += 1.0);
    // Nothing is heard: the disabled b gets neither the mouse move nor any of the three key
    // events.
    EXPECT_EQ("", this->listener->Heard());
    b->Enable();
    this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, N_KEY_A);
    this->Frame(t += 1.0);
    // Enable posts its own event at once; the KeyDown then comes from the next frame.
    EXPECT_EQ("Enabled b | KeyDown b", this->listener->Heard());
}

TEST_F(GuiWidgetTest, AButtonInAWindowTakesThePressAndTheWindowStillReacts)
{
    // The second argument of true gives a shown window; the window fixture below passes false for
    // a hidden one.
    nGuiWindow* window = this->gui->NewWindow("nguiwindow", true);
    window->SetRect(rectangle(0.5f, 0.5f, 0.9f, 0.9f));
    window->SetButtonDownCommand("settooltip pressed");
    const std::string path = std::string("/res/gui/UserRootWindow/") + window->GetName() + "/button";
    nGuiTestButton* button = this->Button(path, rectangle(0.1f, 0.1f, 0.2f, 0.2f));

    // The button's 0.1..0.2 is relative to the window at 0.5, giving 0.6..0.7 on screen;
    // TransformRectToScreen then adds the button's own origin of 0.6, giving 0.7..0.8.
    EXPECT_EQ("0.6 0.6 0.7 0.7", RectText(button->GetScreenSpaceRect()));
    EXPECT_EQ("0.7 0.7 0.8 0.8",
              RectText(button->TransformRectToScreen(rectangle(0.1f, 0.1f, 0.2f, 0.2f))));
    // 0.7 is the right edge and counts as inside; 0.71 is past it.
    EXPECT_TRUE(button->Inside(vector2(0.7f, 0.65f))) << "edges are inside";
    EXPECT_FALSE(button->Inside(vector2(0.71f, 0.65f)));

    this->listener->heard.clear();
    // The press at 0.65 lies in both; the button takes it, and the window still runs its
    // button-down command, which sets the tooltip. The button's event is posted first.
    EXPECT_TRUE(window->OnButtonDown(vector2(0.65f, 0.65f)));
    EXPECT_EQ(1, button->presses);
    EXPECT_STREQ("pressed", window->GetTooltip());
    EXPECT_EQ(std::string("ButtonDown button | ButtonDown ") + window->GetName(), this->listener->Heard());

    // the owner window
    EXPECT_EQ(window, button->GetOwnerWindow());
    // A window is its own owner; a widget with no window above it has none.
    EXPECT_EQ(window, window->GetOwnerWindow());
    nGuiWidget* loose = this->New<nGuiWidget>("nguiwidget", "/res/gui/loose", rectangle());
    EXPECT_EQ(nullptr, loose->GetOwnerWindow());
}

TEST_F(GuiWidgetTest, TwoPressesWithinAFifthOfASecondAreADoubleClick)
{
    // Each row gives the frame times of two presses and how many double clicks are expected. 0.15
    // apart counts, 0.25 apart does not, and two presses at the same time do not. A new widget's
    // last click is at time 0, so a first press at 0.1 already counts, while 5.0 does not.
    const struct
    {
        double first, second;
        int doubleClicks;
    } cases[] = {
        {20.0, 20.15, 1},
        {30.0, 30.25, 0},
        {40.0, 40.0, 0},
        // the first press after creation counts from time 0
        {0.1, 5.0, 1},
    };
    int i = 0;
    for (const auto& c : cases)
    {
        // Each row uses a new widget so its click time starts fresh; it is released at the end of
        // the row so no earlier widget stays in the tree.
        const std::string name = "w" + std::to_string(i++);
        this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/" + name, rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        this->listener->only = name;
        this->listener->heard.clear();
        this->Press(0.5f, 0.5f);
        this->Frame(c.first);
        this->Press(0.5f, 0.5f);
        this->Frame(c.second);
        int count = 0;
        for (const std::string& h : this->listener->heard)
        {
            // Every heard entry starts with its event name, so only entries at offset 0 are
            // counted.
            count += (0 == h.find("DoubleClick")) ? 1 : 0;
        }
        EXPECT_EQ(c.doubleClicks, count) << c.first << " " << c.second;
        this->ks->Lookup(("/res/gui/UserRootWindow/" + name).c_str())->Release();
    }
}

TEST_F(GuiWidgetTest, SetRectTakesLeftRightTopBottom)
{
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/w", rectangle());
    // setrect takes left right top bottom, so 0.1 0.5 0.2 0.6 gives x 0.1..0.5 and y 0.2..0.6;
    // getrect answers in the same order.
    this->Tcl("/res/gui/w.setrect 0.1 0.5 0.2 0.6");
    EXPECT_EQ("0.1 0.2 0.5 0.6", RectText(w->GetRect()));
    float l = 0.0f, r = 0.0f, t = 0.0f, b = 0.0f;
    ASSERT_EQ(4, sscanf(this->Tcl("/res/gui/w.getrect").c_str(), "%f %f %f %f", &l, &r, &t, &b));
    EXPECT_EQ("0.1 0.5 0.2 0.6", Num(l) + " " + Num(r) + " " + Num(t) + " " + Num(b));
}

TEST_F(GuiWidgetTest, ScriptsSetAndReadTheCommandsBrushesTooltipAndEnabledState)
{
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/w", rectangle());
    const struct
    {
        const char* set;
        const char* get;
        // Points to the matching C++ getter, so each script setter is checked against both it and
        // the script getter.
        const char* (nGuiWidget::*direct)() const;
    } pairs[] = {
        {"setcommand", "getcommand", &nGuiWidget::GetCommand},
        {"setshowcommand", "getshowcommand", &nGuiWidget::GetShowCommand},
        {"sethidecommand", "gethidecommand", &nGuiWidget::GetHideCommand},
        {"setframecommand", "getframecommand", &nGuiWidget::GetFrameCommand},
        {"setbuttondowncommand", "getbuttondowncommand", &nGuiWidget::GetButtonDownCommand},
        {"settooltip", "gettooltip", &nGuiWidget::GetTooltip},
        {"setdefaultbrush", "getdefaultbrush", &nGuiWidget::GetDefaultBrush},
        {"setpressedbrush", "getpressedbrush", &nGuiWidget::GetPressedBrush},
        {"sethighlightbrush", "gethighlightbrush", &nGuiWidget::GetHighlightBrush},
        {"setdisabledbrush", "getdisabledbrush", &nGuiWidget::GetDisabledBrush},
    };
    for (const auto& p : pairs)
    {
        // each value its own, so a command that reaches the wrong field shows
        const std::string value = std::string("v_") + p.set;
        this->Tcl(std::string("/res/gui/w.") + p.set + " " + value);
        EXPECT_STREQ(value.c_str(), (w->*p.direct)()) << p.set;
        EXPECT_EQ(value, this->Tcl(std::string("/res/gui/w.") + p.get)) << p.get;
    }
    // A new widget starts enabled.
    EXPECT_EQ("true", this->Tcl("/res/gui/w.isenabled"));
    this->Tcl("/res/gui/w.disable");
    EXPECT_EQ("false", this->Tcl("/res/gui/w.isenabled"));
}

TEST_F(GuiWidgetTest, AWidgetSavesWhatDiffersAndAlwaysTooltipAndRect)
{
    const std::string dir = testenv::MakeTempDir("gui") + "/";
    nGuiWidget* fresh = this->New<nGuiWidget>("nguiwidget", "/res/gui/fresh", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(fresh->SaveAs((dir + "fresh.o2").c_str()));
    const std::string freshText = testenv::ReadFile(dir + "fresh.o2");
    // A fresh widget saves only the empty tooltip and the rect, in left right top bottom order;
    // being shown, it saves no .hide.
    EXPECT_NE(std::string::npos, freshText.find(".settooltip \"\"\n.setrect 0.000000 1.000000 0.000000 1.000000\n"))
        << freshText;
    EXPECT_EQ(std::string::npos, freshText.find(".hide")) << freshText;

    nGuiWidget* full = this->New<nGuiWidget>("nguiwidget", "/res/gui/full", rectangle(0.1f, 0.2f, 0.5f, 0.6f));
    full->Hide();
    full->Disable();
    full->SetCommand("a");
    full->SetFrameCommand("f");
    full->SetTooltip("tip");
    full->SetBlinking(true, 2.0);
    full->SetBlinkRate(0.5);
    full->SetHighlightBrush("highlight");
    ASSERT_TRUE(full->SaveAs((dir + "full.o2").c_str()));
    const std::string fullText = testenv::ReadFile(dir + "full.o2");
    // The saved commands must appear exactly in this order, as one block: hide, disable, the
    // commands, the tooltip, blinking, the blink rate, the brushes and the rect last.
    EXPECT_NE(std::string::npos,
              fullText.find(".hide\n.disable\n.setcommand \"a\"\n.setframecommand \"f\"\n.settooltip \"tip\"\n"
                            ".setblinking true 2.000000\n.setblinkrate 0.500000\n.sethighlightbrush \"highlight\"\n"
                            ".setrect 0.100000 0.500000 0.200000 0.600000\n"))
        << fullText;

    // and loads back
    full->Release();
    nGuiWidget* loaded = static_cast<nGuiWidget*>(this->ks->Load((dir + "full.o2").c_str()));
    ASSERT_NE(nullptr, loaded);
    EXPECT_FALSE(loaded->IsShown());
    EXPECT_FALSE(loaded->IsEnabled());
    EXPECT_STREQ("highlight", loaded->GetHighlightBrush());
    // The default brush was never set, so it is null after the load.
    EXPECT_EQ(nullptr, loaded->GetDefaultBrush());
    EXPECT_EQ("0.1 0.2 0.5 0.6", RectText(loaded->GetRect()));
}

TEST_F(GuiWidgetTest, AHiddenParentHidesItsChildren)
{
    nGuiWidget* parent = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/p", rectangle());
    nGuiWidget* child = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/p/c", rectangle());
    child->SetFrameCommand("settooltip framed");
    child->SetShowCommand("setcommand shown");
    child->SetHideCommand("setcommand hidden");
    // Hiding the parent runs the child's hide command while the child's own shown flag stays set.
    // At the next frame its frame command does not run, so the tooltip stays empty.
    this->Tcl("/res/gui/UserRootWindow/p.hide");
    EXPECT_STREQ("hidden", child->GetCommand());
    EXPECT_TRUE(child->IsShown()) << "its own flag stays";
    this->Frame(20.0);
    EXPECT_STREQ("", child->GetTooltip());
    EXPECT_EQ("false", this->Tcl("/res/gui/UserRootWindow/p.isshown"));

    this->listener->heard.clear();
    parent->Show();
    EXPECT_STREQ("shown", child->GetCommand());
    // Show is posted for the parent first, then for the child.
    EXPECT_EQ("Show p | Show c", this->listener->Heard());
    this->Frame(21.0);
    EXPECT_STREQ("framed", child->GetTooltip());
}

TEST_F(GuiWidgetTest, ReactionsPostTheirEvents)
{
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/w", rectangle());
    w->SetCommand("settooltip acted");
    const struct
    {
        const char* command;
        const char* heard;
    } cases[] = {
        {"disable", "Disabled w"}, {"enable", "Enabled w"}, {"hide", ""}, {"show", "Show w"},
    };
    for (const auto& c : cases)
    {
        this->listener->heard.clear();
        this->Tcl(std::string("/res/gui/w.") + c.command);
        EXPECT_EQ(c.heard, this->listener->Heard()) << c.command;
    }
    this->listener->heard.clear();
    // OnAction posts Action and runs the widget's command, which sets the tooltip.
    w->OnAction();
    EXPECT_EQ("Action w", this->listener->Heard());
    EXPECT_STREQ("acted", w->GetTooltip());

    // the focus goes down the tree
    nGuiWidget* child = this->New<nGuiWidget>("nguiwidget", "/res/gui/w/c", rectangle());
    // The focus given to w also reaches its child, and losing it clears the child's focus.
    w->OnObtainFocus();
    EXPECT_TRUE(child->HasFocus());
    EXPECT_EQ("true", this->Tcl("/res/gui/w/c.hasfocus"));
    w->OnLoseFocus();
    EXPECT_FALSE(child->HasFocus());
}

TEST_F(GuiWidgetTest, BlinkingStopsByItselfAfterItsTimeOut)
{
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/w", rectangle());
    nGuiWidget* forever = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/f", rectangle());
    // Blinking with a 2-second time-out from 10.0 is still on at 11.99 and off at 12.0; a time-out
    // of 0 keeps it on, even at 1000.
    this->gui->SetTime(10.0);
    this->Tcl("/res/gui/UserRootWindow/w.setblinking true 2.0");
    forever->SetBlinking(true, 0.0);
    this->Frame(11.99);
    EXPECT_TRUE(w->GetBlinking());
    this->Frame(12.0);
    EXPECT_EQ("false", this->Tcl("/res/gui/UserRootWindow/w.getblinking"));
    this->Frame(1000.0);
    EXPECT_TRUE(forever->GetBlinking());
}

TEST_F(GuiWidgetTest, TheTooltipShowsAfterTheMouseRestedAFifthOfASecond)
{
    // The tooltip label lives at /res/gui/Tooltip.
    nGuiTextLabel* tip = this->New<nGuiTextLabel>("nguitextlabel", "/res/gui/Tooltip", rectangle());
    // the GUI finds its tooltip on the first call
    this->gui->ShowToolTip("", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/w",
                                          rectangle(0.1f, 0.1f, 0.3f, 0.3f));
    w->SetTooltip("Shields");
    this->MoveMouse(0.2f, 0.2f);
    const struct
    {
        double clock;
        bool shown;
    } steps[] = {{10.0, false}, {10.15, false}, {10.25, true}, {10.5, true}};
    for (const auto& s : steps)
    {
        // the GUI time stands still: the delay runs on the kernel's clock
        this->SetClock(s.clock);
        this->Frame(5.0);
        this->Render();
        EXPECT_EQ(s.shown, tip->IsShown()) << s.clock;
    }
    EXPECT_STREQ("Shields", tip->GetText());
    // Once the mouse leaves the widget, the tooltip is hidden at the next frame.
    this->MoveMouse(0.9f, 0.9f);
    this->SetClock(10.6);
    this->Frame(5.0);
    this->Render();
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(GuiWidgetTest, ObjectsThatAreNoWidgetsAreLeftOutOfTheTree)
{
    // The nroot and nenv objects are not widgets and are skipped; the button still takes the
    // press, and the mouse counts as over the GUI.
    this->ks->New("nroot", "/res/gui/UserRootWindow/notawidget");
    nGuiTestButton* b = this->Button("/res/gui/UserRootWindow/b", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    this->ks->New("nenv", "/res/gui/UserRootWindow/b/env");
    this->MoveMouse(0.5f, 0.5f);
    this->Press(0.5f, 0.5f);
    this->Release(0.5f, 0.5f);
    this->Frame(20.0);
    this->Render();
    EXPECT_EQ(1, b->presses);
    EXPECT_TRUE(this->gui->IsMouseOverGui());
}
