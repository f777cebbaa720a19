//------------------------------------------------------------------------------
//  Script commands of nGuiTickerWidget. The ticker saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguitickerwidget.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

namespace
{
// The cast is unchecked: these handlers are added only by n_initcmds_nGuiTickerWidget, so the
// object is taken to be a ticker.
nGuiTickerWidget* Self(nObject* obj)
{
    return static_cast<nGuiTickerWidget*>(obj);
}

// A speed of zero or less is refused and logged by SetScrollSpeed, which keeps the old one.
void n_setscrollspeed(nObject* o, nCmd* cmd) { Self(o)->SetScrollSpeed(cmd->In()->GetF()); }
void n_getscrollspeed(nObject* o, nCmd* cmd) { cmd->Out()->SetF(Self(o)->GetScrollSpeed()); }
// Restart also takes the current time as the start, so the text enters again from the right edge.
void n_restart(nObject* o, nCmd*) { Self(o)->Restart(); }
}

void n_initcmds_nGuiTickerWidget(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype reads output type, name, input types, with f for a float and v for none; the
    // four-character code is the command's id.
    cl->AddCmd("v_setscrollspeed_f", N_FOURCC('S', 'S', 'C', 'S'), n_setscrollspeed);
    cl->AddCmd("f_getscrollspeed_v", N_FOURCC('G', 'S', 'C', 'S'), n_getscrollspeed);
    cl->AddCmd("v_restart_v", N_FOURCC('R', 'E', 'S', 'T'), n_restart);
    cl->EndCmds();
}
