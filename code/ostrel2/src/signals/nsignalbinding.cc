//------------------------------------------------------------------------------
//  nSignalBinding
//------------------------------------------------------------------------------
#include "signals/nsignalbinding.h"

// Bindings start not marked removed. The priority fixes the binding's place when it is added to a
// set.
nSignalBinding::nSignalBinding(int prio) :
    priority(prio),
    removed(false)
{
}

nSignalBinding::~nSignalBinding()
{
}

// The base matches nothing, so the removal queries of a set never pick up a plain base binding.
bool nSignalBinding::IsBoundWithObject(const nObject*) const
{
    return false;
}

bool nSignalBinding::IsBoundWithCmdProto(const nCmdProto*) const
{
    return false;
}

bool nSignalBinding::IsBoundWithCmdName(const char*) const
{
    return false;
}

bool nSignalBinding::IsBoundWithCmdId(nFourCC) const
{
    return false;
}

// A base binding is never valid, so nSignalBindingSet::Dispatch skips it and the outermost EndWalk
// deletes it.
bool nSignalBinding::IsValid() const
{
    return false;
}
