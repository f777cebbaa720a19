/*
 * Exercises nString, a text type that keeps short texts inside the object and longer ones in a
 * heap block, along with its editing, formatting, parsing, path and code page helpers. The storage
 * tests watch where Get() points and, through malloc_usable_size, how large a heap block is, to
 * see when blocks move, are kept or are given back. Many cases feed a string a part of its own
 * text, so the old text must be read before it is overwritten. Number conversions are checked
 * against strtod in the C locale and under a comma-decimal locale, and bad input is expected to
 * stop the program with a message that names the text.
 */
#include "util/nstring.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <locale.h>
#include <malloc.h>
#include <vector>
#include <cstring>

namespace
{
// A string is inline when its text pointer lies within the bytes of the nString object itself; a
// heap text points elsewhere.
bool IsInline(const nString& s)
{
    const char* text = s.Get();
    const char* self = reinterpret_cast<const char*>(&s);
    return (text >= self) && (text < self + sizeof(nString));
}

/// switches the process to a locale with a decimal comma: an installed one,
/// else the one the test run compiled once into its locale folder; null
/// when neither works
const char* EnableCommaLocale()
{
    const char* installed[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : installed)
    {
        if (setlocale(LC_ALL, name))
        {
            return name;
        }
    }
    // The last argument 1 overwrites any LOCPATH already set, and glibc then also looks for
    // locales in the test's folder.
    setenv("LOCPATH", testenv::LocaleDir().c_str(), 1);
    if (setlocale(LC_ALL, "de_DE.UTF-8"))
    {
        return "de_DE.UTF-8 (compiled for the test)";
    }
    // Unset again so that later locale lookups in this process do not search the test folder.
    unsetenv("LOCPATH");
    return nullptr;
}

// Builds a text of n copies of c through std::string, which makes lengths around the inline limit
// easy to produce.
nString Repeat(char c, int n)
{
    std::string text(size_t(n), c);
    return nString(text.c_str());
}
}

TEST(nStringStorage, ShortTextsStayInsideLongOnesGoToTheHeap)
{
    const struct
    {
        int length;
        bool isInline;
    } cases[] = {{1, true}, {13, true}, {14, false}, {200, false}};
    // Up to 13 characters plus the terminator stay inside the object; 14 is the first length that
    // goes to the heap, and copies must follow the same split.
    for (const auto& c : cases)
    {
        const nString s = Repeat('x', c.length);
        EXPECT_EQ(c.length, s.Length());
        EXPECT_EQ(c.isInline, IsInline(s)) << "length " << c.length;
        // a copy follows the same rule
        const nString copy(s);
        EXPECT_EQ(c.isInline, IsInline(copy)) << "copy of length " << c.length;
        EXPECT_EQ(s, copy);
    }
    // every empty string shows the one shared empty text
    EXPECT_EQ(nString().Get(), nString("").Get());
}

TEST(nStringStorage, AppendingMovesToTheHeapAtFourteen)
{
    nString s("abc");
    // 3 + 10 = 13 characters, the longest text that stays inline.
    s.Append("defghijklm");
    EXPECT_EQ(13, s.Length());
    EXPECT_TRUE(IsInline(s));
    EXPECT_STREQ("abcdefghijklm", s.Get());

    s.Append("n");
    EXPECT_EQ(14, s.Length());
    EXPECT_FALSE(IsInline(s));
    EXPECT_STREQ("abcdefghijklmn", s.Get());

    // heap text grows exactly, and appending to itself reads the old text
    s += s;
    // 14 + 14 = 28, and both halves must equal the 14 characters held before the append.
    EXPECT_EQ(28, s.Length());
    EXPECT_STREQ("abcdefghijklmnabcdefghijklmn", s.Get());

    // setting a short text brings it back inside
    s.Set("short");
    EXPECT_TRUE(IsInline(s));
}

