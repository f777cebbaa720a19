#ifndef N_MATERIALNODE_H
#define N_MATERIALNODE_H
//------------------------------------------------------------------------------
//  nMaterialNode: the shader node that binds a shader. It names the shader
//  by its alias in the scene server's render path, which owns the shader
//  objects; the alias's position in the render path's shader list is the
//  node's shader bucket, by which the scene server sorts its shapes.
//
//  Drawing binds the shader with the node's own arguments once per run of
//  instances (ApplyShader) and then hands it each instance's shader
//  overrides (RenderShader), so the overrides win. A node with animators
//  sets its own arguments per instance instead, after its shader animators
//  ran for that instance.
//
//  The shader keeps what it was handed, so after an instance with
//  overrides the next instance gets the node's own arguments again first.
//
//  A node whose alias the render path lacks is reported once and keeps no
//  shader and no bucket: the scene server does not draw it.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "scene/nabstractshadernode.h"
#include "util/nstring.h"

class nShader2;

class nMaterialNode : public nAbstractShaderNode
{
public:
    nMaterialNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the shader from the render path, then the textures it reads
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShader() const override;
    /// the node's arguments (without animators) and the shader made current
    bool ApplyShader(nSceneServer* sceneServer) override;
    /// shader animators and the node's arguments (with animators), then the
    /// context's overrides
    bool RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    void UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl) override;
    /// what the shader reads; false without a shader
    bool IsShaderParamUsed(nShaderState::Param param) override;

    /// a render path shader alias; a loaded node keeps its shader until
    /// its resources are unloaded and loaded again
    void SetShader(const char* name);
    /// null while no name is set
    const char* GetShader() const;
    /// the material's name in the modelling tool, stored and saved only
    void SetMayaShaderName(const char* name);
    const char* GetMayaShaderName() const;
    /// the shader bucket, -1 until the shader was looked up
    int GetShaderIndex() const { return this->shaderIndex; }
    /// the bound shader, null while none is loaded
    nShader2* GetShaderObject() const;

protected:
    ~nMaterialNode() override;
    /// looks the alias up in the scene server's render path
    bool LoadShader();

    nString mayaShaderName;
    nString shaderName;
    int shaderIndex;
    nRef<nShader2> refShader;
    /// the shader holds overrides of the instance drawn last
    bool overridesOnShader;
};

#endif
