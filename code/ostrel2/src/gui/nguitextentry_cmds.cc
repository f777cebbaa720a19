//------------------------------------------------------------------------------
//  Script commands of nGuiTextEntry. The entry saves what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguitextentry.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

#include <cstring>

namespace
{
using namespace nCmdArgs;

// Connects the nGuiTextEntry script commands to the entry's setters and getters. Each handler
// casts the receiving object to the entry. All handlers but setinitialcursorpos pass one value
// straight between the command and the entry, while setinitialcursorpos turns a name into a cursor
// position. n_initcmds_nGuiTextEntry registers every handler between BeginCmds and EndCmds, each
// under a signature string and a four-character code.
nGuiTextEntry* Self(nObject* obj)
{
    // The cast is unchecked. These handlers are added only to the nGuiTextEntry command table
    // below, so the object they receive is expected to be an entry.
    return static_cast<nGuiTextEntry*>(obj);
}

// InString reads the command's single string argument, matching the trailing "_s" of the signature
// this handler is registered under.
void n_setcursorbrush(nObject* o, nCmd* cmd) { Self(o)->SetCursorBrush(InString(cmd)); }
void n_getcursorbrush(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetCursorBrush()); }
void n_setmaxlength(nObject* o, nCmd* cmd) { Self(o)->SetMaxLength(cmd->In()->GetI()); }
void n_getmaxlength(nObject* o, nCmd* cmd) { cmd->Out()->SetI(Self(o)->GetMaxLength()); }
void n_setactive(nObject* o, nCmd* cmd) { Self(o)->SetActive(cmd->In()->GetB()); }
void n_getactive(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetActive()); }
void n_setemptytext(nObject* o, nCmd* cmd) { Self(o)->SetEmptyText(InString(cmd)); }
void n_getemptytext(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetEmptyText()); }
void n_setoverstrike(nObject* o, nCmd* cmd) { Self(o)->SetOverstrike(cmd->In()->GetB()); }

void n_setinitialcursorpos(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // Matching is exact and case-sensitive, so "Left" or " left" reaches the fatal error below
    // rather than either position.
    if (0 == strcmp(name, "left"))
    {
        Self(o)->SetInitialCursorPos(nGuiTextEntry::CursorPos::Left);
    }
    else if (0 == strcmp(name, "right"))
    {
        Self(o)->SetInitialCursorPos(nGuiTextEntry::CursorPos::Right);
    }
    else
    {
        // An unknown name stops the program instead of keeping the previous position. Scripts must
        // pass exactly "left" or "right".
        n_fatal_error("nguitextentry.setinitialcursorpos: Invalid string '%s'", name);
    }
}
}

void n_initcmds_nGuiTextEntry(nClass* cl)
{
    // As the handlers show, the part of a signature before the name is the output type and the
    // part after it holds the input types. For example, "s_getcursorbrush_v" takes nothing and
    // returns one string.
    cl->BeginCmds();
    cl->AddCmd("v_setcursorbrush_s", N_FOURCC('S', 'C', 'R', 'B'), n_setcursorbrush);
    cl->AddCmd("s_getcursorbrush_v", N_FOURCC('G', 'C', 'R', 'B'), n_getcursorbrush);
    cl->AddCmd("v_setmaxlength_i", N_FOURCC('S', 'M', 'X', 'L'), n_setmaxlength);
    cl->AddCmd("i_getmaxlength_v", N_FOURCC('G', 'M', 'X', 'L'), n_getmaxlength);
    cl->AddCmd("v_setactive_b", N_FOURCC('S', 'A', 'C', 'T'), n_setactive);
    cl->AddCmd("b_getactive_v", N_FOURCC('G', 'A', 'C', 'T'), n_getactive);
    cl->AddCmd("v_setemptytext_s", N_FOURCC('S', 'E', 'M', 'T'), n_setemptytext);
    cl->AddCmd("s_getemptytext_v", N_FOURCC('G', 'E', 'M', 'T'), n_getemptytext);
    cl->AddCmd("v_setoverstrike_b", N_FOURCC('S', 'O', 'S', 'T'), n_setoverstrike);
    cl->AddCmd("v_setinitialcursorpos_s", N_FOURCC('S', 'I', 'C', 'P'), n_setinitialcursorpos);
    cl->EndCmds();
}
