//------------------------------------------------------------------------------
//  Text layout.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/textlayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform
{
namespace d3dx
{
namespace
{
/// One laid-out line: characters [begin, end) of the text's code points.
struct Line
{
    // Indices into the break-free code-point array that LayoutText builds, not into the UTF-8
    // bytes; width is the run measured from x = 0.
    size_t begin;
    size_t end;
    int width;
};

// Only space and tab separate words for DT_WORDBREAK; every other character, control characters
// included, belongs to a word.
bool IsSpace(uint32_t c)
{
    return c == ' ' || c == '\t';
}

/// Advance of character i at pen position x of a line.
int AdvanceAt(GlyphMetricsSource& metrics, uint32_t c, int x, uint32_t format)
{
    if (c == '\t')
    {
        if (format & DT_EXPANDTABS)
        {
            // The max keeps a zero or negative tab width from dividing by zero.
            const int tab = std::max(1, metrics.TabWidth());
            // Tab room depends on the pen position, e.g. tab width 32 at x = 40 gives (40 / 32 +
            // 1) * 32 - 40 = 24, so measurements here always start at a line's start.
            return (x / tab + 1) * tab - x;
        }
        return metrics.Advance(' ');
    }
    // Line breaks never reach here; other control characters and DEL take no room, and LayoutText
    // emits no glyph for them.
    if (c < 0x20 || c == 0x7f)
    {
        return 0;
    }
    return metrics.Advance(c);
}

/// Width of characters [begin, end) laid from x = 0.
int MeasureRun(GlyphMetricsSource& metrics, const std::vector<uint32_t>& cps, size_t begin, size_t end,
               uint32_t format)
{
    int x = 0;
    for (size_t i = begin; i < end; i++)
    {
        x += AdvanceAt(metrics, cps[i], x, format);
    }
    return x;
}

/// Splits one paragraph (no line breaks inside) into lines.
void BreakParagraph(GlyphMetricsSource& metrics, const std::vector<uint32_t>& cps, size_t begin, size_t end,
                    int maxWidth, uint32_t format, std::vector<Line>& lines)
{
    // Without DT_WORDBREAK the whole paragraph is one line however wide, so it may overflow the
    // rectangle.
    if (!(format & DT_WORDBREAK))
    {
        lines.push_back({begin, end, MeasureRun(metrics, cps, begin, end, format)});
        return;
    }
    // Each outer pass lays one line from start word by word; it either pushes a finished line and
    // loops on the rest, or pushes the remainder and returns.
    size_t start = begin;
    while (true)
    {
        int x = 0;
        size_t lastWordEnd = start;    // end of the last word that fitted
        size_t nextWordStart = start;  // first character after its spaces
        size_t i = start;
        bool broke = false;
        while (i < end)
        {
            // one word, then the spaces after it
            size_t wordEnd = i;
            // wx starts at the pen after the preceding spaces, so it is where this word would end
            // on the current line.
            int wx = x;
            while (wordEnd < end && !IsSpace(cps[wordEnd]))
            {
                wx += AdvanceAt(metrics, cps[wordEnd], wx, format);
                wordEnd++;
            }
            // Worked case, advance 10, maxWidth 50, "aaa bbb": aaa ends at 30, the space at 40,
            // bbb would end at 70, so the line is [0, 3) of width 30 and the next starts at bbb.
            // While lastWordEnd is still start, a too-wide first word is kept.
            if (wx > maxWidth && lastWordEnd > start)
            {
                // the word does not fit and an earlier word ended the line
                lines.push_back({start, lastWordEnd, MeasureRun(metrics, cps, start, lastWordEnd, format)});
                start = nextWordStart;
                broke = true;
                break;
            }
            lastWordEnd = wordEnd;
            size_t spaceEnd = wordEnd;
            while (spaceEnd < end && IsSpace(cps[spaceEnd]))
            {
                wx += AdvanceAt(metrics, cps[spaceEnd], wx, format);
                spaceEnd++;
            }
            // nextWordStart moves only past a run of spaces; a word ending the paragraph has none,
            // and then no later word can cause a break.
            if (spaceEnd > wordEnd)
            {
                nextWordStart = spaceEnd;
            }
            x = wx;
            i = spaceEnd;
        }
        if (!broke)
        {
            // Reached when the rest fits, including an empty paragraph, which yields one empty
            // line; trailing spaces count in this last line's width.
            lines.push_back({start, end, MeasureRun(metrics, cps, start, end, format)});
            return;
        }
    }
}
}

std::vector<uint32_t> DecodeUtf8(const char* text, int count)
{
    std::vector<uint32_t> out;
    if (!text)
    {
        return out;
    }
    // A negative count reads up to the NUL; otherwise exactly count bytes are read, NULs included.
    const size_t n = count < 0 ? strlen(text) : size_t(count);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    out.reserve(n);
    size_t i = 0;
    while (i < n)
    {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = c;
        uint32_t min = 0;
        // Lead bytes C0, C1, F5 to FF and stray continuation bytes keep extra at 0 and fall to the
        // Latin-1 path below.
        if (c >= 0xc2 && c <= 0xdf) extra = 1, cp = c & 0x1f, min = 0x80;
        else if (c >= 0xe0 && c <= 0xef) extra = 2, cp = c & 0x0f, min = 0x800;
        else if (c >= 0xf0 && c <= 0xf4) extra = 3, cp = c & 0x07, min = 0x10000;
        // The whole sequence must lie within the n bytes; a truncated one at the end turns its
        // lead byte into Latin-1 and decoding resumes at the next byte.
        bool valid = extra > 0 && i + size_t(extra) < n;
        for (int k = 1; valid && k <= extra; k++)
        {
            const unsigned char next = s[i + size_t(k)];
            valid = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates; e.g. C3 A9 gives (0x03 <<
        // 6) | 0x29 = 0xE9, while E0 80 80 gives 0 < 0x800 and becomes U+00E0 then two U+0080.
        valid = valid && cp >= min && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        if (valid)
        {
            out.push_back(cp);
            i += size_t(extra) + 1;
        }
        else
        {
            out.push_back(c);  // Latin-1
            i++;
        }
    }
    return out;
}

void LayoutText(GlyphMetricsSource& metrics, const char* text, int count, const Rect& rect, uint32_t format,
                TextLayout* out)
{
    *out = TextLayout();
    const std::vector<uint32_t> cps = DecodeUtf8(text, count);
    std::vector<uint32_t> chars;
    std::vector<Line> lines;
    if (!cps.empty())
    {
        // paragraphs end at line breaks; a single line drops them
        size_t paraStart = 0;
        // chars is cps without line breaks, so the Line ranges of all paragraphs index one array.
        chars.reserve(cps.size());
        for (size_t i = 0; i < cps.size(); i++)
        {
            const uint32_t c = cps[i];
            if (c == '\r' || c == '\n')
            {
                // CR followed by LF is one break; a lone CR or LF is one break as well.
                if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n')
                {
                    i++;
                }
                if (format & DT_SINGLELINE)
                {
                    continue;
                }
                // Each break closes a paragraph, so a text ending in a break leaves an empty range
                // for the final call below, which gives the empty last line.
                BreakParagraph(metrics, chars, paraStart, chars.size(), rect.Width(), format, lines);
                paraStart = chars.size();
                continue;
            }
            chars.push_back(c);
        }
        BreakParagraph(metrics, chars, paraStart, chars.size(), rect.Width(), format, lines);
    }

    const int lineHeight = metrics.LineHeight();
    const int total = int(lines.size()) * lineHeight;
    int top = rect.top;
    if (format & DT_BOTTOM)
    {
        top = rect.bottom - total;
    }
    else if (format & DT_VCENTER)
    {
        // Example: 3 lines of height 16 give total 48; with rect top 0 and height 100, top becomes
        // (100 - 48) / 2 = 26.
        top = rect.top + (rect.Height() - total) / 2;
    }
    int left = INT_MAX;
    int right = INT_MIN;
    for (size_t n = 0; n < lines.size(); n++)
    {
        const Line& line = lines[n];
        int x = rect.left;
        if (format & DT_RIGHT)
        {
            x = rect.right - line.width;
        }
        else if (format & DT_CENTER)
        {
            // Each line is aligned by its own width; the division truncates, so an odd leftover
            // pixel goes to the right.
            x = rect.left + (rect.Width() - line.width) / 2;
        }
        left = std::min(left, x);
        right = std::max(right, x + line.width);
        const int y = top + int(n) * lineHeight;
        int pen = 0;
        for (size_t i = line.begin; i < line.end; i++)
        {
            const uint32_t c = chars[i];
            // The pen advances for every character, but only code points from space upward, DEL
            // excepted, become glyphs, so tabs move later glyphs without appearing.
            const int advance = AdvanceAt(metrics, c, pen, format);
            if (c >= 0x20 && c != 0x7f)
            {
                out->glyphs.push_back({c, x + pen, y});
            }
            pen += advance;
        }
    }
    // With no lines the bounds collapse to a zero-size box at the rectangle's top left.
    if (lines.empty())
    {
        left = right = rect.left;
        top = rect.top;
    }
    out->lineCount = int(lines.size());
    out->bounds = {left, top, right, top + total};
    out->height = total;
    // For the example above, height becomes 26 + 48 - 0 = 74.
    if (format & (DT_VCENTER | DT_BOTTOM))
    {
        out->height = top + total - rect.top;
    }
}
}
}
