//------------------------------------------------------------------------------
//  Text buttons, check buttons and check-button groups: press and release,
//  sticky buttons, focus and modal windows, toggling, one-on groups and
//  their commands, and how each is drawn.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguicheckbutton.h"
#include "gui/nguicheckbuttongroup.h"
#include "gui/nguilabel.h"
#include "gui/nguitextbutton.h"

// Each test starts with one window and a Tcl list that collects the names of the widgets whose
// command ran. A listener records the GUI events.
class GuiCheckButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        this->userSkin->SetSound("ButtonClick", "sound:click.wav");
        ASSERT_TRUE(nAudioServer3::Instance()->Open());
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->Tcl("set ::log {}");
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->gui->RegisterEventListener(this->listener);
    }

    // Every button gets the same four brushes, a text equal to its own name, and a command that
    // adds its name to ::log.
    template <class T> T* Button(const char* className, const std::string& path, const rectangle& r)
    {
        T* b = this->New<T>(className, std::string(this->window->GetFullName().Get()) + "/" + path, r);
        b->SetDefaultBrush("white");
        b->SetPressedBrush("pressed");
        b->SetHighlightBrush("highlight");
        b->SetDisabledBrush("disabled");
        b->SetText(b->GetName());
        b->SetCommand("lappend ::log [getname]");
        return b;
    }

    // Move, press and release all happen before a single frame, so one call makes one full click.
    void Click(float x, float y, double t)
    {
        this->MoveMouse(x, y);
        this->Press(x, y);
        this->Release(x, y);
        this->Frame(t);
    }

    std::string Log() { return this->Tcl("set ::log"); }

    /// the sounds started by the next audio frame
    size_t Sounds()
    {
        GuiLog().clear();
        nAudioServer3::Instance()->BeginScene(this->gui->GetTime());
        nAudioServer3::Instance()->EndScene();
        return GuiLogLines("StartSound").size();
    }

    /// the brush texture's uv left edge tells the brushes of the fixture apart
    std::string DrawnBrush()
    {
        this->Render();
        if (this->Draws().empty())
        {
            return "none";
        }
        // The brushes lie 16 texels apart in a 256-texel texture, so the left edge in texels
        // divided by 16 picks the name: u = 0.125 gives 32 texels and index 2, which is "pressed".
        const float u = DrawnUv(this->Draws()[0], 0).v0.x * 256.0f;
        const char* names[] = {"white", "red", "pressed", "highlight", "disabled"};
        return names[int(u / 16.0f)];
    }

    nGuiWindow* window = nullptr;
    nGuiTestListener* listener = nullptr;
};

TEST_F(GuiCheckButtonTest, TextButtonPressAndReleaseRunTheAction)
{
    nGuiTextButton* ok = this->Button<nGuiTextButton>("nguitextbutton", "ok", rectangle(0.1f, 0.1f, 0.3f, 0.15f));
    EXPECT_EQ("white", this->DrawnBrush());
    this->MoveMouse(0.2f, 0.12f);
    this->Press(0.2f, 0.12f);
    this->Frame(11.0);
    EXPECT_EQ(1u, this->Sounds());
    EXPECT_EQ("pressed", this->DrawnBrush());
    // the text shifts while pressed
    EXPECT_EQ((std::vector<std::string>{"Text ok|1 1 1 1|0.1065 0.1015 0.2965 0.1515|36|GuiDefault"}),
              GuiLogLines("Text"));
    // Disable and Enable happen while the mouse is still held down, and the release that follows
    // still runs the action.
    ok->Disable();
    EXPECT_EQ("disabled", this->DrawnBrush()) << "disabled wins over pressed";
    ok->Enable();
    this->Release(0.2f, 0.12f);
    this->Frame(12.0);
    EXPECT_EQ("ok", this->Log());
    // After the release the mouse is still over the button, so the highlight brush is drawn.
    EXPECT_EQ("highlight", this->DrawnBrush());

    // pressed, moved off, released: no action, unless the button is sticky
    for (bool sticky : {false, true})
    {
        this->Tcl("set ::log {}");
        ok->SetSticky(sticky);
        this->MoveMouse(0.2f, 0.12f);
        this->Press(0.2f, 0.12f);
        this->Frame(13.0);
        this->MoveMouse(0.8f, 0.8f);
        this->Frame(14.0);
        this->Release(0.8f, 0.8f);
        this->Frame(15.0);
        EXPECT_EQ(sticky ? "ok" : "", this->Log()) << sticky;
    }
}

TEST_F(GuiCheckButtonTest, ButtonsIgnoreTheMouseWithoutFocusOrUnderAModalWindowOfAnotherOwner)
{
    nGuiTextButton* ok = this->Button<nGuiTextButton>("nguitextbutton", "ok", rectangle(0.1f, 0.1f, 0.3f, 0.15f));
    nGuiCheckButton* box = this->Button<nGuiCheckButton>("nguicheckbutton", "box", rectangle(0.1f, 0.2f, 0.3f, 0.25f));

    // no focus: the text button ignores the press and does not take it
    this->window->OnLoseFocus();
    // A text button without focus turns down the press and reports it as not handled.
    EXPECT_FALSE(ok->OnButtonDown(vector2(0.2f, 0.12f)));
    // the check button does not ask for the focus
    this->MoveMouse(0.2f, 0.22f);
    this->Frame(11.0);
    // The check button handles the press even without focus, and the press turns it on.
    EXPECT_TRUE(box->OnButtonDown(vector2(0.2f, 0.22f)));
    EXPECT_TRUE(box->GetState());

    // a modal window elsewhere on top: neither highlights nor reacts
    this->window->OnObtainFocus();
    nGuiWindow* modal = this->gui->NewWindow("nguiwindow", true);
    modal->SetRect(rectangle(0.6f, 0.6f, 0.9f, 0.9f));
    modal->SetModal(true);
    this->Tcl("set ::log {}");
    this->MoveMouse(0.2f, 0.12f);
    this->Frame(12.0);
    EXPECT_FALSE(ok->IsHover());
    this->MoveMouse(0.2f, 0.22f);
    this->Frame(13.0);
    EXPECT_FALSE(box->GetMouseOver());
    // With the modal window up, clicks on both buttons run no command, and the check button keeps
    // the on state from before.
    this->Click(0.2f, 0.22f, 14.0);
    this->Click(0.2f, 0.12f, 15.0);
    EXPECT_EQ("", this->Log());
    EXPECT_TRUE(box->GetState());
}

