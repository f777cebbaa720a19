//------------------------------------------------------------------------------
//  Script commands of nRoot: walking and renaming the object tree.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"
#include "util/narray.h"

// Each handler below reaches its object through Self, a plain static cast with no type check, so a
// command is only sound when it is dispatched to an nRoot or an object of a subclass.
N_IMPLEMENT_CLASS_CMDS(nRoot, "nobject")

namespace
{
nRoot* Self(nObject* obj)
{
    return static_cast<nRoot*>(obj);
}

void n_save(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->Save());
}

void n_getparent(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetParent());
}

void n_gethead(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetHead());
}

void n_gettail(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetTail());
}

void n_getsucc(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetSucc());
}

void n_getpred(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->GetPred());
}

// Walks the children twice, once to count them and once to fill an array of exactly that size;
// with no children the list stays null and its count is 0.
void n_getchildren(nObject* self, nCmd* cmd)
{
    int num = 0;
    for (nRoot* child = Self(self)->GetHead(); child; child = child->GetSucc())
    {
        num++;
    }
    nArg* list = nullptr;
    if (num > 0)
    {
        list = new nArg[num];
        int i = 0;
        for (nRoot* child = Self(self)->GetHead(); child; child = child->GetSucc())
        {
            list[i++].SetO(child);
        }
    }
    cmd->Out()->SetL(list, num);
}

void n_setname(nObject* self, nCmd* cmd)
{
    Self(self)->SetName(cmd->In()->GetS());
}

void n_getname(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetName());
}

void n_getfullname(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetFullName().Get());
}

// The argument can be any object, but only an nroot has a place in the tree that a path can lead
// to.
void n_getrelpath(nObject* self, nCmd* cmd)
{
    nObject* other = cmd->In()->GetO();
    // "null" in a script or object file is no path's end: say so, answer ""
    if (!other || !other->IsA("nroot"))
    {
        nKernelServer::Instance()->Print("nRoot::getrelpath: '%s' got no object of the tree!\n",
                                         Self(self)->GetFullName().Get());
        cmd->Out()->SetS("");
        return;
    }
    // The answer is the path from this object to the other one, as GetRelPath builds it.
    cmd->Out()->SetS(Self(self)->GetRelPath(static_cast<nRoot*>(other)).Get());
}

void n_find(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing name argument answers a null object, and Find is not called.
    cmd->Out()->SetO(name ? Self(self)->Find(name) : nullptr);
}

void n_sort(nObject* self, nCmd*)
{
    Self(self)->Sort();
}

void n_gettreesize(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetTreeSize());
}
}

// Each prototype string reads output type, name, input types: "s_getrelpath_o" takes an object and
// returns a string, "v_sort_v" takes and returns nothing. Each command also gets a four-character
// code, and all of them are added between BeginCmds and EndCmds.
void n_initcmds_nRoot(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("b_save_v", N_FOURCC('S', 'A', 'V', 'E'), n_save);
    cl->AddCmd("o_getparent_v", N_FOURCC('G', 'P', 'R', 'T'), n_getparent);
    cl->AddCmd("o_gethead_v", N_FOURCC('G', 'H', 'E', 'D'), n_gethead);
    cl->AddCmd("o_gettail_v", N_FOURCC('G', 'T', 'A', 'L'), n_gettail);
    cl->AddCmd("o_getsucc_v", N_FOURCC('G', 'S', 'U', 'C'), n_getsucc);
    cl->AddCmd("o_getpred_v", N_FOURCC('G', 'P', 'R', 'D'), n_getpred);
    cl->AddCmd("l_getchildren_v", N_FOURCC('G', 'C', 'H', 'D'), n_getchildren);
    cl->AddCmd("v_setname_s", N_FOURCC('S', 'N', 'A', 'M'), n_setname);
    cl->AddCmd("s_getname_v", N_FOURCC('G', 'N', 'A', 'M'), n_getname);
    cl->AddCmd("s_getfullname_v", N_FOURCC('G', 'F', 'N', 'M'), n_getfullname);
    cl->AddCmd("s_getrelpath_o", N_FOURCC('G', 'R', 'P', 'H'), n_getrelpath);
    cl->AddCmd("o_find_s", N_FOURCC('F', 'I', 'N', 'D'), n_find);
    cl->AddCmd("v_sort_v", N_FOURCC('S', 'O', 'R', 'T'), n_sort);
    cl->AddCmd("i_gettreesize_v", N_FOURCC('G', 'T', 'S', 'Z'), n_gettreesize);
    cl->EndCmds();
}
