//------------------------------------------------------------------------------
//  Script commands of nGuiHoriSliderGroup. The group saves what a widget
//  saves.
//------------------------------------------------------------------------------
#include "gui/nguihorislidergroup.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// Binds the group's script commands. Each n_ function casts the object to nGuiHoriSliderGroup
// through Self and either passes one argument to a setter or returns the value as a float.
// n_initcmds_nGuiHoriSliderGroup registers them between BeginCmds and EndCmds, each with a
// prototype string and a four-character code. The cast assumes these commands are only run on
// objects of this class.
nGuiHoriSliderGroup* Self(nObject* obj)
{
    return static_cast<nGuiHoriSliderGroup*>(obj);
}

void n_setlefttext(nObject* o, nCmd* cmd) { Self(o)->SetLeftText(InString(cmd)); }
void n_setrighttext(nObject* o, nCmd* cmd) { Self(o)->SetRightText(InString(cmd)); }
void n_setminvalue(nObject* o, nCmd* cmd) { Self(o)->SetMinValue(cmd->In()->GetF()); }
void n_setmaxvalue(nObject* o, nCmd* cmd) { Self(o)->SetMaxValue(cmd->In()->GetF()); }
// The moved flag that SetValue returns is dropped, so the script command gives no result.
void n_setvalue(nObject* o, nCmd* cmd) { Self(o)->SetValue(cmd->In()->GetF()); }
void n_getvalue(nObject* o, nCmd* cmd) { cmd->Out()->SetF(Self(o)->GetValue()); }
void n_setleftwidth(nObject* o, nCmd* cmd) { Self(o)->SetLeftWidth(cmd->In()->GetF()); }
void n_setrightwidth(nObject* o, nCmd* cmd) { Self(o)->SetRightWidth(cmd->In()->GetF()); }
void n_setlabelfont(nObject* o, nCmd* cmd) { Self(o)->SetLabelFont(InString(cmd)); }
void n_setknobsize(nObject* o, nCmd* cmd) { Self(o)->SetKnobSize(cmd->In()->GetF()); }
}

// In each prototype string, the part before the first underscore is the return type and the part
// after the last is the argument list; "v_setvalue_f" returns nothing and takes one float.
void n_initcmds_nGuiHoriSliderGroup(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setlefttext_s", N_FOURCC('S', 'L', 'F', 'T'), n_setlefttext);
    cl->AddCmd("v_setrighttext_s", N_FOURCC('S', 'R', 'G', 'T'), n_setrighttext);
    cl->AddCmd("v_setminvalue_f", N_FOURCC('S', 'M', 'I', 'N'), n_setminvalue);
    cl->AddCmd("v_setmaxvalue_f", N_FOURCC('S', 'M', 'A', 'X'), n_setmaxvalue);
    cl->AddCmd("v_setvalue_f", N_FOURCC('S', 'V', 'A', 'L'), n_setvalue);
    cl->AddCmd("f_getvalue_v", N_FOURCC('G', 'V', 'A', 'L'), n_getvalue);
    cl->AddCmd("v_setleftwidth_f", N_FOURCC('S', 'L', 'W', 'D'), n_setleftwidth);
    cl->AddCmd("v_setrightwidth_f", N_FOURCC('S', 'F', 'W', 'D'), n_setrightwidth);
    cl->AddCmd("v_setlabelfont_s", N_FOURCC('S', 'F', 'O', 'N'), n_setlabelfont);
    cl->AddCmd("v_setknobsize_f", N_FOURCC('S', 'K', 'S', 'Z'), n_setknobsize);
    cl->EndCmds();
}
