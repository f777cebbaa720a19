//------------------------------------------------------------------------------
//  nEnv
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"

N_IMPLEMENT_CLASS_CMDS(nEnv, "nroot")

nEnv::nEnv()
{
}

nEnv::~nEnv()
{
    this->value.Clear();
}

bool nEnv::SaveCmds(nPersistServer* ps)
{
    // The base class's commands are written first; if they fail, nothing of the value is saved and
    // false is answered.
    if (!nRoot::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = nullptr;
    // Writes one setter command for the current type, using the same ids n_initcmds_nEnv
    // registers, so loading replays SETI, SETF, SETS, SETB, SETO or STV4. A value of any other
    // type, such as an unset one, writes nothing but still counts as saved.
    switch (this->value.GetType())
    {
    case nArg::Int:
        cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'I'));
        cmd->In()->SetI(this->value.GetI());
        break;
    case nArg::Float:
        cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'F'));
        cmd->In()->SetF(this->value.GetF());
        break;
    case nArg::String:
        cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'S'));
        cmd->In()->SetS(this->value.GetS());
        break;
    case nArg::Bool:
        cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'B'));
        cmd->In()->SetB(this->value.GetB());
        break;
    case nArg::Object:
        cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'O'));
        cmd->In()->SetO(this->value.GetO());
        break;
    case nArg::Float4:
    {
        const nFloat4& f4 = this->value.GetF4();
        cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'V', '4'));
        // Components go in x, y, z, w order, the order n_setf4 reads them back in.
        cmd->In()->SetF(f4.x);
        cmd->In()->SetF(f4.y);
        cmd->In()->SetF(f4.z);
        cmd->In()->SetF(f4.w);
        break;
    }
    default:
        break;
    }
    if (cmd)
    {
        ps->PutCmd(cmd);
    }
    return true;
}
