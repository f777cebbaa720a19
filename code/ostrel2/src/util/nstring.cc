//------------------------------------------------------------------------------
//  nString: storage, formatting, conversions and the path operations.
//------------------------------------------------------------------------------
#include "util/nstring.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace
{
// Texts written to and read from files, scripts and the database must not
// depend on the user's locale (a comma as decimal point would break every
// vector value), so numbers always go through the C locale.
locale_t CLocale()
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return cLocale;
}

/// makes the C locale the calling thread's locale for one scope
class CLocaleScope
{
public:
    CLocaleScope() :
        previous(uselocale(CLocale()))
    {
    }
    ~CLocaleScope()
    {
        uselocale(this->previous);
    }

private:
    locale_t previous;
};

char AsciiLower(char c)
{
    return ((c >= 'A') && (c <= 'Z')) ? char(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        if (AsciiLower(*a) != AsciiLower(*b))
        {
            return false;
        }
    }
    return *a == *b;
}

/// offset of the last c among the first len characters, -1 when none
int LastIndexOf(const char* text, int len, char c)
{
    for (int i = len - 1; i >= 0; i--)
    {
        if (text[i] == c)
        {
            return i;
        }
    }
    return -1;
}
}

//------------------------------------------------------------------------------
void
nString::Set(const char* str, int length)
{
    if (0 == str)
    {
        this->Clear();
        return;
    }
    n_assert2(length >= 0, "a text cannot have a negative length");
    // the text ends at its first zero byte, so Length() and Get() always
    // agree (a leading zero gives the empty text)
    this->SetExact(str, int(strnlen(str, size_t(length))));
}

//------------------------------------------------------------------------------
void
nString::SetExact(const char* str, int length)
{
    if (this->string && (length >= LocalBufSize) && this->KeepsHeapFor(length))
    {
        // the heap block is kept: a text set again and again (a status line,
        // a name) costs no allocation; the source may lie inside it
        memmove(this->string, str, size_t(length));
        this->string[length] = 0;
        this->SetHeapLen(length);
        return;
    }

    // the source may lie inside this string's own text: fill the new storage
    // first and free the old heap block last
    char* oldHeap = this->string;
    if (length < LocalBufSize)
    {
        memmove(this->localBuf, str, size_t(length));
        this->localBuf[length] = 0;
        this->localLen = ushort(length);
        this->string = 0;
    }
    else
    {
        char* buf = static_cast<char*>(malloc(size_t(length) + 1));
        n_assert2(buf, "out of memory");
        memcpy(buf, str, size_t(length));
        buf[length] = 0;
        this->string = buf;
        this->SetHeapLen(length);
        this->SetHeapCapacity(length);
        this->localLen = 0;
    }
    if (oldHeap)
    {
        free(oldHeap);
    }
}

//------------------------------------------------------------------------------
bool
nString::KeepsHeapFor(int length) const
{
    // room kept for texts set again and again costs at most twice the need,
    // or a few KB
    const int slack = 4096;
    const int capacity = this->HeapCapacity();
    return (length <= capacity) && ((capacity <= slack) || (capacity <= 2 * length));
}

//------------------------------------------------------------------------------
void
nString::Set(const char* str)
{
    if (0 == str)
    {
        this->Clear();
    }
    else
    {
        // strlen has found the first zero byte already
        this->SetExact(str, int(strlen(str)));
    }
}

//------------------------------------------------------------------------------
void
nString::Clear()
{
    if (this->string)
    {
        free(this->string);
        this->string = 0;
    }
    this->localBuf[0] = 0;
    this->localLen = 0;
}

//------------------------------------------------------------------------------
void
nString::SetLengthInPlace(int len)
{
    this->WritableText()[len] = 0;
    if (this->string)
    {
        this->SetHeapLen(len);
        if (!this->KeepsHeapFor(len))
        {
            this->SetExact(this->string, len);
        }
    }
    else
    {
        this->localLen = ushort(len);
    }
}

