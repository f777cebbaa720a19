//------------------------------------------------------------------------------
//  Script commands of nVideoServer: open and close, full-screen playback
//  and its scaling switch. The server saves no commands.
//------------------------------------------------------------------------------
#include "video/nvideoserver.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
nVideoServer* Self(nObject* obj)
{
    // The unchecked cast relies on these handlers being registered only on nVideoServer's class,
    // below.
    return static_cast<nVideoServer*>(obj);
}

void n_open(nObject* self, nCmd* cmd)
{
    // The script gets the bool result of Open.
    cmd->Out()->SetB(Self(self)->Open());
}

void n_close(nObject* self, nCmd*)
{
    Self(self)->Close();
}

void n_isopen(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsOpen());
}

void n_playfile(nObject* self, nCmd* cmd)
{
    // A missing string argument becomes "" because PlayFile asserts on a null name.
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->PlayFile(name ? name : ""));
}

void n_stop(nObject* self, nCmd*)
{
    Self(self)->Stop();
}

void n_isplaying(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsPlaying());
}

void n_setenablescaling(nObject* self, nCmd* cmd)
{
    // The single bool argument is passed on as it stands.
    Self(self)->SetEnableScaling(cmd->In()->GetB());
}

void n_getenablescaling(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetEnableScaling());
}
}

void n_initcmds_nVideoServer(nClass* cl)
{
    // Each AddCmd pairs a signature with a four-character code and a handler. The signature's
    // first letter is the output type and its last letter the input type: b is a bool, s a string
    // and v nothing. For example, "b_playfile_s" takes a string and returns a bool, matching
    // n_playfile.
    cl->BeginCmds();
    cl->AddCmd("b_open_v", N_FOURCC('O', 'P', 'E', 'N'), n_open);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("b_isopen_v", N_FOURCC('I', 'S', 'O', 'P'), n_isopen);
    cl->AddCmd("b_playfile_s", N_FOURCC('P', 'L', 'F', 'L'), n_playfile);
    cl->AddCmd("v_stop_v", N_FOURCC('S', 'T', 'O', 'P'), n_stop);
    cl->AddCmd("b_isplaying_v", N_FOURCC('I', 'S', 'P', 'L'), n_isplaying);
    cl->AddCmd("v_setenablescaling_b", N_FOURCC('S', 'E', 'S', 'C'), n_setenablescaling);
    cl->AddCmd("b_getenablescaling_v", N_FOURCC('G', 'E', 'S', 'C'), n_getenablescaling);
    cl->EndCmds();
}
