//------------------------------------------------------------------------------
//  nVariableContext
//------------------------------------------------------------------------------
#include "variable/nvariablecontext.h"

nVariableContext::nVariableContext() :
    varArray(4, 4)
{
}

// Appends a copy without checking the handle. A duplicate handle is stored, but GetVariable
// returns only the first one.
void nVariableContext::AddVariable(const nVariable& var)
{
    this->varArray.Append(var);
}

// Linear search by handle; returns a pointer to the stored element, or null when the handle is
// absent.
nVariable* nVariableContext::GetVariable(nVariable::Handle handle) const
{
    const int num = this->varArray.Size();
    for (int i = 0; i < num; i++)
    {
        if (this->varArray[i].GetHandle() == handle)
        {
            return &this->varArray[i];
        }
    }
    return nullptr;
}
