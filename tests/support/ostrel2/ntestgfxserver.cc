//------------------------------------------------------------------------------
//  ntestgfxserver.cc
//------------------------------------------------------------------------------
#include "support/ostrel2/ntestgfxserver.h"
#include "gfx2/nfont2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "resource/nresourceserver.h"

#include <algorithm>
#include <cstdio>

N_IMPLEMENT_CLASS(nTestGfxServer, "nd3d9server")

std::vector<std::string>& nTestGfxServer::Log()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> nTestGfxServer::LogLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : Log())
    {
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

void nTestGfxServer::Note(const std::string& line)
{
    Log().push_back(line);
}

std::string nTestGfxServer::Num(double f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", f);
    return buf;
}

nShader2* nTestGfxServer::NewShader(const nString& rsrcName)
{
    // the server's own shared shader notes nothing: it carries the
    // transforms every draw sets
    const char* className = (rsrcName == "shared") ? "nd3d9shader" : "ntestshader";
    return static_cast<nShader2*>(this->refResource->NewResource(className, rsrcName, nResource::Shader));
}

nTexture2* nTestGfxServer::NewTexture(const nString& rsrcName)
{
    return static_cast<nTexture2*>(this->refResource->NewResource("ntesttexture", rsrcName, nResource::Texture));
}

void nTestGfxServer::SetShader(nShader2* shader)
{
    Note(std::string("SetShader ") + (shader ? shader->GetFilename().Get() : "none"));
    nD3D9Server::SetShader(shader);
}

void nTestGfxServer::DrawNS(PrimitiveType primType)
{
    Note("Draw " + std::to_string(this->GetVertexRangeNum()));
    this->drawModels.push_back(this->GetTransform(Model));
    nD3D9Server::DrawNS(primType);
}

void nTestGfxServer::DrawIndexedNS(PrimitiveType primType)
{
    Note("DrawIndexed " + std::to_string(this->GetIndexRangeNum()));
    nD3D9Server::DrawIndexedNS(primType);
}

vector2 nTestGfxServer::GetTextExtent(const nString& text)
{
    int widest = 0;
    int lines = 1;
    int cur = 0;
    for (int i = 0; i < text.Length(); i++)
    {
        if ('\n' == text[i])
        {
            lines++;
            cur = 0;
        }
        else
        {
            widest = std::max(widest, ++cur);
        }
    }
    return vector2(this->charWidth * float(widest), this->lineHeight * float(lines));
}

void nTestGfxServer::Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
                          bool immediate)
{
    nFont2* font = this->GetFont();
    Note(std::string("Text ") + text.Get() + "|" + Num(color.x) + " " + Num(color.y) + " " + Num(color.z) + " " +
         Num(color.w) + "|" + Num(rect.v0.x) + " " + Num(rect.v0.y) + " " + Num(rect.v1.x) + " " + Num(rect.v1.y) +
         "|" + std::to_string(flags) + "|" + (font ? font->GetName() : "none"));
    this->texts.push_back(TextCall{text.Get(), color, rect, flags, immediate});
    nD3D9Server::Text(text, color, rect, flags, immediate);
}
