//------------------------------------------------------------------------------
//  Script commands of nGuiContextMenu. The menu saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguicontextmenu.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
void n_addentry(nObject* o, nCmd* cmd)
{
    static_cast<nGuiContextMenu*>(o)->AddEntry(nCmdArgs::InString(cmd));
}
}

void n_initcmds_nGuiContextMenu(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addentry_s", N_FOURCC('A', 'D', 'D', 'E'), n_addentry);
    cl->EndCmds();
}