//------------------------------------------------------------------------------
void
nString::Append(const char* str)
{
    n_assert(str);
    this->AppendRange(str, uint(strlen(str)));
}

//------------------------------------------------------------------------------
void
nString::AppendRange(const char* str, uint count)
{
    n_assert(str);
    // a zero byte would end the text early: stop there
    count = uint(strnlen(str, count));
    if (0 == count)
    {
        return;
    }
    const int oldLen = this->Length();
    const int newLen = oldLen + int(count);
    if (this->string && (newLen <= this->HeapCapacity()))
    {
        memmove(this->string + oldLen, str, count);
        this->string[newLen] = 0;
        this->SetHeapLen(newLen);
    }
    else if (this->string)
    {
        // sized to the text: room is kept only from a longer text set before
        char* buf = static_cast<char*>(malloc(size_t(newLen) + 1));
        n_assert2(buf, "out of memory");
        memcpy(buf, this->string, size_t(oldLen));
        memcpy(buf + oldLen, str, count);
        buf[newLen] = 0;
        free(this->string);
        this->string = buf;
        this->SetHeapLen(newLen);
        this->SetHeapCapacity(newLen);
    }
    else if (0 == this->localBuf[0])
    {
        this->Set(str, int(count));
    }
    else if (newLen < LocalBufSize)
    {
        memmove(this->localBuf + oldLen, str, count);
        this->localBuf[newLen] = 0;
        this->localLen = ushort(newLen);
    }
    else
    {
        char* buf = static_cast<char*>(malloc(size_t(newLen) + 1));
        n_assert2(buf, "out of memory");
        memcpy(buf, this->localBuf, size_t(oldLen));
        memcpy(buf + oldLen, str, count);
        buf[newLen] = 0;
        this->string = buf;
        this->SetHeapLen(newLen);
        this->SetHeapCapacity(newLen);
        this->localLen = 0;
    }
}

//------------------------------------------------------------------------------
void
nString::AppendInt(int i)
{
    nString num;
    num.SetInt(i);
    this->Append(num);
}

//------------------------------------------------------------------------------
void
nString::Format(const char* fmtString, ...)
{
    va_list args;
    va_start(args, fmtString);
    this->FormatArgs(fmtString, args);
    va_end(args);
}

//------------------------------------------------------------------------------
void
nString::FormatArgs(const char* fmtString, va_list args)
{
    CLocaleScope cLocale;
    // most texts fit a buffer on the stack: one pass and no heap block; a
    // longer one is measured by that pass and formatted again in a block of
    // exactly its size
    char local[512];
    va_list firstArgs;
    va_copy(firstArgs, args);
    const int len = vsnprintf(local, sizeof(local), fmtString, firstArgs);
    va_end(firstArgs);
    if (len < 0)
    {
        // only an invalid format or argument gets here
        this->Clear();
        return;
    }
    if (size_t(len) < sizeof(local))
    {
        this->Set(local, len);
        return;
    }
    char* buf = static_cast<char*>(malloc(size_t(len) + 1));
    n_assert2(buf, "out of memory");
    vsnprintf(buf, size_t(len) + 1, fmtString, args);
    this->Set(buf, len);
    free(buf);
}

//------------------------------------------------------------------------------
void
nString::SetInt(int val)
{
    this->Format("%d", val);
}

//------------------------------------------------------------------------------
void
nString::SetVector3(const vector3& v)
{
    this->Format("%.6f,%.6f,%.6f", v.x, v.y, v.z);
}

//------------------------------------------------------------------------------
void
nString::SetVector4(const vector4& v)
{
    this->Format("%.6f,%.6f,%.6f,%.6f", v.x, v.y, v.z, v.w);
}

