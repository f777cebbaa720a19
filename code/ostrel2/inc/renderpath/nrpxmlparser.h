#ifndef N_RPXMLPARSER_H
#define N_RPXMLPARSER_H
//------------------------------------------------------------------------------
//  nRpXmlParser: reads a render path file into an nRenderPath2.
//
//  OpenXml() loads the document and reads the root's name and shader path;
//  ParseXml() fills the model: effects are loaded, render targets and
//  textures made while their elements are read. A file that is not
//  well-formed XML or lacks the root's values makes OpenXml() answer false
//  with the reason in the log. A document that names something wrong
//  (an unknown format, sort or light mode, a missing required attribute, a
//  fifth render target slot) ends the program with a message naming the
//  file.
//------------------------------------------------------------------------------
#include "gfx2/nshaderparams.h"
#include "util/nstring.h"
#include "variable/nvariablecontext.h"

class nRenderPath2;
class nRpPass;
class nRpPhase;
class nRpSection;
class nTexture2;
class TiXmlDocument;
class TiXmlElement;

class nRpXmlParser
{
public:
    nRpXmlParser();
    ~nRpXmlParser();

    void SetRenderPath(nRenderPath2* rp) { this->renderPath = rp; }
    bool OpenXml();
    bool ParseXml();
    void CloseXml();
    bool IsOpen() const { return nullptr != this->xmlDocument; }

    /// exactly "true", "True", "on", "On", "yes", "Yes" are true, other text
    /// false; missing or empty is the default
    static bool GetBoolAttr(TiXmlElement* elm, const char* name, bool defaultValue);
    /// a value that does not start with a number is the default
    static int GetIntAttr(TiXmlElement* elm, const char* name, int defaultValue);
    static float GetFloatAttr(TiXmlElement* elm, const char* name, float defaultValue);
    /// four numbers separated by blanks (more are ignored); fewer than four
    /// is fatal, missing or empty is the default
    vector4 GetVector4Attr(TiXmlElement* elm, const char* name, const vector4& defaultValue);

private:
    nRpXmlParser(const nRpXmlParser&) = delete;
    nRpXmlParser& operator=(const nRpXmlParser&) = delete;

    /// the attribute's text; fatal when the element lacks it
    const char* RequiredAttr(TiXmlElement* elm, const char* name);
    /// the effect aliases, read through an XML stream
    void ParseShaders();
    void ParseRenderTarget(TiXmlElement* elm);
    void ParseGlobalVariable(TiXmlElement* elm);
    void ParseSection(TiXmlElement* elm);
    void ParsePass(TiXmlElement* elm, nRpSection& section);
    void ParsePhase(TiXmlElement* elm, nRpPass& pass);
    void ParseSequence(TiXmlElement* elm, nRpPhase& phase);
    /// a Float, Float4, Int or Texture element below a pass or sequence
    void ParseShaderState(TiXmlElement* elm, nShaderParams& params, nVariableContext& varContext);
    /// a shared texture, loaded now and held by the render path
    nTexture2* LoadTexture(const char* filename);

    nRenderPath2* renderPath;
    TiXmlDocument* xmlDocument;
    nString mangledPath;
};

#endif
