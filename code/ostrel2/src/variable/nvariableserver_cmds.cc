//------------------------------------------------------------------------------
//  Script commands of nVariableServer. Every command that names a variable
//  goes through GetVariableHandle(), so reading a name that was never set
//  declares it and then ends in the getter's fatal error.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "variable/nvariableserver.h"

namespace
{
using namespace nCmdArgs;

// These handlers are registered on nVariableServer's class, so the object they receive is the
// server.
nVariableServer* Self(nObject* obj)
{
    return static_cast<nVariableServer*>(obj);
}

// The fourcc text is packed by StringToFourCC, so "abc" becomes 'a', 'b', 'c', ' '. The handle
// goes back as an int, and an inconsistent declaration is fatal.
void n_declarevariable(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const char* fourcc = cmd->In()->GetS();
    n_assert(fourcc);
    cmd->Out()->SetI(Self(self)->DeclareVariable(name, nVariableServer::StringToFourCC(fourcc)));
}

void n_getnumvariables(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumVariables());
}

// Writes two results, the name and the fourcc as text. A name registered only through a lookup
// carries fourcc 0.
void n_getvariableat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    nVariableServer* vs = Self(self);
    n_assert((index >= 0) && (index < vs->GetNumVariables()));
    cmd->Out()->SetS(vs->GetVariableNameAt(index));
    cmd->Out()->SetS(n_fourcc_to_string(vs->GetFourCCAt(index)));
}

// GetVariableHandle declares an unknown name, so a name that was never set reaches the getter's
// fatal error rather than a lookup failure.
void n_getfloatvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    cmd->Out()->SetF(vs->GetFloatVariable(vs->GetVariableHandle(cmd->In()->GetS())));
}

void n_getintvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    cmd->Out()->SetI(vs->GetIntVariable(vs->GetVariableHandle(cmd->In()->GetS())));
}

void n_getvectorvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    const vector4 v = vs->GetVectorVariable(vs->GetVariableHandle(cmd->In()->GetS()));
    OutVector4(cmd, v);
}

void n_getstringvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    cmd->Out()->SetS(vs->GetStringVariable(vs->GetVariableHandle(cmd->In()->GetS())));
}

// The In() reads follow the prototype's argument order, name first and value second.
void n_setfloatvariable(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const float val = cmd->In()->GetF();
    Self(self)->SetFloatVariable(name, val);
}

// The handle is taken before the int is read, matching the "si" argument order.
void n_setintvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    const nVariable::Handle h = vs->GetVariableHandle(cmd->In()->GetS());
    vs->SetIntVariable(h, cmd->In()->GetI());
}

void n_setvectorvariable(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const vector4 v = InVector4(cmd);
    Self(self)->SetVectorVariable(name, v);
}

// Both arguments are strings: the first is the name and the second the value.
void n_setstringvariable(nObject* self, nCmd* cmd)
{
    nVariableServer* vs = Self(self);
    const nVariable::Handle h = vs->GetVariableHandle(cmd->In()->GetS());
    vs->SetStringVariable(h, cmd->In()->GetS());
}
}

// Each prototype lists output types, command name and input types separated by underscores. Each
// handler must read and write its arguments in that order, so changing a handler's reads means
// changing its prototype too. The fourcc is the command's id.
void n_initcmds_nVariableServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("i_declarevariable_ss", N_FOURCC('D', 'C', 'L', 'V'), n_declarevariable);
    cl->AddCmd("i_getnumvariables_v", N_FOURCC('G', 'N', 'M', 'V'), n_getnumvariables);
    cl->AddCmd("ss_getvariableat_i", N_FOURCC('G', 'V', 'A', 'T'), n_getvariableat);
    cl->AddCmd("f_getfloatvariable_s", N_FOURCC('G', 'F', 'L', 'V'), n_getfloatvariable);
    cl->AddCmd("i_getintvariable_s", N_FOURCC('G', 'I', 'N', 'V'), n_getintvariable);
    cl->AddCmd("ffff_getvectorvariable_s", N_FOURCC('G', 'V', 'C', 'V'), n_getvectorvariable);
    cl->AddCmd("s_getstringvariable_s", N_FOURCC('G', 'S', 'T', 'V'), n_getstringvariable);
    cl->AddCmd("v_setfloatvariable_sf", N_FOURCC('S', 'F', 'L', 'V'), n_setfloatvariable);
    cl->AddCmd("v_setintvariable_si", N_FOURCC('S', 'I', 'N', 'V'), n_setintvariable);
    cl->AddCmd("v_setvectorvariable_sffff", N_FOURCC('S', 'V', 'C', 'V'), n_setvectorvariable);
    cl->AddCmd("v_setstringvariable_ss", N_FOURCC('S', 'S', 'T', 'V'), n_setstringvariable);
    cl->EndCmds();
}