//------------------------------------------------------------------------------
void
nString::SetMatrix44(const matrix44& m)
{
    this->Format("%.6f, %.6f, %.6f, %.6f, "
                 "%.6f, %.6f, %.6f, %.6f, "
                 "%.6f, %.6f, %.6f, %.6f, "
                 "%.6f, %.6f, %.6f, %.6f",
                 m.m[0][0], m.m[0][1], m.m[0][2], m.m[0][3],
                 m.m[1][0], m.m[1][1], m.m[1][2], m.m[1][3],
                 m.m[2][0], m.m[2][1], m.m[2][2], m.m[2][3],
                 m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]);
}

//------------------------------------------------------------------------------
int
nString::AsInt() const
{
    return TextAsInt(this->Get());
}

//------------------------------------------------------------------------------
int
nString::TextAsInt(const char* text)
{
    const long val = strtol(text, 0, 10);
    if (val > INT_MAX)
    {
        return INT_MAX;
    }
    if (val < INT_MIN)
    {
        return INT_MIN;
    }
    return int(val);
}

//------------------------------------------------------------------------------
float
nString::AsFloat() const
{
    return TextAsFloat(this->Get());
}

namespace
{

bool IsDigit(char c)
{
    return unsigned(c - '0') < 10u;
}

/// four digits at p as a number; false when any of the four bytes is no
/// digit. Reads four bytes: the text must be padded past its terminator
bool FourDigits(const char* p, unsigned* value)
{
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    uint32_t v;
    memcpy(&v, p, sizeof(v));
    // a byte below '0' sets its top bit in the difference, one above '9' in
    // the sum; carries and borrows only reach bytes after a bad one
    if (0 != (((v + 0x46464646u) | (v - 0x30303030u)) & 0x80808080u))
    {
        return false;
    }
    v -= 0x30303030u;
    // pairs of digits, then the two pairs (the first digit is the lowest byte)
    v = v * 10u + (v >> 8);
    *value = (v & 0xFFu) * 100u + ((v >> 16) & 0xFFu);
    return true;
#else
    if (!(IsDigit(p[0]) && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3])))
    {
        return false;
    }
    *value = unsigned(p[0] - '0') * 1000u + unsigned(p[1] - '0') * 100u + unsigned(p[2] - '0') * 10u +
             unsigned(p[3] - '0');
    return true;
#endif
}

/// appends the run of digits at text to the mantissa, answers the character
/// after it. Four digits at a time where there are four: their products do
/// not wait on each other, where digit by digit each step waits on the last.
/// Padded: the text has bytes to spare past its terminator, so four are
/// tested at once; otherwise the tests stop at the first non-digit, the
/// terminator among them, and no byte past it is read
template <bool Padded>
const char* ReadDigits(const char* text, unsigned long long* mantissa)
{
    const char* ptr = text;
    unsigned long long m = *mantissa;
    for (;;)
    {
        unsigned block;
        if (Padded)
        {
            if (!FourDigits(ptr, &block))
            {
                break;
            }
        }
        else
        {
            if (!(IsDigit(ptr[0]) && IsDigit(ptr[1]) && IsDigit(ptr[2]) && IsDigit(ptr[3])))
            {
                break;
            }
            block = unsigned(ptr[0] - '0') * 1000u + unsigned(ptr[1] - '0') * 100u + unsigned(ptr[2] - '0') * 10u +
                    unsigned(ptr[3] - '0');
        }
        m = m * 10000u + block;
        ptr += 4;
    }
    while (IsDigit(*ptr))
    {
        m = m * 10u + unsigned(*ptr - '0');
        ptr++;
    }
    *mantissa = m;
    return ptr;
}

