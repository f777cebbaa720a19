//------------------------------------------------------------------------------
//  Script commands of nGuiTextView. The view saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguitextview.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// Connects the nGuiTextView script commands to the view. A script fills the view by calling
// beginappend, then appendline once per line, then endappend. endappend only refreshes the slider
// from the new line count. The other handlers pass single values for the font, border, text colour
// and selection. n_initcmds_nGuiTextView registers each of them with a signature string and a
// four-character code.
nGuiTextView* Self(nObject* obj)
{
    return static_cast<nGuiTextView*>(obj);
}

void n_setfont(nObject* o, nCmd* cmd) { Self(o)->SetFont(InString(cmd)); }
void n_getfont(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetFont()); }
// The view's border is a single float used on every side, unlike the label's pair.
void n_setborder(nObject* o, nCmd* cmd) { Self(o)->SetBorder(cmd->In()->GetF()); }
void n_getborder(nObject* o, nCmd* cmd) { cmd->Out()->SetF(Self(o)->GetBorder()); }
void n_settextcolor(nObject* o, nCmd* cmd) { Self(o)->SetTextColor(InVector4(cmd)); }
void n_gettextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetTextColor()); }
void n_beginappend(nObject* o, nCmd*) { Self(o)->BeginAppend(); }
void n_appendline(nObject* o, nCmd* cmd) { Self(o)->AppendLine(InString(cmd)); }
// Lines appended since beginappend only show up in the slider's range after this command.
void n_endappend(nObject* o, nCmd*) { Self(o)->UpdateSlider(); }
void n_getnumvisiblelines(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetNumVisibleLines()); }
void n_setselectionenabled(nObject* o, nCmd* cmd) { Self(o)->SetSelectionEnabled(cmd->In()->GetB()); }
// The flag is returned as an integer, 1 or 0, to match the "i_" signature it is registered under.
void n_getselectionenabled(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetSelectionEnabled() ? 1 : 0); }
void n_setselectionindex(nObject* o, nCmd* cmd) { Self(o)->SetSelectionIndex(cmd->In()->GetI()); }
void n_getselectionindex(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetSelectionIndex()); }
}

void n_initcmds_nGuiTextView(nClass* cl)
{
    // The handlers are registered between BeginCmds and EndCmds, each with its signature string
    // and four-character code.
    cl->BeginCmds();
    cl->AddCmd("v_setfont_s", N_FOURCC('S', 'F', 'N', 'T'), n_setfont);
    cl->AddCmd("s_getfont_v", N_FOURCC('G', 'F', 'N', 'T'), n_getfont);
    cl->AddCmd("v_setborder_f", N_FOURCC('S', 'B', 'R', 'D'), n_setborder);
    cl->AddCmd("f_getborder_v", N_FOURCC('G', 'B', 'R', 'D'), n_getborder);
    cl->AddCmd("v_settextcolor_ffff", N_FOURCC('S', 'T', 'X', 'C'), n_settextcolor);
    cl->AddCmd("ffff_gettextcolor_v", N_FOURCC('G', 'T', 'X', 'C'), n_gettextcolor);
    cl->AddCmd("v_beginappend_v", N_FOURCC('B', 'G', 'A', 'P'), n_beginappend);
    cl->AddCmd("v_appendline_s", N_FOURCC('A', 'P', 'P', 'L'), n_appendline);
    cl->AddCmd("v_endappend_v", N_FOURCC('E', 'D', 'A', 'P'), n_endappend);
    cl->AddCmd("i_getnumvisiblelines_v", N_FOURCC('G', 'N', 'V', 'L'), n_getnumvisiblelines);
    cl->AddCmd("v_setselectionenabled_b", N_FOURCC('S', 'S', 'L', 'E'), n_setselectionenabled);
    cl->AddCmd("i_getselectionenabled_v", N_FOURCC('G', 'S', 'L', 'E'), n_getselectionenabled);
    cl->AddCmd("v_setselectionindex_i", N_FOURCC('S', 'S', 'L', 'I'), n_setselectionindex);
    cl->AddCmd("i_getselectionindex_v", N_FOURCC('G', 'S', 'L', 'I'), n_getselectionindex);
    cl->EndCmds();
}
