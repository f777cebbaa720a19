#ifndef N_SIGNALEMITTER_H
#define N_SIGNALEMITTER_H
//------------------------------------------------------------------------------
//  nSignalEmitter: the signal bindings of one engine object.
//  Placeholder until the signal system is built: no signal can be bound yet,
//  so every bind answers false and there is nothing to unbind.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class nObject;

class nSignalEmitter
{
public:
    nSignalEmitter() : bindingSets(nullptr) {}
    virtual ~nSignalEmitter() {}

    bool BindSignal(const char* signalName, nObject* object, const char* cmdName, int priority)
    {
        n_assert(signalName);
        n_assert(object);
        n_assert(cmdName);
        (void)priority;
        return false;
    }
    bool UnbindSignal(const char* signalName, nObject* object, const char* cmdName)
    {
        n_assert(signalName && object && cmdName);
        return false;
    }
    bool UnbindTargetObject(const char* signalName, nObject* object)
    {
        n_assert(signalName);
        n_assert(object);
        return false;
    }
    bool UnbindObject(nObject* object)
    {
        n_assert(object);
        return false;
    }
    void UnbindAll() {}
    bool HasBindings() const { return this->bindingSets != nullptr; }

private:
    void* bindingSets;
};

#endif
