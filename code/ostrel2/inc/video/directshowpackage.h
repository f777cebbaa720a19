/*
 * Declares the entry point that hands the video playback package to a kernel server.
 */
#ifndef N_DIRECTSHOWPACKAGE_H
#define N_DIRECTSHOWPACKAGE_H
//------------------------------------------------------------------------------
//  The video playback package.
//------------------------------------------------------------------------------
class nKernelServer;

void DirectShowPackage(nKernelServer* ks);

#endif