TEST(nStringStorage, EmptyNullAndSelfAssignment)
{
    nString s;
    // A null source gives an empty text, whatever length is passed with it.
    s.Set(nullptr, 5);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.IsValid());
    // Even an invalid string hands out a readable empty text rather than a null pointer.
    ASSERT_NE(nullptr, s.Get());
    EXPECT_STREQ("", s.Get());
    EXPECT_EQ(0, s.Length());

    nString fromNull(nullptr);
    EXPECT_TRUE(fromNull.IsEmpty());

    nString heap = Repeat('h', 20);
    const char* before = heap.Get();
    // Assigning the string its own text pointer must neither move nor free the block it reads
    // from.
    heap = heap.Get();
    EXPECT_EQ(before, heap.Get());
    const nString& same = heap;
    heap = same;
    EXPECT_EQ(Repeat('h', 20), heap);

    // a part of its own text, inline and on the heap
    nString inl("abcdef");
    // The source overlaps the destination: "abcdef" from index 2 is "cdef".
    inl = inl.Get() + 2;
    EXPECT_STREQ("cdef", inl.Get());
    nString big("0123456789abcdefghij");
    big = big.Get() + 4;
    EXPECT_STREQ("456789abcdefghij", big.Get());
    // The 6 remaining characters fit inline again, so the text leaves the heap block it was read
    // from.
    big = big.Get() + 10;
    EXPECT_STREQ("efghij", big.Get());
    EXPECT_TRUE(IsInline(big));

    nString cleared("0123456789abcdefghij");
    cleared.Clear();
    EXPECT_TRUE(cleared.IsEmpty());
    cleared.Append("again");
    EXPECT_STREQ("again", cleared.Get());
}

TEST(nStringStorage, HeapBlocksAreKeptForTextsThatFit)
{
    // a long text, then shorter ones: the block stays and each text is whole
    nString s = Repeat('a', 40);
    // The block is remembered here so the test can see whether later texts reuse it.
    const char* block = s.Get();
    // 20 characters fit in the block made for 40, so no new block is taken.
    s = Repeat('b', 20);
    EXPECT_EQ(block, s.Get());
    EXPECT_EQ(Repeat('b', 20), s);
    EXPECT_EQ(20, s.Length());
    // growing again within the first size, by assignment and by appending
    s.Append(Repeat('c', 20).Get());
    EXPECT_EQ(block, s.Get());
    EXPECT_EQ(Repeat('b', 20) + Repeat('c', 20), s);
    // 41 passes the first size of 40; only the content is checked here, so the block may move.
    s.Append("d");
    EXPECT_EQ(41, s.Length());
    EXPECT_EQ('d', s.Get()[40]);

    // parts of its own text, appended to itself and set from itself
    nString own = Repeat('x', 30);
    own = "0123456789abcdefghij";
    // own.Get() + 10 points into the very block being appended to: "abcdefghij" is added, giving
    // 30 characters.
    own.Append(own.Get() + 10);
    EXPECT_STREQ("0123456789abcdefghijabcdefghij", own.Get());
    // The 16 characters from index 5 of that 30-character text overlap the destination.
    own.Set(own.Get() + 5, 16);
    EXPECT_STREQ("56789abcdefghija", own.Get());
    // a short text still goes inline
    own = "short";
    EXPECT_TRUE(IsInline(own));
    EXPECT_STREQ("short", own.Get());
}

