//------------------------------------------------------------------------------
//  Script commands of nGuiSlideShow. The show saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguislideshow.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

nGuiSlideShow* Self(nObject* obj)
{
    return static_cast<nGuiSlideShow*>(obj);
}

// The script float is widened to double before it reaches SetInterval.
void n_setinterval(nObject* o, nCmd* cmd) { Self(o)->SetInterval(double(cmd->In()->GetF())); }
void n_setloopmode(nObject* o, nCmd* cmd) { Self(o)->SetLoop(cmd->In()->GetB()); }
// InString reads the command's string argument, which becomes the next picture added to the show.
void n_addpicture(nObject* o, nCmd* cmd) { Self(o)->AddPicture(InString(cmd)); }
void n_removeallpictures(nObject* o, nCmd*) { Self(o)->RemoveAllPictures(); }
}

// Every handler is registered here and nowhere else, so each cast in Self meets only nGuiSlideShow
// objects.
void n_initcmds_nGuiSlideShow(nClass* cl)
{
    cl->BeginCmds();
    // Each name's prefix and suffix match its handler: v for no result, then f, b and s for the
    // float, bool and string argument it reads, or v when it reads none.
    cl->AddCmd("v_setinterval_f", N_FOURCC('S', 'I', 'T', 'V'), n_setinterval);
    cl->AddCmd("v_setloopmode_b", N_FOURCC('S', 'L', 'M', 'D'), n_setloopmode);
    cl->AddCmd("v_addpicture_s", N_FOURCC('A', 'P', 'I', 'C'), n_addpicture);
    cl->AddCmd("v_removeallpictures_v", N_FOURCC('R', 'M', 'P', 'X'), n_removeallpictures);
    cl->EndCmds();
}
