#ifndef N_SIGNALEMITTER_H
#define N_SIGNALEMITTER_H
//------------------------------------------------------------------------------
//  nSignalEmitter: the signal bindings of one engine object (the second base
//  of nObject). Signals are looked up in the object's class chain; the
//  bindings live in one binding set per signal, kept in a key array sorted
//  by signal id and created on first use.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nkeyarray.h"

class nClass;
class nObject;
class nSignalBinding;
class nSignalBindingSet;

class nSignalEmitter
{
public:
    nSignalEmitter();
    virtual ~nSignalEmitter();

    /// bind the signal to a command of the target; false when the signal is
    /// unknown, the command is missing or its arguments don't match
    bool BindSignal(const char* signalName, nObject* object, const char* cmdName, int priority);
    /// add a binding to the signal of that id; the emitter owns it on
    /// success, the caller deletes it on failure
    bool AddBinding(nFourCC signalId, nSignalBinding* binding);
    /// delete the signal's bindings to that command of the object
    bool UnbindSignal(const char* signalName, nObject* object, const char* cmdName);
    /// delete the signal's bindings to the object
    bool UnbindTargetObject(const char* signalName, nObject* object);
    /// delete the bindings to the object in every signal
    bool UnbindObject(nObject* object);
    /// delete every binding
    void UnbindAll();
    bool HasBindings() const { return this->bindingSets != nullptr; }
    /// the bindings of a signal, null when it has none yet
    nSignalBindingSet* FindBindingSet(nFourCC signalId) const;

private:
    nSignalEmitter(const nSignalEmitter&) = delete;
    nSignalEmitter& operator=(const nSignalEmitter&) = delete;

    nClass* GetOwnerClass() const;
    /// the signal's set, created and inserted when missing
    nSignalBindingSet* GetOrCreateBindingSet(nFourCC signalId);

    nKeyArray<nSignalBindingSet*>* bindingSets;
};

#endif
