//------------------------------------------------------------------------------
//  Script commands of nGuiSkin. Skins are built by scripts; nothing is saved.
//------------------------------------------------------------------------------
#include "gui/nguiskin.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// Every command below is added only by n_initcmds_nGuiSkin, so the object passed in is treated as
// an nGuiSkin without a check.
nGuiSkin* Self(nObject* obj)
{
    return static_cast<nGuiSkin*>(obj);
}

// AddBrush reads the prefix and postfix when it builds a texture name, so they must be set before
// the brushes they are meant for.
void n_settextureprefix(nObject* o, nCmd* cmd) { Self(o)->SetTexturePrefix(InString(cmd)); }
void n_gettextureprefix(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetTexturePrefix()); }
void n_settexturepostfix(nObject* o, nCmd* cmd) { Self(o)->SetTexturePostfix(InString(cmd)); }
void n_gettexturepostfix(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetTexturePostfix()); }
// Each colour setter reads four floats, the ffff of its prototype, and each getter writes four
// floats back.
void n_setactivewindowcolor(nObject* o, nCmd* cmd) { Self(o)->SetActiveWindowColor(InVector4(cmd)); }
void n_getactivewindowcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetActiveWindowColor()); }
void n_setinactivewindowcolor(nObject* o, nCmd* cmd) { Self(o)->SetInactiveWindowColor(InVector4(cmd)); }
void n_getinactivewindowcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetInactiveWindowColor()); }
void n_settitletextcolor(nObject* o, nCmd* cmd) { Self(o)->SetTitleTextColor(InVector4(cmd)); }
void n_gettitletextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetTitleTextColor()); }
void n_setbuttontextcolor(nObject* o, nCmd* cmd) { Self(o)->SetButtonTextColor(InVector4(cmd)); }
void n_getbuttontextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetButtonTextColor()); }
void n_setlabeltextcolor(nObject* o, nCmd* cmd) { Self(o)->SetLabelTextColor(InVector4(cmd)); }
void n_getlabeltextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetLabelTextColor()); }
void n_setentrytextcolor(nObject* o, nCmd* cmd) { Self(o)->SetEntryTextColor(InVector4(cmd)); }
void n_getentrytextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetEntryTextColor()); }
void n_settextcolor(nObject* o, nCmd* cmd) { Self(o)->SetTextColor(InVector4(cmd)); }
void n_gettextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetTextColor()); }
void n_setmenutextcolor(nObject* o, nCmd* cmd) { Self(o)->SetMenuTextColor(InVector4(cmd)); }
void n_getmenutextcolor(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetMenuTextColor()); }
void n_setwindowborder(nObject* o, nCmd* cmd) { Self(o)->SetWindowBorder(InVector4(cmd)); }
void n_getwindowborder(nObject* o, nCmd* cmd) { OutVector4(cmd, Self(o)->GetWindowBorder()); }
// Starts a new brush list: every brush the skin had is dropped before the following addbrush
// commands run.
void n_beginbrushes(nObject* o, nCmd*) { Self(o)->BeginBrushes(); }

void n_addbrush(nObject* o, nCmd* cmd)
{
    // The arguments are read in separate statements because they come off the command in order:
    // name, texture, two position floats, two size floats and four colour floats, the ssffffffff
    // of the prototype. Read inside one call's argument list, their order of evaluation would be
    // unspecified.
    const char* name = InString(cmd);
    const char* tex = InString(cmd);
    const vector2 pos = InVector2(cmd);
    const vector2 size = InVector2(cmd);
    const vector4 color = InVector4(cmd);
    // A brush with an empty name or texture, or with a name already taken, is logged and not
    // added.
    Self(o)->AddBrush(name, tex, pos, size, color);
}

void n_adddynamicbrush(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // Width and height are read as ints, after the name, matching the sii of the prototype.
    const int w = cmd->In()->GetI();
    const int h = cmd->In()->GetI();
    // Sizes below one pixel are logged and not added.
    Self(o)->AddDynamicBrush(name, w, h);
}

// Closes the brush list; it does nothing, as each brush is complete when added.
void n_endbrushes(nObject* o, nCmd*) { Self(o)->EndBrushes(); }

void n_setsound(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // A sound is created for every call, even one repeating a name; only the first sound of a name
    // is found later.
    const char* file = InString(cmd);
    Self(o)->SetSound(name, file);
}

/// the name when the skin has that sound (which loads it), else a null string
void n_getsound(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // GetSound runs first, so asking for a sound also loads it, and a failed load ends the program
    // there; an unknown name returns a null string.
    cmd->Out()->SetS(Self(o)->GetSound(name) ? Self(o)->GetSoundName(name) : nullptr);
}

void n_setsoundvolume(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // The volume is read after the name, matching the sf of the prototype.
    const float volume = cmd->In()->GetF();
    // An unknown name changes nothing; a known sound is loaded before its volume is set.
    Self(o)->SetSoundVolume(name, volume);
}

// Returns 0 for an unknown name and loads a known sound as a side effect.
void n_getsoundvolume(nObject* o, nCmd* cmd) { cmd->Out()->SetF(Self(o)->GetSoundVolume(InString(cmd))); }
// Fonts are stored by name as given, with no check that such a font exists.
void n_setwindowfont(nObject* o, nCmd* cmd) { Self(o)->SetWindowFont(InString(cmd)); }
void n_getwindowfont(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetWindowFont()); }
void n_setbuttonfont(nObject* o, nCmd* cmd) { Self(o)->SetButtonFont(InString(cmd)); }
void n_getbuttonfont(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetButtonFont()); }
void n_setlabelfont(nObject* o, nCmd* cmd) { Self(o)->SetLabelFont(InString(cmd)); }
void n_getlabelfont(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetLabelFont()); }
}

