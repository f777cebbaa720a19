//------------------------------------------------------------------------------
//  Script commands of nGuiTabbedLayout. The layout saves what a widget
//  saves.
//------------------------------------------------------------------------------
#include "gui/nguicheckbutton.h"
#include "gui/nguitabbedlayout.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

namespace
{
// Every handler is registered only on nGuiTabbedLayout's class below, so the cast is not checked.
nGuiTabbedLayout* Self(nObject* obj)
{
    return static_cast<nGuiTabbedLayout*>(obj);
}

void n_setnumtabs(nObject* o, nCmd* cmd) { Self(o)->SetNumTabs(cmd->In()->GetI()); }
void n_getnumtabs(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetNumTabs()); }
void n_setactivetab(nObject* o, nCmd* cmd) { Self(o)->SetActiveTab(cmd->In()->GetI()); }
void n_getactivetab(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetActiveTab()); }
// For an index out of range, the getter logs and the script receives a null object.
void n_gettabbuttonat(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->GetTabButtonAt(cmd->In()->GetI())); }
void n_getchildlayoutat(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->GetChildLayoutAt(cmd->In()->GetI())); }
}

void n_initcmds_nGuiTabbedLayout(nClass* cl)
{
    cl->BeginCmds();
    // Each name's prefix gives the result (v none, i integer, o object) and its suffix gives the
    // argument (i integer, v none), matching what the handler reads and writes.
    cl->AddCmd("v_setnumtabs_i", N_FOURCC('S', 'N', 'T', 'B'), n_setnumtabs);
    cl->AddCmd("i_getnumtabs_v", N_FOURCC('G', 'N', 'T', 'B'), n_getnumtabs);
    cl->AddCmd("v_setactivetab_i", N_FOURCC('S', 'A', 'T', 'B'), n_setactivetab);
    cl->AddCmd("i_getactivetab_v", N_FOURCC('G', 'A', 'T', 'B'), n_getactivetab);
    cl->AddCmd("o_gettabbuttonat_i", N_FOURCC('G', 'T', 'B', 'A'), n_gettabbuttonat);
    cl->AddCmd("o_getchildlayoutat_i", N_FOURCC('G', 'C', 'H', 'L'), n_getchildlayoutat);
    cl->EndCmds();
}
