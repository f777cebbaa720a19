//------------------------------------------------------------------------------
//  nGuiConsoleWindow
//------------------------------------------------------------------------------
#include "gui/nguiconsolewindow.h"
#include "gui/nguicmdentry.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"

// N_IMPLEMENT_CLASS(nGuiConsoleWindow, "nguiclientwindow")
N_IMPLEMENT_CLASS(nGuiConsoleWindow, "nguiclientwindow")

nGuiConsoleWindow::nGuiConsoleWindow()
{
}

nGuiConsoleWindow::~nGuiConsoleWindow()
{
}

// Builds the content only when no frame exists yet, so showing a console that is already shown
// does nothing; the entry is made again only after OnHide has run.
void nGuiConsoleWindow::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    this->SetTitle("Shell");

    this->BeginContent();
    nGuiCmdEntry* cmdEntry = nGuiNewWidget<nGuiCmdEntry>("nguicmdentry", "CmdEntry");
    this->AttachToLayout(cmdEntry, 0.0f, 0.0f, 0.0f, 0.005f);
    // Held so that OnHide can release the same entry this show created.
    this->refCmdEntry = cmdEntry;
    this->EndContent();
    // shown with the program's working object current: the entry starts
    // from it, not from the window's own layout
    this->refFormLayout->Show();
    // Lays the new entry out within the window's current rect right away.
    this->UpdateLayout(this->rect);
}

void nGuiConsoleWindow::OnHide()
{
    ReleaseChild(this->refCmdEntry, "the command entry dies with the window's content");
    nGuiClientWindow::OnHide();
}
