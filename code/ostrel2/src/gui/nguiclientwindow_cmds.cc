//------------------------------------------------------------------------------
//  Script commands of nGuiClientWindow. The window saves what a widget
//  saves.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// The cast is unchecked. It relies on these handlers being registered only through
// n_initcmds_nGuiClientWindow, so every object they are called on is an nGuiClientWindow or
// derives from it.
nGuiClientWindow* Self(nObject* obj)
{
    return static_cast<nGuiClientWindow*>(obj);
}

void n_setmovable(nObject* o, nCmd* cmd) { Self(o)->SetMovable(cmd->In()->GetB()); }
void n_ismovable(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsMovable()); }
void n_setresizable(nObject* o, nCmd* cmd) { Self(o)->SetResizable(cmd->In()->GetB()); }
void n_isresizable(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsResizable()); }
void n_setclosebutton(nObject* o, nCmd* cmd) { Self(o)->SetCloseButton(cmd->In()->GetB()); }
void n_hasclosebutton(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->HasCloseButton()); }
void n_settitle(nObject* o, nCmd* cmd) { Self(o)->SetTitle(InString(cmd)); }
/// the title, or a null string when there is none
void n_gettitle(nObject* o, nCmd* cmd)
{
    const char* title = Self(o)->GetTitle();
    // The first character is read before the test, so GetTitle must return a valid pointer. An
    // empty title counts as none, and the script receives a null string rather than an empty one.
    cmd->Out()->SetS(*title ? title : nullptr);
}
}

// Registers the eight commands. Each prototype string gives the output type, the name and the
// input types (v void, b bool, s string), followed by a four-character code and its handler.
void n_initcmds_nGuiClientWindow(nClass* cl)
{
    // Every AddCmd call belongs between BeginCmds and EndCmds.
    cl->BeginCmds();
    cl->AddCmd("v_setmovable_b", N_FOURCC('S', 'M', 'O', 'V'), n_setmovable);
    cl->AddCmd("b_ismovable_v", N_FOURCC('I', 'S', 'M', 'V'), n_ismovable);
    cl->AddCmd("v_setresizable_b", N_FOURCC('S', 'R', 'E', 'S'), n_setresizable);
    cl->AddCmd("b_isresizable_v", N_FOURCC('I', 'S', 'R', 'S'), n_isresizable);
    cl->AddCmd("v_setclosebutton_b", N_FOURCC('S', 'C', 'L', 'B'), n_setclosebutton);
    cl->AddCmd("b_hasclosebutton_v", N_FOURCC('G', 'C', 'L', 'B'), n_hasclosebutton);
    cl->AddCmd("v_settitle_s", N_FOURCC('S', 'T', 'I', 'T'), n_settitle);
    cl->AddCmd("s_gettitle_v", N_FOURCC('G', 'T', 'I', 'T'), n_gettitle);
    cl->EndCmds();
}
