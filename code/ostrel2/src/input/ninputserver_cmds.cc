//------------------------------------------------------------------------------
//  Script commands of nInputServer. Nothing is saved: scripts make the
//  mappings again at every start.
//------------------------------------------------------------------------------
#include "input/ninputserver.h"
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"

namespace
{
using namespace nCmdArgs;

nInputServer* Self(nObject* obj)
{
    // These handlers are registered only by n_initcmds_nInputServer, so self is an nInputServer.
    return static_cast<nInputServer*>(obj);
}

void n_startlogging(nObject* self, nCmd*)
{
    Self(self)->StartLogging();
}

void n_stoplogging(nObject* self, nCmd*)
{
    Self(self)->StopLogging();
}

void n_islogging(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsLogging());
}

void n_beginmap(nObject* self, nCmd*)
{
    Self(self)->BeginMap();
}

void n_map(nObject* self, nCmd* cmd)
{
    // The two strings are read in argument order. A null becomes "", so Map's non-null asserts
    // hold and Map rejects an empty state name.
    const char* ieStr = cmd->In()->GetS();
    const char* isStr = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->Map(ieStr ? ieStr : "", isStr ? isStr : ""));
}

void n_endmap(nObject* self, nCmd*)
{
    Self(self)->EndMap();
}

void n_getslider(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // An unknown or empty state name yields 0.0.
    cmd->Out()->SetF(Self(self)->GetSlider(name ? name : ""));
}

void n_getbutton(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // An unknown state name yields false.
    cmd->Out()->SetB(Self(self)->GetButton(name ? name : ""));
}

void n_setlongpressedtime(nObject* self, nCmd* cmd)
{
    // Only mappings created afterwards use the new time, because Map copies the current time into
    // each new mapping.
    Self(self)->SetLongPressedTime(cmd->In()->GetF());
}

void n_getlongpressedtime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetLongPressedTime());
}

void n_setdoubleclicktime(nObject* self, nCmd* cmd)
{
    // Like the long-press time, this applies only to mappings created after the call.
    Self(self)->SetDoubleClickTime(cmd->In()->GetF());
}

void n_getdoubleclicktime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetDoubleClickTime());
}

void n_setmousefactor(nObject* self, nCmd* cmd)
{
    // The factor is logged and stored.
    Self(self)->SetMouseFactor(cmd->In()->GetF());
}

void n_getmousefactor(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetMouseFactor());
}

void n_setmouseinvert(nObject* self, nCmd* cmd)
{
    Self(self)->SetInvertMouse(cmd->In()->GetB());
}

void n_getmouseinvert(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetInvertMouse());
}

void n_getmousepos(nObject* self, nCmd* cmd)
{
    const vector2& pos = Self(self)->GetMousePos();
    // OutVector2 writes the two floats that the "ff" prototype declares.
    OutVector2(cmd, pos);
}
}

void n_initcmds_nInputServer(nClass* cl)
{
    // Each AddCmd pairs a prototype (output types, name, input types) with a four-character code
    // and a handler. The prototype's letters must match the In and Out calls the handler makes.
    cl->BeginCmds();
    cl->AddCmd("v_startlogging_v", N_FOURCC('S', 'T', 'L', 'G'), n_startlogging);
    cl->AddCmd("v_stoplogging_v", N_FOURCC('S', 'P', 'L', 'G'), n_stoplogging);
    cl->AddCmd("b_islogging_v", N_FOURCC('I', 'S', 'L', 'G'), n_islogging);
    cl->AddCmd("v_beginmap_v", N_FOURCC('B', 'G', 'M', 'P'), n_beginmap);
    cl->AddCmd("b_map_ss", N_FOURCC('M', 'A', 'P', '_'), n_map);
    cl->AddCmd("v_endmap_v", N_FOURCC('E', 'D', 'M', 'P'), n_endmap);
    cl->AddCmd("f_getslider_s", N_FOURCC('G', 'S', 'L', 'D'), n_getslider);
    cl->AddCmd("b_getbutton_s", N_FOURCC('G', 'B', 'T', 'N'), n_getbutton);
    cl->AddCmd("v_setlongpressedtime_f", N_FOURCC('S', 'L', 'P', 'T'), n_setlongpressedtime);
    cl->AddCmd("f_getlongpressedtime_v", N_FOURCC('G', 'L', 'P', 'T'), n_getlongpressedtime);
    cl->AddCmd("v_setdoubleclicktime_f", N_FOURCC('S', 'D', 'C', 'T'), n_setdoubleclicktime);
    cl->AddCmd("f_getdoubleclicktime_v", N_FOURCC('G', 'D', 'C', 'T'), n_getdoubleclicktime);
    cl->AddCmd("v_setmousefactor_f", N_FOURCC('S', 'M', 'S', 'F'), n_setmousefactor);
    cl->AddCmd("f_getmousefactor_v", N_FOURCC('G', 'M', 'S', 'F'), n_getmousefactor);
    cl->AddCmd("v_setmouseinvert_b", N_FOURCC('S', 'M', 'I', 'V'), n_setmouseinvert);
    cl->AddCmd("b_getmouseinvert_v", N_FOURCC('G', 'M', 'I', 'V'), n_getmouseinvert);
    cl->AddCmd("ff_getmousepos_v", N_FOURCC('G', 'M', 'X', 'Y'), n_getmousepos);
    cl->EndCmds();
}
