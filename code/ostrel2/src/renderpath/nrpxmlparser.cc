//------------------------------------------------------------------------------
//  nRpXmlParser
//------------------------------------------------------------------------------
#include "renderpath/nrpxmlparser.h"
#include "file/nfileserver2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "renderpath/nrenderpath2.h"
#include "variable/nvariableserver.h"
#include "xml/nstream.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <tinyxml.h>

namespace
{
/// numbers in files are read the same whatever the user's locale
locale_t CLocale()
{
    // The C locale is created on the first call and reused by every strtof_l after that.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return cLocale;
}

bool IsElement(TiXmlElement* elm, const char* name)
{
    // The tag name must match exactly, including case.
    return 0 == strcmp(elm->Value(), name);
}
}

// The parser owns xmlDocument, which is null whenever no document is open.
nRpXmlParser::nRpXmlParser() :
    renderPath(nullptr),
    xmlDocument(nullptr)
{
}

nRpXmlParser::~nRpXmlParser()
{
    // Deleting null does nothing, so destruction works whether or not CloseXml was called.
    delete this->xmlDocument;
}

//------------------------------------------------------------------------------
//  Attribute values
//------------------------------------------------------------------------------

bool nRpXmlParser::GetBoolAttr(TiXmlElement* elm, const char* name, bool defaultValue)
{
    n_assert(elm && name);
    const char* text = elm->Attribute(name);
    // A missing or empty attribute gives the default. Any text outside the list is false, so "1"
    // and "TRUE" both read as false.
    if (!text || !text[0])
    {
        return defaultValue;
    }
    static const char* const trueWords[] = {"true", "True", "on", "On", "yes", "Yes"};
    for (const char* word : trueWords)
    {
        if (0 == strcmp(text, word))
        {
            return true;
        }
    }
    return false;
}

int nRpXmlParser::GetIntAttr(TiXmlElement* elm, const char* name, int defaultValue)
{
    n_assert(elm && name);
    const char* text = elm->Attribute(name);
    if (!text)
    {
        return defaultValue;
    }
    char* end = nullptr;
    const long val = strtol(text, &end, 10);
    // Text that does not start with a number, including an empty value, gives the default.
    // Trailing text is ignored, so "12px" reads as 12. The range check matters where long is wider
    // than int: "3000000000" falls back to the default instead of wrapping.
    if ((end == text) || (val < INT_MIN) || (val > INT_MAX))
    {
        return defaultValue;
    }
    return int(val);
}

float nRpXmlParser::GetFloatAttr(TiXmlElement* elm, const char* name, float defaultValue)
{
    n_assert(elm && name);
    const char* text = elm->Attribute(name);
    if (!text)
    {
        return defaultValue;
    }
    char* end = nullptr;
    // The C locale makes "0.5" parse the same under a locale that uses a decimal comma. As with
    // ints, trailing text is ignored and unreadable text gives the default.
    const float val = strtof_l(text, &end, CLocale());
    return (end == text) ? defaultValue : val;
}

vector4 nRpXmlParser::GetVector4Attr(TiXmlElement* elm, const char* name, const vector4& defaultValue)
{
    n_assert(elm && name);
    const char* text = elm->Attribute(name);
    if (!text || !text[0])
    {
        return defaultValue;
    }
    nArray<nString> parts;
    nString(text).Tokenize(" \t\r\n", parts);
    // Unlike the scalar readers, fewer than four tokens is fatal. Tokens after the fourth are
    // ignored, and a token that is not a number reads as 0.
    if (parts.Size() < 4)
    {
        n_fatal_error("nRpXmlParser: attribute '%s' of <%s> in '%s' needs four numbers, not '%s'!\n", name,
                      elm->Value(), this->mangledPath.Get(), text);
    }
    float v[4];
    for (int i = 0; i < 4; i++)
    {
        v[i] = strtof_l(parts[i].Get(), nullptr, CLocale());
    }
    return vector4(v[0], v[1], v[2], v[3]);
}

