#ifndef N_TEXTUREANIMATOR_H
#define N_TEXTUREANIMATOR_H
//------------------------------------------------------------------------------
//  nTextureAnimator: a flip-book. The render context's integer channel
//  picks one texture of a list, which becomes the value of one shader
//  parameter in that context's overrides; the node itself is not changed,
//  so every instance shows its own frame. Whoever writes the channel
//  decides the frame: no time, keys or loop type are involved.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "scene/nanimator.h"
#include "util/narray.h"
#include "util/nstring.h"

class nGfxServer2;
class nTexture2;

class nTextureAnimator : public nAnimator
{
public:
    nTextureAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    Type GetAnimatorType() const override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    /// Gets the shared texture of that file from the gfx server and loads
    /// it. A texture that does not load stays in the list all the same.
    void AddTexture(const char* fileName);
    int GetNumTextures() const { return this->textureArray.Size(); }
    /// null for an index outside the list or a texture the gfx server did
    /// not give
    nTexture2* GetTextureAt(int index) const;
    /// the file name addtexture received for the texture at the index
    const char* GetTextureNameAt(int index) const;
    /// false, with a message and the parameter unchanged, for a name
    /// nShaderState does not know
    bool SetShaderParam(const char* name);
    /// null while no parameter is set
    const char* GetShaderParam() const;

protected:
    ~nTextureAnimator() override;

    /// a texture and the file name it was added with
    struct Entry
    {
        nString fileName;
        nRef<nTexture2> refTexture;
    };

    nAutoRef<nGfxServer2> refGfxServer;
    nArray<Entry> textureArray;
    nShaderState::Param shaderParam;
};

#endif
