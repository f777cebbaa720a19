//------------------------------------------------------------------------------
//  Script commands of nObject, which every engine class inherits.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nobject.h"
#include "util/narray.h"

#include <cstdlib>
#include <cstring>

namespace
{
/// hands a list of texts to an output argument
void SetStringList(nArg* out, const nArray<const char*>& texts)
{
    const int num = texts.Size();
    nArg* list = nullptr;
    // An empty list is handed on as a null pointer with a count of zero; otherwise there is one
    // string argument per text, in the given order.
    if (num > 0)
    {
        list = new nArg[num];
        for (int i = 0; i < num; i++)
        {
            list[i].SetS(texts[i]);
        }
    }
    out->SetL(list, num);
}

void n_saveas(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetB(self->SaveAs(name));
}

void n_clone(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(self->Clone(cmd->In()->GetS()));
}

void n_getrefcount(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(self->GetRefCount());
}

void n_getclass(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(self->GetClass()->GetName());
}

void n_getclasses(nObject* self, nCmd* cmd)
{
    nArray<const char*> names;
    // Own class first, then each super class up to the root of the class tree.
    for (nClass* cl = self->GetClass(); cl; cl = cl->GetSuperClass())
    {
        names.Append(cl->GetName());
    }
    SetStringList(cmd->Out(), names);
}

void n_isa(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing name answers false without a lookup.
    cmd->Out()->SetB(name && self->IsA(name));
}

void n_isinstanceof(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetB(name && self->IsInstanceOf(name));
}

void n_getcmds(nObject* self, nCmd* cmd)
{
    nArray<const char*> defs;
    // Prototypes of the own class come first and then those of each ancestor, so inherited
    // commands follow the class's own; a class without a command list adds none.
    for (nClass* cl = self->GetClass(); cl; cl = cl->GetSuperClass())
    {
        nHashList* cmdList = cl->GetCmdList();
        if (cmdList)
        {
            for (nHashNode* node = cmdList->GetHead(); node; node = node->GetSucc())
            {
                defs.Append(static_cast<nCmdProto*>(node)->GetProtoDef());
            }
        }
    }
    SetStringList(cmd->Out(), defs);
}

void n_getinstancesize(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(self->GetInstanceSize());
}

void n_bindsignal(nObject* self, nCmd* cmd)
{
    const char* signalName = cmd->In()->GetS();
    // Inputs are read in the prototype's "sosi" order: signal name, target, command name,
    // priority.
    nObject* target = cmd->In()->GetO();
    const char* cmdName = cmd->In()->GetS();
    const int priority = cmd->In()->GetI();
    cmd->Out()->SetB(self->BindSignal(signalName, target, cmdName, priority));
}

void n_unbindsignal(nObject* self, nCmd* cmd)
{
    const char* signalName = cmd->In()->GetS();
    nObject* target = cmd->In()->GetO();
    const char* cmdName = cmd->In()->GetS();
    // Inputs follow "sos": signal name, target, command name.
    cmd->Out()->SetB(self->UnbindSignal(signalName, target, cmdName));
}

void n_unbindsignalobject(nObject* self, nCmd* cmd)
{
    const char* signalName = cmd->In()->GetS();
    nObject* target = cmd->In()->GetO();
    cmd->Out()->SetB(self->UnbindTargetObject(signalName, target));
}

void n_unbindobject(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(self->UnbindObject(cmd->In()->GetO()));
}

void n_unbindall(nObject* self, nCmd*)
{
    self->UnbindAll();
}

void n_getsignals(nObject* self, nCmd* cmd)
{
    nArray<const char*> defs;
    for (nClass* cl = self->GetClass(); cl; cl = cl->GetSuperClass())
    {
        // Each class, from the own one upward, adds its signal prototypes to the same list.
        cl->GetSignalProtoDefs(defs);
    }
    SetStringList(cmd->Out(), defs);
}

void n_addsignal(nObject* self, nCmd* cmd)
{
    const char* protoDef = cmd->In()->GetS();
    const char* idText = cmd->In()->GetS();
    nFourCC id = 0;
    // An id of exactly four characters is packed one byte each, "abcd" giving 'a' | 'b' << 8 | 'c'
    // << 16 | 'd' << 24; any other text is read as a decimal number, so "12" gives 12. A
    // four-digit number such as "1234" is taken as characters.
    if (idText && strlen(idText) == 4)
    {
        // the first character goes into the lowest byte
        id = nFourCC(uchar(idText[0])) | (nFourCC(uchar(idText[1])) << 8) | (nFourCC(uchar(idText[2])) << 16) |
             (nFourCC(uchar(idText[3])) << 24);
    }
    else if (idText)
    {
        id = nFourCC(strtoul(idText, nullptr, 10));
    }
    // A missing prototype, a zero id, which "0" or a non-numeric text gives, or a refusal by
    // AddSignal answers false. The signal is registered on the object's class.
    bool ok = protoDef && id != 0 && self->GetClass()->AddSignal(protoDef, id);
    cmd->Out()->SetB(ok);
}
}

