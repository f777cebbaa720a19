//------------------------------------------------------------------------------
//  nSignalEmitter
//------------------------------------------------------------------------------
#include "signals/nsignalemitter.h"
#include "kernel/nclass.h"
#include "kernel/nobject.h"
#include "signals/nsignal.h"
#include "signals/nsignalbindingcmdproto.h"
#include "signals/nsignalbindingset.h"

// The key array of binding sets is created on the first binding.
nSignalEmitter::nSignalEmitter() :
    bindingSets(nullptr)
{
}

// UnbindAll deletes every set not under a walk. The array is freed here while orphaned sets live
// on until their walks end.
nSignalEmitter::~nSignalEmitter()
{
    this->UnbindAll();
    if (this->bindingSets)
    {
        // only sets an emission is still walking are left: a bound command
        // destroyed this object; they delete themselves when the walk ends
        for (int i = 0; i < this->bindingSets->Size(); i++)
        {
            this->bindingSets->GetElementAt(i)->Orphan();
        }
        delete this->bindingSets;
        this->bindingSets = nullptr;
    }
}

nClass* nSignalEmitter::GetOwnerClass() const
{
    // every emitter is the second base of an nObject
    nClass* cl = static_cast<const nObject*>(this)->GetClass();
    n_assert(cl);
    return cl;
}

// Sets are keyed by the signal id as an int. The method returns null when no set exists for the
// signal.
nSignalBindingSet* nSignalEmitter::FindBindingSet(nFourCC signalId) const
{
    if (!this->bindingSets || (0 == this->bindingSets->Size()))
    {
        return nullptr;
    }
    const int index = this->bindingSets->FindIndex(int(signalId));
    return (index >= 0) ? this->bindingSets->GetElementAt(index) : nullptr;
}

// The array is first sized by the number of signals the owner class reports.
nSignalBindingSet* nSignalEmitter::GetOrCreateBindingSet(nFourCC signalId)
{
    nSignalBindingSet* bs = this->FindBindingSet(signalId);
    if (!bs)
    {
        if (!this->bindingSets)
        {
            this->bindingSets = new nKeyArray<nSignalBindingSet*>(this->GetOwnerClass()->GetNumSignals(), 5);
        }
        bs = new nSignalBindingSet;
        this->bindingSets->Add(int(signalId), bs);
    }
    return bs;
}

// Signals are stored under lower-case names and FindSignalByName does not lower its argument, so
// signalName must already be lower-case. On success the set owns the new binding, and on failure
// it is deleted here.
bool nSignalEmitter::BindSignal(const char* signalName, nObject* object, const char* cmdName, int priority)
{
    n_assert(signalName);
    n_assert(object);
    n_assert(cmdName);
    nSignal* signal = this->GetOwnerClass()->FindSignalByName(signalName);
    if (!signal)
    {
        return false;
    }
    nSignalBindingCmdProto* binding = new nSignalBindingCmdProto(object, cmdName, priority);
    if (!this->AddBinding(signal->GetId(), binding))
    {
        delete binding;
        return false;
    }
    return true;
}

// Returns false when the owner class and its superclasses have no signal with this id, or when the
// output or input types differ. The caller keeps ownership of the binding on false.
bool nSignalEmitter::AddBinding(nFourCC signalId, nSignalBinding* binding)
{
    n_assert(binding);
    nSignal* signal = this->GetOwnerClass()->FindSignalById(signalId);
    if (!signal)
    {
        return false;
    }
    // a command the target lacks has no prototype and never matches
    if (!nSignal::IsCompatible(signal->GetProtoDef(), binding->GetProtoDef()))
    {
        return false;
    }
    this->GetOrCreateBindingSet(signalId)->AddBinding(binding);
    return true;
}

// Returns true only if at least one binding to that object and exactly named command was removed.
bool nSignalEmitter::UnbindSignal(const char* signalName, nObject* object, const char* cmdName)
{
    n_assert(signalName);
    n_assert(object);
    n_assert(cmdName);
    nSignal* signal = this->GetOwnerClass()->FindSignalByName(signalName);
    nSignalBindingSet* bs = signal ? this->FindBindingSet(signal->GetId()) : nullptr;
    return bs && (bs->RemoveBoundWithObject(object, cmdName) > 0);
}

bool nSignalEmitter::UnbindTargetObject(const char* signalName, nObject* object)
{
    n_assert(signalName);
    n_assert(object);
    nSignal* signal = this->GetOwnerClass()->FindSignalByName(signalName);
    nSignalBindingSet* bs = signal ? this->FindBindingSet(signal->GetId()) : nullptr;
    return bs && (bs->RemoveBoundWithObject(object, nullptr) > 0);
}

// Covers every signal of this emitter and returns true if any binding was removed.
bool nSignalEmitter::UnbindObject(nObject* object)
{
    n_assert(object);
    if (!this->bindingSets)
    {
        return false;
    }
    int num = 0;
    for (int i = 0; i < this->bindingSets->Size(); i++)
    {
        nSignalBindingSet* bs = this->bindingSets->GetElementAt(i);
        n_assert(bs);
        num += bs->RemoveBoundWithObject(object, nullptr);
    }
    return num > 0;
}

void nSignalEmitter::UnbindAll()
{
    if (!this->bindingSets)
    {
        return;
    }
    // sets under an emission stay (emptied) until it ends
    for (int i = this->bindingSets->Size() - 1; i >= 0; i--)
    {
        nSignalBindingSet* bs = this->bindingSets->GetElementAt(i);
        if (bs->IsDispatching())
        {
            bs->RemoveAll();
        }
        else
        {
            delete bs;
            this->bindingSets->RemoveByIndex(i);
        }
    }
    // The array is freed only when no set under a walk is left in it.
    if (0 == this->bindingSets->Size())
    {
        delete this->bindingSets;
        this->bindingSets = nullptr;
    }
}
