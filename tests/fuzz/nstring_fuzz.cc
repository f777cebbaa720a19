//------------------------------------------------------------------------------
//  nString: any bytes make a string whose length and text agree, and every
//  conversion, search and path operation on it stays inside it. The value
//  conversions that end the program on text they cannot read (AsBool and
//  the vectors) only get texts of the right shape.
//------------------------------------------------------------------------------
#include "util/nstring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    s.AsFloat();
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
    if (3 == numTokens)
    {
        s.AsVector3();
    }
    if (4 == numTokens)
    {
        s.AsVector4();
    }
    if (16 == numTokens)
    {
        s.AsMatrix44();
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
