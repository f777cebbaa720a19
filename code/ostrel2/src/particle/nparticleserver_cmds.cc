//------------------------------------------------------------------------------
//  Script commands of nParticleServer.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "particle/nparticleserver.h"

namespace
{
// Script commands of the particle server: each handler casts the object to the server and moves a
// single bool between the command arguments and the enabled flag.
void n_setenabled(nObject* self, nCmd* cmd)
{
    static_cast<nParticleServer*>(self)->SetEnabled(cmd->In()->GetB());
}

void n_isenabled(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(static_cast<nParticleServer*>(self)->IsEnabled());
}
}

void n_initcmds_nParticleServer(nClass* cl)
{
    cl->BeginCmds();
    // The prototype strings match the handlers: setenabled reads one bool and returns nothing,
    // isenabled takes nothing and returns one bool.
    cl->AddCmd("v_setenabled_b", N_FOURCC('S', 'E', 'N', 'B'), n_setenabled);
    cl->AddCmd("b_isenabled_v", N_FOURCC('G', 'E', 'N', 'B'), n_isenabled);
    cl->EndCmds();
}
