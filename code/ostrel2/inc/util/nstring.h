#ifndef N_STRING_H
#define N_STRING_H
//------------------------------------------------------------------------------
//  nString: the text value type of the engine.
//
//  A plain value (copied on assignment, never shared). Texts of up to 13
//  characters live inside the object, so the many short names of the object
//  tree, commands and attributes cost no heap allocation; from 14 characters
//  on the text is an exactly sized heap block.
//
//  Layout (other code relies on it):
//    string    heap text, or null while the text is inline
//    localBuf  inline text and its terminator; while on the heap its first
//              32-bit word holds the heap text's length
//    localLen  length of the inline text
//
//  Numbers are always formatted and parsed in the C locale.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "util/narray.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

class nString
{
public:
    nString();
    /// null gives an empty string
    nString(const char* str);
    nString(const nString& rhs);
    ~nString();

    nString& operator=(const nString& rhs);
    /// assigning the string its own Get() changes nothing
    nString& operator=(const char* str);
    nString& operator+=(const char* str);
    nString& operator+=(const nString& rhs);
    /// character i; the terminator's position is allowed
    char& operator[](int i);
    const char& operator[](int i) const;

    /// set from length bytes (need not be terminated there); null gives
    /// empty. The text ends at a zero byte among them, so Length() always
    /// counts the characters Get() shows.
    void Set(const char* str, int length);
    /// set from a zero-terminated text; null gives empty
    void Set(const char* str);
    /// set from another string; requires that this string holds no heap text
    void Copy(const nString& src);
    /// free the heap text and become empty
    void Clear();
    /// the text; never null
    const char* Get() const;
    int Length() const;
    bool IsEmpty() const;
    bool IsValid() const;

    void Append(const char* str);
    void Append(const nString& str);
    /// append count characters, or fewer when a zero byte comes first
    void AppendRange(const char* str, uint count);
    void AppendInt(int i);

    /// printf-style formatting, no length limit, C locale
    void Format(const char* fmtString, ...) N_PRINTF_FORMAT(2, 3);
    void FormatArgs(const char* fmtString, va_list args);
    void SetInt(int val);
    /// "x,y,z", each "%.6f"
    void SetVector3(const vector3& v);
    /// "x,y,z,w", each "%.6f"
    void SetVector4(const vector4& v);
    /// the sixteen elements row by row, each "%.6f", separated by ", "
    void SetMatrix44(const matrix44& m);

    /// lenient decimal parsing; 0 when nothing parses
    int AsInt() const;
    float AsFloat() const;
    /// "no"/"yes", "off"/"on", "false"/"true" in any case; any other text is fatal
    bool AsBool() const;
    /// exactly 3 numbers separated by commas, blanks or tabs; else fatal
    vector3 AsVector3() const;
    /// exactly 4 numbers; else fatal
    vector4 AsVector4() const;
    /// exactly 16 numbers, row by row; else fatal
    matrix44 AsMatrix44() const;
    /// the same conversions of a text that is not held in an nString
    static int TextAsInt(const char* text);
    static float TextAsFloat(const char* text);
    static bool TextAsBool(const char* text);
    /// (a wrong count's fatal message names "what", when given: the
    /// attribute or field the text came from)
    static vector3 TextAsVector3(const char* text, const char* what = nullptr);
    static vector4 TextAsVector4(const char* text, const char* what = nullptr);
    static matrix44 TextAsMatrix44(const char* text, const char* what = nullptr);

    /// split at the separator characters, appending the non-empty runs;
    /// answers the number of tokens appended
    int Tokenize(const char* whiteSpace, nArray<nString>& tokens) const;
    /// the elements' texts with the separator between neighbours
    static nString Join(const nArray<nString>& array, const nString& separator);

    /// the last separator: the last '/', else the last '\', else the last ':'
    const char* LastSeparator() const;
    /// the text after the last separator, or the whole text
    nString FileNamePart() const;
    /// the text up to and including the last separator, ignoring a trailing one
    nString DirectoryPart() const;
    /// the text up to and including the last separator; empty without one
    nString UpToLastSeparator() const;
    /// the name of the folder holding the last path component
    nString LastDirectoryName() const;
    /// cut at the last '.' when something follows it
    void StripExtension();
    /// the text after the last '.' equals ext exactly
    bool CheckExtension(const char* ext) const;
    /// remove one trailing '/' or '\'
    void StripTrailingSlash();

    /// index of the first c at or after startIndex; -1 when none or empty
    int IndexOf(char c, int startIndex) const;
    /// lowest index at or after startIndex where v occurs, -1 when none or
    /// when either text is empty
    int FindStringIndex(const nString& v, int startIndex) const;
    bool ContainsCharFromSet(const char* charSet) const;

    /// numChars characters starting at from
    nString ExtractRange(int from, int numChars) const;
    /// a copy without the trailing run of characters from charSet
    nString TrimRight(const char* charSet) const;
    /// every character from charSet becomes c
    void ReplaceChars(const char* charSet, char c);
    /// every occurrence of from becomes to
    void ReplaceChar(char from, char to);
    /// in place; code points above 255 and longer sequences become '?'
    void Utf8ToLatin1();
    /// every byte from 0x80 becomes two bytes; the empty text stays empty
    void Latin1ToUtf8();

private:
    /// inline capacity including the terminator
    enum { LocalBufSize = 14 };

