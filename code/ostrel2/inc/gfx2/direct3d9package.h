#ifndef N_DIRECT3D9PACKAGE_H
#define N_DIRECT3D9PACKAGE_H
//------------------------------------------------------------------------------
//  The rendering device package: the device server and its resource classes.
//------------------------------------------------------------------------------
class nKernelServer;

void Direct3D9Package(nKernelServer* ks);

#endif
