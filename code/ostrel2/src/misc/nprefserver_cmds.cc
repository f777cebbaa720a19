//------------------------------------------------------------------------------
//  Script commands of nPrefServer.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "misc/nprefserver.h"

namespace
{
using namespace nCmdArgs;

// Script bindings for nPrefServer: each handler casts the object through Self, reads its inputs
// from the command in signature order, calls one server method and writes the result back;
// n_initcmds_nPrefServer registers each handler under a signature string and a four-character
// code. Vectors pass through the nCmdArgs helpers as separate floats.
nPrefServer* Self(nObject* obj)
{
    return static_cast<nPrefServer*>(obj);
}

void n_setcompanyname(nObject* self, nCmd* cmd)
{
    Self(self)->SetCompanyName(cmd->In()->GetS());
}

void n_getcompanyname(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetCompanyName().Get());
}

void n_setapplicationname(nObject* self, nCmd* cmd)
{
    Self(self)->SetApplicationName(cmd->In()->GetS());
}

void n_getapplicationname(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetApplicationName().Get());
}

// The base Open can only report true, since its checks are assertions; nWin32PrefServer's Open
// reports false when its registry key cannot be created.
void n_open(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->Open());
}

// Close asserts the server is open, so closing twice trips it.
void n_close(nObject* self, nCmd* /*cmd*/)
{
    Self(self)->Close();
}

void n_isopen(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsOpen());
}

void n_keyexists(nObject* self, nCmd* cmd)
{
    // The answer depends on the backend: the base server always says false.
    cmd->Out()->SetB(Self(self)->KeyExists(cmd->In()->GetS()));
}

void n_writestring(nObject* self, nCmd* cmd)
{
    // The key is read before the value, matching the ss order of the signature; swapping the two
    // reads would store under the value as key.
    const nString key = cmd->In()->GetS();
    const nString value = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->WriteString(key, value));
}

void n_writeint(nObject* self, nCmd* cmd)
{
    const nString key = cmd->In()->GetS();
    const int value = cmd->In()->GetI();
    cmd->Out()->SetB(Self(self)->WriteInt(key, value));
}

void n_writefloat(nObject* self, nCmd* cmd)
{
    const nString key = cmd->In()->GetS();
    const float value = cmd->In()->GetF();
    cmd->Out()->SetB(Self(self)->WriteFloat(key, value));
}

void n_writebool(nObject* self, nCmd* cmd)
{
    const nString key = cmd->In()->GetS();
    const bool value = cmd->In()->GetB();
    cmd->Out()->SetB(Self(self)->WriteBool(key, value));
}

void n_writevector4(nObject* self, nCmd* cmd)
{
    const nString key = cmd->In()->GetS();
    // Takes the four float inputs that follow the key, as the sffff signature lists them.
    const vector4 v = InVector4(cmd);
    cmd->Out()->SetB(Self(self)->WriteVector4(key, v));
}

void n_writevector3(nObject* self, nCmd* cmd)
{
    const nString key = cmd->In()->GetS();
    const vector3 v = InVector3(cmd);
    cmd->Out()->SetB(Self(self)->WriteVector3(key, v));
}

void n_readstring(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->ReadString(cmd->In()->GetS()).Get());
}

void n_readint(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->ReadInt(cmd->In()->GetS()));
}

void n_readfloat(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->ReadFloat(cmd->In()->GetS()));
}

void n_readbool(nObject* self, nCmd* cmd)
{
    // Mirrors WriteBool: only the stored text true yields true.
    cmd->Out()->SetB(Self(self)->ReadBool(cmd->In()->GetS()));
}

void n_readvector4(nObject* self, nCmd* cmd)
{
    const vector4 v = Self(self)->ReadVector4(cmd->In()->GetS());
    // Written as four float outputs, which is why this signature begins with ffff.
    OutVector4(cmd, v);
}

void n_readvector3(nObject* self, nCmd* cmd)
{
    const vector3 v = Self(self)->ReadVector3(cmd->In()->GetS());
    OutVector3(cmd, v);
}
}

// The letters before the first underscore give the results and those after the last give the
// inputs: b_writevector3_sfff returns a bool and takes a key and three floats.
void n_initcmds_nPrefServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setcompanyname_s", N_FOURCC('S', 'C', 'P', 'N'), n_setcompanyname);
    cl->AddCmd("s_getcompanyname_v", N_FOURCC('G', 'C', 'P', 'N'), n_getcompanyname);
    cl->AddCmd("v_setapplicationname_s", N_FOURCC('S', 'A', 'P', 'N'), n_setapplicationname);
    cl->AddCmd("s_getapplicationname_v", N_FOURCC('G', 'A', 'P', 'N'), n_getapplicationname);
    cl->AddCmd("b_open_v", N_FOURCC('O', 'P', 'E', 'N'), n_open);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("b_isopen_v", N_FOURCC('I', 'S', 'O', 'P'), n_isopen);
    cl->AddCmd("b_keyexists_s", N_FOURCC('K', 'E', 'X', 'T'), n_keyexists);
    cl->AddCmd("b_writestring_ss", N_FOURCC('W', 'S', 'T', 'R'), n_writestring);
    cl->AddCmd("b_writeint_si", N_FOURCC('W', 'I', 'N', 'T'), n_writeint);
    cl->AddCmd("b_writefloat_sf", N_FOURCC('W', 'F', 'L', 'T'), n_writefloat);
    cl->AddCmd("b_writebool_sb", N_FOURCC('W', 'B', 'O', 'L'), n_writebool);
    cl->AddCmd("b_writevector4_sffff", N_FOURCC('W', 'V', 'C', '4'), n_writevector4);
    cl->AddCmd("b_writevector3_sfff", N_FOURCC('W', 'V', 'C', '3'), n_writevector3);
    cl->AddCmd("s_readstring_s", N_FOURCC('R', 'S', 'T', 'R'), n_readstring);
    cl->AddCmd("i_readint_s", N_FOURCC('R', 'I', 'N', 'T'), n_readint);
    cl->AddCmd("f_readfloat_s", N_FOURCC('R', 'F', 'L', 'T'), n_readfloat);
    cl->AddCmd("b_readbool_s", N_FOURCC('R', 'B', 'O', 'L'), n_readbool);
    cl->AddCmd("ffff_readvector4_s", N_FOURCC('R', 'V', 'C', '4'), n_readvector4);
    cl->AddCmd("fff_readvector3_s", N_FOURCC('R', 'V', 'C', '3'), n_readvector3);
    cl->EndCmds();
}
