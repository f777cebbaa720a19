//------------------------------------------------------------------------------
//  Brush buttons: the brush for each state, the click sound, the action on
//  release, sticky buttons, focus and modal windows; a skin built only by
//  script commands.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguibutton.h"
#include "gui/nguitextlabel.h"

#include <cstring>

namespace
{
// Counts matches that do not overlap, because each search resumes just past the whole previous
// match: "aaaa" holds "aa" twice, not three times.
int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    {
        n++;
    }
    return n;
}
}

// Each test starts with one window holding one button. The button is wired to four brushes and to
// a Tcl counter that its command raises.
class GuiButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Each brush covers a whole texture named after it, so the texture in the draw log shows
        // which brush was used: "bh" is drawn as "tex:bh_32x16.png".
        for (const char* name : {"bn", "bh", "bp", "bd"})
        {
            this->WriteTexture(std::string(name) + "_32x16.png", 32, 16);
            this->userSkin->AddBrush(name, (std::string("tex:") + name + "_32x16.png").c_str(), vector2(0.0f, 0.0f),
                                     vector2(32.0f, 16.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f));
        }
        // Sounds() runs audio frames, so the click sound is registered under the ButtonClick key
        // and the audio server must open before any test runs.
        this->userSkin->SetSound("ButtonClick", "sound:click.wav");
        ASSERT_TRUE(nAudioServer3::Instance()->Open());
        this->window = this->gui->NewWindow("nguiwindow", true);
        // The button's rectangle spans 0.1 to 0.2, so the point (0.15, 0.15) lies inside it and
        // (0.5, 0.5) lies outside it.
        this->button = this->NewButton("button", rectangle(0.1f, 0.1f, 0.2f, 0.2f));
        // Clicks() reads ::clicks back, so the counter must exist and start at zero before the
        // first action raises it.
        this->Tcl("set ::clicks 0");
    }

    // The button is created under the parent's full name, which makes it a child of that window.
    // Every button made here raises the same ::clicks counter, so counts add up across buttons.
    nGuiButton* NewButton(const char* name, const rectangle& r, nGuiWindow* parent = nullptr)
    {
        nGuiWindow* w = parent ? parent : this->window;
        nGuiButton* b = this->New<nGuiButton>("nguibutton", std::string(w->GetFullName().Get()) + "/" + name, r);
        b->SetDefaultBrush("bn");
        b->SetHighlightBrush("bh");
        b->SetPressedBrush("bp");
        b->SetDisabledBrush("bd");
        b->SetCommand("incr ::clicks");
        return b;
    }

    /// the textures drawn by the next render, in order
    std::string Drawn()
    {
        // Each DiffMap0 log line names one drawn texture. substr(9) drops the "DiffMap0 " prefix,
        // and the names are joined with single spaces in draw order.
        this->Render();
        std::string all;
        for (const std::string& line : GuiLogLines("DiffMap0 "))
        {
            all += (all.empty() ? "" : " ") + line.substr(9);
        }
        return all;
    }

    // The Tcl interpreter returns the counter as text, so it is parsed back into an int.
    int Clicks() { return std::stoi(this->Tcl("set ::clicks")); }

    /// the sounds the GUI queued, started by an audio frame
    std::string Sounds()
    {
        // The log is cleared first so that only StartSound lines from this one audio frame are
        // counted. substr(11) drops the "StartSound " prefix.
        GuiLog().clear();
        nAudioServer3::Instance()->BeginScene(this->gui->GetTime());
        nAudioServer3::Instance()->EndScene();
        std::string all;
        for (const std::string& line : GuiLogLines("StartSound "))
        {
            all += (all.empty() ? "" : " ") + line.substr(11);
        }
        return all;
    }

    nGuiWindow* window = nullptr;
    nGuiButton* button = nullptr;
};

TEST_F(GuiButtonTest, HighlightPressClickSoundAndActionOnRelease)
{
    // The listener records only events from the widget named "button". That keeps Heard() down to
    // this button's own events.
    nGuiTestListener* listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                             rectangle(0.0f, 0.0f, 0.0f, 0.0f));
    listener->only = "button";
    this->gui->RegisterEventListener(listener);
    // Each row gives one input, followed by the brush and the click count expected after the frame
    // that follows it. The rows run in order because each one relies on the state the previous one
    // left behind.
    const struct
    {
        const char* step;
        /// 'm' move, 'p' press, 'r' release
        char input;
        float x;
        float y;
        const char* drawn;
        int clicks;
    } steps[] = {
        {"away", 'm', 0.5f, 0.5f, "tex:bn_32x16.png", 0},
        {"over", 'm', 0.15f, 0.15f, "tex:bh_32x16.png", 0},
        {"press", 'p', 0.15f, 0.15f, "tex:bp_32x16.png", 0},
        {"release", 'r', 0.15f, 0.15f, "tex:bh_32x16.png", 1},
        {"off", 'm', 0.5f, 0.5f, "tex:bn_32x16.png", 1},
    };
    // The frames run at 11, 12, 13 and so on, so the GUI time always grows between steps.
    double t = 10.0;
    for (const auto& s : steps)
    {
        if ('p' == s.input)
        {
            this->Press(s.x, s.y);
        }
        else if ('r' == s.input)
        {
            this->Release(s.x, s.y);
        }
        else
        {
            this->MoveMouse(s.x, s.y);
        }
        this->Frame(t += 1.0);
        // Only the press step queues the click sound; every other step expects the audio frame to
        // start nothing.
        EXPECT_EQ(std::string(0 == strcmp(s.step, "press") ? "sound:click.wav" : ""), this->Sounds()) << s.step;
        EXPECT_EQ(s.drawn, this->Drawn()) << s.step;
        EXPECT_EQ(s.clicks, this->Clicks()) << s.step;
    }
    // The action comes after ButtonUp, which shows that the command runs on release and not on
    // press.
    EXPECT_EQ("ButtonDown button | ButtonUp button | Action button", listener->Heard());
}

