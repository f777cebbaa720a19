//------------------------------------------------------------------------------
//  EffectLexer
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectlexer.h"

#include <charconv>
#include <cstdlib>

namespace platform
{
namespace gfx
{
namespace
{
// ASCII letters only; any other byte, including the bytes of multibyte characters, becomes a
// one-byte Punct token.
bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

// Hex "0x1F" gives 31 with isFloat false, and is valid only if every character after 0x is a hex
// digit. Otherwise a trailing f or h marks a float and is dropped, so "2f" gives 2.0, and the rest
// must parse completely: "12abc" or "1.2.3" stay invalid.
void ReadNumber(EffectToken& t)
{
    std::string s = t.text;
    t.valid = false;
    t.number = 0.0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        t.isFloat = false;
        char* end = nullptr;
        unsigned long long v = strtoull(s.c_str() + 2, &end, 16);
        t.valid = *end == 0;
        t.number = double(v);
        return;
    }
    t.isFloat = s.find_first_of(".eE") != std::string::npos;
    if (!s.empty() && (s.back() == 'f' || s.back() == 'F' || s.back() == 'h' || s.back() == 'H'))
    {
        t.isFloat = true;
        s.pop_back();
    }
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto result = std::from_chars(first, last, t.number);
    // An out-of-range value also fails here, leaving the token invalid.
    t.valid = result.ec == std::errc() && result.ptr == last;
}
}

bool EffectLexer::Run(const std::vector<EffectSourceLine>& lines, const std::vector<std::string>& files)
{
    this->tokens.clear();
    this->error.clear();
    for (size_t li = 0; li < lines.size(); ++li)
    {
        const std::string& s = lines[li].text;
        size_t i = 0;
        while (i < s.size())
        {
            const char c = s[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            {
                ++i;
                continue;
            }
            // Each token records its line index and byte column, which the parser uses to cut code
            // block text out of the lines.
            EffectToken t{EffectToken::Punct, std::string(), false, false, 0.0, int(li), int(i)};
            size_t start = i;
            if (IsIdentStart(c))
            {
                while (i < s.size() && IsIdentChar(s[i]))
                {
                    ++i;
                }
                t.kind = EffectToken::Ident;
                t.text = s.substr(start, i - start);
            }
            else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1])))
            {
                ++i;
                // Greedy: digits, letters, points and a sign right after e or E all join the
                // token, so "1e-3" is one token while "1-3" is three; ReadNumber then judges the
                // whole text.
                while (i < s.size() &&
                    (IsIdentChar(s[i]) || s[i] == '.' || ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
                {
                    ++i;
                }
                t.kind = EffectToken::Number;
                t.text = s.substr(start, i - start);
                ReadNumber(t);
            }
            else if (c == '"')
            {
                ++i;
                while (i < s.size() && s[i] != '"')
                {
                    // A backslash keeps the next character literally, so a backslash before a
                    // quote stores the quote; no escape sequence is translated.
                    if (s[i] == '\\' && i + 1 < s.size())
                    {
                        ++i;
                    }
                    t.text += s[i++];
                }
                // Strings cannot span lines; the error names the file and line of the line the
                // string started on.
                if (i >= s.size())
                {
                    const EffectSourceLine& l = lines[li];
                    this->error = files[size_t(l.file)] + "(" + std::to_string(l.line) + "): error: unterminated string";
                    return false;
                }
                ++i;
                t.kind = EffectToken::String;
            }
            else
            {
                ++i;
                t.text = std::string(1, c);
            }
            this->tokens.push_back(std::move(t));
        }
    }
    // The End token's line index is one past the last line; the parser clamps it when reporting a
    // position.
    this->tokens.push_back(EffectToken{EffectToken::End, std::string(), false, false, 0.0, int(lines.size()), 0});
    return true;
}
}
}