/// Reads the plain decimal ("-12.5", "3", ".25") of at most 15 digits at
/// the start of a zero-terminated text and answers the character after it;
/// null when the text does not start with one. Such a number is its digits
/// as an integer, divided by a power of ten, both exact in a double, so the
/// one division gives the correctly rounded double that strtod gives.
/// Whatever is not wholly such a number goes to strtod.
template <bool Padded>
const char* ReadPlainDecimal(const char* text, double* out)
{
    static const double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* ptr = text;
    const bool negative = (*ptr == '-');
    if ((*ptr == '-') || (*ptr == '+'))
    {
        ptr++;
    }
    // a text of more digits wraps the integer around, but is refused below;
    // the terminator stops each loop
    unsigned long long mantissa = 0;
    const char* const digits = ptr;
    ptr = ReadDigits<Padded>(ptr, &mantissa);
    int numDigits = int(ptr - digits);
    int decimals = 0;
    if (*ptr == '.')
    {
        ptr++;
        const char* const fraction = ptr;
        ptr = ReadDigits<Padded>(ptr, &mantissa);
        decimals = int(ptr - fraction);
        numDigits += decimals;
    }
    if ((0 == numDigits) || (numDigits > 15))
    {
        return nullptr;
    }
    const double value = double(mantissa) / powersOfTen[decimals];
    *out = negative ? -value : value;
    return ptr;
}

bool IsNumberSeparator(char c)
{
    return (c == ',') || (c == ' ') || (c == '\t');
}
}

//------------------------------------------------------------------------------
float
nString::TextAsFloat(const char* text)
{
    double value;
    const char* stop = ReadPlainDecimal<false>(text, &value);
    if (stop && (0 == *stop))
    {
        return float(value);
    }
    return float(strtod_l(text, 0, CLocale()));
}

//------------------------------------------------------------------------------
bool
nString::AsBool() const
{
    return TextAsBool(this->Get());
}

//------------------------------------------------------------------------------
bool
nString::TextAsBool(const char* text)
{
    // words at odd positions mean true
    static const char* const words[] = {"no", "yes", "off", "on", "false", "true"};
    for (int i = 0; i < 6; i++)
    {
        if (EqualIgnoringAsciiCase(text, words[i]))
        {
            return (i & 1) == 1;
        }
    }
    n_fatal_error("nString::AsBool(): Invalid string value for bool! '%s'\n", text);
}

namespace
{
/// reads the tokens Tokenize(", \t") gives into values (at most expected of
/// them), each where it stands (or in a buffer on the stack): a level's
/// transforms are read without a heap allocation. Answers the token count
template <bool Padded>
int ReadNumberTokens(const char* text, int expected, float* values)
{
    const char* ptr = text;
    int num = 0;
    for (;;)
    {
        while (IsNumberSeparator(*ptr))
        {
            ptr++;
        }
        if (0 == *ptr)
        {
            break;
        }
        double plain;
        const char* stop = (num < expected) ? ReadPlainDecimal<Padded>(ptr, &plain) : nullptr;
        if (stop && ((0 == *stop) || IsNumberSeparator(*stop)))
        {
            // the token is that number, read where it stands
            values[num++] = float(plain);
            ptr = stop;
            continue;
        }
        size_t len = 0;
        while ((0 != ptr[len]) && !IsNumberSeparator(ptr[len]))
        {
            len++;
        }
        if (num < expected)
        {
            char buf[64];
            if (len < sizeof(buf))
            {
                memcpy(buf, ptr, len);
                buf[len] = 0;
                values[num] = nString::TextAsFloat(buf);
            }
            else
            {
                nString token;
                token.Set(ptr, int(len));
                values[num] = token.AsFloat();
            }
        }
        num++;
        ptr += len;
    }
    return num;
}
}

//------------------------------------------------------------------------------
void
nString::ParseNumbers(const char* text, const char* caller, int expected, float* values, const char* what)
{
    // a vector's or matrix's text is copied with room to spare past its
    // terminator, so that digits are read four at a time
    const size_t length = strlen(text);
    char padded[512];
    int num;
    if (length + 4 < sizeof(padded))
    {
        memcpy(padded, text, length);
        memset(padded + length, 0, 4);
        num = ReadNumberTokens<true>(padded, expected, values);
    }
    else
    {
        num = ReadNumberTokens<false>(text, expected, values);
    }
    // texts from data files reach this: a wrong count names the text instead
    // of reading a value that is not there
    if (num != expected)
    {
        if (what)
        {
            n_fatal_error("%s: tokens.Size() == %d failed, got %d values in '%s' for '%s'\n", caller, expected, num,
                          text, what);
        }
        n_fatal_error("%s: tokens.Size() == %d failed, got %d values in '%s'\n", caller, expected, num, text);
    }
}

