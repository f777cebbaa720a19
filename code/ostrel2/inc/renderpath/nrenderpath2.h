#ifndef N_RENDERPATH2_H
#define N_RENDERPATH2_H
//------------------------------------------------------------------------------
//  nRenderPath2: how a frame is drawn, as read from an XML file: the effects
//  under their aliases (an alias's position in the list is its shader
//  bucket), the off-screen render targets, preset global shader variables
//  and named sections of passes, phases and sequences.
//
//  Life cycle: OpenXml() (document read, name and shader path known),
//  Open() (effects loaded, render targets made, sections validated),
//  CloseXml() (document freed, the model stays), Close() (everything the
//  file made is dropped, so the path can be opened again).
//
//  The pieces are plain values held in arrays; each holds its effect,
//  texture or mesh with a reference of its own.
//------------------------------------------------------------------------------
#include "renderpath/nrprendertarget.h"
#include "renderpath/nrpresourceref.h"
#include "renderpath/nrpsection.h"
#include "renderpath/nrpshader.h"
#include "renderpath/nrpxmlparser.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "variable/nvariable.h"

class nRenderPath2
{
public:
    nRenderPath2();
    ~nRenderPath2();

    void SetFilename(const nString& n) { this->filename = n; }
    const nString& GetFilename() const { return this->filename; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetShaderPath(const nString& p) { this->shaderPath = p; }
    const nString& GetShaderPath() const { return this->shaderPath; }
    bool IsOpen() const { return this->isOpen; }

    /// reads the document; false when it is no render path file
    bool OpenXml();
    /// builds the model from the document read by OpenXml()
    bool Open();
    /// frees the document
    void CloseXml();
    /// drops sections, render targets, effects, variables and textures
    void Close();

    /// index by exact name, -1 when none
    int FindSectionIndex(const nString& n) const;
    int FindShaderIndex(const nString& alias) const;
    int FindRenderTargetIndex(const nString& n) const;
    int GetNumSections() const { return this->sections.Size(); }
    nRpSection& GetSection(int i) const { return this->sections[i]; }
    int GetNumShaders() const { return this->shaders.Size(); }
    nRpShader& GetShader(int i) const { return this->shaders[i]; }
    int GetNumRenderTargets() const { return this->renderTargets.Size(); }
    nRpRenderTarget& GetRenderTarget(int i) const { return this->renderTargets[i]; }
    int GetNumVariableHandles() const { return this->variableHandles.Size(); }
    nVariable::Handle GetVariableHandleAt(int i) const { return this->variableHandles[i]; }

    /// loads the effect and appends it; its position is its bucket
    void AddShader(nRpShader& shader);
    /// makes the texture and appends the target
    void AddRenderTarget(nRpRenderTarget& rt);
    /// sets the global variable and remembers its handle
    void AddVariable(const nVariable& var);
    void AddSection(const nRpSection& section) { this->sections.Append(section); }
    /// keeps a texture the file loaded until the path closes (takes over
    /// the caller's reference)
    void AddTexture(nTexture2* tex);
    /// gives every section its back pointer and validates it
    void Validate();

    /// copies the current values of the bound global variables into the
    /// parameters they are bound to (passes and sequences)
    static void UpdateVariableShaderParams(const nVariableContext& varContext, nShaderParams& shaderParams);

private:
    nRenderPath2(const nRenderPath2&) = delete;
    nRenderPath2& operator=(const nRenderPath2&) = delete;

    bool isOpen;
    nString filename;
    nString name;
    nString shaderPath;
    nRpXmlParser xmlParser;
    nArray<nRpSection> sections;
    nArray<nRpRenderTarget> renderTargets;
    nArray<nRpShader> shaders;
    nArray<nVariable::Handle> variableHandles;
    nArray<nRpResourceRef<nTexture2>> textures;
};

#endif
