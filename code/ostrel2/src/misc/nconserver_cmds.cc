//------------------------------------------------------------------------------
//  Script commands of nConServer. Nothing is saved.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "misc/nconserver.h"

namespace
{
// Script commands for nConServer: each handler casts the object through Self and forwards to Open,
// Close, Toggle, Watch or Unwatch, returning nothing, and n_initcmds_nConServer registers them
// under signature strings and four-character codes.
nConServer* Self(nObject* obj)
{
    return static_cast<nConServer*>(obj);
}

void n_open(nObject* self, nCmd*)
{
    Self(self)->Open();
}

void n_close(nObject* self, nCmd*)
{
    Self(self)->Close();
}

void n_toggle(nObject* self, nCmd*)
{
    Self(self)->Toggle();
}

void n_watch(nObject* self, nCmd* cmd)
{
    // A null string argument becomes an empty pattern, so Watch is not handed null from here.
    const char* pattern = cmd->In()->GetS();
    Self(self)->Watch(pattern ? pattern : "");
}

void n_unwatch(nObject* self, nCmd*)
{
    Self(self)->Unwatch();
}
}

void n_initcmds_nConServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_open_v", N_FOURCC('O', 'C', 'O', 'N'), n_open);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'C', 'O', 'N'), n_close);
    cl->AddCmd("v_toggle_v", N_FOURCC('T', 'C', 'O', 'N'), n_toggle);
    cl->AddCmd("v_watch_s", N_FOURCC('W', 'T', 'C', 'H'), n_watch);
    cl->AddCmd("v_unwatch_v", N_FOURCC('U', 'W', 'T', 'C'), n_unwatch);
    cl->EndCmds();
}
