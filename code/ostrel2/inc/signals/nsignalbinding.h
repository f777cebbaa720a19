#ifndef N_SIGNALBINDING_H
#define N_SIGNALBINDING_H
//------------------------------------------------------------------------------
//  nSignalBinding: one receiver of a signal on one emitter, a node of the
//  signal's binding set. The set orders its bindings by ascending priority.
//
//  A binding removed while its set is being emitted stays linked, marked as
//  removed, until the emission ends: the walk must not lose its place.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nnode.h"

#include <cstdarg>

class nCmd;
class nCmdProto;
class nObject;

class nSignalBinding : public nNode
{
public:
    explicit nSignalBinding(int priority);
    virtual ~nSignalBinding();
    /// run the receiver with arguments from a native argument list
    virtual bool Invoke(va_list args) = 0;
    /// run the receiver with the input arguments of the signal's command
    virtual bool Invoke(nCmd* cmd) = 0;
    /// the receiver's prototype string, null when it has none
    virtual const char* GetProtoDef() const = 0;
    virtual bool IsBoundWithObject(const nObject* objectPtr) const;
    virtual bool IsBoundWithCmdProto(const nCmdProto* cmdp) const;
    virtual bool IsBoundWithCmdName(const char* name) const;
    virtual bool IsBoundWithCmdId(nFourCC id) const;
    /// false once the receiver is gone
    virtual bool IsValid() const;

    int GetPriority() const { return this->priority; }
    nSignalBinding* GetSucc() const { return static_cast<nSignalBinding*>(nNode::GetSucc()); }
    /// set by the binding set when the binding goes during an emission
    void MarkRemoved() { this->removed = true; }
    bool IsRemoved() const { return this->removed; }

private:
    int priority;
    bool removed;
};

#endif
