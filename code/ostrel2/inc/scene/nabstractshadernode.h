#ifndef N_ABSTRACTSHADERNODE_H
#define N_ABSTRACTSHADERNODE_H
//------------------------------------------------------------------------------
//  nAbstractShaderNode: a transform node carrying shader arguments: typed
//  values keyed by shader parameter, the textures some of those parameters
//  name, and one texture-coordinate transform per texture stage.
//
//  It binds no shader itself: the material node does, and the light node
//  and the sky read their values from the same set. Animators, light
//  entities, the sky and the tools change the arguments at run time through
//  the setters here.
//
//  Textures are named by setting; the texture objects exist only between
//  LoadResources() and UnloadResources(), and only for parameters the
//  node's shader reads (IsShaderParamUsed). The texture-coordinate
//  transforms are stored, animated and saved; drawing does not read them.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshaderparams.h"
#include "kernel/nref.h"
#include "mathlib/transform33.h"
#include "mathlib/vector2.h"
#include "scene/ntransformnode.h"
#include "util/narray.h"
#include "util/nstring.h"

class nTexture2;

class nAbstractShaderNode : public nTransformNode
{
public:
    /// a texture named for one shader parameter
    struct TexNode
    {
        TexNode() : shaderParameter(nShaderState::InvalidParameter) {}
        TexNode(nShaderState::Param p, const char* name) : shaderParameter(p), texName(name) {}

        nShaderState::Param shaderParameter;
        nString texName;
        /// set while the texture is loaded
        nRef<nTexture2> refTexture;
    };

    nAbstractShaderNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// marks the node valid, then loads the textures its shader reads
    bool LoadResources() override;
    void UnloadResources() override;
    /// whether the node's shader reads the parameter; true here
    virtual bool IsShaderParamUsed(nShaderState::Param param);

    /// InvalidParameter prints a warning and changes nothing
    void SetInt(nShaderState::Param param, int val);
    void SetBool(nShaderState::Param param, bool val);
    void SetFloat(nShaderState::Param param, float val);
    void SetVector(nShaderState::Param param, const vector4& val);
    /// param below nShaderState::NumParameters
    bool HasParam(nShaderState::Param param) const;
    nShaderParams& GetShaderParams() { return this->shaderParams; }
    const nShaderParams& GetShaderParams() const { return this->shaderParams; }
    /// the parameter must hold an argument
    const nShaderArg& GetShaderArg(nShaderState::Param param) const;

    /// one entry per parameter: a second name replaces the first and
    /// unloads its texture; loaded at the next LoadResources()
    void SetTexture(nShaderState::Param param, const char* texName);
    /// the texture name, null when the parameter has no entry
    const char* GetTexture(nShaderState::Param param) const;
    int GetNumTextures() const { return this->texNodeArray.Size(); }
    const TexNode& GetTextureAt(int index) const { return this->texNodeArray[index]; }

    /// texture-coordinate transform of a stage 0..3
    void SetUvPos(uint layer, const vector2& p);
    const vector2& GetUvPos(uint layer) const;
    void SetUvEuler(uint layer, const vector2& e);
    const vector2& GetUvEuler(uint layer) const;
    void SetUvScale(uint layer, const vector2& s);
    const vector2& GetUvScale(uint layer) const;
    /// the composed transform of a stage
    const matrix33& GetUvMatrix(uint layer);

protected:
    ~nAbstractShaderNode() override;
    /// false with a message when the texture file does not load
    bool LoadTexture(int index);
    void UnloadTexture(int index);
    /// prints the warning for InvalidParameter
    bool CheckParam(nShaderState::Param param) const;
    int FindTextureIndex(nShaderState::Param param) const;

    nArray<TexNode> texNodeArray;
    transform33 textureTransform[nGfxServer2::MaxTextureStages];
    nShaderParams shaderParams;
};

#endif