const char* nRpXmlParser::RequiredAttr(TiXmlElement* elm, const char* name)
{
    // Never returns null, because a missing attribute is fatal. An empty value is accepted as it
    // is.
    const char* text = elm->Attribute(name);
    if (!text)
    {
        n_fatal_error("nRpXmlParser: <%s> in '%s' (line %d) has no attribute '%s'!\n", elm->Value(),
                      this->mangledPath.Get(), elm->Row(), name);
    }
    return text;
}

//------------------------------------------------------------------------------
//  Document
//------------------------------------------------------------------------------

bool nRpXmlParser::OpenXml()
{
    // OpenXml must succeed before ParseXml, and the assert forbids opening twice. Each failure
    // path closes the document itself, so a false return leaves xmlDocument null and a retry
    // possible.
    n_assert(this->renderPath);
    n_assert(0 == this->xmlDocument);
    nKernelServer* ks = nKernelServer::Instance();
    // The mangled path is kept for ParseShaders, which reads the file again by path, and for every
    // error message.
    this->mangledPath = nFileServer2::Instance()->ManglePath(this->renderPath->GetFilename());
    this->xmlDocument = new TiXmlDocument;
    if (!nStream::LoadDocument(this->xmlDocument, this->mangledPath))
    {
        ks->Print("nRpXmlParser: could not read render path file '%s'\n", this->mangledPath.Get());
        this->CloseXml();
        return false;
    }
    TiXmlElement* elmRenderPath = this->xmlDocument->RootElement();
    if (!elmRenderPath || !IsElement(elmRenderPath, "RenderPath"))
    {
        ks->Print("nRpXmlParser: '%s' has no <RenderPath> root element\n", this->mangledPath.Get());
        this->CloseXml();
        return false;
    }
    const char* name = elmRenderPath->Attribute("name");
    const char* shaderPath = elmRenderPath->Attribute("shaderPath");
    if (!name || !name[0] || !shaderPath || !shaderPath[0])
    {
        ks->Print("nRpXmlParser: <RenderPath> of '%s' needs a \"name\" and a \"shaderPath\"\n",
                  this->mangledPath.Get());
        this->CloseXml();
        return false;
    }
    // The name and shader path are set on the render path only after every check has passed.
    this->renderPath->SetName(name);
    this->renderPath->SetShaderPath(shaderPath);
    return true;
}

void nRpXmlParser::CloseXml()
{
    // Calling this twice, or without an open document, trips the assert.
    n_assert(this->xmlDocument);
    delete this->xmlDocument;
    this->xmlDocument = nullptr;
}

bool nRpXmlParser::ParseXml()
{
    n_assert(this->renderPath);
    n_assert(this->xmlDocument);
    // the effect list comes first, whatever its place: its positions are
    // the buckets every other part refers to
    this->ParseShaders();
    // The other children are handled in file order, and unknown tags, including Shaders, are
    // skipped. A global variable or render target is therefore added in the order it appears.
    TiXmlElement* elmRenderPath = this->xmlDocument->RootElement();
    for (TiXmlElement* child = elmRenderPath->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (IsElement(child, "RenderTarget"))
        {
            this->ParseRenderTarget(child);
        }
        else if (IsElement(child, "Float") || IsElement(child, "Float4") || IsElement(child, "Int") ||
                 IsElement(child, "Texture"))
        {
            this->ParseGlobalVariable(child);
        }
        else if (IsElement(child, "Section"))
        {
            this->ParseSection(child);
        }
    }
    // Always true: every error inside parsing is fatal instead of being returned.
    return true;
}

