//------------------------------------------------------------------------------
//  nSignal
//------------------------------------------------------------------------------
#include "signals/nsignal.h"
#include "kernel/ncmd.h"
#include "kernel/nobject.h"
#include "signals/nsignalbindingset.h"

// The name parsed from protoDef is lowered, matching the lower-case name that
// nSignalRegistry::AddSignal checks for duplicates. For example, "OnHit" is stored as "onhit".
nSignal::nSignal(const char* protoDef, nFourCC id) :
    nCmdProto(protoDef, id)
{
    nString name = this->GetName();
    LowerName(name);
    this->SetName(name.Get());
}

nSignal::~nSignal()
{
}

// Deletes itself, so the signal must have been created with new, as nSignalRegistry::AddSignal
// does.
void nSignal::Destroy()
{
    delete this;
}

// Finds the emitter's binding set for this signal id. An emitter with no set for it is a no-op.
// The method always returns true.
bool nSignal::Dispatch(nObject* obj, nCmd* cmd)
{
    n_assert(obj);
    n_assert(cmd);
    nSignalBindingSet* bs = obj->FindBindingSet(this->GetId());
    if (bs)
    {
        // the set may delete itself at the end when its emitter died meanwhile
        bs->Dispatch(cmd);
    }
    return true;
}

// Builds a command from this signal's prototype and fills its input arguments from the va_list. It
// rewinds the command so readers start at the first argument, dispatches it, then returns the
// command to the prototype. It always returns true.
bool nSignal::Emit(nObject* emitter, va_list args)
{
    n_assert(emitter);
    nCmd* cmd = this->NewCmd();
    cmd->CopyInArgsFrom(args);
    cmd->Rewind();
    this->Dispatch(emitter, cmd);
    this->RelCmd(cmd);
    return true;
}

// The variadic arguments are handed on unread, and nothing here checks them against the signal's
// input types.
bool nSignal::EmitArgs(nObject* emitter, ...)
{
    va_list args;
    va_start(args, emitter);
    const bool result = this->Emit(emitter, args);
    va_end(args);
    return result;
}

// Names are ignored and only output and input types are compared. So "v_onhit_i" and "v_damage_i"
// are compatible. A prototype that fails to parse makes the pair incompatible.
bool nSignal::IsCompatible(const char* protoDefA, const char* protoDefB)
{
    nString outA, nameA, inA;
    nString outB, nameB, inB;
    if (!nCmdProto::Parse(protoDefA, outA, nameA, inA) || !nCmdProto::Parse(protoDefB, outB, nameB, inB))
    {
        return false;
    }
    return (outA == outB) && (inA == inB);
}

// Lowers ASCII A–Z only, and every other byte stays as it is.
void nSignal::LowerName(nString& name)
{
    for (int i = 0; i < name.Length(); i++)
    {
        if ((name[i] >= 'A') && (name[i] <= 'Z'))
        {
            name[i] = char(name[i] - 'A' + 'a');
        }
    }
}
