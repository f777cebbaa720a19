//------------------------------------------------------------------------------
//  nCmd: arguments of one script command call.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"

// Output arguments occupy slots 0..numOut-1 and inputs follow them. With 1 output and 2 inputs,
// Out() yields slot 0 and In() yields slots 1 and then 2.
nCmd::nCmd(nCmdProto* proto) : cmdProto(proto), outArgIndex(0), inArgIndex(0)
{
    n_assert(proto);
    this->inArgIndex = proto->GetNumOutArgs();
}

// Only the slots the prototype uses are copied, and both cursors start fresh rather than copying
// rhs's positions.
nCmd::nCmd(const nCmd& rhs) : cmdProto(rhs.cmdProto), outArgIndex(0), inArgIndex(0)
{
    n_assert(this->cmdProto);
    this->inArgIndex = this->cmdProto->GetNumOutArgs();
    const int num = this->cmdProto->GetNumArgs();
    for (int i = 0; i < num; i++)
    {
        this->args[i].Copy(rhs.args[i]);
    }
}

nCmd::~nCmd()
{
}

nFourCC nCmd::GetId() const
{
    return this->cmdProto->GetId();
}

int nCmd::GetNumInArgs() const
{
    return this->cmdProto->GetNumInArgs();
}

int nCmd::GetNumOutArgs() const
{
    return this->cmdProto->GetNumOutArgs();
}

void nCmd::Rewind()
{
    this->outArgIndex = 0;
    this->inArgIndex = this->cmdProto->GetNumOutArgs();
}

// Each call hands out the next input slot; reading past the last argument fails the assert.
nArg* nCmd::In()
{
    n_assert(this->inArgIndex < this->cmdProto->GetNumArgs());
    return &this->args[this->inArgIndex++];
}

nArg* nCmd::Out()
{
    n_assert(this->outArgIndex < this->GetNumOutArgs());
    return &this->args[this->outArgIndex++];
}

nArg* nCmd::GetArg(int index)
{
    n_assert((index >= 0) && (index < N_MAXNUM_ARGS));
    return &this->args[index];
}

// Working on a va_copy leaves the caller's list unconsumed. Inputs are filled from the current
// input cursor, so the cursors should be at their start, and each slot's type must already be set
// because it decides how many bytes are read.
void nCmd::CopyInArgsFrom(va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int num = this->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        this->In()->SetFromVaList(&copy);
    }
    va_end(copy);
}

// Clears all N_MAXNUM_ARGS slots, not just those the prototype uses, releasing any strings, lists
// or matrices they own.
void nCmd::ClearArgs()
{
    for (int i = 0; i < N_MAXNUM_ARGS; i++)
    {
        this->args[i].Clear();
    }
}