//------------------------------------------------------------------------------
vector3
nString::AsVector3() const
{
    return TextAsVector3(this->Get());
}

//------------------------------------------------------------------------------
vector3
nString::TextAsVector3(const char* text, const char* what)
{
    float v[3];
    ParseNumbers(text, "nString::AsVector3()", 3, v, what);
    return vector3(v[0], v[1], v[2]);
}

//------------------------------------------------------------------------------
vector4
nString::AsVector4() const
{
    return TextAsVector4(this->Get());
}

//------------------------------------------------------------------------------
vector4
nString::TextAsVector4(const char* text, const char* what)
{
    float v[4];
    ParseNumbers(text, "nString::AsVector4()", 4, v, what);
    return vector4(v[0], v[1], v[2], v[3]);
}

//------------------------------------------------------------------------------
matrix44
nString::AsMatrix44() const
{
    return TextAsMatrix44(this->Get());
}

//------------------------------------------------------------------------------
matrix44
nString::TextAsMatrix44(const char* text, const char* what)
{
    float v[16];
    ParseNumbers(text, "nString::AsMatrix44()", 16, v, what);
    matrix44 m;
    for (int k = 0; k < 16; k++)
    {
        m.m[k / 4][k % 4] = v[k];
    }
    return m;
}

//------------------------------------------------------------------------------
int
nString::Tokenize(const char* whiteSpace, nArray<nString>& tokens) const
{
    n_assert(whiteSpace);
    // private copy: the array may hold this very string and move it
    const nString text(*this);
    const char* ptr = text.Get();
    int numTokens = 0;
    for (;;)
    {
        ptr += strspn(ptr, whiteSpace);
        if (0 == *ptr)
        {
            break;
        }
        const size_t len = strcspn(ptr, whiteSpace);
        nString token;
        token.Set(ptr, int(len));
        tokens.Append(token);
        numTokens++;
        ptr += len;
    }
    return numTokens;
}

//------------------------------------------------------------------------------
nString
nString::Join(const nArray<nString>& array, const nString& separator)
{
    nString result;
    for (int i = 0; i < array.Size(); i++)
    {
        if (i > 0)
        {
            result.Append(separator);
        }
        result.Append(array[i]);
    }
    return result;
}

//------------------------------------------------------------------------------
int
nString::LastSeparatorIndex(int len) const
{
    // '/' wins over '\', which wins over ':', wherever they stand
    const char* text = this->Get();
    int index = LastIndexOf(text, len, '/');
    if (index < 0)
    {
        index = LastIndexOf(text, len, '\\');
    }
    if (index < 0)
    {
        index = LastIndexOf(text, len, ':');
    }
    return index;
}

//------------------------------------------------------------------------------
const char*
nString::LastSeparator() const
{
    const int index = this->LastSeparatorIndex(this->Length());
    return (index < 0) ? 0 : this->Get() + index;
}

//------------------------------------------------------------------------------
nString
nString::FileNamePart() const
{
    const int index = this->LastSeparatorIndex(this->Length());
    if (index < 0)
    {
        return *this;
    }
    return nString(this->Get() + index + 1);
}

//------------------------------------------------------------------------------
nString
nString::DirectoryPart() const
{
    int len = this->Length();
    int index = this->LastSeparatorIndex(len);
    if ((index >= 0) && (index == len - 1))
    {
        len = index;
        index = this->LastSeparatorIndex(len);
    }
    if (index >= 0)
    {
        len = index + 1;
    }
    nString result;
    result.Set(this->Get(), len);
    return result;
}

