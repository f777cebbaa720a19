//------------------------------------------------------------------------------
//  Script commands of nGuiServer. Nothing is saved.
//------------------------------------------------------------------------------
#include "gui/nguidragbox.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguiwidget.h"
#include "gui/nguiwindow.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// The handlers registered in n_initcmds_nGuiServer receive the object the command runs on as obj,
// and this cast does no type check.
nGuiServer* Self(nObject* obj)
{
    return static_cast<nGuiServer*>(obj);
}

/// a skin argument; anything else fails the assertion
nGuiSkin* InSkin(nCmd* cmd)
{
    // A null object passes the assertion and is returned as null. Any other object that is not an
    // nguiskin stops at the assertion.
    nObject* obj = cmd->In()->GetO();
    n_assert2(!obj || obj->IsA("nguiskin"), "the object is an nguiskin");
    return static_cast<nGuiSkin*>(obj);
}

/// a widget argument, or null with a message for anything else
nGuiWidget* InWidget(nCmd* cmd, const char* command)
{
    // A null object or a non-widget is logged under the given command name and gives null, which
    // the callers check before they use the widget.
    nObject* obj = cmd->In()->GetO();
    if (obj && obj->IsA("nguiwidget"))
    {
        return static_cast<nGuiWidget*>(obj);
    }
    n_log_print("nguiserver.%s: the object argument is no widget\n", command);
    return nullptr;
}

void n_setrootpath(nObject* o, nCmd* cmd) { Self(o)->SetRootPath(InString(cmd)); }

void n_getrootpath(nObject* o, nCmd* cmd)
{
    OutString(cmd, Self(o)->GetRootPath());
}

void n_setrootwindow(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    // An empty name reaches SetRootWindow as null, so a script can pass "" to mean no root window.
    Self(o)->SetRootWindow(name[0] ? name : nullptr);
}

void n_getrootwindow(nObject* o, nCmd* cmd)
{
    OutString(cmd, Self(o)->GetRootWindow());
}

void n_addsystemfont(nObject* o, nCmd* cmd)
{
    // The reads must follow the prototype "ssibbb": font name, typeface, height, then bold, italic
    // and underline.
    const char* fontName = InString(cmd);
    const char* typeFace = InString(cmd);
    const int height = cmd->In()->GetI();
    const bool bold = cmd->In()->GetB();
    const bool italic = cmd->In()->GetB();
    const bool underline = cmd->In()->GetB();
    Self(o)->AddSystemFont(fontName, typeFace, height, bold, italic, underline);
}

void n_addcustomfont(nObject* o, nCmd* cmd)
{
    // This is the same as addsystemfont, with the font file read second, which gives the prototype
    // "sssibbb".
    const char* fontName = InString(cmd);
    const char* fontFile = InString(cmd);
    const char* typeFace = InString(cmd);
    const int height = cmd->In()->GetI();
    const bool bold = cmd->In()->GetB();
    const bool italic = cmd->In()->GetB();
    const bool underline = cmd->In()->GetB();
    Self(o)->AddCustomFont(fontName, fontFile, typeFace, height, bold, italic, underline);
}

void n_ismouseovergui(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsMouseOverGui()); }

void n_newwindow(nObject* o, nCmd* cmd)
{
    // The class name is read before the visibility flag, matching the prototype "sb".
    const char* className = InString(cmd);
    const bool visible = cmd->In()->GetB();
    cmd->Out()->SetO(Self(o)->NewWindow(className, visible));
}

void n_newskin(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->NewSkin(InString(cmd))); }
void n_setskin(nObject* o, nCmd* cmd) { Self(o)->SetSkin(InSkin(cmd)); }
void n_getskin(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->GetSkin()); }
void n_setsystemskin(nObject* o, nCmd* cmd) { Self(o)->SetSystemSkin(InSkin(cmd)); }
void n_getsystemskin(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->GetSystemSkin()); }
void n_togglesystemgui(nObject* o, nCmd*) { Self(o)->ToggleSystemGui(); }

void n_setdragbox(nObject* o, nCmd* cmd)
{
    nObject* obj = cmd->In()->GetO();
    n_assert2(!obj || obj->IsA("nguidragbox"), "the drag box is an nguidragbox");
    Self(o)->SetDragBox(static_cast<nGuiDragBox*>(obj));
}

