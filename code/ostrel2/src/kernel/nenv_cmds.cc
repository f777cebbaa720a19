//------------------------------------------------------------------------------
//  Script commands of nEnv: typed getters and setters.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

namespace
{
nEnv* Self(nObject* obj)
{
    // Plain downcast without a check: in this file the handlers are registered only by
    // n_initcmds_nEnv, so they rely on being dispatched to nEnv objects.
    return static_cast<nEnv*>(obj);
}

void n_gettype(nObject* self, nCmd* cmd)
{
    // A type outside the six listed ones, such as an unset value, is reported as "void".
    const char* type = "void";
    switch (Self(self)->GetType())
    {
    case nArg::Int:
        type = "int";
        break;
    case nArg::Float:
        type = "float";
        break;
    case nArg::String:
        type = "string";
        break;
    case nArg::Bool:
        type = "bool";
        break;
    case nArg::Object:
        type = "object";
        break;
    case nArg::Float4:
        type = "float4";
        break;
    default:
        break;
    }
    cmd->Out()->SetS(type);
}

void n_geti(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetI());
}

void n_getf(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetF());
}

void n_getb(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetB());
}

void n_gets(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetS());
}

void n_geto(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetO());
}

void n_getf4(nObject* self, nCmd* cmd)
{
    // Four separate float results in x, y, z, w order, matching the "ffff" result part of the
    // getf4 prototype.
    const nFloat4& f4 = Self(self)->GetF4();
    cmd->Out()->SetF(f4.x);
    cmd->Out()->SetF(f4.y);
    cmd->Out()->SetF(f4.z);
    cmd->Out()->SetF(f4.w);
}

void n_seti(nObject* self, nCmd* cmd)
{
    Self(self)->SetI(cmd->In()->GetI());
}

void n_setf(nObject* self, nCmd* cmd)
{
    Self(self)->SetF(cmd->In()->GetF());
}

void n_setb(nObject* self, nCmd* cmd)
{
    Self(self)->SetB(cmd->In()->GetB());
}

void n_sets(nObject* self, nCmd* cmd)
{
    Self(self)->SetS(cmd->In()->GetS());
}

void n_seto(nObject* self, nCmd* cmd)
{
    Self(self)->SetO(cmd->In()->GetO());
}

void n_setf4(nObject* self, nCmd* cmd)
{
    // Reads four floats in x, y, z, w order, the same order nEnv::SaveCmds writes them for STV4.
    nFloat4 f4;
    f4.x = cmd->In()->GetF();
    f4.y = cmd->In()->GetF();
    f4.z = cmd->In()->GetF();
    f4.w = cmd->In()->GetF();
    Self(self)->SetF4(f4);
}
}

void n_initcmds_nEnv(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype reads result types, name and argument types joined by underscores:
    // "v_setf4_ffff" takes four floats and returns nothing, "s_gettype_v" takes nothing and
    // returns a string. The setter ids must stay equal to the ones nEnv::SaveCmds writes, or saved
    // values no longer replay.
    cl->AddCmd("s_gettype_v", N_FOURCC('G', 'T', 'Y', 'P'), n_gettype);
    cl->AddCmd("i_geti_v", N_FOURCC('G', 'E', 'T', 'I'), n_geti);
    cl->AddCmd("f_getf_v", N_FOURCC('G', 'E', 'T', 'F'), n_getf);
    cl->AddCmd("b_getb_v", N_FOURCC('G', 'E', 'T', 'B'), n_getb);
    cl->AddCmd("s_gets_v", N_FOURCC('G', 'E', 'T', 'S'), n_gets);
    cl->AddCmd("o_geto_v", N_FOURCC('G', 'E', 'T', 'O'), n_geto);
    cl->AddCmd("ffff_getf4_v", N_FOURCC('G', 'T', 'V', '4'), n_getf4);
    cl->AddCmd("v_seti_i", N_FOURCC('S', 'E', 'T', 'I'), n_seti);
    cl->AddCmd("v_setf_f", N_FOURCC('S', 'E', 'T', 'F'), n_setf);
    cl->AddCmd("v_setb_b", N_FOURCC('S', 'E', 'T', 'B'), n_setb);
    cl->AddCmd("v_sets_s", N_FOURCC('S', 'E', 'T', 'S'), n_sets);
    cl->AddCmd("v_seto_o", N_FOURCC('S', 'E', 'T', 'O'), n_seto);
    cl->AddCmd("v_setf4_ffff", N_FOURCC('S', 'T', 'V', '4'), n_setf4);
    cl->EndCmds();
}