// the block is kept for texts of about its size only: a huge text set to a
// short one must not keep its memory
TEST(nStringStorage, AMuchLargerHeapBlockIsGivenBack)
{
    // 16 << 20 is 16 MiB, far above any of the shortened lengths.
    const int big = 16 << 20;
    const struct
    {
        const char* what;
        void (*shorten)(nString& s);
        int length;
    } cases[] = {
        {"set", [](nString& s) { s = Repeat('b', 14); }, 14},
        {"set from a text", [](nString& s) { s.Set("0123456789abcdefghij"); }, 20},
        {"extension stripped", [](nString& s) { s[5000] = '.'; s.StripExtension(); }, 5000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        nString s = Repeat('a', big);
        // ASSERT is used because the later bound only means something once the block is really
        // this large.
        ASSERT_GE(malloc_usable_size(const_cast<char*>(s.Get())), size_t(big));
        c.shorten(s);
        EXPECT_EQ(c.length, s.Length());
        // The block kept must be under twice the new length plus 64 bytes, for example under 92
        // bytes for 14 characters and under 10064 for 5000.
        EXPECT_LT(malloc_usable_size(const_cast<char*>(s.Get())), size_t(2 * c.length + 64));
    }
    // one of about the text's size stays
    nString s = Repeat('a', 8000);
    const char* block = s.Get();
    // Halving 8000 to 4000 still counts as about the block's size, so the pointer does not change.
    s = Repeat('b', 4000);
    EXPECT_EQ(block, s.Get());
}

TEST(nStringStorage, EqualityComparesWholeTexts)
{
    // Texts that share a prefix must differ in either order, so the comparison covers the full
    // length rather than the shorter one.
    EXPECT_NE(nString("abc"), nString("abcd"));
    EXPECT_NE(nString("abcd"), nString("abc"));
    EXPECT_EQ(nString(), nString(""));
    EXPECT_EQ(nString("abc"), "abc");
    EXPECT_TRUE(nString("\xE9") != nString("e"));
    // An inline text of 2 characters plus 14 more gives a 16-character heap text, which must equal
    // one built directly.
    EXPECT_EQ(nString("ab") + nString("cdefghijklmnop"), nString("abcdefghijklmnop"));
}

TEST(nStringStorage, IndexAllowsTheTerminatorOnly)
{
    nString s("ab");
    // Index Length() is allowed and reads the terminator.
    EXPECT_EQ(0, s[2]);
    s[0] = 'x';
    EXPECT_STREQ("xb", s.Get());
    EXPECT_OSTREL_FATAL(s[3], "\\(0 <= i\\) && \\(i <= this->Length\\(\\)\\)");
    EXPECT_OSTREL_FATAL(s[-1], "\\(0 <= i\\) && \\(i <= this->Length\\(\\)\\)");
}

TEST(nStringFormat, FormatsWithoutLimitAndAppendsNumbers)
{
    nString s;
    const std::string longText(5000, 'z');
    // '<' and the 5000 letters come first, so '|' sits at index 5001 and the total length is 5000
    // + 5 = 5005.
    s.Format("<%s|%d>", longText.c_str(), 42);
    EXPECT_EQ(int(longText.size()) + 5, s.Length());
    EXPECT_EQ('<', s[0]);
    EXPECT_STREQ("|42>", s.Get() + 5001);

    // a format argument may be the string's own text
    nString self("path");
    // The result must be "path/path", so both arguments are read as they stood before the call.
    self.Format("%s/%s", self.Get(), self.Get());
    EXPECT_STREQ("path/path", self.Get());

    // texts around any internal buffer size come out whole, also from their own text
    for (size_t length : {255u, 256u, 511u, 512u, 513u, 1024u})
    {
        const std::string text(length, 'q');
        nString exact;
        exact.Format("%s", text.c_str());
        EXPECT_EQ(text, exact.Get()) << length;
        // The first argument is the string's own text at exactly the length under test.
        exact.Format("%s%s", exact.Get(), "!");
        EXPECT_EQ(text + "!", exact.Get()) << length;
    }

    nString n("n=");
    n.AppendInt(-17);
    EXPECT_STREQ("n=-17", n.Get());
    // 2147483647, the largest 32-bit int, checks that no digit is lost.
    n.SetInt(2147483647);
    EXPECT_STREQ("2147483647", n.Get());
}

TEST(nStringFormat, VectorsAndMatrices)
{
    nString s;
    s.SetVector3(vector3(1.0f, 2.0f, 3.0f));
    // Vectors are written with six decimals, separated by commas without spaces.
    EXPECT_STREQ("1.000000,2.000000,3.000000", s.Get());
    s.SetVector4(vector4(-0.5f, 0.0f, 0.25f, 1.0f));
    EXPECT_STREQ("-0.500000,0.000000,0.250000,1.000000", s.Get());

    s.SetMatrix44(matrix44());
    // Matrices use ", " between elements: the first six elements take 6 * 8 + 5 * 2 = 58
    // characters, which covers the identity's first row and the 1 of its second.
    EXPECT_EQ(0, strncmp(s.Get(), "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000", 58)) << s.Get();

    // the text forms read back to the same values
    matrix44 m;
    for (int k = 0; k < 16; k++)
    {
        // Values run from -3 to 4.5 in steps of 0.5, all exact in binary, so writing to text and
        // reading back must give the same floats.
        m.m[k / 4][k % 4] = float(k) * 0.5f - 3.0f;
    }
    s.SetMatrix44(m);
    const matrix44 back = s.AsMatrix44();
    for (int k = 0; k < 16; k++)
    {
        EXPECT_FLOAT_EQ(m.m[k / 4][k % 4], back.m[k / 4][k % 4]) << "element " << k;
    }

    // Separators may be commas, spaces or both.
    const vector3 v = nString("1, 2,3").AsVector3();
    EXPECT_FLOAT_EQ(1.0f, v.x);
    EXPECT_FLOAT_EQ(2.0f, v.y);
    EXPECT_FLOAT_EQ(3.0f, v.z);
    // Tabs, stray spaces and exponents are accepted as well: 2e1 reads as 20.
    const vector4 w = nString("\t0.5 ,-1,2e1,  4 ").AsVector4();
    EXPECT_FLOAT_EQ(0.5f, w.x);
    EXPECT_FLOAT_EQ(-1.0f, w.y);
    EXPECT_FLOAT_EQ(20.0f, w.z);
    EXPECT_FLOAT_EQ(4.0f, w.w);
}

TEST(nStringFormat, NumbersUseDotsWhateverTheUserLocale)
{
    const char* found = EnableCommaLocale();
    if (!found)
    {
        GTEST_SKIP() << "no comma-decimal locale available";
    }
    // Confirms the locale really uses a decimal comma, so the checks below test something.
    ASSERT_STREQ(",", localeconv()->decimal_point);
    nString s;
    s.SetVector3(vector3(1.5f, 2.0f, 3.0f));
    nString f;
    f.Format("%.2f", 0.25);
    const float parsed = nString("2.75").AsFloat();
    const vector3 v = nString("0.5,1.5,2.5").AsVector3();
    // The values were produced under the comma locale; the locale and LOCPATH are reset before
    // checking, so the assertions and later tests run in the C locale.
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_STREQ("1.500000,2.000000,3.000000", s.Get()) << found;
    EXPECT_STREQ("0.25", f.Get());
    EXPECT_FLOAT_EQ(2.75f, parsed);
    EXPECT_FLOAT_EQ(1.5f, v.y);
}

TEST(nStringConvert, IntsAndFloatsAreLenient)
{
    const struct
    {
        const char* text;
        int i;
        float f;
    } cases[] = {
        {"42", 42, 42.0f},     {"  -7xyz", -7, -7.0f}, {"+3.75", 3, 3.75f}, {"abc", 0, 0.0f},
        {"", 0, 0.0f},         {"1e3", 1, 1000.0f},    {"-2.5e-1", -2, -0.25f},
        {"99999999999", 2147483647, 99999999999.0f},
    };
    // AsInt stops at the first character that cannot continue an integer, so "+3.75" gives 3 and
    // "1e3" gives 1. Text without digits gives 0, and "99999999999" saturates at 2147483647.
    // AsFloat reads exponents, so "1e3" is 1000.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.i, nString(c.text).AsInt()) << c.text;
        EXPECT_FLOAT_EQ(c.f, nString(c.text).AsFloat()) << c.text;
    }
}

