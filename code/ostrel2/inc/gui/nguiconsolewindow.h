#ifndef N_GUICONSOLEWINDOW_H
#define N_GUICONSOLEWINDOW_H
//------------------------------------------------------------------------------
//  nGuiConsoleWindow: the system GUI's shell, a client window titled
//  "Shell" whose client area is one command entry ("CmdEntry"). The entry
//  is built at every show and released at every hide, so its history and
//  working object last as long as one showing of the window.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"

class nGuiCmdEntry;

class nGuiConsoleWindow : public nGuiClientWindow
{
public:
    nGuiConsoleWindow();

    void OnShow() override;
    void OnHide() override;

    /// null while hidden
    nGuiCmdEntry* GetCmdEntry() const { return this->refCmdEntry.get_unsafe(); }

protected:
    ~nGuiConsoleWindow() override;

    nRef<nGuiCmdEntry> refCmdEntry;
};

#endif
