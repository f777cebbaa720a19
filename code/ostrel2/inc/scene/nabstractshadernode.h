#ifndef N_ABSTRACTSHADERNODE_H
#define N_ABSTRACTSHADERNODE_H
//------------------------------------------------------------------------------
//  nAbstractShaderNode: a transform node carrying shader arguments, keyed
//  by shader parameter. The material node binds a shader with them; the
//  light node reads its range and colours from them.
//
//  Placeholder until its subsystem is built: the argument set and its
//  setters; no textures, no texture-coordinate transforms, no commands.
//------------------------------------------------------------------------------
#include "gfx2/nshaderparams.h"
#include "scene/ntransformnode.h"

class nAbstractShaderNode : public nTransformNode
{
public:
    nAbstractShaderNode();

    /// whether the node's shader reads the parameter; true without a shader
    virtual bool IsShaderParamUsed(nShaderState::Param param);

    /// an invalid parameter is reported and changes nothing
    void SetInt(nShaderState::Param param, int val);
    void SetBool(nShaderState::Param param, bool val);
    void SetFloat(nShaderState::Param param, float val);
    void SetVector(nShaderState::Param param, const vector4& val);
    bool HasParam(nShaderState::Param param) const;
    /// the parameter must be set
    const nShaderArg& GetShaderArg(nShaderState::Param param) const;
    nShaderParams& GetShaderParams() { return this->shaderParams; }

protected:
    ~nAbstractShaderNode() override;
    /// false (with a warning) for a parameter outside the table
    bool CheckParam(nShaderState::Param param) const;

    nShaderParams shaderParams;
};

#endif
