//------------------------------------------------------------------------------
//  nLocaleServer
//------------------------------------------------------------------------------
#include "locale/nlocaleserver.h"
#include "kernel/nkernelserver.h"

// Holds an open flag and a table for locale texts. Open only sets the flag, asserting it was
// clear, so a second Open without a reset trips the assertion; the destructor clears it again.
N_IMPLEMENT_CLASS(nLocaleServer, "nroot")

N_IMPLEMENT_SINGLETON(nLocaleServer)

nLocaleServer::nLocaleServer() :
    isOpen(false),
    localeTexts(128, 8)
{
    N_SINGLETON_CONSTRUCT(nLocaleServer);
}

nLocaleServer::~nLocaleServer()
{
    this->isOpen = false;
    N_SINGLETON_DESTRUCT(nLocaleServer);
}


void nLocaleServer::Open()
{
    n_assert(!this->IsOpen());
    this->isOpen = true;
}