void n_getdragbox(nObject* o, nCmd* cmd) { cmd->Out()->SetO(Self(o)->GetDragBox()); }

void n_computescreenspacebrushsize(nObject* o, nCmd* cmd)
{
    // The vector2 goes out as the two floats of the prototype "ff".
    OutVector2(cmd, Self(o)->ComputeScreenSpaceBrushSize(InString(cmd)));
}

void n_runcommand(nObject* o, nCmd* cmd)
{
    // The widget is read first, so the command string is still taken from the arguments when the
    // object is no widget. In that case the result is false.
    nGuiWidget* widget = InWidget(cmd, "runcommand");
    const char* command = InString(cmd);
    cmd->Out()->SetB(widget ? Self(o)->RunCommand(widget, command) : false);
}

void n_putevent(nObject* o, nCmd* cmd)
{
    // The event type string is read even for a bad widget, and an event is queued only for a valid
    // one.
    nGuiWidget* widget = InWidget(cmd, "putevent");
    const char* typeName = InString(cmd);
    if (widget)
    {
        Self(o)->PutEvent(nGuiEvent(widget, nGuiEvent::StringToType(typeName)));
    }
}

void n_setdisplaysize(nObject* o, nCmd* cmd)
{
    const int w = cmd->In()->GetI();
    const int h = cmd->In()->GetI();
    Self(o)->SetDisplaySize(w, h);
}
}

// Each prototype reads as outputs, name and inputs, with "v" meaning none. Each handler must take
// its In() values in the order of the input letters.
void n_initcmds_nGuiServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setrootpath_s", N_FOURCC('S', 'R', 'T', 'P'), n_setrootpath);
    cl->AddCmd("s_getrootpath_v", N_FOURCC('G', 'R', 'T', 'P'), n_getrootpath);
    cl->AddCmd("v_setrootwindow_s", N_FOURCC('S', 'R', 'T', 'W'), n_setrootwindow);
    cl->AddCmd("s_getrootwindow_v", N_FOURCC('G', 'R', 'T', 'W'), n_getrootwindow);
    cl->AddCmd("v_addsystemfont_ssibbb", N_FOURCC('A', 'D', 'S', 'F'), n_addsystemfont);
    cl->AddCmd("v_addcustomfont_sssibbb", N_FOURCC('A', 'D', 'C', 'F'), n_addcustomfont);
    cl->AddCmd("b_ismouseovergui_v", N_FOURCC('I', 'M', 'O', 'G'), n_ismouseovergui);
    cl->AddCmd("o_newwindow_sb", N_FOURCC('N', 'E', 'W', 'W'), n_newwindow);
    cl->AddCmd("o_newskin_s", N_FOURCC('N', 'S', 'K', 'N'), n_newskin);
    cl->AddCmd("v_setskin_o", N_FOURCC('S', 'S', 'K', 'N'), n_setskin);
    cl->AddCmd("o_getskin_v", N_FOURCC('G', 'S', 'K', 'N'), n_getskin);
    cl->AddCmd("v_setsystemskin_o", N_FOURCC('S', 'S', 'S', 'K'), n_setsystemskin);
    cl->AddCmd("o_getsystemskin_v", N_FOURCC('G', 'S', 'S', 'K'), n_getsystemskin);
    cl->AddCmd("v_togglesystemgui_v", N_FOURCC('T', 'G', 'S', 'G'), n_togglesystemgui);
    cl->AddCmd("v_setdragbox_o", N_FOURCC('S', 'D', 'G', 'B'), n_setdragbox);
    cl->AddCmd("o_getdragbox_v", N_FOURCC('G', 'D', 'G', 'B'), n_getdragbox);
    cl->AddCmd("ff_computescreenspacebrushsize_s", N_FOURCC('C', 'S', 'B', 'S'), n_computescreenspacebrushsize);
    cl->AddCmd("b_runcommand_os", N_FOURCC('R', 'U', 'N', 'C'), n_runcommand);
    cl->AddCmd("v_putevent_os", N_FOURCC('P', 'U', 'T', 'E'), n_putevent);
    cl->AddCmd("v_setdisplaysize_ii", N_FOURCC('S', 'D', 'S', 'Z'), n_setdisplaysize);
    cl->EndCmds();
}
