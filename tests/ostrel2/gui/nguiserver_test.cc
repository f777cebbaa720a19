//------------------------------------------------------------------------------
//  GUI server: opening and closing, root windows, windows, fonts, the
//  system GUI toggle, input dispatch, the tooltip, listeners, commands.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "file/nfileserver2.h"
#include "gfx2/nfont2.h"
#include "gfx2/nfontdesc.h"
#include "gui/nguilabel.h"
#include "gui/nguimousecursor.h"
#include "gui/nguitextlabel.h"
#include "input/nkey.h"
#include "resource/nresourceserver.h"
#include "script/nscriptserver.h"

namespace
{
// The four corners as space-separated numbers, so a clamped rectangle can be compared as one
// string.
std::string RectText(const rectangle& r)
{
    return Num(r.v0.x) + " " + Num(r.v0.y) + " " + Num(r.v1.x) + " " + Num(r.v1.y);
}

nFont2* FindFont(const char* name)
{
    // Fonts are looked up by name among the resource server's font resources.
    return static_cast<nFont2*>(nResourceServer::Instance()->FindResource(nString(name), nResource::Font));
}
}

TEST_F(GuiTest, OpenBuildsInTheSystemGuiAndEndsInTheUserGui)
{
    // The fixture's server is closed first so that Open runs again with the procedure defined
    // below.
    this->gui->Close();
    // the open procedure runs in the system GUI and builds a skin through
    // the server's commands
    this->Tcl("proc OnGuiServerOpen {} {\n"
              "  global openRoot\n"
              "  set openRoot [/sys/servers/gui.getrootwindow]\n"
              "  set s [/sys/servers/gui.newskin scripted]\n"
              "  $s.addbrush b tex:t_32x32.png 0 0 8 8 1 1 1 1\n"
              "  /sys/servers/gui.setskin $s\n"
              "}");
    ASSERT_TRUE(this->gui->Open());
    // The open procedure ran while the system root window was current.
    EXPECT_EQ("SystemRootWindow", this->Tcl("set openRoot"));
    // After Open the user root window is current and shown, while the system root stays hidden.
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
    EXPECT_EQ(this->UserRoot(), this->gui->GetRootWindowPointer());
    EXPECT_TRUE(this->UserRoot()->IsShown());
    nGuiWindow* systemRoot = static_cast<nGuiWindow*>(this->ks->Lookup("/res/gui/SystemRootWindow"));
    ASSERT_NE(nullptr, systemRoot);
    EXPECT_FALSE(systemRoot->IsShown());
    // A skin made by newskin with the name "scripted" is placed under /sys/share/rsrc/skins.
    EXPECT_EQ("/sys/share/rsrc/skins/scripted", this->Tcl("/sys/servers/gui.getskin"));
    EXPECT_TRUE(this->gui->HasBrush("b"));

    // the two GUI fonts
    const struct
    {
        const char* name;
        int height;
    } fonts[] = {{"GuiDefault", 16}, {"GuiSmall", 14}};
    for (const auto& f : fonts)
    {
        nFont2* font = FindFont(f.name);
        ASSERT_NE(nullptr, font) << f.name;
        EXPECT_EQ(f.height, font->GetFontDesc().GetHeight());
        EXPECT_EQ(nFontDesc::Normal, font->GetFontDesc().GetWeight());
        EXPECT_FALSE(font->GetFontDesc().GetAntiAliased());
        EXPECT_STREQ("Arial", font->GetFontDesc().GetTypeFace().Get());
    }

    // closing lets go of the root windows, the skins and the shader
    this->gui->Close();
    // Close removes both root windows, the whole skins directory and the GUI shader, and leaves no
    // root window name.
    EXPECT_EQ(nullptr, this->ks->Lookup("/res/gui/UserRootWindow"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/res/gui/SystemRootWindow"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/rsrc/skins"));
    EXPECT_EQ(nullptr, this->gfx->GetShader());
    EXPECT_EQ(nullptr, this->gui->GetRootWindow());
}

