//------------------------------------------------------------------------------
//  nGuiConsoleWindow
//------------------------------------------------------------------------------
#include "gui/nguiconsolewindow.h"
#include "gui/nguicmdentry.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"

N_IMPLEMENT_CLASS(nGuiConsoleWindow, "nguiclientwindow")

nGuiConsoleWindow::nGuiConsoleWindow()
{
}

nGuiConsoleWindow::~nGuiConsoleWindow()
{
}

void nGuiConsoleWindow::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    this->SetTitle("Shell");

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    nGuiCmdEntry* cmdEntry = nGuiNewWidget<nGuiCmdEntry>("nguicmdentry", "CmdEntry");
    layout->AttachForm(cmdEntry, nGuiFormLayout::Left, 0.0f);
    layout->AttachForm(cmdEntry, nGuiFormLayout::Right, 0.0f);
    layout->AttachForm(cmdEntry, nGuiFormLayout::Top, 0.0f);
    layout->AttachForm(cmdEntry, nGuiFormLayout::Bottom, 0.005f);
    this->refCmdEntry = cmdEntry;
    this->EndContent();
    // shown with the program's working object current: the entry starts
    // from it, not from the window's own layout
    layout->Show();
    this->UpdateLayout(this->rect);
}

void nGuiConsoleWindow::OnHide()
{
    ReleaseChild(this->refCmdEntry, "the command entry dies with the window's content");
    nGuiClientWindow::OnHide();
}
