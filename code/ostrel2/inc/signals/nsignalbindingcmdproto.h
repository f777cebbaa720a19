#ifndef N_SIGNALBINDINGCMDPROTO_H
#define N_SIGNALBINDINGCMDPROTO_H
//------------------------------------------------------------------------------
//  nSignalBindingCmdProto: a signal bound to a script command of a target
//  object. The target is held through an nRef, so its destruction leaves
//  the binding invalid instead of dangling; the emission then drops it.
//------------------------------------------------------------------------------
#include "kernel/nobject.h"
#include "kernel/nref.h"
#include "signals/nsignalbinding.h"

class nSignalBindingCmdProto : public nSignalBinding
{
public:
    /// the command is looked up by name in the target's class now; a name
    /// the class lacks leaves the binding without a prototype
    nSignalBindingCmdProto(nObject* target, const char* cmdName, int priority);
    ~nSignalBindingCmdProto() override;

    bool Invoke(va_list args) override;
    bool Invoke(nCmd* cmd) override;
    const char* GetProtoDef() const override;
    bool IsBoundWithObject(const nObject* objectPtr) const override;
    bool IsBoundWithCmdProto(const nCmdProto* cmdp) const override;
    bool IsBoundWithCmdName(const char* name) const override;
    bool IsBoundWithCmdId(nFourCC id) const override;
    bool IsValid() const override;

private:
    nRef<nObject> refObject;
    nCmdProto* cmdProto;
};

#endif
