//------------------------------------------------------------------------------
//  Script commands of nGuiDragBox.
//------------------------------------------------------------------------------
#include "gui/nguidragbox.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

namespace
{
nGuiDragBox* Self(nObject* obj)
{
    return static_cast<nGuiDragBox*>(obj);
}

// Reads one float argument and hands it on unchanged; no range check happens here.
void n_setdragthreshold(nObject* o, nCmd* cmd) { Self(o)->SetDragThreshold(cmd->In()->GetF()); }
// Writes the current threshold as the command's float result.
void n_getdragthreshold(nObject* o, nCmd* cmd) { cmd->Out()->SetF(Self(o)->GetDragThreshold()); }
}

// Registers both commands between BeginCmds and EndCmds. In each prototype string the part before
// the name is the result type and the part after it lists the argument types, so
// "v_setdragthreshold_f" takes a float and returns nothing.
void n_initcmds_nGuiDragBox(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setdragthreshold_f", N_FOURCC('S', 'D', 'T', 'S'), n_setdragthreshold);
    cl->AddCmd("f_getdragthreshold_v", N_FOURCC('G', 'D', 'T', 'S'), n_getdragthreshold);
    cl->EndCmds();
}
