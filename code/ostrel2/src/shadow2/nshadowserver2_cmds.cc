//------------------------------------------------------------------------------
//  Script commands of nShadowServer2. The server writes no commands of its
//  own when saved.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "shadow2/nshadowserver2.h"

namespace
{
// The cast holds because these commands are registered only on the nShadowServer2 class in
// n_initcmds_nShadowServer2.
nShadowServer2* Self(nObject* obj)
{
    return static_cast<nShadowServer2*>(obj);
}

// BeginScene reads the flag, so turning shadows off makes every following BeginScene return false.
void n_setenableshadows(nObject* self, nCmd* cmd)
{
    Self(self)->SetEnableShadows(cmd->In()->GetB());
}

void n_getenableshadows(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetEnableShadows());
}

// The z-fail choice is applied only in BeginScene, so a change affects the next scene, not one
// already begun.
void n_setusezfail(nObject* self, nCmd* cmd)
{
    Self(self)->SetUseZFail(cmd->In()->GetB());
}

void n_getusezfail(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetUseZFail());
}
}

// Each prototype string lists output types, name and input types in that order. So
// "v_setusezfail_b" takes a bool and returns nothing, while "b_getusezfail_v" returns a bool and
// takes nothing.
void n_initcmds_nShadowServer2(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setenableshadows_b", N_FOURCC('S', 'S', 'H', 'W'), n_setenableshadows);
    cl->AddCmd("b_getenableshadows_v", N_FOURCC('G', 'S', 'H', 'W'), n_getenableshadows);
    cl->AddCmd("v_setusezfail_b", N_FOURCC('S', 'U', 'Z', 'F'), n_setusezfail);
    cl->AddCmd("b_getusezfail_v", N_FOURCC('G', 'U', 'Z', 'F'), n_getusezfail);
    cl->EndCmds();
}
