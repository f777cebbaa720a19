//------------------------------------------------------------------------------
//  Script commands of nGuiDirLister. The lister saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguidirlister.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// The commands are registered for this class, so each object passed in is cast straight to the
// lister without a check.
nGuiDirLister* Self(nObject* obj)
{
    return static_cast<nGuiDirLister*>(obj);
}

// Each handler reads its argument from the command, or writes its result back into it, and does
// nothing else.
void n_setdirectory(nObject* o, nCmd* cmd) { Self(o)->SetDirectory(InString(cmd)); }
void n_getdirectory(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetDirectory()); }
void n_setignoresubdirs(nObject* o, nCmd* cmd) { Self(o)->SetIgnoreSubDirs(cmd->In()->GetB()); }
void n_getignoresubdirs(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetIgnoreSubDirs()); }
void n_setignorefiles(nObject* o, nCmd* cmd) { Self(o)->SetIgnoreFiles(cmd->In()->GetB()); }
void n_getignorefiles(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetIgnoreFiles()); }
void n_setpattern(nObject* o, nCmd* cmd) { Self(o)->SetPattern(InString(cmd)); }
void n_getpattern(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetPattern()); }
}

// Each signature names the result type, the command and the argument types, with v for none, s for
// a string and b for a bool, matching the handlers; each four-character code pairs with one
// command.
void n_initcmds_nGuiDirLister(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setdirectory_s", N_FOURCC('S', 'D', 'I', 'R'), n_setdirectory);
    cl->AddCmd("s_getdirectory_v", N_FOURCC('G', 'D', 'I', 'R'), n_getdirectory);
    cl->AddCmd("v_setignoresubdirs_b", N_FOURCC('S', 'I', 'S', 'D'), n_setignoresubdirs);
    cl->AddCmd("b_getignoresubdirs_v", N_FOURCC('G', 'I', 'S', 'D'), n_getignoresubdirs);
    cl->AddCmd("v_setignorefiles_b", N_FOURCC('S', 'I', 'F', 'L'), n_setignorefiles);
    cl->AddCmd("b_getignorefiles_v", N_FOURCC('G', 'I', 'F', 'L'), n_getignorefiles);
    cl->AddCmd("v_setpattern_s", N_FOURCC('S', 'P', 'T', 'N'), n_setpattern);
    cl->AddCmd("s_getpattern_v", N_FOURCC('G', 'P', 'T', 'N'), n_getpattern);
    cl->EndCmds();
}
