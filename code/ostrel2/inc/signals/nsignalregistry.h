#ifndef N_SIGNALREGISTRY_H
#define N_SIGNALREGISTRY_H
//------------------------------------------------------------------------------
//  nSignalRegistry: the signals a class declares (a base of nClass). The
//  class's own signals sit in a small name-hashed list created with the
//  first one; lookups walk from the class up through its super classes.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"

class nHashList;
class nSignal;

class nSignalRegistry
{
public:
    nSignalRegistry();
    /// destroys the class's own signals
    ~nSignalRegistry();

    /// declare a signal; false for an id of 0, an unparsable prototype, or a
    /// name or id already declared in the class chain
    bool AddSignal(const char* protoDef, nFourCC id);
    /// exact, case-sensitive comparison with the lower-case signal names
    nSignal* FindSignalByName(const char* name) const;
    nSignal* FindSignalById(nFourCC id) const;
    /// signals declared by this class itself
    int GetNumSignals() const { return this->numSignals; }
    /// append the prototype strings of this class's own signals, in the
    /// order they were added
    void GetSignalProtoDefs(nArray<const char*>& defs) const;

private:
    nSignalRegistry(const nSignalRegistry&) = delete;
    nSignalRegistry& operator=(const nSignalRegistry&) = delete;

    /// the registry of the super class, null at the top
    const nSignalRegistry* GetSuperRegistry() const;
    nSignal* FindOwnSignalByName(const char* name) const;
    nSignal* FindOwnSignalById(nFourCC id) const;

    nHashList* signalList;
    int numSignals;
};

#endif
