#ifndef N_DIRECTSOUNDPACKAGE_H
#define N_DIRECTSOUNDPACKAGE_H
//------------------------------------------------------------------------------
//  The sound device package: the audio server and its sound classes.
//------------------------------------------------------------------------------
class nKernelServer;

void DirectSoundPackage(nKernelServer* ks);

#endif
