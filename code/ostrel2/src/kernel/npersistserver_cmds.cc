//------------------------------------------------------------------------------
//  Script commands of nPersistServer: save level and saver class.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"

N_IMPLEMENT_CLASS_CMDS(nPersistServer, "nroot")

namespace
{
// The commands are registered on this class only, so self is always an nPersistServer.
nPersistServer* Self(nObject* obj)
{
    return static_cast<nPersistServer*>(obj);
}

void n_setsavelevel(nObject* self, nCmd* cmd)
{
    Self(self)->SetSaveLevel(cmd->In()->GetI());
}

void n_getsavelevel(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetSaveLevel());
}

void n_setsaverclass(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing string becomes "", which SetSaverClass ignores.
    Self(self)->SetSaverClass(name ? name : "");
}

void n_getsaverclass(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetSaverClass());
}
}

void n_initcmds_nPersistServer(nClass* cl)
{
    // As the handlers show, the letter before the name is the result type and the letter after it
    // the argument type (v none, i int, s string). The four-character ids are what GetCmd looks
    // commands up by.
    cl->BeginCmds();
    cl->AddCmd("v_setsavelevel_i", N_FOURCC('S', 'S', 'L', 'V'), n_setsavelevel);
    cl->AddCmd("i_getsavelevel_v", N_FOURCC('G', 'S', 'L', 'V'), n_getsavelevel);
    cl->AddCmd("v_setsaverclass_s", N_FOURCC('S', 'S', 'C', 'L'), n_setsaverclass);
    cl->AddCmd("s_getsaverclass_v", N_FOURCC('G', 'S', 'C', 'L'), n_getsaverclass);
    cl->EndCmds();
}
