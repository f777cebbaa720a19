//------------------------------------------------------------------------------
//  Script commands of nGuiCheckButtonGroup. The group saves what a widget
//  saves.
//------------------------------------------------------------------------------
#include "gui/nguicheckbuttongroup.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

namespace
{
nGuiCheckButtonGroup* Self(nObject* obj)
{
    // The cast is unchecked. These handlers assume the object is an nGuiCheckButtonGroup.
    return static_cast<nGuiCheckButtonGroup*>(obj);
}

// An index that names no check button child ends in the fatal error inside SetOnButtonIndex.
void n_setonbuttonindex(nObject* o, nCmd* cmd) { Self(o)->SetOnButtonIndex(cmd->In()->GetI()); }
// Returns -1 when no button is on.
void n_getonbuttonindex(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetOnButtonIndex()); }
}

void n_initcmds_nGuiCheckButtonGroup(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setonbuttonindex_i", N_FOURCC('S', 'B', 'T', 'I'), n_setonbuttonindex);
    cl->AddCmd("i_getonbuttonindex_v", N_FOURCC('G', 'B', 'T', 'I'), n_getonbuttonindex);
    cl->EndCmds();
}