TEST_F(GuiTest, AFailingOpenOrCloseProcedureIsFatal)
{
    nScriptServer* script = static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script"));
    // With fail-on-error off, the Tcl error comes back to Open, which turns it into the fatal
    // message checked below.
    script->SetFailOnError(false);
    this->gui->Close();
    const struct
    {
        const char* body;
        const char* message;
    } cases[] = {
        {"error {}", "OnGuiServerOpenFailed: Unknown error"},
        {"error {no skin file}", "OnGuiServerOpenFailed: no skin file"},
    };
    for (const auto& c : cases)
    {
        this->Tcl(std::string("proc OnGuiServerOpen {} {") + c.body + "}");
        EXPECT_OSTREL_FATAL(this->gui->Open(), c.message);
    }
    // An empty open procedure lets Open succeed again.
    this->Tcl("proc OnGuiServerOpen {} {}");
    ASSERT_TRUE(this->gui->Open());
    this->Tcl("proc OnGuiServerClose {} { error {still busy} }");
    EXPECT_OSTREL_FATAL(this->gui->Close(), "OnGuiServerCloseFailed: still busy");
    // An empty close procedure lets the fixture close the server at teardown.
    this->Tcl("proc OnGuiServerClose {} {}");
}

TEST_F(GuiTest, NewWindowsCountUpAndComeToTheFront)
{
    // New windows are named window<n> from a counter, placed under the user root window, and given
    // the focus.
    nGuiWindow* first = this->gui->NewWindow("nguiwindow", true);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("window0", first->GetName());
    EXPECT_EQ(this->UserRoot(), first->GetParent());
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(first->HasFocus());

    nGuiWindow* second = this->gui->NewWindow("nguiwindow", true);
    EXPECT_STREQ("window1", second->GetName());
    // The newest window is the topmost one and takes the focus from the first.
    EXPECT_EQ(second, this->UserRoot()->GetTopMostWindow());
    EXPECT_TRUE(second->HasFocus());
    EXPECT_FALSE(first->HasFocus());

    // a closed window goes at the next trigger; its number is not reused
    first->SetDismissed(true);
    // The dismissed window is only removed during the next frame.
    this->Frame(10.0);
    EXPECT_EQ(nullptr, this->ks->Lookup("/res/gui/UserRootWindow/window0"));
    nGuiWindow* hidden = this->gui->NewWindow("nguiwindow", false);
    // The counter goes on from 2 although window0 is gone.
    EXPECT_STREQ("window2", hidden->GetName());
    EXPECT_FALSE(hidden->IsShown());
    EXPECT_EQ(second, this->UserRoot()->GetTopMostWindow());

    // a class that makes no window gives no window
    EXPECT_EQ(nullptr, this->gui->NewWindow("nguilabel", true));
    EXPECT_NE(std::string::npos, this->log->text.find("class 'nguilabel' makes no window"));
    // The object the wrong class made is not left behind under the next window name.
    EXPECT_EQ(nullptr, this->ks->Lookup("/res/gui/UserRootWindow/window3"));
    EXPECT_EQ(nullptr, this->gui->NewWindow("nosuchclass", true));

    // Without a start window the search begins at the first matching window; with one, it looks
    // only at the windows after it, so after the last match it finds nothing.
    EXPECT_EQ(second, this->gui->FindWindowByClass("nguiwindow", nullptr));
    EXPECT_EQ(hidden, this->gui->FindWindowByClass("nguiwindow", second));
    EXPECT_EQ(nullptr, this->gui->FindWindowByClass("nguiwindow", hidden));
}

