//------------------------------------------------------------------------------
//  nCaptureServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "misc/ncaptureserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nCaptureServer, "nroot")

N_IMPLEMENT_SINGLETON(nCaptureServer)

nCaptureServer::nCaptureServer() :
    baseDirectory("temp:")
{
    N_SINGLETON_CONSTRUCT(nCaptureServer);
}

nCaptureServer::~nCaptureServer()
{
    N_SINGLETON_DESTRUCT(nCaptureServer);
}

