//------------------------------------------------------------------------------
//  nSignalBindingCmdProto
//------------------------------------------------------------------------------
#include "signals/nsignalbindingcmdproto.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"

#include <cstring>

// The target and command name must not be null. The command is looked up in the target's class.
// When it is missing, cmdProto stays null, GetProtoDef returns null and Invoke returns false.
nSignalBindingCmdProto::nSignalBindingCmdProto(nObject* target, const char* cmdName, int prio) :
    nSignalBinding(prio),
    refObject(target),
    cmdProto(nullptr)
{
    n_assert(target);
    n_assert(cmdName);
    this->cmdProto = target->GetClass()->FindCmdByName(cmdName);
}

nSignalBindingCmdProto::~nSignalBindingCmdProto()
{
}

// Returns false when the target is gone or the command was not found. In both commands the output
// arguments come first, so input i sits at GetNumOutArgs() + i. For example, a signal with one
// output and two inputs has its inputs at 1 and 2. Types must match argument by argument.
bool nSignalBindingCmdProto::Invoke(nCmd* cmd)
{
    n_assert(cmd);
    if (!this->IsValid() || !this->cmdProto)
    {
        return false;
    }
    n_assert(cmd->GetNumInArgs() == this->cmdProto->GetNumInArgs());
    nCmd* newCmd = this->cmdProto->NewCmd();
    const int srcBase = cmd->GetNumOutArgs();
    const int dstBase = newCmd->GetNumOutArgs();
    for (int i = 0; i < cmd->GetNumInArgs(); i++)
    {
        nArg* argSrc = cmd->GetArg(srcBase + i);
        nArg* argDst = newCmd->GetArg(dstBase + i);
        n_assert(argSrc->GetType() == argDst->GetType());
        argDst->Copy(*argSrc);
    }
    this->refObject->Dispatch(newCmd);
    this->cmdProto->RelCmd(newCmd);
    return true;
}

// Same as the command form, but the input arguments come straight from the va_list, with no
// argument count or type checks here.
bool nSignalBindingCmdProto::Invoke(va_list args)
{
    if (!this->IsValid() || !this->cmdProto)
    {
        return false;
    }
    nCmd* newCmd = this->cmdProto->NewCmd();
    newCmd->CopyInArgsFrom(args);
    this->refObject->Dispatch(newCmd);
    this->cmdProto->RelCmd(newCmd);
    return true;
}

const char* nSignalBindingCmdProto::GetProtoDef() const
{
    return this->cmdProto ? this->cmdProto->GetProtoDef() : nullptr;
}

// Compares pointers only, and the target is not dereferenced.
bool nSignalBindingCmdProto::IsBoundWithObject(const nObject* objectPtr) const
{
    n_assert(objectPtr);
    return this->refObject.get_unsafe() == objectPtr;
}

bool nSignalBindingCmdProto::IsBoundWithCmdProto(const nCmdProto* cmdp) const
{
    n_assert(cmdp);
    return this->cmdProto == cmdp;
}

// The name comparison is exact and case-sensitive. It returns false when the command was not found
// or has no name.
bool nSignalBindingCmdProto::IsBoundWithCmdName(const char* name) const
{
    n_assert(name);
    return this->cmdProto && this->cmdProto->GetName() && (0 == strcmp(this->cmdProto->GetName(), name));
}

bool nSignalBindingCmdProto::IsBoundWithCmdId(nFourCC id) const
{
    return this->cmdProto && (this->cmdProto->GetId() == id);
}

// A binding stays valid only while its target reference is valid, and sets skip and later purge
// invalid bindings.
bool nSignalBindingCmdProto::IsValid() const
{
    return this->refObject.isvalid();
}
