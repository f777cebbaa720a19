#ifndef N_OSTREL2PACKAGE_H
#define N_OSTREL2PACKAGE_H
//------------------------------------------------------------------------------
//  The main engine package: file, script, persistence, resource, scene,
//  animation, particle, shadow, video, SQL, preference and the other engine
//  classes. Registered by the application after the kernel's own package and
//  before the device packages, whose classes derive from classes here.
//------------------------------------------------------------------------------
class nKernelServer;

void Ostrel2Package(nKernelServer* ks);
/// every engine package in the order an application registers them: the
/// main package, DirectInput 8, Direct3D 9, DirectSound, GUI, DirectShow
void EnginePackages(nKernelServer* ks);

#endif
