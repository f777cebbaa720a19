//------------------------------------------------------------------------------
//  The system GUI's dock: its row of twelve buttons at the top centre, the
//  tool windows they open (one more per click), the button without a window
//  class, hiding the system GUI and quitting.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguibutton.h"
#include "gui/nguidockwindow.h"
#include "gui/nguiformlayout.h"
#include "script/nscriptserver.h"

// The fixture makes 36 brushes of 32x32, the twelve bases each in _n, _p and _h. It adds each
// brush to the user skin and also to the system skin, then opens the dock and runs one frame.
class GuiDockWindowTest : public GuiToolWindowTest
{
protected:
    typedef nGuiDockWindow D;

    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        for (const char* base : {"console", "texbrowser", "gfxbrowser", "hardpoint", "contrwindow", "dbgwindow",
                                 "syswindow", "disp", "hidegui", "charwindow", "savewindow", "quit"})
        {
            for (const char* state : {"_n", "_p", "_h"})
            {
                const std::string name = std::string(base) + state;
                this->Brush(name.c_str(), 32.0f, 32.0f);
                // the dock's home is the system GUI
                this->systemSkin->AddBrush(name.c_str(), "tex:gui_256x256.png", vector2(0.0f, 0.0f),
                                           vector2(32.0f, 32.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f));
            }
        }
        this->dock = this->Open<D>("nguidockwindow");
        this->Frame(this->t += 0.1);
    }

    /// the windows of the class under the root window
    int Count(const char* className)
    {
        int n = 0;
        // The search restarts after the previous match each time, so the loop counts every window
        // of the class once.
        for (nGuiWindow* w = this->gui->FindWindowByClass(className, nullptr); w;
             w = this->gui->FindWindowByClass(className, w))
        {
            n++;
        }
        return n;
    }
    /// the dock comes to the front first: the windows it opened may cover it
    void ClickButton(int i)
    {
        this->gui->GetRootWindowPointer()->BringToFront(this->dock);
        this->ClickOn(this->dock->GetButton(i), this->t += 1.0);
    }

    D* dock = nullptr;
};

TEST_F(GuiDockWindowTest, TwelveButtonsInOneRowAtTheTopCentre)
{
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("console_n");
    // The dock spans twelve button widths centred on 0.5 and one button height down from the top
    // edge.
    EXPECT_TRUE(RectNear(rectangle(0.5f - 6.0f * size.x, 0.0f, 0.5f + 6.0f * size.x, size.y), this->dock->GetRect()));
    EXPECT_FALSE(this->dock->HasTitleBar());
    EXPECT_FALSE(this->dock->HasCloseButton());
    EXPECT_FALSE(this->dock->IsMovable());
    EXPECT_FALSE(this->dock->IsResizable());
    EXPECT_EQ("ConsoleButton TexBrowserButton GfxBrowserButton HardpointButton SceneControlButton WatcherButton "
              "SysInfoButton AdjustDisplayButton HideButton CharacterControlButton SaveLoadButton QuitButton",
              Children(this->dock));

    const struct
    {
        const char* brush;
        const char* tooltip;
    } looks[D::NumButtons] = {
        {"console", "Command Console"},
        {"texbrowser", "Texture Browser"},
        {"gfxbrowser", "Graphics Browser"},
        {"hardpoint", "Attach objects to Hardpoints"},
        {"contrwindow", "Scene Control"},
        {"dbgwindow", "Debug Watchers"},
        {"syswindow", "System Info"},
        {"disp", "Adjust Display"},
        {"hidegui", "Hide System GUI"},
        {"charwindow", "Control Characters"},
        {"savewindow", "Load and save settings"},
        {"quit", "Quit Application"},
    };
    const rectangle dockRect = this->dock->GetScreenSpaceRect();
    for (int i = 0; i < D::NumButtons; i++)
    {
        nGuiButton* b = this->dock->GetButton(i);
        ASSERT_NE(nullptr, b) << i;
        const std::string brush = looks[i].brush;
        EXPECT_EQ(brush + "_n", b->GetDefaultBrush()) << i;
        EXPECT_EQ(brush + "_p", b->GetPressedBrush()) << i;
        EXPECT_EQ(brush + "_h", b->GetHighlightBrush()) << i;
        EXPECT_STREQ(looks[i].tooltip, b->GetTooltip()) << i;
        // Button i starts i widths from the dock's left edge, so the buttons touch without gaps.
        const float left = dockRect.v0.x + float(i) * size.x;
        EXPECT_TRUE(RectNear(rectangle(left, 0.0f, left + size.x, size.y), b->GetScreenSpaceRect())) << i;
    }

    // Hide frees the buttons and the layout, so both lookups return null.
    this->dock->Hide();
    EXPECT_EQ(nullptr, this->dock->GetButton(0));
    EXPECT_EQ(nullptr, this->dock->GetFormLayout());
}