void nRpXmlParser::ParseShaders()
{
    if (!nFileServer2::Instance()->FileExists(this->mangledPath))
    {
        n_fatal_error("Failed to open %s\n", this->mangledPath.Get());
    }
    // The shader list is read through a second nStream pass over the same file, not through the
    // TinyXML tree.
    nStream stream(this->mangledPath);
    stream.Open(nStream::Read);
    stream.SetToNode("/RenderPath/Shaders");
    if (stream.SetToFirstChild())
    {
        do
        {
            if (!stream.HasAttr("name") || !stream.HasAttr("file"))
            {
                // The first child missing either attribute ends the list, and none of the shaders
                // after it are added.
                break;
            }
            nRpShader shader;
            shader.SetName(stream.GetString("name"));
            shader.SetFilename(stream.GetString("file"));
            // A file attribute that is present but empty is fatal rather than silently skipped.
            if (shader.GetFilename().IsEmpty())
            {
                n_fatal_error("nRpXmlParser: shader alias '%s' in '%s' names no file!\n", shader.GetName().Get(),
                              this->mangledPath.Get());
            }
            this->renderPath->AddShader(shader);
        } while (stream.SetToNextChild());
    }
    stream.Close();
}

void nRpXmlParser::ParseRenderTarget(TiXmlElement* elm)
{
    nRpRenderTarget rt;
    rt.SetName(RequiredAttr(elm, "name"));
    rt.SetFormat(nTexture2::StringToFormat(RequiredAttr(elm, "format")));
    // Only name and format are required. Left out, width and height default to 0, so CreateTexture
    // sizes the target from the display mode.
    rt.SetRelSize(GetFloatAttr(elm, "relSize", 1.0f));
    rt.SetWidth(GetIntAttr(elm, "width", 0));
    rt.SetHeight(GetIntAttr(elm, "height", 0));
    this->renderPath->AddRenderTarget(rt);
}

nTexture2* nRpXmlParser::LoadTexture(const char* filename)
{
    // NewTexture can return an object that is already loaded, and only an unloaded one gets a
    // filename and a Load. Every call registers the texture with the render path, whichever branch
    // was taken.
    nTexture2* tex = nGfxServer2::Instance()->NewTexture(filename);
    if (!tex)
    {
        n_fatal_error("nRpXmlParser::ParseGlobalVariable(): could not load texture '%s'!", filename);
    }
    if (!tex->IsLoaded())
    {
        tex->SetFilename(filename);
        if (!tex->Load())
        {
            tex->Release();
            n_fatal_error("nRpXmlParser::ParseGlobalVariable(): could not load texture '%s'!", filename);
        }
    }
    this->renderPath->AddTexture(tex);
    return tex;
}

void nRpXmlParser::ParseGlobalVariable(TiXmlElement* elm)
{
    const char* varName = RequiredAttr(elm, "name");
    // The variable handle is looked up by name, and the tag decides the value type that is stored
    // under it.
    const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandle(varName);
    nVariable var;
    if (IsElement(elm, "Int"))
    {
        var = nVariable(handle, GetIntAttr(elm, "value", 0));
    }
    else if (IsElement(elm, "Float"))
    {
        var = nVariable(handle, GetFloatAttr(elm, "value", 0.0f));
    }
    else if (IsElement(elm, "Float4"))
    {
        var = nVariable(handle, GetVector4Attr(elm, "value", vector4(0.0f, 0.0f, 0.0f, 0.0f)));
    }
    else
    {
        // A Texture tag makes an object variable that holds the loaded texture, and its "value"
        // names the file, which is required.
        var = nVariable(nVariable::Object, handle);
        var.SetObj(this->LoadTexture(RequiredAttr(elm, "value")));
    }
    this->renderPath->AddVariable(var);
}

void nRpXmlParser::ParseSection(TiXmlElement* elm)
{
    nRpSection section;
    const char* name = elm->Attribute("name");
    section.SetName(name ? name : "");
    // Only Pass children are read; any other child of a section is ignored.
    for (TiXmlElement* child = elm->FirstChildElement("Pass"); child; child = child->NextSiblingElement("Pass"))
    {
        this->ParsePass(child, section);
    }
    this->renderPath->AddSection(section);
}