void n_initcmds_nObject(nClass* cl)
{
    cl->BeginCmds();
    // The letters before and after each name give the result and argument types, "l" being a list
    // as built by SetStringList. Changing a prototype or id breaks any script that calls the
    // command by it.
    cl->AddCmd("b_saveas_s", N_FOURCC('S', 'V', 'A', 'S'), n_saveas);
    cl->AddCmd("o_clone_s", N_FOURCC('C', 'L', 'O', 'N'), n_clone);
    cl->AddCmd("i_getrefcount_v", N_FOURCC('G', 'R', 'C', 'T'), n_getrefcount);
    cl->AddCmd("s_getclass_v", N_FOURCC('G', 'C', 'L', 'S'), n_getclass);
    cl->AddCmd("l_getclasses_v", N_FOURCC('G', 'C', 'L', 'L'), n_getclasses);
    cl->AddCmd("b_isa_s", N_FOURCC('I', 'S', 'A', '_'), n_isa);
    cl->AddCmd("b_isinstanceof_s", N_FOURCC('I', 'S', 'I', 'O'), n_isinstanceof);
    cl->AddCmd("l_getcmds_v", N_FOURCC('G', 'M', 'C', 'D'), n_getcmds);
    cl->AddCmd("i_getinstancesize_v", N_FOURCC('G', 'I', 'S', 'Z'), n_getinstancesize);
    cl->AddCmd("b_bindsignal_sosi", N_FOURCC('B', 'I', 'S', 'I'), n_bindsignal);
    cl->AddCmd("b_unbindsignal_sos", N_FOURCC('U', 'N', 'S', 'I'), n_unbindsignal);
    cl->AddCmd("b_unbindsignalobject_so", N_FOURCC('U', 'N', 'S', 'O'), n_unbindsignalobject);
    cl->AddCmd("b_unbindobject_o", N_FOURCC('U', 'N', 'O', 'B'), n_unbindobject);
    cl->AddCmd("v_unbindall_v", N_FOURCC('U', 'N', 'A', 'L'), n_unbindall);
    cl->AddCmd("l_getsignals_v", N_FOURCC('G', 'S', 'I', 'G'), n_getsignals);
    cl->AddCmd("b_addsignal_ss", N_FOURCC('A', 'S', 'I', 'G'), n_addsignal);
    cl->EndCmds();
}

// "nobject" is the root of the class tree: instead of a super class it
// stores the kernel every object uses
bool n_init_nObject(nClass* cl, nKernelServer* ks)
{
    // Stores the kernel pointer that all objects share through nObject::kernelServer, and the size
    // GetInstanceSize reports for a plain nObject.
    nObject::kernelServer = ks;
    cl->SetProperName("nObject");
    cl->SetInstanceSize(int(sizeof(nObject)));
    n_initcmds_nObject(cl);
    return true;
}

nObject* n_new_nObject()
{
    // Factory for a plain nObject.
    return new nObject;
}