TEST_F(GuiButtonTest, ReleasedOffTheButtonRunsNoActionUnlessItIsSticky)
{
    // Both passes reuse the same button, so the counter is reset and stickiness is set anew each
    // time.
    for (bool sticky : {false, true})
    {
        this->Tcl("set ::clicks 0");
        this->button->SetSticky(sticky);
        this->MoveMouse(0.15f, 0.15f);
        this->Press(0.15f, 0.15f);
        this->Frame(11.0);
        // The mouse leaves the button while it is still held down. A sticky button keeps its
        // pressed state and pressed brush; a plain one falls back to the default brush.
        this->MoveMouse(0.5f, 0.5f);
        this->Frame(12.0);
        EXPECT_EQ(sticky, this->button->IsPressed()) << sticky;
        EXPECT_EQ(sticky ? "tex:bp_32x16.png" : "tex:bn_32x16.png", this->Drawn()) << sticky;
        this->Release(0.5f, 0.5f);
        this->Frame(13.0);
        // Releasing the mouse off the button runs the command only in the sticky pass.
        EXPECT_EQ(sticky ? 1 : 0, this->Clicks()) << sticky;
        // In both passes the release ends the press.
        EXPECT_FALSE(this->button->IsPressed());
    }
}

TEST_F(GuiButtonTest, NoReactionWithoutTheWindowsFocusOrUnderAnotherModalWindow)
{
    // the window lost its focus
    this->window->OnLoseFocus();
    // Press and release come in the same frame, but without focus they raise the counter by
    // nothing and queue no sound.
    this->Press(0.15f, 0.15f);
    this->Release(0.15f, 0.15f);
    this->Frame(11.0);
    EXPECT_EQ(0, this->Clicks());
    EXPECT_EQ("", this->Sounds());

    // a modal window elsewhere on top: no highlight, no press, no action
    this->window->OnObtainFocus();
    // The modal window covers 0.6 to 0.9, nowhere near the button at 0.15, yet it still blocks the
    // button's highlight, press and action.
    nGuiWindow* modal = this->gui->NewWindow("nguiwindow", true);
    modal->SetRect(rectangle(0.6f, 0.6f, 0.9f, 0.9f));
    modal->SetModal(true);
    this->MoveMouse(0.15f, 0.15f);
    this->Frame(12.0);
    EXPECT_FALSE(this->button->IsHighlighted());
    this->Press(0.15f, 0.15f);
    this->Release(0.15f, 0.15f);
    this->Frame(13.0);
    EXPECT_EQ(0, this->Clicks());

    // the modal window's own button still works
    nGuiButton* own = this->NewButton("own", rectangle(0.1f, 0.1f, 0.2f, 0.2f), modal);
    modal->OnObtainFocus();
    this->MoveMouse(0.75f, 0.75f);
    this->Frame(14.0);
    EXPECT_TRUE(own->IsHighlighted());
    this->Press(0.75f, 0.75f);
    this->Release(0.75f, 0.75f);
    this->Frame(15.0);
    // The counter is shared and the earlier blocked clicks left it at zero, so a count of 1 is
    // this button's own action.
    EXPECT_EQ(1, this->Clicks());
}

TEST_F(GuiButtonTest, DisabledAndBlinkingBrushes)
{
    // Blinking starts at time 0.0 with a one-second period. So 20.25 lies in the first half of a
    // period and 20.75 in the second half.
    this->button->SetBlinking(true, 0.0);
    this->button->SetBlinkRate(1.0);
    // the second half of each blink period shows the highlight
    const struct
    {
        double time;
        bool enabled;
        const char* drawn;
    } cases[] = {
        {20.25, true, "tex:bn_32x16.png"},
        {20.75, true, "tex:bh_32x16.png"},
        {20.75, false, "tex:bd_32x16.png"},
    };
    for (const auto& c : cases)
    {
        // The enabled state is set before the time changes. The third case shows that the disabled
        // brush wins even in the highlighted half of the period.
        c.enabled ? this->button->Enable() : this->button->Disable();
        // No frame runs here; setting the time alone decides the blink phase that the next render
        // uses.
        this->gui->SetTime(c.time);
        EXPECT_EQ(c.drawn, this->Drawn()) << c.time << " " << c.enabled;
    }
}

