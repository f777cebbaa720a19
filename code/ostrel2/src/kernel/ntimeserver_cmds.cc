//------------------------------------------------------------------------------
//  Script commands of nTimeServer. Scripts see times as single floats.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

namespace
{
nTimeServer* Self(nObject* obj)
{
    // Same unchecked cast as in the nRoot commands: valid only for an nTimeServer receiver.
    return static_cast<nTimeServer*>(obj);
}

void n_resettime(nObject* self, nCmd*)
{
    Self(self)->ResetTime();
}

void n_stoptime(nObject* self, nCmd*)
{
    Self(self)->StopTime();
}

void n_starttime(nObject* self, nCmd*)
{
    Self(self)->StartTime();
}

void n_gettime(nObject* self, nCmd* cmd)
{
    // The time is narrowed from double to float. At 65536 seconds, about 18 hours, neighbouring
    // floats lie 1/128 second apart, so scripts see coarser steps the longer the clock runs.
    cmd->Out()->SetF(float(Self(self)->GetTime()));
}

void n_settime(nObject* self, nCmd* cmd)
{
    // A script's time carries only float precision before it is widened to double.
    Self(self)->SetTime(double(cmd->In()->GetF()));
}

void n_lockdeltat(nObject* self, nCmd* cmd)
{
    // LockDeltaT asserts a value of at least 0, so a negative script value is a fatal error; 0
    // unlocks the clock.
    Self(self)->LockDeltaT(double(cmd->In()->GetF()));
}

void n_waitdeltat(nObject* self, nCmd* cmd)
{
    Self(self)->WaitDeltaT(double(cmd->In()->GetF()));
}

void n_getlockdeltat(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(float(Self(self)->GetLockDeltaT()));
}

void n_getwaitdeltat(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(float(Self(self)->GetWaitDeltaT()));
}

void n_enableframetime(nObject* self, nCmd*)
{
    Self(self)->EnableFrameTime();
}

void n_disableframetime(nObject* self, nCmd*)
{
    Self(self)->DisableFrameTime();
}

void n_getframetime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(float(Self(self)->GetFrameTime()));
}
}

// As with nRoot, the prototype strings give output type, name and input types; "f" is a float and
// "v" is nothing.
void n_initcmds_nTimeServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_resettime_v", N_FOURCC('R', 'E', 'S', 'T'), n_resettime);
    cl->AddCmd("v_stoptime_v", N_FOURCC('S', 'T', 'O', 'P'), n_stoptime);
    cl->AddCmd("v_starttime_v", N_FOURCC('S', 'T', 'R', 'T'), n_starttime);
    cl->AddCmd("f_gettime_v", N_FOURCC('G', 'E', 'T', 'T'), n_gettime);
    cl->AddCmd("v_settime_f", N_FOURCC('S', 'E', 'T', 'T'), n_settime);
    cl->AddCmd("v_lockdeltat_f", N_FOURCC('L', 'D', 'L', 'T'), n_lockdeltat);
    cl->AddCmd("v_waitdeltat_f", N_FOURCC('W', 'T', 'D', 'T'), n_waitdeltat);
    cl->AddCmd("f_getlockdeltat_v", N_FOURCC('G', 'L', 'D', 'T'), n_getlockdeltat);
    cl->AddCmd("f_getwaitdeltat_v", N_FOURCC('G', 'W', 'D', 'T'), n_getwaitdeltat);
    cl->AddCmd("v_enableframetime_v", N_FOURCC('E', 'N', 'F', 'T'), n_enableframetime);
    cl->AddCmd("v_disableframetime_v", N_FOURCC('D', 'S', 'F', 'T'), n_disableframetime);
    cl->AddCmd("f_getframetime_v", N_FOURCC('G', 'T', 'F', 'T'), n_getframetime);
    cl->EndCmds();
}