//------------------------------------------------------------------------------
nString
nString::UpToLastSeparator() const
{
    nString result;
    const int index = this->LastSeparatorIndex(this->Length());
    if (index >= 0)
    {
        result.Set(this->Get(), index + 1);
    }
    return result;
}

//------------------------------------------------------------------------------
nString
nString::LastDirectoryName() const
{
    nString result;
    int len = this->Length();
    int index = this->LastSeparatorIndex(len);
    if ((index >= 0) && (index == len - 1))
    {
        len = index;
        index = this->LastSeparatorIndex(len);
    }
    if (index < 0)
    {
        return result;
    }
    len = index;
    index = this->LastSeparatorIndex(len);
    if (index >= 0)
    {
        result.Set(this->Get() + index + 1, len - index - 1);
    }
    return result;
}

//------------------------------------------------------------------------------
void
nString::StripExtension()
{
    const char* text = this->Get();
    const char* dot = strrchr(text, '.');
    if (dot && dot[1])
    {
        this->SetLengthInPlace(int(dot - text));
    }
}

//------------------------------------------------------------------------------
bool
nString::CheckExtension(const char* ext) const
{
    n_assert(ext);
    const char* dot = strrchr(this->Get(), '.');
    if ((0 == dot) || (0 == dot[1]))
    {
        return false;
    }
    return 0 == strcmp(dot + 1, ext);
}

//------------------------------------------------------------------------------
void
nString::StripTrailingSlash()
{
    const int len = this->Length();
    if (len > 0)
    {
        const char last = this->Get()[len - 1];
        if ((last == '/') || (last == '\\'))
        {
            this->SetLengthInPlace(len - 1);
        }
    }
}