    /// Set for a text whose first zero byte is at length
    void SetExact(const char* str, int length);
    /// the writable text: the heap block or the inline buffer
    char* WritableText();
    int HeapLen() const;
    void SetHeapLen(int len);
    /// characters the heap block holds before its terminator
    int HeapCapacity() const;
    /// whether the heap block takes a text of that length: it fits, and it
    /// is not much larger (a huge text set to a short one gives it back)
    bool KeepsHeapFor(int length) const;
    void SetHeapCapacity(int capacity);
    /// shorten in place, wherever the text lives
    void SetLengthInPlace(int len);
    /// the last separator as an offset, searching the first len characters
    int LastSeparatorIndex(int len) const;
    /// the numbers of a vector or matrix text, each token read as AsFloat()
    /// reads it; a different count is fatal
    static void ParseNumbers(const char* text, const char* caller, int expected, float* values,
                             const char* what = nullptr);

    char* string;
    char localBuf[LocalBufSize];
    ushort localLen;
};

/// byte-wise equality of the two texts
bool operator==(const nString& a, const nString& b);
bool operator!=(const nString& a, const nString& b);
bool operator==(const nString& a, const char* b);
bool operator!=(const nString& a, const char* b);
nString operator+(const nString& a, const nString& b);

//------------------------------------------------------------------------------
inline nString::nString() :
    string(0),
    localLen(0)
{
    this->localBuf[0] = 0;
}

//------------------------------------------------------------------------------
inline nString::nString(const char* str) :
    string(0),
    localLen(0)
{
    this->localBuf[0] = 0;
    this->Set(str);
}

//------------------------------------------------------------------------------
inline nString::nString(const nString& rhs) :
    string(0),
    localLen(0)
{
    this->localBuf[0] = 0;
    this->Copy(rhs);
}

//------------------------------------------------------------------------------
inline nString::~nString()
{
    this->Clear();
}

//------------------------------------------------------------------------------
inline int
nString::HeapLen() const
{
    int32_t len;
    memcpy(&len, this->localBuf, sizeof(len));
    return len;
}

//------------------------------------------------------------------------------
inline void
nString::SetHeapLen(int len)
{
    int32_t l = len;
    memcpy(this->localBuf, &l, sizeof(l));
}

//------------------------------------------------------------------------------
inline int
nString::HeapCapacity() const
{
    int32_t capacity;
    memcpy(&capacity, this->localBuf + sizeof(int32_t), sizeof(capacity));
    return capacity;
}

//------------------------------------------------------------------------------
inline void
nString::SetHeapCapacity(int capacity)
{
    int32_t c = capacity;
    memcpy(this->localBuf + sizeof(int32_t), &c, sizeof(c));
}

//------------------------------------------------------------------------------
inline const char*
nString::Get() const
{
    if (this->string)
    {
        return this->string;
    }
    if (this->localBuf[0])
    {
        return this->localBuf;
    }
    return "";
}

//------------------------------------------------------------------------------
inline int
nString::Length() const
{
    return this->string ? this->HeapLen() : int(this->localLen);
}

//------------------------------------------------------------------------------
inline bool
nString::IsEmpty() const
{
    return ((0 == this->string) || (0 == this->string[0])) && (0 == this->localBuf[0]);
}

//------------------------------------------------------------------------------
inline bool
nString::IsValid() const
{
    return !this->IsEmpty();
}

//------------------------------------------------------------------------------
inline void
nString::Copy(const nString& src)
{
    n_assert(0 == this->string);
    this->SetExact(src.Get(), src.Length());
}

//------------------------------------------------------------------------------
inline nString&
nString::operator=(const nString& rhs)
{
    if (&rhs != this)
    {
        // keeps a heap block the text fits in; a string's length is exact
        this->SetExact(rhs.Get(), rhs.Length());
    }
    return *this;
}

//------------------------------------------------------------------------------
inline nString&
nString::operator=(const char* str)
{
    if (str != this->Get())
    {
        this->Set(str);
    }
    return *this;
}

//------------------------------------------------------------------------------
inline nString&
nString::operator+=(const char* str)
{
    this->Append(str);
    return *this;
}

//------------------------------------------------------------------------------
inline nString&
nString::operator+=(const nString& rhs)
{
    this->Append(rhs);
    return *this;
}

//------------------------------------------------------------------------------
inline char*
nString::WritableText()
{
    return this->string ? this->string : this->localBuf;
}

//------------------------------------------------------------------------------
inline char&
nString::operator[](int i)
{
    n_assert((0 <= i) && (i <= this->Length()));
    return this->WritableText()[i];
}

//------------------------------------------------------------------------------
inline const char&
nString::operator[](int i) const
{
    n_assert((0 <= i) && (i <= this->Length()));
    return this->Get()[i];
}

//------------------------------------------------------------------------------
inline void
nString::Append(const nString& str)
{
    this->AppendRange(str.Get(), uint(str.Length()));
}

#endif
