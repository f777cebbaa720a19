//------------------------------------------------------------------------------
//  Script commands of nAudioServer3: reset and the master volumes by
//  category name. The server saves no commands.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
nAudioServer3* Self(nObject* obj)
{
    return static_cast<nAudioServer3*>(obj);
}

nString Text(const char* s)
{
    return nString(s ? s : "");
}

void n_reset(nObject* self, nCmd*)
{
    Self(self)->Reset();
}

void n_setmastervolume(nObject* self, nCmd* cmd)
{
    const nAudioServer3::Category category = nAudioServer3::StringToCategory(Text(cmd->In()->GetS()));
    const float volume = cmd->In()->GetF();
    Self(self)->SetMasterVolume(category, volume);
}

void n_getmastervolume(nObject* self, nCmd* cmd)
{
    const nAudioServer3::Category category = nAudioServer3::StringToCategory(Text(cmd->In()->GetS()));
    cmd->Out()->SetF(Self(self)->GetMasterVolume(category));
}
}

void n_initcmds_nAudioServer3(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_reset_v", N_FOURCC('R', 'S', 'E', 'T'), n_reset);
    cl->AddCmd("v_setmastervolume_sf", N_FOURCC('S', 'M', 'S', 'V'), n_setmastervolume);
    cl->AddCmd("f_getmastervolume_s", N_FOURCC('G', 'M', 'S', 'V'), n_getmastervolume);
    cl->EndCmds();
}
