//------------------------------------------------------------------------------
//  Script commands of nGuiWindow.
//------------------------------------------------------------------------------
#include "gui/nguiwindow.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// Unchecked downcast. These handlers are registered only by n_initcmds_nGuiWindow, so the object
// they receive is expected to be an nGuiWindow.
nGuiWindow* Self(nObject* obj)
{
    return static_cast<nGuiWindow*>(obj);
}

void n_setescapecommand(nObject* o, nCmd* cmd) { Self(o)->SetEscapeCommand(InString(cmd)); }
void n_getescapecommand(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetEscapeCommand()); }
// A modal window makes its parent swallow every click that lands outside it.
void n_setmodal(nObject* o, nCmd* cmd) { Self(o)->SetModal(cmd->In()->GetB()); }
void n_ismodal(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsModal()); }
// Dismissed is also set by the window itself once a close has finished fading.
void n_setdismissed(nObject* o, nCmd* cmd) { Self(o)->SetDismissed(cmd->In()->GetB()); }
void n_isdismissed(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsDismissed()); }
void n_setfadeintime(nObject* o, nCmd* cmd) { Self(o)->SetFadeInTime(cmd->In()->GetF()); }
void n_setfadeouttime(nObject* o, nCmd* cmd) { Self(o)->SetFadeOutTime(cmd->In()->GetF()); }
// Starts the fade-out only. The window is dismissed and its close command runs after the fade-out
// time has passed.
void n_close(nObject* o, nCmd*) { Self(o)->Close(); }
void n_setclosecommand(nObject* o, nCmd* cmd) { Self(o)->SetCloseCommand(InString(cmd)); }
void n_getclosecommand(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetCloseCommand()); }
}

// Each prototype reads as output type, name and input types; for example, "b_ismodal_v" returns a
// bool and takes nothing. Its four-character code and handler go with it, and all additions sit
// between BeginCmds and EndCmds.
void n_initcmds_nGuiWindow(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setescapecommand_s", N_FOURCC('S', 'E', 'S', 'H'), n_setescapecommand);
    cl->AddCmd("s_getescapecommand_v", N_FOURCC('G', 'E', 'S', 'H'), n_getescapecommand);
    cl->AddCmd("v_setmodal_b", N_FOURCC('S', 'M', 'O', 'D'), n_setmodal);
    cl->AddCmd("b_ismodal_v", N_FOURCC('I', 'S', 'M', 'D'), n_ismodal);
    cl->AddCmd("v_setdismissed_b", N_FOURCC('S', 'D', 'I', 'S'), n_setdismissed);
    cl->AddCmd("b_isdismissed_v", N_FOURCC('I', 'S', 'D', 'S'), n_isdismissed);
    cl->AddCmd("v_setfadeintime_f", N_FOURCC('S', 'F', 'I', 'T'), n_setfadeintime);
    cl->AddCmd("v_setfadeouttime_f", N_FOURCC('S', 'F', 'O', 'T'), n_setfadeouttime);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("v_setclosecommand_s", N_FOURCC('S', 'T', 'C', 'C'), n_setclosecommand);
    cl->AddCmd("s_getclosecommand_v", N_FOURCC('G', 'T', 'C', 'C'), n_getclosecommand);
    cl->EndCmds();
}
