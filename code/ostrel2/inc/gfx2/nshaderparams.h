#ifndef N_SHADERPARAMS_H
#define N_SHADERPARAMS_H
//------------------------------------------------------------------------------
//  nShaderParams: a set of shader arguments keyed by parameter.
//
//  The pairs stay in the order their parameters were first set, so whoever
//  applies the set does it in a fixed order; a table indexed by parameter
//  finds a pair at once. The table entries are 16 bits wide, so a set may
//  hold every one of the 160 parameters.
//------------------------------------------------------------------------------
#include "gfx2/nshaderarg.h"
#include "util/narray.h"

class nShaderParams
{
public:
    nShaderParams();
    nShaderParams(const nShaderParams& rhs);
    nShaderParams& operator=(const nShaderParams& rhs);

    /// appends a pair for a new parameter, else overwrites its pair in place
    void SetArg(nShaderState::Param p, const nShaderArg& arg);
    /// SetArg of a matrix, written into its pair in place (a transform is
    /// set for every draw)
    void SetMatrix44(nShaderState::Param p, const matrix44& m)
    {
        n_assert(p >= 0 && p < nShaderState::NumParameters);
        const int i = this->indexTable[p];
        if (-1 != i && this->paramArray[i].arg.GetType() == nShaderState::Matrix44)
        {
            this->paramArray[i].arg.SetMatrix44(m);
            return;
        }
        // a first value, or one of another type that may hold a texture
        this->SetArg(p, nShaderArg(m));
    }
    /// the parameter must be set
    const nShaderArg& GetArg(nShaderState::Param p) const;
    bool IsParameterValid(nShaderState::Param p) const;
    int GetNumValidParams() const { return this->paramArray.Size(); }
    nShaderState::Param GetParamByIndex(int index) const;
    const nShaderArg& GetArgByIndex(int index) const;
    /// no parameter set
    void Clear();

private:
    struct ParamAndArg
    {
        nShaderState::Param param;
        nShaderArg arg;
    };

    short indexTable[nShaderState::NumParameters];
    nArray<ParamAndArg> paramArray;
};

#endif