TEST(nStringConvert, BoolWords)
{
    const struct
    {
        const char* text;
        bool value;
    } cases[] = {{"TRUE", true}, {"On", true},  {"yes", true},   {"No", false},
                 {"OFF", false}, {"false", false}, {"tRuE", true}, {"no", false}};
    // Case does not matter: true/on/yes and false/off/no are accepted in any mix, as "tRuE" shows.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value, nString(c.text).AsBool()) << c.text;
    }
}

// plain decimals are read without strtod: every text must give the very
// float strtod's double does, and vectors the floats of their tokens
TEST(nStringConvert, NumbersMatchStrtodBitForBit)
{
    // strtod_l with its own C locale gives the reference value whatever the process locale is.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    auto strtodFloat = [c](const std::string& text) { return float(strtod_l(text.c_str(), nullptr, c)); };
    // Comparing bytes separates 0 from -0 and tells NaN signs apart, which == would not.
    auto sameBits = [](float a, float b) { return 0 == memcmp(&a, &b, sizeof(float)); };
    std::vector<std::string> texts = {
        "0", "-0", "+0.0", ".5", "5.", "-.25", "1.000000", "0.1", "0.3", "3.4028234e38", "1e-45", "inf", "-nan",
        "0x1p3", " 7", "\n8", "1.2.3", "12abc", "-", ".", "", "123456789012345", "1234567890123456",
        "0.0000000000000000000001", "0.00000000000000000000001", "999999999999999.9", "16777217", "0.1e1",
        "00000000000000000000000001.5", "-340282356779733661637539395458142568448.0",
    };
    unsigned seed = 7;
    // A fixed linear congruential generator with seed 7 produces the same 20000 texts on every
    // run; its low 8 bits are shifted away before the modulo.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 20000; i++)
    {
        // One text in three gets a minus sign.
        std::string text = next(3) ? "" : "-";
        // Each text gets 0 to 11 whole digits, then in three cases of four a dot and 0 to 23
        // decimals. Texts such as "", "-" or "-." can come out, and they must still match.
        const unsigned whole = next(12);
        for (unsigned d = 0; d < whole; d++)
        {
            text += char('0' + next(10));
        }
        if (next(4))
        {
            text += ".";
            const unsigned decimals = next(24);
            for (unsigned d = 0; d < decimals; d++)
            {
                text += char('0' + next(10));
            }
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts)
    {
        // ASSERT stops at the first mismatch and prints the text in quotes, so spaces and empty
        // texts are visible.
        ASSERT_TRUE(sameBits(strtodFloat(text), nString(text.c_str()).AsFloat())) << "'" << text << "'";
    }
    for (const char* text : {"1.5, -2.25\t3", ",,0.1  0.2,0.3,", "1e2 0x10 .5", "\n1,2,3"})
    {
        nArray<nString> tokens;
        // Tokenizing with the same separators gives the reference floats that each vector
        // component must equal bit for bit.
        nString(text).Tokenize(", \t", tokens);
        const vector3 v = nString(text).AsVector3();
        EXPECT_TRUE(sameBits(tokens[0].AsFloat(), v.x) && sameBits(tokens[1].AsFloat(), v.y) &&
                    sameBits(tokens[2].AsFloat(), v.z))
            << text;
    }
    const std::string longToken = "1." + std::string(80, '5');
    // 80 decimals of 5 are far more than a float needs; the result must still match strtod within
    // float tolerance.
    EXPECT_FLOAT_EQ(strtodFloat(longToken), nString((longToken + ",0,0").c_str()).AsVector3().x);
    freelocale(c);
}

TEST(nStringConvert, BadTextsStopWithTheTextNamed)
{
    EXPECT_OSTREL_FATAL(nString("maybe").AsBool(), "Invalid string value for bool! 'maybe'");
    EXPECT_OSTREL_FATAL(nString("").AsBool(), "Invalid string value for bool! ''");
    // A trailing space is not trimmed, so "yes " is rejected.
    EXPECT_OSTREL_FATAL(nString("yes ").AsBool(), "Invalid string value for bool! 'yes '");
    // The message names the expected and actual token counts along with the text.
    EXPECT_OSTREL_FATAL(nString("1,2").AsVector3(), "AsVector3.*tokens.Size\\(\\) == 3.*got 2.*'1,2'");
    EXPECT_OSTREL_FATAL(nString("1 2 3 4 5").AsVector4(), "AsVector4.*tokens.Size\\(\\) == 4.*'1 2 3 4 5'");
    EXPECT_OSTREL_FATAL(nString("").AsVector3(), "tokens.Size\\(\\) == 3.*''");
    EXPECT_OSTREL_FATAL(nString("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15").AsMatrix44(),
                        "AsMatrix44.*tokens.Size\\(\\) == 16.*got 15");
}

TEST(nStringTokenize, RunsOfSeparatorsMakeOneBreak)
{
    nArray<nString> tokens;
    tokens.Append("first");
    // Tokenize appends to what the array already holds and returns only the number it added: "
    // a,,b " adds 2 after "first".
    EXPECT_EQ(2, nString(" a,,b ").Tokenize(", ", tokens));
    ASSERT_EQ(3, tokens.Size());
    EXPECT_STREQ("first", tokens[0].Get());
    EXPECT_STREQ("a", tokens[1].Get());
    EXPECT_STREQ("b", tokens[2].Get());

    EXPECT_EQ(0, nString("").Tokenize(", ", tokens));
    // A text made only of separators adds no tokens and leaves the array at 3.
    EXPECT_EQ(0, nString(" ,, ,").Tokenize(", ", tokens));
    EXPECT_EQ(3, tokens.Size());

    EXPECT_EQ(1, nString("a-very-long-single-token").Tokenize(" ", tokens));
    EXPECT_STREQ("a-very-long-single-token", tokens.Back().Get());

    // tokenizing an element of the array it appends to
    nArray<nString> self(1, 1);
    self.Append("one two three four five six");
    // The text being split is element 0 of the array that grows, so it must stay readable while
    // six more elements are appended.
    EXPECT_EQ(6, self[0].Tokenize(" ", self));
    ASSERT_EQ(7, self.Size());
    EXPECT_STREQ("six", self[6].Get());
}

TEST(nStringTokenize, JoinPutsTheSeparatorBetweenNeighbours)
{
    nArray<nString> parts;
    // No parts give an empty string, and a separator goes only between two parts, even when one of
    // them is empty.
    EXPECT_TRUE(nString::Join(parts, ", ").IsEmpty());
    parts.Append("a");
    EXPECT_STREQ("a", nString::Join(parts, ", ").Get());
    parts.Append("bb");
    parts.Append("");
    parts.Append("c");
    EXPECT_STREQ("a, bb, , c", nString::Join(parts, ", ").Get());
}

TEST(nStringPath, PartsOfPaths)
{
    const struct
    {
        const char* path;
        const char* fileNamePart;
        const char* directoryPart;
        const char* upToLastSeparator;
        const char* lastDirectoryName;
    } cases[] = {
        {"dir/sub\\file", "sub\\file", "dir/", "dir/", ""},
        {"file", "file", "file", "", ""},
        {"a/", "", "a", "a/", ""},
        {"a/b/c.txt", "c.txt", "a/b/", "a/b/", "b"},
        {"a/b/", "", "a/", "a/b/", ""},
        {"dir/", "", "dir", "dir/", ""},
        {"D:/games/bin/win32/prog.exe", "prog.exe", "D:/games/bin/win32/", "D:/games/bin/win32/", "win32"},
        {"x/a/b/", "", "x/a/", "x/a/b/", "a"},
        {"dir/file", "file", "dir/", "dir/", ""},
        {"home:bin/prog", "prog", "home:bin/", "home:bin/", "bin"},
        {"home:prog", "prog", "home:", "home:", ""},
        {"c:\\a\\b.x", "b.x", "c:\\a\\", "c:\\a\\", "a"},
        {"", "", "", "", ""},
    };
    // The cases show splits at the last '/', else the last '\\', else the last ':', so in
    // "dir/sub\\file" the backslash stays in the file name. DirectoryPart first drops one trailing
    // separator, so "a/b/" gives "a/", and with no separator left the whole text comes back.
    // LastDirectoryName is the name between the last two separators of the directory part:
    // "x/a/b/" gives "x/a/" and then "a".
    for (const auto& c : cases)
    {
        const nString path(c.path);
        EXPECT_STREQ(c.fileNamePart, path.FileNamePart().Get()) << "FileNamePart of " << c.path;
        EXPECT_STREQ(c.directoryPart, path.DirectoryPart().Get()) << "DirectoryPart of " << c.path;
        EXPECT_STREQ(c.upToLastSeparator, path.UpToLastSeparator().Get()) << "UpToLastSeparator of " << c.path;
        EXPECT_STREQ(c.lastDirectoryName, path.LastDirectoryName().Get()) << "LastDirectoryName of " << c.path;
    }
    EXPECT_EQ(nullptr, nString("file").LastSeparator());
    const nString mixed("a:b\\c/d\\e");
    // "a:b\\c/d\\e" has '/' at index 5 and a later '\\' at 7, and the '/' wins.
    EXPECT_EQ(mixed.Get() + 5, mixed.LastSeparator());
}

TEST(nStringPath, Extensions)
{
    const struct
    {
        const char* path;
        const char* stripped;
    } strip[] = {{"a.b.c", "a.b"}, {"a.", "a."}, {"a.b/c", "a"}, {"noext", "noext"}, {"", ""},
                 {"textures/long_file_name.dds", "textures/long_file_name"}};
    for (const auto& c : strip)
    {
        nString s(c.path);
        // Stripping cuts at the last dot even inside a directory, so "a.b/c" becomes "a", while a
        // dot that ends the text, as in "a.", is kept.
        s.StripExtension();
        EXPECT_STREQ(c.stripped, s.Get()) << c.path;
        // The length must shrink along with the text, not just the terminator.
        EXPECT_EQ(int(strlen(c.stripped)), s.Length()) << c.path;
    }

    EXPECT_TRUE(nString("x.tar.gz").CheckExtension("gz"));
    // Extensions compare case-sensitively, and only the part after the last dot counts.
    EXPECT_FALSE(nString("x.tar.gz").CheckExtension("GZ"));
    EXPECT_FALSE(nString("x.tar.gz").CheckExtension("tar.gz"));
    // An empty extension, or a name without any dot, never matches.
    EXPECT_FALSE(nString("x.").CheckExtension(""));
    EXPECT_FALSE(nString("x").CheckExtension("x"));

    nString slash("dir//");
    // Only one trailing separator is removed, whether '/' or '\\'.
    slash.StripTrailingSlash();
    EXPECT_STREQ("dir/", slash.Get());
    nString back("dir\\");
    back.StripTrailingSlash();
    EXPECT_STREQ("dir", back.Get());
    nString empty;
    empty.StripTrailingSlash();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(nStringSearch, IndexOfAndFindStringIndex)
{
    EXPECT_EQ(4, nString("home:x").IndexOf(':', 0));
    // Start 5 is the last index of "home:x", and no ':' follows it.
    EXPECT_EQ(-1, nString("home:x").IndexOf(':', 5));
    // On an empty string any start gives -1 without the range check that stops "ab" at start 2.
    EXPECT_EQ(-1, nString().IndexOf(':', 0));
    EXPECT_EQ(-1, nString().IndexOf(':', 99));
    EXPECT_OSTREL_FATAL(nString("ab").IndexOf('a', 2), "startIndex < this->Length\\(\\)");

    // Searching from index 2, the first "bc" is at 4.
    EXPECT_EQ(4, nString("abcabc").FindStringIndex("bc", 2));
    EXPECT_EQ(1, nString("abcabc").FindStringIndex("bc", 0));
    EXPECT_EQ(-1, nString("abc").FindStringIndex("abcd", 0));
    EXPECT_EQ(3, nString("abcabc").FindStringIndex("abc", 1));
    // Start 3 equals the length, one past the allowed Length() - 1.
    EXPECT_OSTREL_FATAL(nString("abc").FindStringIndex("a", 3),
                        "0 <= startIndex && startIndex <= Length\\(\\) - 1");
    // empty texts find nothing, in either role
    EXPECT_EQ(-1, nString("abc").FindStringIndex("", 0));
    EXPECT_EQ(-1, nString().FindStringIndex("a", 0));
    EXPECT_EQ(-1, nString().FindStringIndex("", 0));

    EXPECT_TRUE(nString("a b").ContainsCharFromSet(" \t"));
    EXPECT_FALSE(nString("ab").ContainsCharFromSet(" \t"));
    // An empty set matches nothing.
    EXPECT_FALSE(nString("ab").ContainsCharFromSet(""));
}

TEST(nStringEdit, RangesTrimmingAndReplacing)
{
    EXPECT_STREQ("cde", nString("abcdefg").ExtractRange(2, 3).Get());
    // Starting at 3 with no characters, which is the end of the text, is allowed; 2 + 2 goes past
    // a length of 3 and is not.
    EXPECT_STREQ("", nString("abc").ExtractRange(3, 0).Get());
    EXPECT_OSTREL_FATAL(nString("abc").ExtractRange(2, 2), "\\(from \\+ numChars\\) <= this->Length\\(\\)");
    EXPECT_OSTREL_FATAL(nString("abc").ExtractRange(4, 0), "from <= this->Length\\(\\)");

    EXPECT_STREQ("abc", nString("abc  \t").TrimRight(" \t").Get());
    EXPECT_STREQ("", nString("   ").TrimRight(" ").Get());
    // An empty trim set leaves the text alone.
    EXPECT_STREQ("abc ", nString("abc ").TrimRight("").Get());
    EXPECT_STREQ("", nString().TrimRight(" ").Get());

    nString path("a\\b\\c");
    path.ReplaceChar('\\', '/');
    EXPECT_STREQ("a/b/c", path.Get());
    nString chars("a-b_c d");
    chars.ReplaceChars("-_ ", '.');
    EXPECT_STREQ("a.b.c.d", chars.Get());

    // a zero written into the text ends it there
    nString cut("abc:def");
    cut.ReplaceChar(':', 0);
    // The length is counted up to the new zero, giving 3 rather than 7.
    EXPECT_EQ(3, cut.Length());
    EXPECT_EQ(nString("abc"), cut);

    nString empty;
    empty.ReplaceChar('a', 'b');
    empty.ReplaceChars("ab", 'c');
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(nStringCodePage, Utf8ToLatin1)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC!", "?!"},                 // three bytes, above Latin-1
        {"\xC4\x80x", "?x"},                     // two bytes, above 255
        {"\xF0\x9F\x98\x80z", "?z"},             // four bytes
        {"\x80\xFF", "\x80\xFF"},                // stray bytes stay
        {"a\xC3", "a?"},                         // cut short by the end
        {"\xE2\x82", "?"},
        {"\xFC\x80", "?"},
        // cut short at the end of a heap text: nothing past the terminator is read
        {"abcdefghijklmn\xF0\x9F", "abcdefghijklmn?"},
        {"abcdefghijklmnop\xC3", "abcdefghijklmnop?"},
        {"plain ascii text here", "plain ascii text here"},
        // overlong forms: the first would decode to a zero byte inside the text
        {"a\xC0\x80" "b", "a?b"},
        {"\xC1\xBFz", "?z"},
    };
    for (const auto& c : cases)
    {
        // The length is checked as well, because the conversion shrinks multi-byte sequences to a
        // single byte.
        nString s(c.in);
        s.Utf8ToLatin1();
        EXPECT_STREQ(c.out, s.Get()) << c.in;
        EXPECT_EQ(int(strlen(c.out)), s.Length()) << c.in;
    }
    nString empty;
    empty.Utf8ToLatin1();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(nStringCodePage, Latin1ToUtf8RoundTrips)
{
    nString s("\xE9");
    s.Latin1ToUtf8();
    EXPECT_STREQ("\xC3\xA9", s.Get());
    EXPECT_EQ(2, s.Length());

    nString ascii("plain");
    ascii.Latin1ToUtf8();
    EXPECT_STREQ("plain", ascii.Get());

    // Every byte from 1 to 255, with a terminator at index 255.
    char all[256];
    for (int i = 1; i < 256; i++)
    {
        all[i - 1] = char(i);
    }
    all[255] = 0;
    nString every(all);
    every.Latin1ToUtf8();
    // The 127 bytes below 128 stay single, and the 128 bytes from 128 to 255 take two bytes each:
    // 127 + 256 = 383.
    EXPECT_EQ(127 + 2 * 128, every.Length());
    every.Utf8ToLatin1();
    EXPECT_STREQ(all, every.Get());

    nString empty;
    empty.Latin1ToUtf8();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(0, empty.Length());
}

TEST(nStringStorage, AZeroByteEndsTheText)
{
    // Length() and Get() agree for any bytes, inline or on the heap; the
    // copies read only what the source holds (clean under ASAN)
    const struct
    {
        const char* bytes;
        int length;
        const char* text;
    } cases[] = {
        {"\0ar", 3, ""},
        {"\0", 1, ""},
        {"\0abcdefghijkl", 13, ""},
        {"\0abcdefghijklmnopq", 18, ""},
        {"a\0b", 3, "a"},
        {"abcdefghijklm\0x", 15, "abcdefghijklm"},
        {"abcdefghijklmnop\0q", 18, "abcdefghijklmnop"},
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const int textLength = int(strlen(c.text));
        nString s;
        // An explicit length is not used past the first zero byte: "a\0b" with length 3 gives "a"
        // with Length 1. Sources of 13 and 18 bytes cover both sides of the inline limit.
        s.Set(c.bytes, c.length);
        EXPECT_EQ(textLength, s.Length());
        EXPECT_STREQ(c.text, s.Get());
        EXPECT_EQ(0 == textLength, s.IsEmpty());

        nString copy(s);
        EXPECT_EQ(textLength, copy.Length());
        EXPECT_TRUE(copy == s);
        nString assigned("previous text on the heap");
        assigned = s;
        EXPECT_EQ(textLength, assigned.Length());
        EXPECT_STREQ(c.text, assigned.Get());

        nString appended("x");
        // AppendRange follows the same rule, so only the bytes before the zero are added after
        // "x".
        appended.AppendRange(c.bytes, uint(c.length));
        EXPECT_EQ(textLength + 1, appended.Length());
        EXPECT_EQ(std::string("x") + c.text, appended.Get());
        appended.Append(s);
        // Appending the string itself adds its text once more: 2 * length + 1.
        EXPECT_EQ(2 * textLength + 1, appended.Length());
    }
}
