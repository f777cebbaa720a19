//------------------------------------------------------------------------------
//  ntexttestgfxserver.cc
//------------------------------------------------------------------------------
#include "support/ostrel2/ntexttestgfxserver.h"
#include "gfx2/nfont2.h"

#include <algorithm>

// Registered as a child class of "nd3d9server"; it overrides only text measuring and text drawing.
N_IMPLEMENT_CLASS(nTextTestGfxServer, "nd3d9server")

vector2 nTextTestGfxServer::GetTextExtent(const nString& text)
{
    int widest = 0;
    int lines = 1;
    int cur = 0;
    // Uses the same rule as nTestGfxServer: "ab\ncde" gives widest 3 and 2 lines, so (0.3, 0.1)
    // with the defaults, and empty text gives (0, 0.05).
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

void nTextTestGfxServer::Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
                              bool immediate)
{
    nFont2* font = this->GetFont();
    // The call is recorded before the base server draws it, with an empty font name when no font
    // is set.
    this->texts.push_back(TextCall{text.Get(), color, rect, flags, immediate, font ? font->GetName() : ""});
    nD3D9Server::Text(text, color, rect, flags, immediate);
}
