#ifndef N_MATERIALNODE_H
#define N_MATERIALNODE_H
//------------------------------------------------------------------------------
//  nMaterialNode: the shader node that binds a shader. It names the shader
//  by its alias in the scene server's render path; the alias's position in
//  the render path's shader list is the node's shader bucket, by which the
//  scene server sorts the node's shapes.
//
//  Placeholder until its subsystem is built: shader lookup, bucket, binding
//  with the node's arguments and the context's overrides; no commands.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "scene/nabstractshadernode.h"
#include "util/nstring.h"

class nShader2;

class nMaterialNode : public nAbstractShaderNode
{
public:
    nMaterialNode();

    /// looks the shader up in the render path
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShader() const override;
    /// hands the node's arguments to the shader and makes it current
    bool ApplyShader(nSceneServer* sceneServer) override;
    /// shader animators, then the context's overrides
    bool RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    bool IsShaderParamUsed(nShaderState::Param param) override;

    /// an alias of the render path; takes effect at the next load
    void SetShader(const char* name);
    const char* GetShader() const;
    /// the shader bucket, -1 until the shader was looked up
    int GetShaderIndex() const { return this->shaderIndex; }

protected:
    ~nMaterialNode() override;
    bool LoadShader();

    nString shaderName;
    int shaderIndex;
    nRef<nShader2> refShader;
};

#endif
