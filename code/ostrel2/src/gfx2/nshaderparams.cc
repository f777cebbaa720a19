//------------------------------------------------------------------------------
//  nShaderParams
//------------------------------------------------------------------------------
#include "gfx2/nshaderparams.h"

#include <cstring>

// Collects shader parameters and their arguments in the order they were first set. indexTable maps
// each parameter to its slot in paramArray, or to -1 when it is unset. SetArg appends a parameter
// the first time it is set and overwrites its slot afterwards. For example, setting parameter 5
// and then 2 gives slots 0 and 1, and setting 5 again overwrites slot 0. Clear resets every
// mapping to -1.
nShaderParams::nShaderParams() :
    paramArray(0, 8)
{
    this->Clear();
}

nShaderParams::nShaderParams(const nShaderParams& rhs) :
    paramArray(0, 8)
{
    *this = rhs;
}

nShaderParams& nShaderParams::operator=(const nShaderParams& rhs)
{
    if (this != &rhs)
    {
        // The table holds plain indices into paramArray, and the array is copied whole, so the
        // copied indices stay valid.
        memcpy(this->indexTable, rhs.indexTable, sizeof(this->indexTable));
        this->paramArray = rhs.paramArray;
    }
    return *this;
}

void nShaderParams::SetArg(nShaderState::Param p, const nShaderArg& arg)
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    const int i = this->indexTable[p];
    if (-1 == i)
    {
        // Each parameter is appended at most once, so the array never holds more than
        // NumParameters entries and every index fits in a short.
        this->indexTable[p] = short(this->paramArray.Size());
        this->paramArray.Append(ParamAndArg{p, arg});
    }
    else
    {
        this->paramArray[i].arg = arg;
    }
}

const nShaderArg& nShaderParams::GetArg(nShaderState::Param p) const
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    const int index = this->indexTable[p];
    // Reading an unset parameter is an assertion failure; IsParameterValid checks first.
    n_assert2(index != -1, "Shader parameter wasn't set!");
    return this->paramArray[index].arg;
}

bool nShaderParams::IsParameterValid(nShaderState::Param p) const
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    return -1 != this->indexTable[p];
}

// Indices follow the order in which parameters were first set, not the order of their parameter
// values.
nShaderState::Param nShaderParams::GetParamByIndex(int index) const
{
    n_assert(index >= 0 && index < this->paramArray.Size());
    return this->paramArray[index].param;
}

const nShaderArg& nShaderParams::GetArgByIndex(int index) const
{
    n_assert(index >= 0 && index < this->paramArray.Size());
    return this->paramArray[index].arg;
}

void nShaderParams::Clear()
{
    for (int i = 0; i < nShaderState::NumParameters; i++)
    {
        this->indexTable[i] = -1;
    }
    this->paramArray.Clear();
}
