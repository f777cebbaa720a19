//------------------------------------------------------------------------------
//  The GUI benchmarks' gfx server, resources and servers.
//------------------------------------------------------------------------------
#include "benchgui.h"

#include "audio3/directsoundpackage.h"
#include "gfx2/direct3d9package.h"
#include "gui/guipackage.h"
#include "gui/nguiserver.h"
#include "input/directinput8package.h"
#include "input/ninputserver.h"
#include "kernel/ostrel2package.h"
#include "script/nscriptserver.h"

N_IMPLEMENT_CLASS(nBenchGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nBenchMesh, "nmesh2")
N_IMPLEMENT_CLASS(nBenchTexture, "ntexture2")
N_IMPLEMENT_CLASS(nBenchShader, "nshader2")
N_IMPLEMENT_CLASS(nBenchFont, "nfont2")

namespace benchgui
{
void Package(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
    DirectSoundPackage(ks);
    GuiPackage(ks);
    N_ADD_MODULE(ks, "nbenchgfxserver", nBenchGfxServer);
    N_ADD_MODULE(ks, "nbenchmesh", nBenchMesh);
    N_ADD_MODULE(ks, "nbenchtexture", nBenchTexture);
    N_ADD_MODULE(ks, "nbenchshader", nBenchShader);
    N_ADD_MODULE(ks, "nbenchfont", nBenchFont);
}

Gui::Gui(nKernelServer& ks)
{
    ks.AddPackage(Package);
    ks.New("nresourceserver", "/sys/servers/resource");
    this->gfx = static_cast<nBenchGfxServer*>(ks.New("nbenchgfxserver", "/sys/servers/gfx"));
    this->input = static_cast<nInputServer*>(ks.New("ninputserver", "/sys/servers/input"));
    nScriptServer* script = static_cast<nScriptServer*>(ks.New("ntclserver", "/sys/servers/script"));
    nString result;
    script->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
    this->gui = static_cast<nGuiServer*>(ks.New("nguiserver", "/sys/servers/gui"));
    this->gui->Open();
}
}
