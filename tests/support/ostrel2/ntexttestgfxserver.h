#ifndef TESTS_SUPPORT_OSTREL2_NTEXTTESTGFXSERVER_H
#define TESTS_SUPPORT_OSTREL2_NTEXTTESTGFXSERVER_H
//------------------------------------------------------------------------------
//  nTextTestGfxServer ("ntexttestgfxserver"): the one gfx double. It is the
//  real Direct3D 9 server in all but text: the extent of a text is invented
//  (charWidth per character of its widest line, lineHeight per line), so a
//  layout test needs no font and its numbers stay exact; and every Text
//  call is kept (with the current font's name) before the server draws it.
//  The engine world makes it on UseTextDouble().
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"

#include <string>
#include <vector>

class nTextTestGfxServer : public nD3D9Server
{
public:
    struct TextCall
    {
        std::string text;
        vector4 color;
        rectangle rect;
        uint flags;
        bool immediate;
        /// the current font's resource name, "" without one
        std::string font;
    };

    vector2 GetTextExtent(const nString& text) override;
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
              bool immediate) override;

    float charWidth = 0.1f;
    float lineHeight = 0.05f;
    std::vector<TextCall> texts;

protected:
    ~nTextTestGfxServer() override {}
};
#endif
