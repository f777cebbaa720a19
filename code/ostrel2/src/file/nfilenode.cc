//------------------------------------------------------------------------------
//  nFileNode (placeholder until the file system is built)
//------------------------------------------------------------------------------
#include "file/nfilenode.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nFileNode, "nroot")