// Each prototype gives the return types, the command name and the argument types, separated by
// underscores, with v for none, f for float, s for string and i for int. Each command also gets
// its own four-character code; the pairs of setter and getter must keep matching types, e.g. ffff
// in and ffff out for a colour.
void n_initcmds_nGuiSkin(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_settextureprefix_s", N_FOURCC('S', 'T', 'P', 'R'), n_settextureprefix);
    cl->AddCmd("s_gettextureprefix_v", N_FOURCC('G', 'T', 'P', 'R'), n_gettextureprefix);
    cl->AddCmd("v_settexturepostfix_s", N_FOURCC('S', 'T', 'P', 'S'), n_settexturepostfix);
    cl->AddCmd("s_gettexturepostfix_v", N_FOURCC('G', 'T', 'P', 'S'), n_gettexturepostfix);
    cl->AddCmd("v_setactivewindowcolor_ffff", N_FOURCC('S', 'A', 'W', 'C'), n_setactivewindowcolor);
    cl->AddCmd("ffff_getactivewindowcolor_v", N_FOURCC('G', 'A', 'W', 'C'), n_getactivewindowcolor);
    cl->AddCmd("v_setinactivewindowcolor_ffff", N_FOURCC('S', 'I', 'A', 'C'), n_setinactivewindowcolor);
    cl->AddCmd("ffff_getinactivewindowcolor_v", N_FOURCC('G', 'I', 'A', 'C'), n_getinactivewindowcolor);
    cl->AddCmd("v_settitletextcolor_ffff", N_FOURCC('S', 'T', 'T', 'C'), n_settitletextcolor);
    cl->AddCmd("ffff_gettitletextcolor_v", N_FOURCC('G', 'T', 'T', 'C'), n_gettitletextcolor);
    cl->AddCmd("v_setbuttontextcolor_ffff", N_FOURCC('S', 'B', 'T', 'C'), n_setbuttontextcolor);
    cl->AddCmd("ffff_getbuttontextcolor_v", N_FOURCC('G', 'B', 'T', 'C'), n_getbuttontextcolor);
    cl->AddCmd("v_setlabeltextcolor_ffff", N_FOURCC('S', 'L', 'T', 'C'), n_setlabeltextcolor);
    cl->AddCmd("ffff_getlabeltextcolor_v", N_FOURCC('G', 'L', 'T', 'C'), n_getlabeltextcolor);
    cl->AddCmd("v_setentrytextcolor_ffff", N_FOURCC('S', 'E', 'T', 'C'), n_setentrytextcolor);
    cl->AddCmd("ffff_getentrytextcolor_v", N_FOURCC('G', 'E', 'T', 'C'), n_getentrytextcolor);
    cl->AddCmd("v_settextcolor_ffff", N_FOURCC('S', 'T', 'X', 'C'), n_settextcolor);
    cl->AddCmd("ffff_gettextcolor_v", N_FOURCC('G', 'T', 'X', 'C'), n_gettextcolor);
    cl->AddCmd("v_setmenutextcolor_ffff", N_FOURCC('S', 'M', 'T', 'C'), n_setmenutextcolor);
    cl->AddCmd("ffff_getmenutextcolor_v", N_FOURCC('G', 'M', 'T', 'C'), n_getmenutextcolor);
    cl->AddCmd("v_setwindowborder_ffff", N_FOURCC('S', 'W', 'B', 'S'), n_setwindowborder);
    cl->AddCmd("ffff_getwindowborder_v", N_FOURCC('G', 'W', 'B', 'S'), n_getwindowborder);
    // The brush commands must come in the order beginbrushes, then any addbrush and
    // adddynamicbrush, then endbrushes, because beginbrushes empties the list.
    cl->AddCmd("v_beginbrushes_v", N_FOURCC('B', 'G', 'B', 'R'), n_beginbrushes);
    cl->AddCmd("v_addbrush_ssffffffff", N_FOURCC('A', 'D', 'B', 'R'), n_addbrush);
    cl->AddCmd("v_adddynamicbrush_sii", N_FOURCC('A', 'D', 'D', 'B'), n_adddynamicbrush);
    cl->AddCmd("v_endbrushes_v", N_FOURCC('E', 'D', 'B', 'R'), n_endbrushes);
    // setsound only creates a sound; getsound, setsoundvolume and getsoundvolume load it on first
    // use.
    cl->AddCmd("v_setsound_ss", N_FOURCC('S', 'B', 'T', 'S'), n_setsound);
    cl->AddCmd("s_getsound_s", N_FOURCC('G', 'B', 'T', 'S'), n_getsound);
    cl->AddCmd("v_setsoundvolume_sf", N_FOURCC('S', 'S', 'V', 'O'), n_setsoundvolume);
    cl->AddCmd("f_getsoundvolume_s", N_FOURCC('G', 'S', 'V', 'O'), n_getsoundvolume);
    cl->AddCmd("v_setwindowfont_s", N_FOURCC('S', 'W', 'N', 'F'), n_setwindowfont);
    cl->AddCmd("s_getwindowfont_v", N_FOURCC('G', 'W', 'N', 'F'), n_getwindowfont);
    cl->AddCmd("v_setbuttonfont_s", N_FOURCC('S', 'B', 'T', 'F'), n_setbuttonfont);
    cl->AddCmd("s_getbuttonfont_v", N_FOURCC('G', 'B', 'T', 'F'), n_getbuttonfont);
    cl->AddCmd("v_setlabelfont_s", N_FOURCC('S', 'L', 'B', 'F'), n_setlabelfont);
    cl->AddCmd("s_getlabelfont_v", N_FOURCC('G', 'L', 'B', 'F'), n_getlabelfont);
    cl->EndCmds();
}
