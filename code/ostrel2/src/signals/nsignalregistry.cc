//------------------------------------------------------------------------------
//  nSignalRegistry
//------------------------------------------------------------------------------
#include "signals/nsignalregistry.h"
#include "kernel/nclass.h"
#include "signals/nsignal.h"
#include "util/nhashlist.h"

// The hash list is created on the first AddSignal, and numSignals counts only this registry's own
// signals.
nSignalRegistry::nSignalRegistry() :
    signalList(nullptr),
    numSignals(0)
{
}

// Each signal is unlinked and destroyed, then the list itself is deleted.
nSignalRegistry::~nSignalRegistry()
{
    if (this->signalList)
    {
        nHashNode* node;
        while ((node = this->signalList->RemHead()) != nullptr)
        {
            static_cast<nSignal*>(node)->Destroy();
        }
        delete this->signalList;
        this->signalList = nullptr;
    }
    this->numSignals = 0;
}

const nSignalRegistry* nSignalRegistry::GetSuperRegistry() const
{
    // every registry is a base of an nClass
    const nClass* super = static_cast<const nClass*>(this)->GetSuperClass();
    // Returns null at the root class, which ends the lookup loops.
    return super;
}

nSignal* nSignalRegistry::FindOwnSignalByName(const char* name) const
{
    // An exact, case-sensitive lookup in this registry only.
    return this->signalList ? static_cast<nSignal*>(this->signalList->Find(name)) : nullptr;
}

// Ids are not hashed, so this is a linear scan of this registry's own signals.
nSignal* nSignalRegistry::FindOwnSignalById(nFourCC id) const
{
    if (this->signalList)
    {
        for (nHashNode* node = this->signalList->GetHead(); node; node = node->GetSucc())
        {
            nSignal* signal = static_cast<nSignal*>(node);
            if (signal->GetId() == id)
            {
                return signal;
            }
        }
    }
    return nullptr;
}

nSignal* nSignalRegistry::FindSignalByName(const char* name) const
{
    n_assert(name);
    // This class is searched first, then each superclass, and the nearest match wins.
    for (const nSignalRegistry* reg = this; reg; reg = reg->GetSuperRegistry())
    {
        nSignal* signal = reg->FindOwnSignalByName(name);
        if (signal)
        {
            return signal;
        }
    }
    return nullptr;
}

nSignal* nSignalRegistry::FindSignalById(nFourCC id) const
{
    for (const nSignalRegistry* reg = this; reg; reg = reg->GetSuperRegistry())
    {
        nSignal* signal = reg->FindOwnSignalById(id);
        if (signal)
        {
            return signal;
        }
    }
    return nullptr;
}

// Id 0 and unparsable prototypes are refused. A name or id already present in this registry or any
// superclass is also refused. The signal gets the original definition and lowers its own name.
bool nSignalRegistry::AddSignal(const char* proto_def, nFourCC id)
{
    n_assert(proto_def);
    if (0 == id)
    {
        return false;
    }
    nString outTypes, name, inTypes;
    if (!nCmdProto::Parse(proto_def, outTypes, name, inTypes))
    {
        return false;
    }
    // signals are stored and found by their lower-case name, so a name
    // differing only in case is the same signal
    nSignal::LowerName(name);
    if (this->FindSignalByName(name.Get()) || this->FindSignalById(id))
    {
        return false;
    }
    if (!this->signalList)
    {
        this->signalList = new nHashList(5);
    }
    this->signalList->AddTail(new nSignal(proto_def, id));
    this->numSignals++;
    return true;
}

// Appends only this registry's own definitions, leaves inherited ones out and does not clear defs
// first.
void nSignalRegistry::GetSignalProtoDefs(nArray<const char*>& defs) const
{
    if (this->signalList)
    {
        for (nHashNode* node = this->signalList->GetHead(); node; node = node->GetSucc())
        {
            defs.Append(static_cast<nSignal*>(node)->GetProtoDef());
        }
    }
}