TEST_F(GuiTest, ClampRectToScreenKeepsTheSize)
{
    // Each case moves the rectangle back onto the unit screen without changing its size; e.g.
    // (-0.1, 0.2, 0.3, 0.4) moves right by 0.1 to (0, 0.2, 0.4, 0.4).
    const struct
    {
        rectangle in;
        const char* out;
    } cases[] = {
        {rectangle(-0.1f, 0.2f, 0.3f, 0.4f), "0 0.2 0.4 0.4"},
        {rectangle(0.8f, 0.2f, 1.1f, 0.4f), "0.7 0.2 1 0.4"},
        {rectangle(0.2f, -0.25f, 0.4f, 0.25f), "0.2 0 0.4 0.5"},
        {rectangle(0.2f, 0.9f, 0.4f, 1.2f), "0.2 0.7 0.4 1"},
        {rectangle(0.1f, 0.1f, 0.5f, 0.5f), "0.1 0.1 0.5 0.5"},
        // larger than the screen: moved, not shrunk
        {rectangle(-0.5f, 0.0f, 1.5f, 1.0f), "0 0 2 1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.out, RectText(nGuiServer::ClampRectToScreen(c.in))) << RectText(c.in);
    }
}

TEST_F(GuiTest, WithoutARootWindowNothingHappens)
{
    // A listener that covers the whole screen and is registered with the server, so it would hear
    // any input that got through.
    nGuiTestListener* w = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/UserRootWindow/w",
                                                      rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    this->gui->RegisterEventListener(w);
    // An empty name clears the root window, and the script query then returns an empty string.
    this->Tcl("/sys/servers/gui.setrootwindow {}");
    EXPECT_EQ(nullptr, this->gui->GetRootWindow());
    EXPECT_EQ("", this->Tcl("/sys/servers/gui.getrootwindow"));
    this->MoveMouse(0.5f, 0.5f);
    this->Press(0.5f, 0.5f);
    this->Frame(11.0);
    this->Render();
    // Without a root window, input, frames and rendering draw nothing and dispatch nothing.
    EXPECT_TRUE(GuiLog().empty());
    EXPECT_TRUE(w->heard.empty());
    EXPECT_FALSE(this->gui->IsMouseOverGui());

    // Setting a root window by a name that does not exist is fatal.
    EXPECT_OSTREL_FATAL(this->gui->SetRootWindow("nosuch"), "nGuiServer: window 'nosuch' not found!");
    // Restoring the user root by name through the script command brings back the same window.
    this->Tcl("/sys/servers/gui.setrootwindow UserRootWindow");
    EXPECT_EQ(this->UserRoot(), this->gui->GetRootWindowPointer());
}

TEST_F(GuiTest, OnlyTheDefaultKeyboardAndMouseReachTheGui)
{
    nGuiTestListener* w = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/UserRootWindow/w",
                                                      rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    this->gui->RegisterEventListener(w);
    w->only = "w";
    // Only keyboard 0 and the absolute mouse reach the listener: a second keyboard, the relative
    // mouse, mouse button 2 and axis moves are dropped, and button 1 arrives as the right button.
    const struct
    {
        nInputEvent::Type type;
        int device;
        int key;
        const char* heard;
    } cases[] = {
        {nInputEvent::KeyDown, nInputEvent::Keyboard, N_KEY_A, "KeyDown w"},
        {nInputEvent::KeyDown, nInputEvent::Keyboard | 1, N_KEY_A, ""},
        {nInputEvent::KeyUp, nInputEvent::Keyboard, N_KEY_A, "KeyUp w"},
        {nInputEvent::Char, nInputEvent::Keyboard, 'a', "Char w"},
        {nInputEvent::ButtonDown, nInputEvent::Mouse, 0, "ButtonDown w"},
        {nInputEvent::ButtonDown, nInputEvent::RelMouse, 0, ""},
        {nInputEvent::ButtonDown, nInputEvent::Mouse, 2, ""},
        {nInputEvent::ButtonUp, nInputEvent::Mouse, 0, "ButtonUp w"},
        {nInputEvent::ButtonDown, nInputEvent::Mouse, 1, "RButtonDown w"},
        {nInputEvent::ButtonUp, nInputEvent::Mouse, 1, "RButtonUp w"},
        {nInputEvent::AxisMove, nInputEvent::Mouse, 0, ""},
    };
    // Each case runs in a new frame one time unit later.
    double t = 20.0;
    for (const auto& c : cases)
    {
        w->heard.clear();
        this->Link(c.type, c.device, c.key, 0.5f, 0.5f);
        this->Frame(t += 1.0);
        EXPECT_EQ(c.heard, w->Heard()) << int(c.type) << " " << c.device << " " << c.key;
    }
    // the mouse position follows the mouse's own events only
    this->Link(nInputEvent::MouseMove, nInputEvent::RelMouse, 0, 0.9f, 0.9f);
    this->MoveMouse(0.25f, 0.75f);
    this->Frame(t += 1.0);
    EXPECT_EQ(0.25f, this->gui->GetMousePos().x);
    EXPECT_EQ(0.75f, this->gui->GetMousePos().y);
}

TEST_F(GuiTest, AQuickSecondClickTheWindowReportsAsDoubleClickIsAPress)
{
    nGuiTestListener* w = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/UserRootWindow/w",
                                                      rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    this->gui->RegisterEventListener(w);
    w->only = "w";
    this->Press(0.5f, 0.5f);
    this->Release(0.5f, 0.5f);
    this->Frame(20.0);
    // The double click arrives in place of the second press, and the window reports it as a
    // ButtonDown followed by DoubleClick.
    this->Link(nInputEvent::ButtonDoubleClick, nInputEvent::Mouse, 0, 0.5f, 0.5f);
    this->Release(0.5f, 0.5f);
    this->Frame(20.1);
    EXPECT_EQ("ButtonDown w | ButtonUp w | ButtonDown w | DoubleClick w | ButtonUp w", w->Heard());
}

TEST_F(GuiTest, TheMouseIsOverTheGuiOverAShownChildOrUnderAModalWindow)
{
    // The panel covers the bottom fifth of the screen, so y 0.9 is over it and y 0.5 is not.
    nGuiWidget* panel = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/panel",
                                              rectangle(0.0f, 0.8f, 1.0f, 1.0f));
    const struct
    {
        float x, y;
        bool over;
    } cases[] = {{0.5f, 0.9f, true}, {0.5f, 0.5f, false}};
    for (const auto& c : cases)
    {
        this->MoveMouse(c.x, c.y);
        this->Frame(20.0);
        EXPECT_EQ(c.over, this->gui->IsMouseOverGui()) << c.x << " " << c.y;
    }
    // A hidden panel no longer counts, even with the mouse over its rectangle.
    panel->Hide();
    this->MoveMouse(0.5f, 0.9f);
    this->Frame(21.0);
    EXPECT_FALSE(this->gui->IsMouseOverGui());

    nGuiWindow* dialog = this->gui->NewWindow("nguiwindow", true);
    dialog->SetRect(rectangle(0.4f, 0.4f, 0.6f, 0.6f));
    // The dialog sits in the middle of the screen, away from the mouse at (0.5, 0.9).
    EXPECT_FALSE(this->gui->IsMouseOverGui());
    dialog->SetModal(true);
    // A modal window counts as covering the mouse wherever it is.
    EXPECT_TRUE(this->gui->IsMouseOverGui());
}

