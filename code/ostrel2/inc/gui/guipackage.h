#ifndef N_GUIPACKAGE_H
#define N_GUIPACKAGE_H
//------------------------------------------------------------------------------
//  The GUI package: the GUI server, skins, widgets and windows, each after its super class.
//------------------------------------------------------------------------------
class nKernelServer;

void GuiPackage(nKernelServer* ks);

#endif
