#ifndef N_CMD_H
#define N_CMD_H
//------------------------------------------------------------------------------
//  nCmd: one call of a script command: its prototype and up to 16 typed
//  arguments. The output arguments occupy the first slots, the inputs follow,
//  and two cursors walk them in prototype order.
//------------------------------------------------------------------------------
#include "kernel/narg.h"
#include "kernel/ntypes.h"

class nCmdProto;

#define N_MAXNUM_ARGS (16)

class nCmd
{
public:
    explicit nCmd(nCmdProto* proto);
    nCmd(const nCmd& rhs);
    ~nCmd();

    nCmdProto* GetProto() const { return this->cmdProto; }
    nFourCC GetId() const;
    int GetNumInArgs() const;
    int GetNumOutArgs() const;
    /// cursors back to the first output and the first input
    void Rewind();
    nArg* In();
    nArg* Out();
    nArg* NextInArg() { return this->In(); }
    nArg* NextOutArg() { return this->Out(); }
    /// argument slot by index (outputs first), for typing by the prototype
    nArg* GetArg(int index);
    /// fill every input argument from a variadic list, in order
    void CopyInArgsFrom(va_list args);
    /// free the values of all 16 slots
    void ClearArgs();

private:
    nCmd& operator=(const nCmd&) = delete;

    nCmdProto* cmdProto;
    int outArgIndex;
    int inArgIndex;
    nArg args[N_MAXNUM_ARGS];
};

#endif
