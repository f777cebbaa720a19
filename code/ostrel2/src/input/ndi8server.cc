//------------------------------------------------------------------------------
//  nDI8Server (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "input/ndi8server.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDI8Server, "ninputserver")

nDI8Server::nDI8Server()
{
}

nDI8Server::~nDI8Server()
{
}
