//------------------------------------------------------------------------------
//  DirectShowPackage
//------------------------------------------------------------------------------
#include "video/directshowpackage.h"
#include "kernel/nkernelserver.h"

N_DECLARE_CLASS(nDShowServer)

void DirectShowPackage(nKernelServer* ks)
{
    // Adds nDShowServer to the kernel server under the class name "ndshowserver".
    N_ADD_MODULE(ks, "ndshowserver", nDShowServer);
}
