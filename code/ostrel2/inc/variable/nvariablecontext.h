#ifndef N_VARIABLECONTEXT_H
#define N_VARIABLECONTEXT_H
//------------------------------------------------------------------------------
//  nVariableContext: a small set of variables found by handle. Contexts
//  hold a handful of variables, so a linear search beats anything clever.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "variable/nvariable.h"

class nVariableContext
{
public:
    nVariableContext();

    /// append a copy
    void AddVariable(const nVariable& var);
    /// the variable with that handle, or null
    nVariable* GetVariable(nVariable::Handle handle) const;
    int GetNumVariables() const { return this->varArray.Size(); }
    nVariable& GetVariableAt(int index) const { return this->varArray[index]; }
    void Clear() { this->varArray.Clear(); }

private:
    nArray<nVariable> varArray;
};

#endif
