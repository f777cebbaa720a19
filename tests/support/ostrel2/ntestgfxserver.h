#ifndef TESTS_SUPPORT_OSTREL2_NTESTGFXSERVER_H
#define TESTS_SUPPORT_OSTREL2_NTESTGFXSERVER_H
//------------------------------------------------------------------------------
//  nTestGfxServer ("ntestgfxserver"): the one gfx double. It is the real
//  Direct3D 9 server on its device in all but two things:
//  - text is measured by an invented rule (charWidth per character of the
//    widest line, lineHeight per line), so layout tests need no font file
//    and their numbers stay exact;
//  - the calls the layers above make are noted in Log(), in order, before
//    the server does them:
//      "SetShader <file>", "Draw <num vertices>" (DrawNS, the model
//      transform kept in drawModels), "DrawIndexed <num indices>",
//      "Text <text>|<r> <g> <b> <a>|<x0> <y0> <x1> <y1>|<flags>|<font>",
//    its shaders (nTestShader) note "Begin", "Begin save",
//    "BeginPass <n>", "EndPass", "End", "SetTechnique <t>",
//    "SetParams <Param>=<value> ...", "<Param> <texture file>" and
//    "<Param> <x> <y> <z> <w>", each after "<shader file>: " unless
//    nameShaders is off; its textures (nTestTexture) note
//    "Load <file>" and "Unload <file>".
//  The engine world makes it on UseGfxDouble().
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"

#include <string>
#include <vector>

class nTestGfxServer : public nD3D9Server
{
public:
    struct TextCall
    {
        std::string text;
        vector4 color;
        rectangle rect;
        uint flags;
        bool immediate;
    };

    /// every note since the log was last cleared
    static std::vector<std::string>& Log();
    /// the notes that start with the prefix
    static std::vector<std::string> LogLines(const std::string& prefix);
    static void Note(const std::string& line);
    /// "%g"
    static std::string Num(double f);

    nShader2* NewShader(const nString& rsrcName) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    void SetShader(nShader2* shader) override;
    void DrawNS(PrimitiveType primType) override;
    void DrawIndexedNS(PrimitiveType primType) override;
    vector2 GetTextExtent(const nString& text) override;
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
              bool immediate) override;

    float charWidth = 0.1f;
    float lineHeight = 0.05f;
    /// the shaders' notes start with their file name
    bool nameShaders = true;
    /// the model transform at each DrawNS
    std::vector<matrix44> drawModels;
    /// every Text call
    std::vector<TextCall> texts;

protected:
    ~nTestGfxServer() override {}
};
#endif