TEST_F(GuiTest, ToggleSystemGuiTwiceRestoresRootWindowSkinAndCursor)
{
    // A custom cursor is set first so that the second toggle can be seen to restore it.
    this->gfx->SetCursorVisibility(nGfxServer2::Custom);
    this->gui->ToggleSystemGui();
    EXPECT_TRUE(this->gui->IsSystemGuiActive());
    EXPECT_STREQ("SystemRootWindow", this->gui->GetRootWindow());
    EXPECT_TRUE(this->gui->GetRootWindowPointer()->IsShown());
    EXPECT_EQ(this->systemSkin, this->gui->GetSkin());
    // While the system GUI is active, the system skin and the system cursor are in use.
    EXPECT_EQ(nGfxServer2::System, this->gfx->GetCursorVisibility());

    // The second toggle goes through the script command and brings back the user root, the user
    // skin and the custom cursor.
    this->Tcl("/sys/servers/gui.togglesystemgui");
    EXPECT_FALSE(this->gui->IsSystemGuiActive());
    EXPECT_STREQ("UserRootWindow", this->gui->GetRootWindow());
    EXPECT_EQ(this->userSkin, this->gui->GetSkin());
    EXPECT_EQ(nGfxServer2::Custom, this->gfx->GetCursorVisibility());
}