void nRpXmlParser::ParsePass(TiXmlElement* elm, nRpSection& section)
{
    nRpPass pass;
    const char* name = elm->Attribute("name");
    pass.SetName(name ? name : "");
    const char* shader = elm->Attribute("shader");
    pass.SetShaderAlias(shader ? shader : "");

    // "renderTarget", then "renderTarget1", "renderTarget2", ... until one
    // is missing
    for (int slot = 0;; slot++)
    {
        // Slot 0 reads "renderTarget" without a number. For example, renderTarget, renderTarget1
        // and renderTarget3 fill slots 0 and 1, and renderTarget3 is never read because
        // renderTarget2 is missing.
        nString attrName("renderTarget");
        if (slot > 0)
        {
            attrName.AppendInt(slot);
        }
        const char* rtName = elm->Attribute(attrName.Get());
        if (!rtName)
        {
            break;
        }
        // The check comes after the attribute is found, so exactly MaxRenderTargets names are
        // accepted and only a further one is fatal.
        if (slot >= nRpPass::MaxRenderTargets)
        {
            n_fatal_error("nRpXmlParser: pass '%s' in '%s' names more than %d render targets ('%s')!\n",
                          pass.GetName().Get(), this->mangledPath.Get(), int(nRpPass::MaxRenderTargets),
                          attrName.Get());
        }
        pass.SetRenderTargetName(slot, rtName);
    }

    pass.SetStatsEnabled(GetBoolAttr(elm, "stats", true));
    int clearFlags = 0;
    // The presence of the attribute alone sets the clear flag. For example, clearDepth="x" still
    // clears depth, to the default 1.0.
    if (elm->Attribute("clearColor"))
    {
        clearFlags |= nRpPass::ClearColor;
        pass.SetClearColor(GetVector4Attr(elm, "clearColor", vector4(0.0f, 0.0f, 0.0f, 1.0f)));
    }
    if (elm->Attribute("clearDepth"))
    {
        clearFlags |= nRpPass::ClearDepth;
        pass.SetClearDepth(GetFloatAttr(elm, "clearDepth", 1.0f));
    }
    if (elm->Attribute("clearStencil"))
    {
        clearFlags |= nRpPass::ClearStencil;
        pass.SetClearStencil(GetIntAttr(elm, "clearStencil", 0));
    }
    // With none of the three clear attributes, the flags stay 0 and the pass clears nothing.
    pass.SetClearFlags(clearFlags);
    pass.SetDrawFullscreenQuad(GetBoolAttr(elm, "drawQuad", false));
    if (pass.GetDrawFullscreenQuad() && pass.GetShaderAlias().IsEmpty())
    {
        // the quad would be drawn with whatever effect the last pass left
        n_fatal_error("nRpXmlParser: pass '%s' in '%s' draws a full-screen quad but names no shader!\n",
                      pass.GetName().Get(), this->mangledPath.Get());
    }
    const char* shadows = elm->Attribute("drawShadows");
    if (shadows)
    {
        // Without drawShadows, the pass keeps its own default shadow technique.
        pass.SetShadowTechnique(nRpPass::StringToShadowTechnique(shadows));
    }
    pass.SetOcclusionQuery(GetBoolAttr(elm, "occlusionQuery", false));
    pass.SetDrawGui(GetBoolAttr(elm, "drawGui", false));
    const char* technique = elm->Attribute("technique");
    pass.SetTechnique(technique ? technique : "");
    pass.SetShadowEnabledCondition(GetBoolAttr(elm, "shadowEnabledCondition", false));

    // Shader parameters and phases may interleave; they are handled in file order, and other child
    // tags are ignored.
    for (TiXmlElement* child = elm->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (IsElement(child, "Float") || IsElement(child, "Float4") || IsElement(child, "Int") ||
            IsElement(child, "Texture"))
        {
            this->ParseShaderState(child, pass.GetShaderParams(), pass.GetVarContext());
        }
        else if (IsElement(child, "Phase"))
        {
            this->ParsePhase(child, pass);
        }
    }
    // The pass is added only after all of its parameters and phases have been parsed into it.
    section.AddPass(pass);
}

