//------------------------------------------------------------------------------
//  GuiPackage
//------------------------------------------------------------------------------
#include "gui/guipackage.h"
#include "kernel/nkernelserver.h"

N_DECLARE_CLASS(nGuiServer)
N_DECLARE_CLASS(nGuiSkin)
N_DECLARE_CLASS(nGuiWidget)
N_DECLARE_CLASS(nGuiFormLayout)
N_DECLARE_CLASS(nGuiLabel)
N_DECLARE_CLASS(nGuiWindow)
N_DECLARE_CLASS(nGuiTextLabel)

void GuiPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "nguiserver", nGuiServer);
    N_ADD_MODULE(ks, "nguiskin", nGuiSkin);
    N_ADD_MODULE(ks, "nguiwidget", nGuiWidget);
    N_ADD_MODULE(ks, "nguiformlayout", nGuiFormLayout);
    N_ADD_MODULE(ks, "nguilabel", nGuiLabel);
    N_ADD_MODULE(ks, "nguiwindow", nGuiWindow);
    N_ADD_MODULE(ks, "nguitextlabel", nGuiTextLabel);
}