TEST_F(GuiTest, TheTooltipShowsFromTheSecondCallAndHidesInAFrameWithout)
{
    // The tooltip is the text label at /res/gui/Tooltip.
    nGuiTextLabel* tip = this->New<nGuiTextLabel>("nguitextlabel", "/res/gui/Tooltip",
                                                  rectangle(0.1f, 0.1f, 0.3f, 0.15f));
    const vector4 black(0.0f, 0.0f, 0.0f, 1.0f);
    // the first call only finds and hides it
    this->gui->ShowToolTip("Fire", black);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_STREQ("", tip->GetText());

    this->gui->ShowToolTip("Fire", black);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_STREQ("Fire", tip->GetText());
    EXPECT_TRUE(black.IsEqual(tip->GetColor(), 0.0f));
    // the same text keeps its colour
    this->gui->ShowToolTip("Fire", vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(black.IsEqual(tip->GetColor(), 0.0f));

    this->Render();
    EXPECT_TRUE(tip->IsShown());
    // The first render draws the tooltip text once.
    EXPECT_EQ(1u, GuiLogLines("Text Fire|").size());
    this->Render();
    // A second render with no ShowToolTip call since the last one hides the tooltip and draws no
    // text.
    EXPECT_FALSE(tip->IsShown());
    EXPECT_TRUE(GuiLogLines("Text").empty());
}

TEST_F(GuiTest, ListenersHearEventsInOrderUntilTheyGo)
{
    nGuiWidget* root = this->UserRoot();
    // The listeners live outside the root window's tree and hear events only through registration.
    nGuiTestListener* a = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/a", rectangle());
    nGuiTestListener* b = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/b", rectangle());
    this->gui->RegisterEventListener(a);
    this->gui->RegisterEventListener(b);
    // Registering the same listener twice keeps a single entry.
    this->gui->RegisterEventListener(a);
    EXPECT_EQ(2, this->gui->GetNumEventListeners());

    std::vector<std::string> order;
    this->gui->PutEvent(nGuiEvent(root, nGuiEvent::Action));
    EXPECT_EQ("Action UserRootWindow", a->Heard());
    EXPECT_EQ("Action UserRootWindow", b->Heard());

    // a listener destroyed while registered is skipped, then dropped
    a->Release();
    this->gui->PutEvent(nGuiEvent(root, nGuiEvent::Show));
    EXPECT_EQ("Action UserRootWindow | Show UserRootWindow", b->Heard());
    // The dead listener is still counted until the next frame drops it.
    EXPECT_EQ(2, this->gui->GetNumEventListeners());
    this->Frame(20.0);
    EXPECT_EQ(1, this->gui->GetNumEventListeners());

    // Once unregistered, b hears nothing more at once, but its entry is only removed at the next
    // frame.
    this->gui->UnregisterEventListener(b);
    this->gui->PutEvent(nGuiEvent(root, nGuiEvent::Show));
    EXPECT_EQ(2u, b->heard.size());
    this->Frame(21.0);
    EXPECT_EQ(0, this->gui->GetNumEventListeners());
}

TEST_F(GuiTest, PutEventNamesTypesExactly)
{
    nGuiTestListener* a = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/a", rectangle());
    this->gui->RegisterEventListener(a);
    // Type names must match exactly, case included; any other name, the empty one too, arrives as
    // Invalid.
    const struct
    {
        const char* name;
        const char* heard;
    } cases[] = {
        {"ButtonDown", "ButtonDown a"},        {"DragBoxUpdated", "DragBoxUpdated a"},
        {"SliderChanged", "SliderChanged a"}, {"buttondown", "Invalid a"},
        {"NoSuchEvent", "Invalid a"},          {"", "Invalid a"},
    };
    for (const auto& c : cases)
    {
        a->heard.clear();
        // The braces pass the name to the script as one argument, even when it is empty.
        this->Tcl(std::string("/sys/servers/gui.putevent /res/gui/a {") + c.name + "}");
        EXPECT_EQ(c.heard, a->Heard()) << c.name;
    }
}

TEST_F(GuiTest, RunCommandRunsOnTheWidget)
{
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/w", rectangle());
    nRoot* cwd = this->ks->GetCwd();
    // RunCommand runs the command with the widget as the current object and returns true when it
    // succeeds.
    EXPECT_TRUE(this->gui->RunCommand(w, "settooltip {from the command}"));
    EXPECT_STREQ("from the command", w->GetTooltip());
    // The current object is restored afterwards.
    EXPECT_EQ(cwd, this->ks->GetCwd());
    // An empty command reports failure.
    EXPECT_FALSE(this->gui->RunCommand(w, ""));
    EXPECT_EQ("true", this->Tcl("/sys/servers/gui.runcommand /res/gui/UserRootWindow/w {hide}"));
    EXPECT_FALSE(w->IsShown());

    // a command may not delete the widget it runs on
    this->gui->RunCommand(w, "delete /res/gui/UserRootWindow/w");
    EXPECT_EQ(w, this->ks->Lookup("/res/gui/UserRootWindow/w"));
}

// the command runs deep inside the window's own button handling: the window
// must outlive the dispatch, and be gone after it
TEST_F(GuiTest, AWidgetCommandMayCloseItsOwnWindowDuringTheDispatch)
{
    const std::string dialogPath = "/res/gui/UserRootWindow/dialog";
    // Each case deletes the dialog from inside its own button's command: from the press, twice in
    // one command, or from the frame command.
    const struct
    {
        const char* what;
        const char* command;
        bool viaFrame;
    } cases[] = {
        {"a press", "delete /res/gui/UserRootWindow/dialog", false},
        {"deleted twice", "delete /res/gui/UserRootWindow/dialog; delete /res/gui/UserRootWindow/dialog", false},
        {"the frame command", "delete /res/gui/UserRootWindow/dialog", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new dialog is made at the same path in each round, since the last round removed the
        // previous one.
        nGuiWindow* dialog = this->New<nGuiWindow>("nguiwindow", dialogPath, rectangle(0.2f, 0.2f, 0.6f, 0.6f));
        dialog->Show();
        nGuiTestButton* ok =
            this->New<nGuiTestButton>("nguitestbutton", dialogPath + "/ok", rectangle(0.0f, 0.0f, 0.5f, 0.5f));
        ok->Show();
        nGuiTestListener* listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener", rectangle());
        this->gui->RegisterEventListener(listener);
        // A frame command runs during the next frame; a button-down command runs when the press,
        // queued before the frame, is dispatched in it.
        if (c.viaFrame)
        {
            ok->SetFrameCommand(c.command);
        }
        else
        {
            ok->SetButtonDownCommand(c.command);
            this->Press(0.3f, 0.3f);
            this->Release(0.3f, 0.3f);
        }
        // The log is cleared so that only this frame's messages are searched for "not deleted".
        this->log->text.clear();
        this->Frame(20.0);
        EXPECT_EQ(nullptr, this->ks->Lookup(dialogPath.c_str()));
        EXPECT_EQ(std::string::npos, this->log->text.find("not deleted")) << this->log->text;
        if (!c.viaFrame)
        {
            // Both the press and the release reach the button and its dialog before the dialog is
            // removed.
            EXPECT_EQ("ButtonDown ok | ButtonDown dialog | ButtonUp dialog | ButtonUp ok", listener->Heard())
                << "the press and the release reach the window before it goes";
        }
        // The listener is taken away each round so the next round can make a new one at the same
        // path.
        this->gui->UnregisterEventListener(listener);
        listener->Release();
    }

    // outside a dispatch the command is refused as before
    nGuiWidget* w = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/w", rectangle());
    this->gui->RunCommand(w, "delete /res/gui/UserRootWindow/w");
    EXPECT_EQ(w, this->ks->Lookup("/res/gui/UserRootWindow/w"));
}

TEST_F(GuiTest, FontsAreReplacedByName)
{
    // The "fonts" assign points to a fresh directory, so the custom font's file name can be
    // resolved.
    nFileServer2::Instance()->SetAssign("fonts", (this->world.MakeDir("fonts") + "/").c_str());
    this->gui->AddCustomFont("Hud", "fonts:hud.ttf", "Hud Sans", 20, true, true, false);
    nFont2* font = FindFont("Hud");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(nFontDesc::Bold, font->GetFontDesc().GetWeight());
    EXPECT_TRUE(font->GetFontDesc().GetAntiAliased());
    EXPECT_STREQ("fonts:hud.ttf", font->GetFontDesc().GetFilename().Get());
    // The custom font is loaded here, so the replacement below can be seen to unload it.
    ASSERT_TRUE(font->Load());

    // the same name: a new description, loaded again on next use
    this->Tcl("/sys/servers/gui.addsystemfont Hud Arial 12 false false true");
    // The same font object is kept; only its description changes and it is unloaded.
    EXPECT_EQ(font, FindFont("Hud"));
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(12, font->GetFontDesc().GetHeight());
    EXPECT_TRUE(font->GetFontDesc().GetUnderline());
    EXPECT_FALSE(font->GetFontDesc().GetAntiAliased());
}

TEST_F(GuiTest, SkinSoundsPlayByName)
{
    nAudioServer3* audio = nAudioServer3::Instance();
    // The audio server is opened for this test and closed at its end.
    ASSERT_TRUE(audio->Open());
    this->userSkin->SetSound("ButtonClick", "sound:click.wav");
    this->userSkin->SetSound("Close", "sound:close.wav");
    audio->BeginScene(1.0);
    this->gui->PlaySound("ButtonClick");
    // A name the skin has no sound for plays nothing.
    this->gui->PlaySound("NoSuchSound");
    audio->EndScene();
    EXPECT_EQ(std::vector<std::string>{"StartSound sound:click.wav"}, GuiLog());

    // a click handled before the audio frame sounds when the frame begins,
    // once however often it came
    GuiLog().clear();
    this->gui->PlaySound("Close");
    this->gui->PlaySound("ButtonClick");
    this->gui->PlaySound("Close");
    EXPECT_TRUE(GuiLog().empty());
    audio->BeginScene(2.0);
    // Queued sounds start in the order first asked for, each once however often it was asked for.
    EXPECT_EQ((std::vector<std::string>{"StartSound sound:close.wav", "StartSound sound:click.wav"}), GuiLog());
    audio->EndScene();
    audio->BeginScene(3.0);
    audio->EndScene();
    EXPECT_EQ(2u, GuiLog().size()) << "a queued sound starts once";

    // what waits when the server closes is dropped
    this->gui->PlaySound("Close");
    audio->Close();
    ASSERT_TRUE(audio->Open());
    audio->BeginScene(4.0);
    audio->EndScene();
    EXPECT_EQ(2u, GuiLog().size());
    audio->Close();
}

TEST_F(GuiTest, TheMouseCursorWidgetIsFoundShownAndFollowsTheMouse)
{
    EXPECT_EQ(nullptr, this->gui->GetMouseCursor());
    // a widget of that name that is no mouse cursor is not taken
    nGuiLabel* label = this->New<nGuiLabel>("nguilabel", "/res/gui/GuiMouseCursor", rectangle(0.2f, 0.2f, 0.4f, 0.4f));
    // A widget at the cursor's path that is not a mouse cursor is not used as one.
    EXPECT_EQ(nullptr, this->gui->GetMouseCursor());
    // The label is released so the path is free for the real cursor.
    label->Release();

    nGuiMouseCursor* cursor =
        this->New<nGuiMouseCursor>("nguimousecursor", "/res/gui/GuiMouseCursor", rectangle(0.2f, 0.2f, 0.4f, 0.4f));
    // A fixed size of 0.1 makes the cursor's rectangle run from the mouse position to 0.1 beyond
    // it on both axes.
    cursor->SetFixedSize(vector2(0.1f, 0.1f));
    cursor->Hide();
    EXPECT_EQ(cursor, this->gui->GetMouseCursor());
    // Finding the cursor also shows it, although it was hidden just before.
    EXPECT_TRUE(cursor->IsShown());
    // outside the root window's tree, it hears the moves from the server
    // and is never under the mouse itself
    const struct
    {
        float x, y;
    } moves[] = {{0.3f, 0.3f}, {0.9f, 0.3f}};
    double t = 20.0;
    for (const auto& m : moves)
    {
        this->MoveMouse(m.x, m.y);
        this->Frame(t += 1.0);
        EXPECT_TRUE(RectNear(rectangle(m.x, m.y, m.x + 0.1f, m.y + 0.1f), cursor->GetRect())) << m.x;
        EXPECT_FALSE(cursor->IsMouseOver()) << m.x << " " << m.y;
    }
    // The cursor alone does not put the mouse over the GUI.
    EXPECT_FALSE(this->gui->IsMouseOverGui());
}
