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

// Registered as a child class of "nd3d9server", so each override below first notes or records its
// call and then hands the same arguments to the nD3D9Server version.
N_IMPLEMENT_CLASS(nTestGfxServer, "nd3d9server")

std::vector<std::string>& nTestGfxServer::Log()
{
    // A function-local static, so one log is shared by every server instance, every nTestShader
    // and every nTestTexture, and it exists from the first call on. Nothing here ever clears it;
    // callers clear it through the returned reference.
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> nTestGfxServer::LogLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : Log())
    {
        // Compares only the first prefix.size() characters, so the prefix "Draw " matches "Draw 6"
        // but not "DrawIndexedNS 4 v 0 6 i 0 12". A line shorter than the prefix never matches,
        // and an empty prefix matches every line. Matches keep their log order.
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

// Null unless a caller sets it; Note checks it before each call.
void (*nTestGfxServer::echo)(const std::string& line) = nullptr;

void nTestGfxServer::Note(const std::string& line)
{
    // The line is appended before echo runs, so an echo callback that reads Log() already finds
    // the new line in it.
    Log().push_back(line);
    if (echo)
    {
        echo(line);
    }
}

std::string nTestGfxServer::Num(double f)
{
    char buf[32];
    // "%g" drops trailing zeros, so 1.0 gives "1", 0.5 gives "0.5" and 0.00001 gives "1e-05". The
    // log lines can therefore be written as short literals.
    snprintf(buf, sizeof(buf), "%g", f);
    return buf;
}

nShader2* nTestGfxServer::NewShader(const nString& rsrcName)
{
    // Noted before the resource is made, so the "shared" shader also leaves a NewShader line even
    // though its own calls are not noted.
    Note(std::string("NewShader ") + rsrcName.Get());
    // the server's own shared shader notes nothing: it carries the
    // transforms every draw sets
    const char* className = (rsrcName == "shared") ? "nd3d9shader" : "ntestshader";
    return static_cast<nShader2*>(this->refResource->NewResource(className, rsrcName, nResource::Shader));
}

nTexture2* nTestGfxServer::NewTexture(const nString& rsrcName)
{
    // Textures are made as nTestTexture and nothing is noted here; the texture itself notes "Load"
    // and "Unload".
    return static_cast<nTexture2*>(this->refResource->NewResource("ntesttexture", rsrcName, nResource::Texture));
}

nTexture2* nTestGfxServer::NewRenderTarget(const nString& rsrcName, int width, int height, int format,
                                           int usageFlags)
{
    Note(std::string("NewRenderTarget ") + rsrcName.Get() + " " + std::to_string(width) + "x" +
         std::to_string(height) + " format " + std::to_string(format) + " usage " + std::to_string(usageFlags));
    // The note comes first, so it is in the log even when the base server fails to make the
    // target.
    return nD3D9Server::NewRenderTarget(rsrcName, width, height, format, usageFlags);
}

void nTestGfxServer::SetRenderTarget(int index, nTexture2* t)
{
    Note("SetRenderTarget " + std::to_string(index) + " " +
         (t ? std::string(t->GetName()) : (0 == index ? "back buffer" : "none")));
    nD3D9Server::SetRenderTarget(index, t);
}

bool nTestGfxServer::BeginScene()
{
    Note("BeginScene");
    // The note is made either way, but with refuseScenes set the && stops before
    // nD3D9Server::BeginScene, so the device begins no scene.
    return !this->refuseScenes && nD3D9Server::BeginScene();
}

void nTestGfxServer::EndScene()
{
    Note("EndScene");
    nD3D9Server::EndScene();
}

void nTestGfxServer::PresentScene()
{
    // Nothing is added to Log() here; only the present-immediate flag at the time of the call is
    // kept, one entry per present.
    this->presents.push_back(this->GetPresentImmediate());
    nD3D9Server::PresentScene();
}

void nTestGfxServer::Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil)
{
    Note("Clear " + std::to_string(bufferTypes) + " " + Num(red) + " " + Num(green) + " " + Num(blue) + " " +
         Num(alpha) + " " + Num(z) + " " + std::to_string(stencil));
    nD3D9Server::Clear(bufferTypes, red, green, blue, alpha, z, stencil);
}

int nTestGfxServer::GetNumStencilBits() const
{
    // The default of -1 defers to the device. Any value of 0 or more, including 0 for "no
    // stencil", overrides it.
    return this->stencilBits >= 0 ? this->stencilBits : nD3D9Server::GetNumStencilBits();
}

