//------------------------------------------------------------------------------
//  nCaptureServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "misc/ncaptureserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nCaptureServer, "nroot")

nCaptureServer* nCaptureServer::Singleton = nullptr;

nCaptureServer::nCaptureServer() :
    baseDirectory("temp:")
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nCaptureServer::~nCaptureServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nCaptureServer* nCaptureServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
