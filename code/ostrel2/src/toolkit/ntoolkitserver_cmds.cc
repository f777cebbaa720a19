//------------------------------------------------------------------------------
//  Script commands of nToolkitServer.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "toolkit/ntoolkitserver.h"

namespace
{
// Lets scripts call nToolkitServer::ChangeShaderParameter. The handler reads four strings from the
// command input (shader name, handling, parameter id, value), passes them through in that order,
// and writes the returned string as the command's single output.
void n_changeshaderparameter(nObject* self, nCmd* cmd)
{
    const nString mayaShaderName(cmd->In()->GetS());
    const nString shaderHandling(cmd->In()->GetS());
    const nString parameterId(cmd->In()->GetS());
    const nString value(cmd->In()->GetS());
    const nString result =
        static_cast<nToolkitServer*>(self)->ChangeShaderParameter(mayaShaderName, shaderHandling, parameterId, value);
    cmd->Out()->SetS(result.Get());
}
}

void n_initcmds_nToolkitServer(nClass* cl)
{
    cl->BeginCmds();
    // The prototype "s_..._ssss" declares one string result and four string arguments, which must
    // match the four GetS calls and the one SetS in the handler.
    cl->AddCmd("s_changeshaderparameter_ssss", N_FOURCC('S', 'M', 'S', 'P'), n_changeshaderparameter);
    cl->EndCmds();
}
