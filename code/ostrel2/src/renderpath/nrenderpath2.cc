//------------------------------------------------------------------------------
//  nRenderPath2
//------------------------------------------------------------------------------
#include "renderpath/nrenderpath2.h"
#include "gfx2/nshaderarg.h"
#include "gfx2/ntexture2.h"
#include "variable/nvariableserver.h"

// Holds a render path read from XML, with its sections, render targets, shaders, global variable
// handles and textures. The embedded parser is given this object. OpenXml opens the file, Open
// parses it and then validates each section, and CloseXml releases the file. The Add methods
// prepare each resource as it is stored. Close releases the render target textures and empties
// every list, so Open can run again. The Find methods search by name and return -1 when nothing
// matches.
nRenderPath2::nRenderPath2() :
    isOpen(false),
    sections(0, 4),
    renderTargets(0, 4),
    shaders(0, 16),
    variableHandles(0, 16),
    textures(0, 8)
{
    this->xmlParser.SetRenderPath(this);
}

nRenderPath2::~nRenderPath2()
{
    // Either step may still be open when the object dies, so each one is undone only if it was
    // done.
    if (this->xmlParser.IsOpen())
    {
        this->xmlParser.CloseXml();
    }
    if (this->isOpen)
    {
        this->Close();
    }
}

bool nRenderPath2::OpenXml()
{
    if (!this->xmlParser.OpenXml())
    {
        return false;
    }
    // Once the file is open, the render path must already have a name and a shader path.
    n_assert(!this->name.IsEmpty());
    n_assert(!this->shaderPath.IsEmpty());
    return true;
}

bool nRenderPath2::Open()
{
    n_assert(!this->isOpen);
    if (!this->xmlParser.ParseXml())
    {
        return false;
    }
    // Validation runs after parsing, so the passes inside the sections can look up every shader
    // that was listed.
    this->Validate();
    this->isOpen = true;
    return true;
}

void nRenderPath2::CloseXml()
{
    this->xmlParser.CloseXml();
}

void nRenderPath2::Close()
{
    n_assert(this->isOpen);
    this->name.Clear();
    this->sections.Clear();
    for (int i = 0; i < this->renderTargets.Size(); i++)
    {
        // Each texture is released before the list is emptied.
        this->renderTargets[i].ReleaseTexture();
    }
    this->renderTargets.Clear();
    // opening again reads the shader list again: the old entries go, or the
    // aliases would be listed twice and their buckets move
    this->shaders.Clear();
    this->variableHandles.Clear();
    this->textures.Clear();
    this->isOpen = false;
}

int nRenderPath2::FindSectionIndex(const nString& n) const
{
    for (int i = 0; i < this->sections.Size(); i++)
    {
        if (this->sections[i].GetName() == n)
        {
            return i;
        }
    }
    return -1;
}

int nRenderPath2::FindShaderIndex(const nString& alias) const
{
    for (int i = 0; i < this->shaders.Size(); i++)
    {
        if (this->shaders[i].GetName() == alias)
        {
            return i;
        }
    }
    return -1;
}

int nRenderPath2::FindRenderTargetIndex(const nString& n) const
{
    for (int i = 0; i < this->renderTargets.Size(); i++)
    {
        if (this->renderTargets[i].GetName() == n)
        {
            return i;
        }
    }
    return -1;
}

void nRenderPath2::AddShader(nRpShader& shader)
{
    // The shader is loaded before it is stored.
    shader.Load();
    this->shaders.Append(shader);
    const int i = this->shaders.Size() - 1;
    n_assert(i >= 0);
    // The bucket index is the shader's position in the list: the first shader added gets 0, the
    // third gets 2.
    this->shaders[i].SetBucketIndex(i);
}

void nRenderPath2::AddRenderTarget(nRpRenderTarget& rt)
{
    rt.CreateTexture();
    this->renderTargets.Append(rt);
}

void nRenderPath2::AddVariable(const nVariable& var)
{
    // The variable becomes global, and its handle is remembered in this render path's list.
    nVariableServer::Instance()->SetGlobalVariable(var);
    this->variableHandles.Append(var.GetHandle());
}

void nRenderPath2::AddTexture(nTexture2* tex)
{
    n_assert2(tex, "the parser hands over a loaded texture");
    // A new empty reference is appended, and the texture is then given to it in place.
    this->textures.PushBack(nRpResourceRef<nTexture2>()).Adopt(tex);
}

void nRenderPath2::Validate()
{
    for (int i = 0; i < this->sections.Size(); i++)
    {
        // Each section needs the back-pointer before its own Validate runs.
        this->sections[i].SetRenderPath(this);
        this->sections[i].Validate();
    }
}

void nRenderPath2::UpdateVariableShaderParams(const nVariableContext& varContext, nShaderParams& shaderParams)
{
    const nVariableContext& globals = nVariableServer::Instance()->GetGlobalVariableContext();
    // Each entry of varContext is a binding, not a value: its handle names a global variable and
    // its int gives the shader parameter. For example, a binding whose int is parameter p and
    // whose handle names a Float global holding 0.5 sets p to a float argument of 0.5.
    for (int i = 0; i < varContext.GetNumVariables(); i++)
    {
        const nVariable& binding = varContext.GetVariableAt(i);
        n_assert(nVariable::Int == binding.GetType());
        const nVariable* valueVar = globals.GetVariable(binding.GetHandle());
        n_assert2(valueVar, "a bound global variable has a value when the effect is used");
        nShaderArg arg;
        switch (valueVar->GetType())
        {
        case nVariable::Int:
            arg.SetInt(valueVar->GetInt());
            break;
        case nVariable::Float:
            arg.SetFloat(valueVar->GetFloat());
            break;
        case nVariable::Float4:
            arg.SetFloat4(valueVar->GetFloat4());
            break;
        case nVariable::Vector4:
            arg.SetVector4(valueVar->GetVector4());
            break;
        case nVariable::Object:
            // Object values are taken to be textures.
            arg.SetTexture(static_cast<nTexture2*>(valueVar->GetObj()));
            break;
        case nVariable::Matrix:
            arg.SetMatrix44(valueVar->GetMatrix());
            break;
        default:
            // Any other variable type stops the program.
            n_fatal_error("nRpPass: Invalid shader arg datatype!");
        }
        shaderParams.SetArg(nShaderState::Param(binding.GetInt()), arg);
    }
}
