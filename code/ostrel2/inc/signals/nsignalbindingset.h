#ifndef N_SIGNALBINDINGSET_H
#define N_SIGNALBINDINGSET_H
//------------------------------------------------------------------------------
//  nSignalBindingSet: the bindings of one signal on one emitter, ordered by
//  ascending priority; a new binding goes before the first one of equal or
//  greater priority, so of equal priorities the newest runs first.
//
//  A bound command may unbind or bind on the same emitter, emit again, or
//  destroy the emitter itself. While an emission walks the set, removed
//  bindings are only marked and are deleted when the outermost walk ends;
//  a set whose emitter died meanwhile is orphaned and deletes itself then.
//------------------------------------------------------------------------------
#include "signals/nsignalbinding.h"
#include "util/nlist.h"

class nSignalBindingSet
{
public:
    nSignalBindingSet();
    /// deletes every binding
    ~nSignalBindingSet();

    /// insert by priority; the set owns the binding from now on
    void AddBinding(nSignalBinding* binding);
    /// run every live binding, lowest priority first, with the command's
    /// input arguments; bindings whose target is gone are dropped
    void Dispatch(nCmd* cmd);

    /// delete the bindings to that object (and to that command name when
    /// given); answers how many went
    int RemoveBoundWithObject(const nObject* object, const char* cmdName);
    void RemoveAll();

    /// bindings not removed yet, the dead ones included
    int GetNumBindings() const;
    nSignalBinding* GetHead() const { return static_cast<nSignalBinding*>(this->bindings.GetHead()); }
    bool IsDispatching() const { return this->dispatchDepth > 0; }
    /// the emitter is gone: the set deletes itself when its walk ends
    void Orphan();

private:
    nSignalBindingSet(const nSignalBindingSet&) = delete;
    nSignalBindingSet& operator=(const nSignalBindingSet&) = delete;

    /// delete now, or mark when a walk is under way
    void Discard(nSignalBinding* binding);
    void BeginWalk();
    /// deletes removed and dead bindings after the outermost walk, or the
    /// whole set when it was orphaned
    void EndWalk();

    nList bindings;
    int dispatchDepth;
    bool orphaned;
};

#endif
