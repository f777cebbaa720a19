//------------------------------------------------------------------------------
//  DirectInput8Package
//------------------------------------------------------------------------------
#include "input/directinput8package.h"
#include "kernel/nkernelserver.h"

N_DECLARE_CLASS(nInputServer)
N_DECLARE_CLASS(nDI8Server)

void DirectInput8Package(nKernelServer* ks)
{
    // Registers both classes with the kernel server under their script names. ndi8server is
    // implemented with ninputserver as its superclass.
    N_ADD_MODULE(ks, "ninputserver", nInputServer);
    N_ADD_MODULE(ks, "ndi8server", nDI8Server);
}
