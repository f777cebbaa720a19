//------------------------------------------------------------------------------
//  Script commands of nGuiCheckButton. The button saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguicheckbutton.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

namespace
{
nGuiCheckButton* Self(nObject* obj)
{
    // The cast is unchecked. It relies on these commands being called only on check button
    // objects.
    return static_cast<nGuiCheckButton*>(obj);
}

void n_setstate(nObject* o, nCmd* cmd) { Self(o)->SetState(cmd->In()->GetB()); }
void n_getstate(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetState()); }
}

void n_initcmds_nGuiCheckButton(nClass* cl)
{
    // Commands are added between BeginCmds and EndCmds.
    cl->BeginCmds();
    // Each handler reads or writes one bool, matching the b in its prototype string.
    cl->AddCmd("v_setstate_b", N_FOURCC('S', 'T', 'S', 'T'), n_setstate);
    cl->AddCmd("b_getstate_v", N_FOURCC('G', 'T', 'S', 'T'), n_getstate);
    cl->EndCmds();
}
