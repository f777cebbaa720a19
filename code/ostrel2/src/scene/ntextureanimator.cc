//------------------------------------------------------------------------------
//  nTextureAnimator
//------------------------------------------------------------------------------
#include "scene/ntextureanimator.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshaderarg.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractshadernode.h"
#include "scene/nrendercontext.h"

N_IMPLEMENT_CLASS_CMDS(nTextureAnimator, "nanimator")

nTextureAnimator::nTextureAnimator() :
    refGfxServer("/sys/servers/gfx"),
    textureArray(0, 16),
    shaderParam(nShaderState::InvalidParameter)
{
}

nTextureAnimator::~nTextureAnimator()
{
    // Entries whose texture was never created hold an invalid reference and are skipped; each
    // valid one gives back the reference taken in AddTexture.
    for (int i = 0; i < this->textureArray.Size(); i++)
    {
        nRef<nTexture2>& ref = this->textureArray[i].refTexture;
        if (ref.isvalid())
        {
            ref->Release();
            ref.invalidate();
        }
    }
    this->textureArray.Delete();
}

nAnimator::Type nTextureAnimator::GetAnimatorType() const
{
    return Shader;
}

void nTextureAnimator::AddTexture(const char* fileName)
{
    n_assert2(fileName, "a texture is added by its file name");
    // The entry is pushed before the texture is requested, so list indices follow the order of
    // addtexture calls even when a texture fails.
    Entry& entry = this->textureArray.PushBack(Entry());
    entry.fileName = fileName;
    nTexture2* tex = this->refGfxServer->NewTexture(fileName);
    if (!tex)
    {
        // kept with its name, so the list still saves and counts as written
        n_log_print("*** %s: the gfx server gives no texture '%s'\n", this->GetFullName().Get(), fileName);
        return;
    }
    tex->SetFilename(fileName);
    // a texture that does not load stays in the list
    tex->Load();
    entry.refTexture = tex;
}

nTexture2* nTextureAnimator::GetTextureAt(int index) const
{
    if ((index < 0) || (index >= this->textureArray.Size()))
    {
        return nullptr;
    }
    // get_unsafe gives the entry's raw pointer, which for an entry without a texture reaches
    // Animate as the texture argument.
    return this->textureArray[index].refTexture.get_unsafe();
}

const char* nTextureAnimator::GetTextureNameAt(int index) const
{
    // Unlike GetTextureAt, an out-of-range index is not answered with null here; callers must stay
    // within GetNumTextures.
    n_assert2((index >= 0) && (index < this->textureArray.Size()), "texture names are read inside the list");
    return this->textureArray[index].fileName.Get();
}

bool nTextureAnimator::SetShaderParam(const char* name)
{
    n_assert2(name, "a shader parameter is set by its name");
    const nShaderState::Param param = nShaderState::StringToParam(name);
    // An unknown name leaves the previous parameter in place and returns false; the script command
    // ignores this result, since the message is already logged.
    if (nShaderState::InvalidParameter == param)
    {
        n_log_print("*** %s: '%s' is no shader parameter, parameter unchanged\n", this->GetFullName().Get(), name);
        return false;
    }
    this->shaderParam = param;
    return true;
}

const char* nTextureAnimator::GetShaderParam() const
{
    if (nShaderState::InvalidParameter == this->shaderParam)
    {
        return nullptr;
    }
    return nShaderState::ParamToString(this->shaderParam);
}

void nTextureAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    // NodeAs stops the animation when the node is not the expected type.
    if (!this->NodeAs<nAbstractShaderNode>(sceneNode, "shader node"))
    {
        return;
    }
    if (nShaderState::InvalidParameter == this->shaderParam)
    {
        n_log_print("*** %s: no shader parameter set, frame skipped\n", this->GetFullName().Get());
        return;
    }
    int index = 0;
    // If the channel cannot be read as an int, the frame is left without an override.
    if (!this->GetChannelInt(renderContext, index))
    {
        return;
    }
    // Example: with 3 textures, channel values 0 to 2 pick a texture, while 3 or −1 log and skip
    // the frame.
    if ((index < 0) || (index >= this->textureArray.Size()))
    {
        n_log_print("*** %s: channel '%s' picks texture %d of %d, frame skipped\n", this->GetFullName().Get(),
                    this->GetChannelForMessage(), index, this->textureArray.Size());
        return;
    }
    nShaderArg arg(nShaderState::Texture);
    arg.SetTexture(this->GetTextureAt(index));
    // The texture goes in as a per-context shader override, so each render context can show its
    // own frame of the same animator.
    renderContext->GetShaderOverrides().SetArg(this->shaderParam, arg);
}
