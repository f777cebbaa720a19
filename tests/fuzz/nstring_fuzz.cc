//------------------------------------------------------------------------------
//  nString: any bytes make a string whose length and text agree, and every
//  conversion, search and path operation on it stays inside it. The value
//  conversions that end the program on text they cannot read (AsBool and
//  the vectors) only get texts of the right shape. Numbers read as strtod
//  reads them, bit for bit, alone and in vectors.
//------------------------------------------------------------------------------
#include "util/nstring.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace
{
void Check(bool ok)
{
    if (!ok)
    {
        abort();
    }
}

void Consistent(const nString& s)
{
    Check(int(strlen(s.Get())) == s.Length());
    Check(s.IsEmpty() == (0 == s.Length()));
}

/// the float strtod's double gives in the C locale, compared by its bits
/// (a NaN equals the same NaN)
bool SameAsStrtod(const char* text, float value)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const float expected = float(strtod_l(text, nullptr, c));
    return 0 == memcmp(&expected, &value, sizeof(float));
}

/// each of the n values of a vector text is its token's AsFloat
void SameAsTokens(const nArray<nString>& tokens, const float* values, int n)
{
    for (int i = 0; i < n; i++)
    {
        const float token = tokens[i].AsFloat();
        Check(0 == memcmp(&token, &values[i], sizeof(float)));
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    nString s;
    s.Set(bytes, int(size));
    Consistent(s);
    nString copy(s);
    Check(copy == s);

    nString appended("x");
    appended.AppendRange(bytes, uint(size));
    Consistent(appended);
    appended.Append(s);
    Consistent(appended);

    s.AsInt();
    Check(SameAsStrtod(s.Get(), s.AsFloat()));
    static const char* const words[] = {"no", "yes", "off", "on", "false", "true"};
    for (const char* w : words)
    {
        if (strcasecmp(s.Get(), w) == 0)
        {
            s.AsBool();
        }
    }
    nArray<nString> tokens;
    const int numTokens = s.Tokenize(", \t", tokens);
    Check(numTokens == tokens.Size());
    for (int i = 0; i < numTokens; i++)
    {
        Check(SameAsStrtod(tokens[i].Get(), tokens[i].AsFloat()));
    }
    if (3 == numTokens)
    {
        const vector3 v = s.AsVector3();
        const float values[] = {v.x, v.y, v.z};
        SameAsTokens(tokens, values, 3);
    }
    if (4 == numTokens)
    {
        const vector4 v = s.AsVector4();
        const float values[] = {v.x, v.y, v.z, v.w};
        SameAsTokens(tokens, values, 4);
    }
    if (16 == numTokens)
    {
        const matrix44 m = s.AsMatrix44();
        SameAsTokens(tokens, &m.m[0][0], 16);
    }
    nString::Join(tokens, ";");

    nString latin(s);
    latin.Utf8ToLatin1();
    Consistent(latin);
    nString utf(s);
    utf.Latin1ToUtf8();
    Consistent(utf);
    nString back(utf);
    back.Utf8ToLatin1();
    Check(back == s);

    Consistent(s.FileNamePart());
    Consistent(s.DirectoryPart());
    Consistent(s.UpToLastSeparator());
    Consistent(s.LastDirectoryName());
    s.LastSeparator();
    s.CheckExtension("xml");
    nString stripped(s);
    stripped.StripExtension();
    Consistent(stripped);
    stripped.StripTrailingSlash();
    Consistent(stripped);
    Consistent(s.TrimRight(" /"));

    const int half = s.Length() / 2;
    const nString tail = s.ExtractRange(half, s.Length() - half);
    Consistent(tail);
    const int found = s.FindStringIndex(tail, 0);
    Check(tail.IsEmpty() ? (found == -1) : (found >= 0 && found <= half));
    s.IndexOf(':', 0);
    s.ContainsCharFromSet("/\\:");

    nString replaced(s);
    replaced.ReplaceChars("/\\", 0);
    Consistent(replaced);
    replaced = s;
    replaced.ReplaceChar('a', 0);
    Consistent(replaced);

    nString formatted;
    formatted.Format("%s|%d", s.Get(), s.Length());
    Consistent(formatted);
    return 0;
}