void nTestGfxServer::SetShader(nShader2* shader)
{
    Note(std::string("SetShader ") + (shader ? shader->GetFilename().Get() : "none"));
    nD3D9Server::SetShader(shader);
}

void nTestGfxServer::DrawNS(PrimitiveType primType)
{
    // Only the vertex count goes into the log; the model transform is copied at draw time, so it
    // must already be set when DrawNS is called.
    Note("Draw " + std::to_string(this->GetVertexRangeNum()));
    this->drawModels.push_back(this->GetTransform(Model));
    nD3D9Server::DrawNS(primType);
}

void nTestGfxServer::DrawIndexedNS(PrimitiveType primType)
{
    Note("DrawIndexedNS " + std::to_string(primType) + " v " + std::to_string(this->GetVertexRangeFirst()) + " " +
         std::to_string(this->GetVertexRangeNum()) + " i " + std::to_string(this->GetIndexRangeFirst()) + " " +
         std::to_string(this->GetIndexRangeNum()));
    nD3D9Server::DrawIndexedNS(primType);
}

void nTestGfxServer::BeginShapes()
{
    Note("BeginShapes");
    nD3D9Server::BeginShapes();
}

void nTestGfxServer::DrawShape(ShapeType type, const matrix44& model, const vector4& color)
{
    // std::to_string prints the enum's integer value, not its name.
    Note("Shape " + std::to_string(type));
    this->shapes.push_back(ShapeCall{type, model, color});
    nD3D9Server::DrawShape(type, model, color);
}

void nTestGfxServer::DrawShapeNS(ShapeType type, const matrix44& model)
{
    Note("ShapeNS " + std::to_string(type));
    // DrawShapeNS takes no colour, so a default vector4 fills that field; tests tell these entries
    // apart from DrawShape entries by the log line.
    this->shapes.push_back(ShapeCall{type, model, vector4()});
    nD3D9Server::DrawShapeNS(type, model);
}

void nTestGfxServer::DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                         int vertexWidth, const matrix44& model, const vector4& color)
{
    Note("ShapePrimitives " + std::to_string(type) + " " + std::to_string(numPrimitives));
    // Only counts, width, transform and colour are kept; vertexList itself is not copied.
    this->shapePrimitives.push_back(ShapePrimitivesCall{type, numPrimitives, vertexWidth, model, color});
    nD3D9Server::DrawShapePrimitives(type, numPrimitives, vertexList, vertexWidth, model, color);
}

void nTestGfxServer::BeginLines()
{
    Note("BeginLines");
    nD3D9Server::BeginLines();
}

void nTestGfxServer::DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color)
{
    Note("Lines2d " + std::to_string(numVertices));
    // The numVertices vertices are copied, so the record stays valid after the caller reuses its
    // array.
    this->lines2d.push_back(LinesCall{std::vector<vector2>(vertexList, vertexList + numVertices), color});
    nD3D9Server::DrawLines2d(vertexList, numVertices, color);
}

void nTestGfxServer::EndLines()
{
    Note("EndLines");
    nD3D9Server::EndLines();
}

void nTestGfxServer::DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                                int numVertices, int vertexWidth, void* indices, IndexType indexType,
                                                const matrix44& model, const vector4& color)
{
    Note("ShapeMesh " + std::to_string(type) + " " + std::to_string(numPrimitives));
    this->shapeMeshes.push_back(
        ShapeMeshCall{type, numPrimitives, numVertices, vertexWidth, indexType, model, color});
    nD3D9Server::DrawShapeIndexedPrimitives(type, numPrimitives, vertexList, numVertices, vertexWidth, indices,
                                            indexType, model, color);
}

void nTestGfxServer::EndShapes()
{
    Note("EndShapes");
    nD3D9Server::EndShapes();
}

vector2 nTestGfxServer::GetTextExtent(const nString& text)
{
    int widest = 0;
    int lines = 1;
    int cur = 0;
    // Counts characters per line: for "ab\ncde" the widest line is 3 and there are 2 lines, so
    // with the defaults the extent is (0.3, 0.1). Empty text gives (0, 0.05), and a trailing '\n'
    // adds one more line.
    for (int i = 0; i < text.Length(); i++)
    {
        if ('\n' == text[i])
        {
            lines++;
            cur = 0;
        }
        else
        {
            // The pre-increment counts the current character before the comparison, so a
            // one-character line has width 1.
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
    // The text is copied into a std::string, so the record does not depend on the caller's
    // nString.
    this->texts.push_back(TextCall{text.Get(), color, rect, flags, immediate});
    nD3D9Server::Text(text, color, rect, flags, immediate);
}
