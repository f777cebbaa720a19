//------------------------------------------------------------------------------
//  nScriptServer (placeholder until scripting is built)
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nScriptServer, "nroot")
