//------------------------------------------------------------------------------
//  nAbstractShaderNode
//------------------------------------------------------------------------------
#include "scene/nabstractshadernode.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nAbstractShaderNode, "ntransformnode")

nAbstractShaderNode::nAbstractShaderNode() :
    texNodeArray(0, 16)
{
}

nAbstractShaderNode::~nAbstractShaderNode()
{
    // Each entry's texture reference is released here, so a texture taken by LoadTexture is let go
    // even when UnloadResources was never called.
    for (int i = 0; i < this->texNodeArray.Size(); i++)
    {
        this->UnloadTexture(i);
    }
}

bool nAbstractShaderNode::IsShaderParamUsed(nShaderState::Param /*param*/)
{
    // Every parameter counts as used, so LoadTexture never skips a texture for this reason in this
    // class.
    return true;
}

bool nAbstractShaderNode::CheckParam(nShaderState::Param param) const
{
    // An unknown name turned into a parameter by StringToParam ends here with a warning, and the
    // setters below then store nothing.
    if (nShaderState::InvalidParameter == param)
    {
        n_log_print("WARNING: invalid shader parameter in object '%s'\n", this->GetName());
        return false;
    }
    // Any value other than InvalidParameter must index the parameter table.
    n_assert2((param >= 0) && (param < nShaderState::NumParameters), "a parameter of the table");
    return true;
}

void nAbstractShaderNode::SetInt(nShaderState::Param param, int val)
{
    if (this->CheckParam(param))
    {
        // A later set of the same parameter overwrites this argument, whatever type it held
        // before.
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetBool(nShaderState::Param param, bool val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetFloat(nShaderState::Param param, float val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetVector(nShaderState::Param param, const vector4& val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

bool nAbstractShaderNode::HasParam(nShaderState::Param param) const
{
    n_assert2((param >= 0) && (param < nShaderState::NumParameters), "a parameter of the table");
    // A parameter counts as valid once a setter or LoadTexture has stored an argument for it.
    return this->shaderParams.IsParameterValid(param);
}

const nShaderArg& nAbstractShaderNode::GetShaderArg(nShaderState::Param param) const
{
    // No check is done here, so callers such as FindArg in the command file first ask HasParam and
    // only then read the argument.
    return this->shaderParams.GetArg(param);
}

//------------------------------------------------------------------------------
//  Textures
//------------------------------------------------------------------------------

int nAbstractShaderNode::FindTextureIndex(nShaderState::Param param) const
{
    // This is a linear search, and SetTexture reuses a found index, so each parameter has at most
    // one entry.
    for (int i = 0; i < this->texNodeArray.Size(); i++)
    {
        if (this->texNodeArray[i].shaderParameter == param)
        {
            return i;
        }
    }
    // -1 means the parameter has no texture entry, and GetTexture turns it into null.
    return -1;
}

void nAbstractShaderNode::SetTexture(nShaderState::Param param, const char* texName)
{
    n_assert2(texName, "a texture name");
    if (!this->CheckParam(param))
    {
        return;
    }
    const int index = this->FindTextureIndex(param);
    if (-1 == index)
    {
        // A new entry holds only the name; the texture itself is loaded by the next LoadTexture on
        // this index.
        this->texNodeArray.Append(TexNode(param, texName));
    }
    else
    {
        // The old texture is released before the rename, so the entry never holds a texture loaded
        // under a different name.
        this->UnloadTexture(index);
        this->texNodeArray[index].texName = texName;
    }
    // The name changed, so the loaded resources no longer match the entries.
    this->resourcesValid = false;
}

const char* nAbstractShaderNode::GetTexture(nShaderState::Param param) const
{
    const int index = this->FindTextureIndex(param);
    return (-1 == index) ? nullptr : this->texNodeArray[index].texName.Get();
}

bool nAbstractShaderNode::LoadTexture(int index)
{
    TexNode& texNode = this->texNodeArray[index];
    // An entry that already holds a texture returns at once, so repeated LoadResources calls take
    // no extra references.
    if (texNode.refTexture.isvalid())
    {
        return true;
    }
    // An empty name, or a parameter that is not used, counts as success with nothing loaded.
    if (texNode.texName.IsEmpty() || !this->IsShaderParamUsed(texNode.shaderParameter))
    {
        return true;
    }
    nTexture2* tex = nGfxServer2::Instance()->NewTexture(texNode.texName);
    n_assert2(tex, "the gfx server makes textures");
    // When NewTexture hands back a texture that is already loaded, the file step is skipped and
    // the texture is used as it is.
    if (!tex->IsLoaded())
    {
        tex->SetFilename(texNode.texName);
        if (!tex->Load())
        {
            n_log_print("nAbstractShaderNode: Error loading texture '%s'\n", texNode.texName.Get());
            // On failure the reference from NewTexture is released and the entry stays without a
            // texture, so a later LoadTexture tries the file again.
            tex->Release();
            return false;
        }
    }
    // The entry keeps this reference until UnloadTexture, and the same texture becomes the shader
    // argument of its parameter.
    texNode.refTexture = tex;
    nShaderArg arg;
    arg.SetTexture(tex);
    this->shaderParams.SetArg(texNode.shaderParameter, arg);
    return true;
}

void nAbstractShaderNode::UnloadTexture(int index)
{
    TexNode& texNode = this->texNodeArray[index];
    if (texNode.refTexture.isvalid())
    {
        // The handle is invalidated after the release, so a second UnloadTexture on the same index
        // does nothing.
        texNode.refTexture->Release();
        texNode.refTexture.invalidate();
    }
}

bool nAbstractShaderNode::LoadResources()
{
    // The base result is not checked, and this method returns true even when some textures failed
    // to load.
    nTransformNode::LoadResources();
    // a texture that fails stays unloaded until the next unload and load
    for (int i = 0; i < this->texNodeArray.Size(); i++)
    {
        this->LoadTexture(i);
    }
    return true;
}

void nAbstractShaderNode::UnloadResources()
{
    nTransformNode::UnloadResources();
    for (int i = 0; i < this->texNodeArray.Size(); i++)
    {
        this->UnloadTexture(i);
    }
}

//------------------------------------------------------------------------------
//  Texture-coordinate transforms
//------------------------------------------------------------------------------

void nAbstractShaderNode::SetUvPos(uint layer, const vector2& p)
{
    // layer is unsigned, so only the upper bound needs a check: a script's -1 arrives here only
    // after InStage has refused it.
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    this->textureTransform[layer].SetTranslation(p);
}

const vector2& nAbstractShaderNode::GetUvPos(uint layer) const
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    return this->textureTransform[layer].GetTranslation();
}

void nAbstractShaderNode::SetUvEuler(uint layer, const vector2& e)
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    this->textureTransform[layer].SetEuler(e);
}

const vector2& nAbstractShaderNode::GetUvEuler(uint layer) const
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    return this->textureTransform[layer].GetEuler();
}

void nAbstractShaderNode::SetUvScale(uint layer, const vector2& s)
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    this->textureTransform[layer].SetScale(s);
}

const vector2& nAbstractShaderNode::GetUvScale(uint layer) const
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    return this->textureTransform[layer].GetScale();
}

const matrix33& nAbstractShaderNode::GetUvMatrix(uint layer)
{
    n_assert2(layer < nGfxServer2::MaxTextureStages, "a texture stage 0..3");
    return this->textureTransform[layer].GetMatrix();
}
