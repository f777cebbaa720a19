#ifndef N_SIGNALREGISTRY_H
#define N_SIGNALREGISTRY_H
//------------------------------------------------------------------------------
//  nSignalRegistry: the signals a class declares.
//  Placeholder until the signal system is built: a class declares no
//  signals, and AddSignal refuses every prototype.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"

class nSignal;

class nSignalRegistry
{
public:
    nSignalRegistry() : numSignals(0) {}
    ~nSignalRegistry() {}

    bool AddSignal(const char* protoDef, nFourCC id)
    {
        n_assert(protoDef);
        (void)id;
        return false;
    }
    nSignal* FindSignalByName(const char* name) const
    {
        n_assert(name);
        return nullptr;
    }
    nSignal* FindSignalById(nFourCC id) const
    {
        (void)id;
        return nullptr;
    }
    int GetNumSignals() const { return this->numSignals; }
    /// append the prototype strings of this class's own signals, in the
    /// order they were added
    void GetSignalProtoDefs(nArray<const char*>& defs) const { (void)defs; }

private:
    int numSignals;
};

#endif
