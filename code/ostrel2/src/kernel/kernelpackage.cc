//------------------------------------------------------------------------------
//  The kernel package: every class in the order a super class comes before
//  its subclasses.
//------------------------------------------------------------------------------
#include "kernel/kernelpackage.h"
#include "kernel/nkernelserver.h"

// One class declaration per kernel class, listed in the same super-before-sub order as the
// registrations below.
N_DECLARE_CLASS(nObject)
N_DECLARE_CLASS(nRoot)
N_DECLARE_CLASS(nEnv)
N_DECLARE_CLASS(nFileNode)
N_DECLARE_CLASS(nFileServer2)
N_DECLARE_CLASS(nPersistServer)
N_DECLARE_CLASS(nRemoteServer)
N_DECLARE_CLASS(nScriptServer)
N_DECLARE_CLASS(nSignalServer)
N_DECLARE_CLASS(nTimeServer)

void KernelPackage(nKernelServer* ks)
{
    // Each class is registered under its lower-case script name. The order follows the header
    // comment, so each super class is added before its subclasses.
    N_ADD_MODULE(ks, "nobject", nObject);
    N_ADD_MODULE(ks, "nroot", nRoot);
    N_ADD_MODULE(ks, "nenv", nEnv);
    N_ADD_MODULE(ks, "nfilenode", nFileNode);
    N_ADD_MODULE(ks, "nfileserver2", nFileServer2);
    N_ADD_MODULE(ks, "npersistserver", nPersistServer);
    N_ADD_MODULE(ks, "nremoteserver", nRemoteServer);
    N_ADD_MODULE(ks, "nscriptserver", nScriptServer);
    N_ADD_MODULE(ks, "nsignalserver", nSignalServer);
    N_ADD_MODULE(ks, "ntimeserver", nTimeServer);
}
