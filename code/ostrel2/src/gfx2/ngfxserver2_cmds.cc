//------------------------------------------------------------------------------
//  Script commands of nGfxServer2: display mode, display, feature set,
//  screenshots, scissor rectangle, cursor, icon and gamma. The server saves
//  no commands.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

#include <climits>
#include <cstring>

namespace
{
// Script command handlers for nGfxServer2. Each one pops its arguments from the command's input
// list, calls the matching server method and pushes any results to the output list.
// n_initcmds_nGfxServer2 registers every handler under a prototype string and a four-character
// code. A handler's Get and Set calls must follow the order of the letters in its prototype, or
// the arguments shift. Self is an unchecked static_cast, so a handler only works on an object that
// really is an nGfxServer2.
nGfxServer2* Self(nObject* obj)
{
    return static_cast<nGfxServer2*>(obj);
}

// True when v is in the inclusive range lo..hi; the callers pass the limits of short and ushort.
bool Fits16(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// Reads seven arguments in the "ssiiiib" order of its prototype: title, type, x, y, width, height,
// vsync. Width and height must be at least 1, so a width of 0 or 70000 is logged and the server
// keeps its current mode.
void n_setdisplaymode(nObject* self, nCmd* cmd)
{
    const char* title = cmd->In()->GetS();
    const char* typeName = cmd->In()->GetS();
    const int x = cmd->In()->GetI();
    const int y = cmd->In()->GetI();
    const int w = cmd->In()->GetI();
    const int h = cmd->In()->GetI();
    const bool vsync = cmd->In()->GetB();
    // a script's numbers must fit the mode's 16-bit fields; a bad one keeps
    // the current mode
    if (!Fits16(x, SHRT_MIN, SHRT_MAX) || !Fits16(y, SHRT_MIN, SHRT_MAX) || !Fits16(w, 1, USHRT_MAX) ||
        !Fits16(h, 1, USHRT_MAX))
    {
        n_log_print("setdisplaymode: invalid position %d, %d or size %d x %d\n", x, y, w, h);
        return;
    }
    // A null title or type name becomes an empty string before the mode is built. The last
    // constructor argument is always the fixed string "Icon", so every call of this command passes
    // that value and not the one the current mode holds.
    const nDisplayMode2 mode(title ? title : "", nDisplayMode2::StringToType(typeName ? typeName : ""), short(x),
                             short(y), ushort(w), ushort(h), vsync, true, "Icon");
    Self(self)->SetDisplayMode(mode);
}

// Pushes the fields in the same order setdisplaymode reads them, so a script can feed the results
// straight back.
void n_getdisplaymode(nObject* self, nCmd* cmd)
{
    const nDisplayMode2& mode = Self(self)->GetDisplayMode();
    cmd->Out()->SetS(mode.GetWindowTitle().Get());
    cmd->Out()->SetS(nDisplayMode2::TypeToString(mode.GetType()));
    cmd->Out()->SetI(mode.GetXPos());
    cmd->Out()->SetI(mode.GetYPos());
    cmd->Out()->SetI(mode.GetWidth());
    cmd->Out()->SetI(mode.GetHeight());
    cmd->Out()->SetB(mode.GetVerticalSync());
}

void n_opendisplay(nObject* self, nCmd* cmd)
{
    // The script gets OpenDisplay's success flag as the bool result.
    cmd->Out()->SetB(Self(self)->OpenDisplay());
}

void n_closedisplay(nObject* self, nCmd*)
{
    Self(self)->CloseDisplay();
}

void n_getfeatureset(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(nGfxServer2::FeatureSetToString(Self(self)->GetFeatureSet()));
}

void n_savescreenshot(nObject* self, nCmd* cmd)
{
    // The image is always written as JPG, whatever extension the given name has.
    Self(self)->SaveScreenShot(cmd->In()->GetS(), nTexture2::JPG);
}

void n_setscissorrect(nObject* self, nCmd* cmd)
{
    // Read in left, top, right, bottom order, matching the output order of getscissorrect.
    const float left = cmd->In()->GetF();
    const float top = cmd->In()->GetF();
    const float right = cmd->In()->GetF();
    const float bottom = cmd->In()->GetF();
    Self(self)->SetScissorRect(rectangle(left, top, right, bottom));
}

void n_getscissorrect(nObject* self, nCmd* cmd)
{
    const rectangle& r = Self(self)->GetScissorRect();
    cmd->Out()->SetF(r.Left());
    cmd->Out()->SetF(r.Top());
    cmd->Out()->SetF(r.Right());
    cmd->Out()->SetF(r.Bottom());
}

void n_setcursorvisibility(nObject* self, nCmd* cmd)
{
    const char* str = cmd->In()->GetS();
    nGfxServer2::CursorVisibility type = nGfxServer2::System;
    // Names are matched case-sensitively; "None" or "" is not accepted and ends in a fatal error.
    if (0 == strcmp(str, "none"))
    {
        type = nGfxServer2::None;
    }
    else if (0 == strcmp(str, "system"))
    {
        type = nGfxServer2::System;
    }
    else if (0 == strcmp(str, "custom"))
    {
        type = nGfxServer2::Custom;
    }
    else
    {
        n_fatal_error("setcursorvisibility: invalid string '%s'\n", str);
    }
    Self(self)->SetCursorVisibility(type);
}

void n_setmousecursor(nObject* self, nCmd* cmd)
{
    // A fresh cursor is built from a file name and a hotspot, so no other setting of the current
    // cursor is carried over.
    nMouseCursor cursor;
    cursor.SetFilename(cmd->In()->GetS());
    cursor.SetHotspotX(cmd->In()->GetI());
    cursor.SetHotspotY(cmd->In()->GetI());
    Self(self)->SetMouseCursor(cursor);
}

void n_seticon(nObject* self, nCmd* cmd)
{
    // Copies the whole current mode and changes only its icon, because the server takes a complete
    // mode; the display is set again even though only the icon differs.
    nDisplayMode2 mode = Self(self)->GetDisplayMode();
    mode.SetIcon(cmd->In()->GetS());
    Self(self)->SetDisplayMode(mode);
}

void n_setgamma(nObject* self, nCmd* cmd)
{
    Self(self)->SetGamma(cmd->In()->GetF());
}

void n_getgamma(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetGamma());
}

void n_setbrightness(nObject* self, nCmd* cmd)
{
    Self(self)->SetBrightness(cmd->In()->GetF());
}

void n_getbrightness(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetBrightness());
}