//------------------------------------------------------------------------------
int
nString::IndexOf(char c, int startIndex) const
{
    if (this->IsEmpty())
    {
        return -1;
    }
    n_assert2(startIndex >= 0, "a search cannot start before the text");
    n_assert(startIndex < this->Length());
    const char* text = this->Get();
    const int len = this->Length();
    for (int i = startIndex; i < len; i++)
    {
        if (text[i] == c)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
int
nString::FindStringIndex(const nString& v, int startIndex) const
{
    // nothing is found in an empty text, and an empty text is not looked for
    if (this->IsEmpty() || v.IsEmpty())
    {
        return -1;
    }
    n_assert(0 <= startIndex && startIndex <= Length() - 1);
    const char* text = this->Get();
    const char* pattern = v.Get();
    const int len = this->Length();
    const int patternLen = v.Length();
    for (int i = startIndex; i + patternLen <= len; i++)
    {
        if (0 == memcmp(text + i, pattern, size_t(patternLen)))
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
bool
nString::ContainsCharFromSet(const char* charSet) const
{
    n_assert(charSet);
    return 0 != strpbrk(this->Get(), charSet);
}

//------------------------------------------------------------------------------
nString
nString::ExtractRange(int from, int numChars) const
{
    n_assert2((from >= 0) && (numChars >= 0), "a range cannot start or extend backwards");
    n_assert(from <= this->Length());
    n_assert((from + numChars) <= this->Length());
    nString result;
    result.Set(this->Get() + from, numChars);
    return result;
}

//------------------------------------------------------------------------------
nString
nString::TrimRight(const char* charSet) const
{
    n_assert(charSet);
    const char* text = this->Get();
    int len = this->Length();
    while ((len > 0) && (0 != strchr(charSet, text[len - 1])))
    {
        len--;
    }
    nString result;
    result.Set(text, len);
    return result;
}

//------------------------------------------------------------------------------
void
nString::ReplaceChars(const char* charSet, char c)
{
    n_assert(charSet);
    if (this->IsEmpty())
    {
        return;
    }
    char* text = this->WritableText();
    const int len = this->Length();
    for (int i = 0; i < len; i++)
    {
        if (strchr(charSet, text[i]))
        {
            text[i] = c;
        }
    }
    if (0 == c)
    {
        // a zero ends the text there: keep the length true
        this->SetLengthInPlace(int(strlen(text)));
    }
}

//------------------------------------------------------------------------------
void
nString::ReplaceChar(char from, char to)
{
    if (this->IsEmpty())
    {
        return;
    }
    char* text = this->WritableText();
    const int len = this->Length();
    for (int i = 0; i < len; i++)
    {
        if (text[i] == from)
        {
            text[i] = to;
        }
    }
    if (0 == to)
    {
        this->SetLengthInPlace(int(strlen(text)));
    }
}

//------------------------------------------------------------------------------
void
nString::Utf8ToLatin1()
{
    if (this->IsEmpty())
    {
        return;
    }
    // the output never runs ahead of the input, so one buffer serves both;
    // a sequence cut short by the end of the text never consumes the terminator
    uchar* const start = reinterpret_cast<uchar*>(this->WritableText());
    const uchar* src = start;
    uchar* dst = start;
    while (*src)
    {
        const uchar c = *src;
        int seqLen = 0;
        if (c < 0x80)
        {
            *dst++ = c;
            src++;
            continue;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            if (0 == src[1])
            {
                *dst++ = '?';
                src++;
                continue;
            }
            const uint codePoint = ((uint(c) << 6) & 0x7FF) | (uint(src[1]) & 0x3F);
            // an overlong form (lead byte 0xC0 or 0xC1) could decode to a
            // zero byte inside the text: it is no character
            const bool overlong = codePoint < 0x80;
            *dst++ = (codePoint < 256 && !overlong) ? uchar(codePoint) : uchar('?');
            src += 2;
            continue;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            seqLen = 3;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            seqLen = 4;
        }
        else if ((c & 0xFC) == 0xF8)
        {
            seqLen = 5;
        }
        else if ((c & 0xFE) == 0xFC)
        {
            seqLen = 6;
        }
        else
        {
            // stray continuation byte, 0xFE or 0xFF
            *dst++ = c;
            src++;
            continue;
        }
        src++;
        for (int i = 1; (i < seqLen) && *src; i++)
        {
            src++;
        }
        *dst++ = '?';
    }
    *dst = 0;
    this->SetLengthInPlace(int(dst - start));
}

//------------------------------------------------------------------------------
void
nString::Latin1ToUtf8()
{
    if (this->IsEmpty())
    {
        return;
    }
    const int len = this->Length();
    const uchar* src = reinterpret_cast<const uchar*>(this->Get());
    uchar* buf = static_cast<uchar*>(malloc(size_t(2 * len) + 1));
    n_assert2(buf, "out of memory");
    uchar* dst = buf;
    for (int i = 0; i < len; i++)
    {
        const uchar c = src[i];
        if (c < 0x80)
        {
            *dst++ = c;
        }
        else
        {
            *dst++ = uchar(0xC0 | (c >> 6));
            *dst++ = uchar(0x80 | (c & 0x3F));
        }
    }
    *dst = 0;
    this->Set(reinterpret_cast<const char*>(buf), int(dst - buf));
    free(buf);
}

//------------------------------------------------------------------------------
bool
operator==(const nString& a, const nString& b)
{
    return (a.Length() == b.Length()) && (0 == strcmp(a.Get(), b.Get()));
}

//------------------------------------------------------------------------------
bool
operator!=(const nString& a, const nString& b)
{
    return !(a == b);
}

//------------------------------------------------------------------------------
bool
operator==(const nString& a, const char* b)
{
    return 0 == strcmp(a.Get(), b ? b : "");
}

//------------------------------------------------------------------------------
bool
operator!=(const nString& a, const char* b)
{
    return !(a == b);
}

//------------------------------------------------------------------------------
nString
operator+(const nString& a, const nString& b)
{
    nString result(a);
    result.Append(b);
    return result;
}