TEST_F(GuiButtonTest, ABrushTheSkinsLackIsReportedOnceAndNotDrawn)
{
    // The texture exists from the start, but no brush refers to it until later in the test.
    this->WriteTexture("late_8x8.png", 8, 8);
    this->button->SetDefaultBrush("nosuch");
    // Two renders with the unknown brush draw nothing each time, yet the log reports the missing
    // brush only once.
    EXPECT_EQ("", this->Drawn());
    EXPECT_EQ("", this->Drawn());
    EXPECT_EQ(1, CountOf(this->log->text, "nGuiBrush: neither skin has a brush 'nosuch', it is not drawn\n"));
    // once the skin has it, it is drawn
    this->userSkin->AddBrush("nosuch", "tex:late_8x8.png", vector2(0.0f, 0.0f), vector2(8.0f, 8.0f),
                             vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // The same button draws the brush as soon as the skin gains it, with no need to set the brush
    // name again.
    EXPECT_EQ("tex:late_8x8.png", this->Drawn());
}

TEST_F(GuiButtonTest, ASkinBuiltOnlyByScriptDrawsALabelledButton)
{
    // Each skin brush is made from the texture prefix, its texture name and the postfix, so
    // "button" becomes "tex:ui/button_64x32.png".
    for (const char* file : {"ui/button_64x32.png", "ui/buttonlit_64x32.png", "ui/buttondown_64x32.png"})
    {
        this->WriteTexture(file, 64, 32);
    }
    // The "down" brush takes the lower 16 rows of its texture (starting at v 16), while the other
    // two brushes take the upper rows.
    this->Tcl(R"(
        set skin [/sys/servers/gui.newskin scripted]
        $skin.settextureprefix tex:ui/
        $skin.settexturepostfix _64x32.png
        $skin.setbuttontextcolor 1 1 0 1
        $skin.setbuttonfont GuiDefault
        $skin.beginbrushes
        $skin.addbrush normal button 0 0 64 16 1 1 1 1
        $skin.addbrush lit buttonlit 0 0 64 16 1 1 1 1
        $skin.addbrush down buttondown 0 16 64 16 1 1 1 1
        $skin.endbrushes
        $skin.setsound ButtonClick sound:scripted.wav
        $skin.setsoundvolume ButtonClick 0.5
        /sys/servers/gui.setskin $skin
    )");
    const std::string path = this->window->GetFullName().Get();
    // In setrect the values are left, right, top, bottom: the button and the label both cover x
    // from 0.3 to 0.5 and y from 0.3 to 0.4. The label takes its font and colour back from the
    // active skin's getters.
    this->Tcl("new nguibutton " + path + "/ok\n" + path + "/ok.setrect 0.3 0.5 0.3 0.4\n" + path +
              "/ok.setdefaultbrush normal\n" + path + "/ok.sethighlightbrush lit\n" + path +
              "/ok.setpressedbrush down\n" + path + "/ok.setcommand {incr ::clicks}\n" + "new nguitextlabel " +
              path + "/oklabel\n" + path + "/oklabel.setrect 0.3 0.5 0.3 0.4\n" + path + "/oklabel.settext OK\n" +
              path + "/oklabel.setfont [[/sys/servers/gui.getskin].getbuttonfont]\n" + path +
              "/oklabel.setcolor {*}[[/sys/servers/gui.getskin].getbuttontextcolor]");
    // The fixture's own button is hidden so that the render logs only the scripted button.
    this->button->Hide();

    this->Render();
    // With the mouse away from the button, only the normal brush is drawn.
    EXPECT_EQ(std::vector<std::string>{"DiffMap0 tex:ui/button_64x32.png"}, GuiLogLines("DiffMap0"));
    // The label's text rectangle is drawn 0.005 inside the button on each horizontal side, in the
    // skin's yellow button-text colour.
    EXPECT_EQ(std::vector<std::string>{"Text OK|1 1 0 1|0.305 0.3 0.495 0.4|36|GuiDefault"}, GuiLogLines("Text"));

    // The point (0.4, 0.35) lies inside the scripted button's rectangle.
    this->MoveMouse(0.4f, 0.35f);
    this->Frame(11.0);
    EXPECT_EQ("tex:ui/buttonlit_64x32.png", this->Drawn());
    this->Press(0.4f, 0.35f);
    this->Frame(12.0);
    // The click sound comes from the scripted skin, because setskin replaced the skin that held
    // "sound:click.wav".
    EXPECT_EQ("sound:scripted.wav", this->Sounds());
    EXPECT_EQ("tex:ui/buttondown_64x32.png", this->Drawn());
    this->Release(0.4f, 0.35f);
    this->Frame(13.0);
    EXPECT_EQ(1, this->Clicks());
    // The volume set by script comes back unchanged through the active skin.
    EXPECT_EQ("0.5", this->Tcl("[/sys/servers/gui.getskin].getsoundvolume ButtonClick"));
}
