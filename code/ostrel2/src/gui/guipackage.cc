//------------------------------------------------------------------------------
//  GuiPackage
//------------------------------------------------------------------------------
#include "gui/guipackage.h"
#include "kernel/nkernelserver.h"

N_DECLARE_CLASS(nGuiServer)

void GuiPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "nguiserver", nGuiServer);
}