void n_setcontrast(nObject* self, nCmd* cmd)
{
    Self(self)->SetContrast(cmd->In()->GetF());
}

void n_getcontrast(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetContrast());
}

void n_adjustgamma(nObject* self, nCmd*)
{
    Self(self)->AdjustGamma();
}

void n_restoregamma(nObject* self, nCmd*)
{
    Self(self)->RestoreGamma();
}

void n_setskipmsgloop(nObject* self, nCmd* cmd)
{
    Self(self)->SetSkipMsgLoop(cmd->In()->GetB());
}
}

// Each prototype reads output types, name, input types, with v for none. For example
// "b_opendisplay_v" returns one bool and takes nothing. Every handler pops and pushes exactly
// these values.
void n_initcmds_nGfxServer2(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setdisplaymode_ssiiiib", N_FOURCC('S', 'D', 'M', 'D'), n_setdisplaymode);
    cl->AddCmd("ssiiiib_getdisplaymode_v", N_FOURCC('G', 'D', 'M', 'D'), n_getdisplaymode);
    cl->AddCmd("b_opendisplay_v", N_FOURCC('O', 'D', 'S', 'P'), n_opendisplay);
    cl->AddCmd("v_closedisplay_v", N_FOURCC('C', 'D', 'S', 'P'), n_closedisplay);
    cl->AddCmd("s_getfeatureset_v", N_FOURCC('G', 'F', 'T', 'S'), n_getfeatureset);
    cl->AddCmd("v_savescreenshot_s", N_FOURCC('S', 'S', 'C', 'S'), n_savescreenshot);
    cl->AddCmd("v_setscissorrect_ffff", N_FOURCC('S', 'S', 'C', 'R'), n_setscissorrect);
    cl->AddCmd("ffff_getscissorrect_v", N_FOURCC('G', 'S', 'C', 'R'), n_getscissorrect);
    cl->AddCmd("v_setcursorvisibility_s", N_FOURCC('S', 'C', 'V', 'S'), n_setcursorvisibility);
    cl->AddCmd("v_setmousecursor_sii", N_FOURCC('S', 'M', 'C', 'S'), n_setmousecursor);
    cl->AddCmd("v_seticon_s", N_FOURCC('S', 'I', 'C', 'O'), n_seticon);
    cl->AddCmd("v_setgamma_f", N_FOURCC('S', 'E', 'T', 'G'), n_setgamma);
    cl->AddCmd("f_getgamma_v", N_FOURCC('G', 'E', 'T', 'G'), n_getgamma);
    cl->AddCmd("v_setbrightness_f", N_FOURCC('S', 'E', 'T', 'B'), n_setbrightness);
    cl->AddCmd("f_getbrightness_v", N_FOURCC('G', 'E', 'T', 'B'), n_getbrightness);
    cl->AddCmd("v_setcontrast_f", N_FOURCC('S', 'E', 'T', 'C'), n_setcontrast);
    cl->AddCmd("f_getcontrast_v", N_FOURCC('G', 'E', 'T', 'C'), n_getcontrast);
    cl->AddCmd("v_adjustgamma_v", N_FOURCC('A', 'D', 'J', 'G'), n_adjustgamma);
    cl->AddCmd("v_restoregamma_v", N_FOURCC('R', 'E', 'S', 'G'), n_restoregamma);
    cl->AddCmd("v_setskipmsgloop_b", N_FOURCC('S', 'S', 'M', 'L'), n_setskipmsgloop);
    cl->EndCmds();
}
