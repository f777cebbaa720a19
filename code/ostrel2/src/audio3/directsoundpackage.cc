//------------------------------------------------------------------------------
//  DirectSoundPackage
//------------------------------------------------------------------------------
#include "audio3/directsoundpackage.h"
#include "kernel/nkernelserver.h"

N_DECLARE_CLASS(nDSoundServer3)

void DirectSoundPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "ndsoundserver3", nDSoundServer3);
}
