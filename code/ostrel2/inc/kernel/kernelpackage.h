#ifndef N_KERNELPACKAGE_H
#define N_KERNELPACKAGE_H
//------------------------------------------------------------------------------
//  The kernel's own class package, registered by the kernel server while it
//  is constructed.
//------------------------------------------------------------------------------
class nKernelServer;

void KernelPackage(nKernelServer* ks);

#endif