TEST_F(GuiDockWindowTest, EveryClickOpensOneMoreWindowOfItsClass)
{
    // Two clicks open two console windows; they get different names, and the second one's name
    // starts with "window".
    this->ClickButton(0);
    this->ClickButton(0);
    EXPECT_EQ(2, this->Count("nguiconsolewindow"));
    nGuiWindow* first = this->gui->FindWindowByClass("nguiconsolewindow", nullptr);
    nGuiWindow* second = this->gui->FindWindowByClass("nguiconsolewindow", first);
    EXPECT_NE(std::string(first->GetName()), std::string(second->GetName()));
    EXPECT_EQ(0u, std::string(second->GetName()).find("window"));
    EXPECT_TRUE(second->IsShown());

    // the other buttons open their windows, each once
    for (int i = 1; i < D::NumButtons; i++)
    {
        // A button is skipped when it has no class or the kernel has not loaded its class; every
        // other button opens exactly one window.
        const char* className = D::WindowClass(i);
        if (className && this->ks->FindClass(className))
        {
            this->ClickButton(i);
            EXPECT_EQ(1, this->Count(className)) << className;
        }
    }
}

TEST_F(GuiDockWindowTest, AButtonWithoutItsWindowClassDoesNothing)
{
    ASSERT_STREQ("nguicharactercontrolwindow", D::WindowClass(9));
    // Button 9's class is not loaded, so its click creates no window, logs the class name and
    // leaves the dock shown.
    ASSERT_EQ(nullptr, this->ks->FindClass("nguicharactercontrolwindow"));
    const int before = this->Count("nguiwindow");
    this->ClickButton(9);
    EXPECT_EQ(before, this->Count("nguiwindow"));
    EXPECT_NE(std::string::npos, this->log->text.find("no window of class 'nguicharactercontrolwindow'"));
    EXPECT_TRUE(this->dock->IsShown());
}

TEST_F(GuiDockWindowTest, HideTogglesTheSystemGuiAndQuitAsksOnce)
{
    nScriptServer* script = static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script"));
    // Trigger returns true while the application runs. After the quit button it returns false once
    // and then true again.
    EXPECT_TRUE(script->Trigger());
    this->ClickButton(11);
    EXPECT_FALSE(script->Trigger()) << "the application stops after this frame";
    EXPECT_TRUE(script->Trigger()) << "the request is reported once";

    // the dock lives in the system GUI; hiding it switches to the user's
    nGuiWindow* systemRoot = this->gui->GetRootWindowPointer();
    ASSERT_FALSE(this->gui->IsSystemGuiActive());
    this->gui->ToggleSystemGui();
    nGuiWindow* sysRoot = this->gui->GetRootWindowPointer();
    ASSERT_NE(systemRoot, sysRoot);
    D* sysDock = static_cast<D*>(this->gui->NewWindow("nguidockwindow", true));
    this->Frame(this->t += 0.1);
    // Button 8 of that dock switches away from the system GUI. Toggling back returns to the same
    // root, where the dock is still shown.
    this->ClickOn(sysDock->GetButton(8), this->t += 1.0);
    EXPECT_FALSE(this->gui->IsSystemGuiActive());
    EXPECT_NE(sysRoot, this->gui->GetRootWindowPointer());
    this->gui->ToggleSystemGui();
    EXPECT_EQ(sysRoot, this->gui->GetRootWindowPointer());
    EXPECT_TRUE(sysDock->IsShown());
}
