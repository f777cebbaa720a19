#ifndef N_DIRECTINPUT8PACKAGE_H
#define N_DIRECTINPUT8PACKAGE_H
//------------------------------------------------------------------------------
//  The input device package: the input server over the system's input devices.
//------------------------------------------------------------------------------
class nKernelServer;

void DirectInput8Package(nKernelServer* ks);

#endif
