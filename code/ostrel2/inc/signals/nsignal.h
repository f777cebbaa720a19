#ifndef N_SIGNAL_H
#define N_SIGNAL_H
//------------------------------------------------------------------------------
//  nSignal: a command prototype that a class declares as an event. Objects
//  of the class emit it; dispatching the signal's command on an object runs
//  every command bound to that signal on the object, with the signal's
//  arguments. The signal's name is the prototype's name in lower case.
//------------------------------------------------------------------------------
#include "kernel/ncmdproto.h"

#include <cstdarg>

class nSignal : public nCmdProto
{
public:
    /// the prototype string must be valid (see nCmdProto)
    nSignal(const char* protoDef, nFourCC id);
    ~nSignal() override;
    /// emit to the object's bindings; answers true
    bool Dispatch(nObject* obj, nCmd* cmd) override;
    /// delete the signal
    virtual void Destroy();
    /// emit with the input arguments read from a native argument list
    virtual bool Emit(nObject* emitter, va_list args);
    /// Emit() with the arguments given directly (floats as double)
    bool EmitArgs(nObject* emitter, ...);

    /// equal output and input type letters, position by position; names
    /// don't matter; false when either string does not parse
    static bool IsCompatible(const char* protoDefA, const char* protoDefB);
    /// a signal name as stored: ASCII capitals lowered
    static void LowerName(nString& name);
};

#endif