TEST_F(GuiCheckButtonTest, ACheckButtonTogglesOnEachClick)
{
    nGuiCheckButton* box = this->Button<nGuiCheckButton>("nguicheckbutton", "box", rectangle(0.1f, 0.2f, 0.3f, 0.25f));
    this->listener->only = "box";
    const std::string path = box->GetFullName().Get();
    for (int i = 0; i < 3; i++)
    {
        // Each click flips the state: on after the first click, off after the second, on after the
        // third, and each click plays the sound once.
        this->Click(0.2f, 0.22f, 11.0 + i);
        EXPECT_EQ(i % 2 == 0, box->GetState()) << i;
        EXPECT_EQ(1u, this->Sounds()) << i;
    }
    EXPECT_EQ("box box box", this->Log());
    // the action comes before the ButtonDown event
    EXPECT_EQ("Action box", this->listener->heard[0]);
    EXPECT_EQ("ButtonDown box", this->listener->heard[1]);

    // on: the pressed look; the commands set and get without an action
    EXPECT_EQ("true", this->Tcl(path + ".getstate"));
    EXPECT_EQ("pressed", this->DrawnBrush());
    this->Tcl(path + ".setstate false");
    EXPECT_EQ("false", this->Tcl(path + ".getstate"));
    EXPECT_EQ("box box box", this->Log());
    // Once the button is off and the mouse has left it, neither the pressed brush nor the
    // highlight is drawn.
    this->MoveMouse(0.8f, 0.8f);
    this->Frame(20.0);
    EXPECT_EQ("white", this->DrawnBrush());
}

TEST_F(GuiCheckButtonTest, AGroupKeepsExactlyTheClickedButtonOn)
{
    const std::string g = std::string(this->window->GetFullName().Get()) + "/group";
    nGuiCheckButtonGroup* group =
        this->New<nGuiCheckButtonGroup>("nguicheckbuttongroup", g, rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    group->SetCommand("lappend ::log group");
    nGuiCheckButton* buttons[3];
    for (int i = 0; i < 3; i++)
    {
        // The buttons start at y = 0.1, 0.2 and 0.3, so the point 0.22 hits b1 and the point 0.32
        // hits b2.
        const float y = 0.1f + 0.1f * float(i);
        buttons[i] = this->Button<nGuiCheckButton>("nguicheckbutton", "group/b" + std::to_string(i),
                                                   rectangle(0.1f, y, 0.3f, y + 0.05f));
    }
    // a child that is no check button is passed over
    this->New<nGuiLabel>("nguilabel", g + "/picture", rectangle(0.5f, 0.5f, 0.6f, 0.6f));
    // -1 means that no button is on.
    EXPECT_EQ("-1", this->Tcl(g + ".getonbuttonindex"));

    this->Click(0.2f, 0.22f, 11.0);
    // The clicked button's command runs before the group's command.
    EXPECT_EQ("b1 group", this->Log());
    EXPECT_EQ("1", this->Tcl(g + ".getonbuttonindex"));
    // clicked again it stays on, without a sound
    this->Click(0.2f, 0.22f, 12.0);
    EXPECT_TRUE(buttons[1]->GetState());
    EXPECT_EQ(0u, this->Sounds());
    // Turning b2 on turns b1 off, so exactly one button stays on.
    this->Click(0.2f, 0.32f, 13.0);
    EXPECT_FALSE(buttons[1]->GetState());
    EXPECT_TRUE(buttons[2]->GetState());
    EXPECT_TRUE(group->Inside(vector2(0.2f, 0.12f)));
    EXPECT_FALSE(group->Inside(vector2(0.8f, 0.8f)));

    this->Tcl(g + ".setonbuttonindex 0");
    EXPECT_EQ("0", this->Tcl(g + ".getonbuttonindex"));
    // Two buttons are on at once here, because b2 was set directly without going through the
    // group.
    buttons[2]->SetState(true);
    EXPECT_EQ(0, group->GetOnButtonIndex()) << "the first that is on";
    // a check-button command sent to the group touches only the group
    this->Tcl(g + ".setstate true");
    EXPECT_EQ(0, group->GetOnButtonIndex());

    // Only the three check buttons count, since the label is skipped, so 3 is out of range. The
    // setter also rejects -1, the value the getter uses for no button.
    EXPECT_OSTREL_FATAL(group->SetOnButtonIndex(3), "nGuiCheckButtonGroup: invalid check button index 3!");
    EXPECT_OSTREL_FATAL(group->SetOnButtonIndex(-1), "nGuiCheckButtonGroup: invalid check button index -1!");
}