void nRpXmlParser::ParsePhase(TiXmlElement* elm, nRpPass& pass)
{
    nRpPhase phase;
    const char* name = elm->Attribute("name");
    phase.SetName(name ? name : "");
    // The shader, sort and lightMode attributes are required, and a missing one is fatal. The name
    // and technique are optional.
    phase.SetShaderAlias(RequiredAttr(elm, "shader"));
    phase.SetSortingOrder(nRpPhase::StringToSortingOrder(RequiredAttr(elm, "sort")));
    phase.SetLightMode(nRpPhase::StringToLightMode(RequiredAttr(elm, "lightMode")));
    const char* technique = elm->Attribute("technique");
    phase.SetTechnique(technique ? technique : "");
    for (TiXmlElement* child = elm->FirstChildElement("Sequence"); child;
         child = child->NextSiblingElement("Sequence"))
    {
        this->ParseSequence(child, phase);
    }
    pass.AddPhase(phase);
}

void nRpXmlParser::ParseSequence(TiXmlElement* elm, nRpPhase& phase)
{
    nRpSequence seq;
    seq.SetShaderAlias(RequiredAttr(elm, "shader"));
    const char* technique = elm->Attribute("technique");
    seq.SetTechnique(technique ? technique : "");
    // Shader updates default to on; firstLightAlpha and mvpOnly default to off.
    seq.SetShaderUpdatesEnabled(GetBoolAttr(elm, "shaderUpdates", true));
    seq.SetFirstLightAlpha(GetBoolAttr(elm, "firstLightAlpha", false));
    seq.SetMvpOnly(GetBoolAttr(elm, "mvpOnly", false));
    for (TiXmlElement* child = elm->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (IsElement(child, "Float") || IsElement(child, "Float4") || IsElement(child, "Int") ||
            IsElement(child, "Texture"))
        {
            this->ParseShaderState(child, seq.GetShaderParams(), seq.GetVarContext());
        }
    }
    phase.AddSequence(seq);
}

void nRpXmlParser::ParseShaderState(TiXmlElement* elm, nShaderParams& params, nVariableContext& varContext)
{
    const char* paramName = RequiredAttr(elm, "name");
    // An unknown parameter name is fatal, and the error reports the element's line.
    const nShaderState::Param param = nShaderState::StringToParam(paramName);
    if (nShaderState::InvalidParameter == param)
    {
        n_fatal_error("nRpXmlParser: '%s' in '%s' (line %d) is no shader parameter!\n", paramName,
                      this->mangledPath.Get(), elm->Row());
    }
    nShaderState::Type type;
    if (IsElement(elm, "Int"))
    {
        type = nShaderState::Int;
    }
    else if (IsElement(elm, "Float"))
    {
        type = nShaderState::Float;
    }
    else if (IsElement(elm, "Float4"))
    {
        type = nShaderState::Float4;
    }
    else
    {
        // Any tag other than the three numeric ones is taken as a texture. The callers pass only
        // the four known tags.
        type = nShaderState::Texture;
    }

    nShaderArg arg(type);
    // "value" wins when both value and variable are given. With neither, the element sets nothing
    // at all.
    if (elm->Attribute("value"))
    {
        switch (type)
        {
        case nShaderState::Int:
            arg.SetInt(GetIntAttr(elm, "value", 0));
            break;
        case nShaderState::Float:
            arg.SetFloat(GetFloatAttr(elm, "value", 0.0f));
            break;
        case nShaderState::Float4:
            arg.SetVector4(GetVector4Attr(elm, "value", vector4(0.0f, 0.0f, 0.0f, 0.0f)));
            break;
        default:
            // The texture is loaded and also registered with the render path through LoadTexture.
            arg.SetTexture(this->LoadTexture(elm->Attribute("value")));
            break;
        }
        params.SetArg(param, arg);
    }
    else if (elm->Attribute("variable"))
    {
        // a zero value now; the variable's value is copied in at every use
        params.SetArg(param, arg);
        const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandle(elm->Attribute("variable"));
        // The context entry stores the shader parameter as the variable's int value. This pairs
        // the global variable's handle with the parameter that it feeds.
        varContext.AddVariable(nVariable(handle, int(param)));
    }
}
