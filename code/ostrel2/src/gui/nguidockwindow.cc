//------------------------------------------------------------------------------
//  nGuiDockWindow
//------------------------------------------------------------------------------
#include "gui/nguidockwindow.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "script/nscriptserver.h"

N_IMPLEMENT_CLASS(nGuiDockWindow, "nguiclientwindow")

namespace
{
// One row of the dock's table: the button widget's name, the stem of its three brushes, its
// tooltip text and the window class its click opens.
struct DockButton
{
    const char* name;
    /// the brushes are "<brush>_n", "<brush>_p" and "<brush>_h"
    const char* brush;
    const char* tooltip;
    /// null: the hide or the quit button
    const char* windowClass;
};

// The order here is the buttons' order from left to right and their index into refButtons; the two
// named indices below must point at the hide and quit rows.
const DockButton dockButtons[nGuiDockWindow::NumButtons] = {
    {"ConsoleButton", "console", "Command Console", "nguiconsolewindow"},
    {"TexBrowserButton", "texbrowser", "Texture Browser", "nguitexbrowserwindow"},
    {"GfxBrowserButton", "gfxbrowser", "Graphics Browser", "nguigraphicsbrowserwindow"},
    {"HardpointButton", "hardpoint", "Attach objects to Hardpoints", "nguihardpointsbrowserwindow"},
    {"SceneControlButton", "contrwindow", "Scene Control", "nguiscenecontrolwindow"},
    {"WatcherButton", "dbgwindow", "Debug Watchers", "nguiwatcherwindow"},
    {"SysInfoButton", "syswindow", "System Info", "nguisysteminfowindow"},
    {"AdjustDisplayButton", "disp", "Adjust Display", "nguiadjustdisplaywindow"},
    {"HideButton", "hidegui", "Hide System GUI", nullptr},
    // no part of the engine registers this class: the button does nothing
    {"CharacterControlButton", "charwindow", "Control Characters", "nguicharactercontrolwindow"},
    {"SaveLoadButton", "savewindow", "Load and save settings", "nguisettingsmanagementwindow"},
    {"QuitButton", "quit", "Quit Application", nullptr},
};

// Activate tests these indices before anything else, since their rows have no window class to
// open.
const int hideButton = 8;
const int quitButton = 11;
}

nGuiDockWindow::nGuiDockWindow() : refScriptServer("/sys/servers/script")
{
}

nGuiDockWindow::~nGuiDockWindow()
{
}

// Static lookups into the table; an index outside 0 to NumButtons - 1 fails the assert.
const char* nGuiDockWindow::ButtonName(int index)
{
    n_assert2((index >= 0) && (index < NumButtons), "one of the dock's buttons");
    return dockButtons[index].name;
}

const char* nGuiDockWindow::WindowClass(int index)
{
    n_assert2((index >= 0) && (index < NumButtons), "one of the dock's buttons");
    return dockButtons[index].windowClass;
}

// Uses get_unsafe, so the reference is not checked; before OnShow or after OnHide no button is
// held.
nGuiButton* nGuiDockWindow::GetButton(int index) const
{
    n_assert2((index >= 0) && (index < NumButtons), "one of the dock's buttons");
    return this->refButtons[index].get_unsafe();
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiDockWindow::OnShow()
{
    // Builds the buttons only once per frame; a repeated show while the frame exists changes
    // nothing.
    if (this->FrameExists())
    {
        return;
    }
    // a bar: no title, no frame buttons, not moved or resized
    this->SetMovable(false);
    this->SetResizable(false);
    this->SetCloseButton(false);
    this->SetTitleBar(false);
    nGuiClientWindow::OnShow();

    nGuiServer* guiServer = nGuiServer::Instance();
    // Every button takes the console button's brush size, so all the brushes are expected to share
    // it.
    const vector2 size = guiServer->ComputeScreenSpaceBrushSize("console_n");
    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    nGuiButton* previous = nullptr;
    // The buttons form a chain: each fills the form's height, the first is pinned to the left
    // edge, each later one to the button before it, and the last to the right edge as well.
    for (int i = 0; i < NumButtons; i++)
    {
        const DockButton& def = dockButtons[i];
        nGuiButton* btn = nGuiNewWidget<nGuiButton>("nguibutton", def.name);
        nString brush(def.brush);
        btn->SetDefaultBrush((brush + "_n").Get());
        btn->SetPressedBrush((brush + "_p").Get());
        btn->SetHighlightBrush((brush + "_h").Get());
        btn->SetMinSize(size);
        btn->SetMaxSize(size);
        btn->SetTooltip(def.tooltip);
        layout->AttachForm(btn, nGuiFormLayout::Top, 0.0f);
        layout->AttachForm(btn, nGuiFormLayout::Bottom, 0.0f);
        if (previous)
        {
            layout->AttachWidget(btn, nGuiFormLayout::Left, previous, 0.0f);
        }
        else
        {
            layout->AttachForm(btn, nGuiFormLayout::Left, 0.0f);
        }
        if (NumButtons - 1 == i)
        {
            layout->AttachForm(btn, nGuiFormLayout::Right, 0.0f);
        }
        btn->Show();
        this->refButtons[i] = btn;
        previous = btn;
    }
    this->EndContent();

    // Centres the dock at the top of the screen: 12 buttons 0.04 wide make it 0.48 wide, spanning
    // 0.26 to 0.74, one button high.
    const float halfWidth = 0.5f * float(NumButtons) * size.x;
    this->SetRect(rectangle(0.5f - halfWidth, 0.0f, 0.5f + halfWidth, size.y));
}

void nGuiDockWindow::OnHide()
{
    // Releases every button so that the next show can build them again.
    for (nRef<nGuiButton>& ref : this->refButtons)
    {
        ReleaseChild(ref, "the dock's buttons die with its content");
    }
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Buttons
//------------------------------------------------------------------------------

void nGuiDockWindow::Activate(int index)
{
    // Hide toggles the system GUI, quit asks the script server to end the program, and any other
    // button opens a window of its row's class, with a log line when none can be made.
    nGuiServer* guiServer = nGuiServer::Instance();
    if (hideButton == index)
    {
        guiServer->ToggleSystemGui();
    }
    else if (quitButton == index)
    {
        this->refScriptServer->SetQuitRequested(true);
    }
    else if (nullptr == guiServer->NewWindow(dockButtons[index].windowClass, true))
    {
        n_log_print("nGuiDockWindow: no window of class '%s' to open\n", dockButtons[index].windowClass);
    }
}

void nGuiDockWindow::OnEvent(const nGuiEvent& event)
{
    if (nGuiEvent::ButtonUp == event.GetType())
    {
        for (int i = 0; i < NumButtons; i++)
        {
            // Only a ButtonUp from one of the dock's own live buttons activates it; the event
            // still goes to the base class afterwards.
            if (this->refButtons[i].isvalid() && (event.GetWidget() == this->refButtons[i].get()))
            {
                this->Activate(i);
                break;
            }
        }
    }
    nGuiClientWindow::OnEvent(event);
}
