//------------------------------------------------------------------------------
//  DirectSoundPackage: the abstract audio classes, then the device's.
//------------------------------------------------------------------------------
#include "audio3/directsoundpackage.h"
#include "kernel/nkernelserver.h"

// Declares the entry points of the six audio classes so that DirectSoundPackage can register them.
N_DECLARE_CLASS(nAudioServer3)
N_DECLARE_CLASS(nSound3)
N_DECLARE_CLASS(nSoundResource)
N_DECLARE_CLASS(nDSoundServer3)
N_DECLARE_CLASS(nDSoundResource)
N_DECLARE_CLASS(nDSound3)

void DirectSoundPackage(nKernelServer* ks)
{
    // Registers each class with the kernel server under the name given. The abstract classes come
    // first and the device classes after them.
    N_ADD_MODULE(ks, "naudioserver3", nAudioServer3);
    N_ADD_MODULE(ks, "nsound3", nSound3);
    N_ADD_MODULE(ks, "nsoundresource", nSoundResource);
    N_ADD_MODULE(ks, "ndsoundserver3", nDSoundServer3);
    N_ADD_MODULE(ks, "ndsoundresource", nDSoundResource);
    N_ADD_MODULE(ks, "ndsound3", nDSound3);
}
