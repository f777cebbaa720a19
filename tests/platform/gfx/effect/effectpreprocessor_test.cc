/*
 * Tests EffectPreprocessor: macro expansion, #if evaluation and branch chains, comment stripping
 * and line splicing that keep source line numbers, includes through an EffectInclude handler,
 * folder-confined includes, error messages, and limits on hostile input. TableInclude serves file
 * texts from a map and records every name asked for. Output squeezes whitespace so that
 * comparisons ignore spacing. Preprocess and Fails run without an include handler and expect
 * success or failure respectively. Each test builds a fresh preprocessor, sets any Define calls
 * before Run, then inspects Lines(), Files() or Error().
 */
#include "platform/gfx/effect/effectpreprocessor.h"

#include "platform/gfx/effect/effectinclude.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform::gfx;

namespace
{
/// Include handler over a table of file texts; records what was asked.
class TableInclude : public EffectInclude
{
public:
    bool Open(const std::string& name, std::string& text) override
    {
        this->asked.push_back(name);
        auto it = this->files.find(name);
        if (it == this->files.end())
        {
            // Returning false makes the preprocessor report that it cannot open the include file.
            return false;
        }
        text = it->second;
        return true;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

/// The non-blank output lines, whitespace runs squeezed to one blank.
std::string Output(const EffectPreprocessor& pp)
{
    std::string out;
    for (const auto& l : pp.Lines())
    {
        std::string squeezed;
        for (char c : l.text)
        {
            bool space = c == ' ' || c == '\t' || c == '\n';
            // Skips leading whitespace and any whitespace following a blank. For example, " a\t\tb
            // " becomes "a b " here, and the trailing blank is removed below.
            if (space && (squeezed.empty() || squeezed.back() == ' '))
            {
                continue;
            }
            squeezed += space ? ' ' : c;
        }
        while (!squeezed.empty() && squeezed.back() == ' ')
        {
            squeezed.pop_back();
        }
        out += squeezed + "\n";
    }
    return out;
}

std::string Preprocess(const std::string& text)
{
    EffectPreprocessor pp(nullptr);
    EXPECT_TRUE(pp.Run(text, "t.fx")) << pp.Error();
    return Output(pp);
}

std::string Fails(const std::string& text)
{
    EffectPreprocessor pp(nullptr);
    EXPECT_FALSE(pp.Run(text, "t.fx"));
    // On failure the preprocessor must either produce no lines or give a message, never silently
    // keep partial output.
    EXPECT_TRUE(pp.Lines().empty() || !pp.Error().empty());
    return pp.Error();
}
}

TEST(EffectPreprocessor, ExpandsMacros)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Results show the rules: the operands of ## are not expanded, so CAT(X, 2) gives X2. A macro
    // met inside its own expansion is left alone. A function-like name without '(' stays as is.
    // Expansion keeps tokens apart, so -NEG gives "- -", not "--". #undef of an unknown name is
    // not an error.
    const Case cases[] = {
        {"#define N 4\nfloat a[N];", "float a[ 4 ];\n"},
        {"#define SQ(x) ((x)*(x))\nSQ(a+1)", "((a+1)*(a+1))\n"},
        {"#define F(a, b) a + b\nF( (1,2) , g(3, 4) )", "(1,2) + g(3, 4)\n"},
        {"#define S(x) #x\nS(a \"q\" b)", "\"a \\\"q\\\" b\"\n"},
        {"#define CAT(a, b) a##b\nCAT(Diff, Map0)", "DiffMap0\n"},
        {"#define CAT(a, b) a ## b\n#define X 1\nCAT(X, 2)", "X2\n"},
        // self reference stops after one step
        {"#define A A + 1\nA", "A + 1\n"},
        {"#define A B\n#define B A\nA B", "A B\n"},
        // a replacement is rescanned with the text after it
        {"#define G(x) [x]\n#define F G\nF(3)", "[3]\n"},
        {"#define F(x) x\nF", "F\n"},
        {"#define E() e\nE()", "e\n"},
        // arguments are expanded before substitution
        {"#define ONE 1\n#define ID(x) x\nID(ONE)", "1\n"},
        // a call may span lines
        {"#define ADD(a, b) a + b\nADD(1,\n 2);\nnext", "1 + 2 ;\nnext\n"},
        {"#define NEG -\n-NEG 1", "- - 1\n"},
        {"#undef NOTHING\n#define X 1\n#undef X\nX", "X\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Preprocess(c.text), c.expected) << c.text;
    }
}

TEST(EffectPreprocessor, ChoosesConditionalBranches)
{
    struct Case
    {
        const char* condition;
        bool taken;
    };
    // Unknown identifiers count as 0. The right side of && or || is not evaluated once the result
    // is known, so 1 / 0 there raises no error. 'true' evaluates as true.
    const Case cases[] = {
        {"#if 1", true},
        {"#if 0", false},
        {"#if 2 + 3 * 4 == 14", true},
        {"#if (1 << 4) == 16 && -1 < 0", true},
        {"#if 7 / 2 == 3 && 7 % 2 == 1", true},
        {"#if 0x10 == 16 && 010 == 8 && 5u == 5", true},
        {"#if ~0 == -1 && !0 && (3 ^ 1) == 2 && (6 & 3) == 2 && (4 | 1) == 5", true},
        {"#if 1 ? 0 : 1", false},
        {"#if 0 || 1 >= 2", false},
        {"#if UNKNOWN", false},
        {"#if defined(VS_PROFILE) && defined PS_PROFILE", true},
        {"#if !defined(NOTDEF)", true},
        {"#ifdef VS_PROFILE", true},
        {"#ifndef VS_PROFILE", false},
        {"#if VERSION >= 3", true},
        {"#if 0 && 1 / 0", false},
        {"#if 1 || 1 / 0", true},
        {"#if true", true},
    };
    for (const auto& c : cases)
    {
        EffectPreprocessor pp(nullptr);
        pp.Define("VS_PROFILE", "vs_3_0");
        pp.Define("PS_PROFILE", "ps_3_0");
        pp.Define("VERSION", "3");
        // Each condition guards "yes" with "no" in the #else branch, so the output shows which
        // branch was taken.
        ASSERT_TRUE(pp.Run(std::string(c.condition) + "\nyes\n#else\nno\n#endif\n", "t.fx")) << c.condition << pp.Error();
        EXPECT_EQ(Output(pp), c.taken ? "yes\n" : "no\n") << c.condition;
    }
}

TEST(EffectPreprocessor, TakesOnlyTheFirstTrueBranchOfAChain)
{
    const char* text =
        "#define V 2\n"
        "#if V == 1\n one\n"
        "#elif V == 2\n two\n"
        "  #if 0\n  nested\n  #else\n  inner\n  #endif\n"
        "#elif V >= 2\n late\n"
        "#else\n none\n"
        "#endif\n"
        "#if 0\n"
        "#if 1/0\n#bogus directive in a dead branch\n#endif\n"
        "#elif 1\n after\n"
        "#endif\n";
    // V is 2, so the second branch is taken and the later true #elif V >= 2 is skipped. Inside the
    // dead #if 0, the 1/0 and the unknown directive are neither evaluated nor reported, but the
    // nested #if/#endif is still counted so that the outer #elif 1 is reached.
    EXPECT_EQ(Preprocess(text), "two\ninner\nafter\n");
}

TEST(EffectPreprocessor, StripsCommentsAndSplicesLinesKeepingLineNumbers)
{
    EffectPreprocessor pp(nullptr);
    ASSERT_TRUE(pp.Run("a // gone\nb /* multi\nline */ c\n\"// kept\"\n#define L 1 + \\\n  2\nL\n", "t.fx")) << pp.Error();
    EXPECT_EQ(Output(pp), "a\nb\nc\n\"// kept\"\n1 + 2\n");
    std::vector<int> lines;
    for (const auto& l : pp.Lines())
    {
        lines.push_back(l.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 7}));
}

TEST(EffectPreprocessor, IncludesThroughTheHandlerAndTracksFiles)
{
    TableInclude inc;
    inc.files["lib.fx"] = "#pragma once\n#include \"deep.fx\"\nlib\n";
    inc.files["deep.fx"] = "\n\ndeep DEPTH\n";
    EffectPreprocessor pp(&inc);
    // A macro defined by the caller is also expanded inside included files: DEPTH becomes 3 in
    // deep.fx.
    pp.Define("DEPTH", "3");
    ASSERT_TRUE(pp.Run("top\n#include \"lib.fx\"\n#include <lib.fx>\nend\n", "main.fx")) << pp.Error();
    EXPECT_EQ(Output(pp), "top\ndeep 3\nlib\nend\n");
    // Files() lists files in the order they were first opened, and each line's file field is an
    // index into this list.
    ASSERT_EQ(pp.Files(), (std::vector<std::string>{"main.fx", "lib.fx", "deep.fx"}));
    EXPECT_EQ(pp.Lines()[1].file, 2);
    EXPECT_EQ(pp.Lines()[1].line, 3);
    EXPECT_EQ(pp.Lines()[2].file, 1);
    EXPECT_EQ(pp.Lines()[3].file, 0);
    EXPECT_EQ(pp.Lines()[3].line, 4);
    // #pragma once kept the second include from asking again
    EXPECT_EQ(inc.asked, (std::vector<std::string>{"lib.fx", "deep.fx"}));
}

TEST(EffectPreprocessor, FolderIncludeStaysInsideItsFolder)
{
    const std::string dir = testenv::MakeTempDir("fxinc");
    ASSERT_TRUE(testenv::WriteFile(dir + "/sub/a.fx", "from a"));
    // This file sits in the parent of the include folder, outside the allowed area.
    ASSERT_TRUE(testenv::WriteFile(dir + "/../outside.fx", "secret"));
    EffectFolderInclude inc(dir);
    std::string text;
    EXPECT_TRUE(inc.Open("sub/a.fx", text));
    EXPECT_EQ(text, "from a");
    EXPECT_FALSE(inc.Open("../outside.fx", text));
    // Going down into sub first does not allow climbing out with '..' afterwards.
    EXPECT_FALSE(inc.Open("sub/../../outside.fx", text));
    // An absolute path is refused even when it points inside the folder.
    EXPECT_FALSE(inc.Open(dir + "/sub/a.fx", text));
    EXPECT_FALSE(inc.Open("missing.fx", text));
}

TEST(EffectPreprocessor, ReportsErrorsWithFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a\n#if 1\nb\n", "t.fx(2): error: unterminated #if"},
        {"#endif\n", "t.fx(1): error: #endif without #if"},
        {"#if 1\n#else\n#else\n#endif", "t.fx(3): error: #else after #else"},
        {"#if 1\n#else\n#elif 1\n#endif", "t.fx(3): error: #elif after #else"},
        {"\n#error stop here\n", "t.fx(2): error: #error stop here"},
        {"#foo\n", "t.fx(1): error: unknown directive '#foo'"},
        {"#include \"none.fx\"\n", "t.fx(1): error: cannot open include file 'none.fx'"},
        {"#include none.fx\n", "t.fx(1): error: #include expects \"file\" or <file>"},
        {"#if 1 / 0\n#endif\n", "t.fx(1): error: division by zero in #if expression"},
        {"#if 1 +\n#endif\n", "t.fx(1): error: #if expression ends early"},
        {"#if 1.5\n#endif\n", "t.fx(1): error: '1.5' is not an integer in #if expression"},
        {"#if (1\n#endif\n", "t.fx(1): error: missing ')' in #if expression"},
        {"#if\n#endif\n", "t.fx(1): error: #if without an expression"},
        {"#if defined(\n#endif\n", "t.fx(1): error: 'defined' needs a macro name"},
        {"#define\n", "t.fx(1): error: #define needs a macro name"},
        {"#define F(a, a) a\n", "t.fx(1): error: bad parameter list of macro 'F'"},
        {"#define F(a,) a\n", "t.fx(1): error: bad parameter list of macro 'F'"},
        {"#define F(a, b) a\nF(1)\n", "t.fx(2): error: macro 'F' takes 2 arguments, not 1"},
        {"#define F(a) a\nx\nF(1,\n", "t.fx(3): error: unterminated argument list of macro 'F'"},
        {"/* open\n\n", "t.fx(1): error: unterminated comment"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Fails(c.text), c.error) << c.text;
    }
}

TEST(EffectPreprocessor, BoundsHostileInput)
{
    // exponential macro growth
    std::string bomb = "#define A0 x x\n";
    for (int i = 1; i < 40; ++i)
    {
        bomb += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    }
    // A0 has 2 tokens and each further level doubles, so A39 would expand to 2^40 tokens; the size
    // limit stops it instead.
    EXPECT_NE(Fails(bomb + "A39\n").find("is too large"), std::string::npos);

    // an include that includes itself
    TableInclude inc;
    inc.files["self.fx"] = "#include \"self.fx\"\n";
    EffectPreprocessor pp(&inc);
    EXPECT_FALSE(pp.Run("#include \"self.fx\"\n", "main.fx"));
    // The error is reported inside self.fx, at the #include that goes past the depth of 32.
    EXPECT_EQ(pp.Error(), "self.fx(1): error: #include nested more than 32 deep");

    // deep parentheses in #if and in macro arguments
    std::string parens(5000, '(');
    EXPECT_NE(Fails("#if " + parens + "\n#endif\n").find("nested too deeply"), std::string::npos);
    std::string nested = "#define F(x) x\n";
    std::string call = "1";
    for (int i = 0; i < 100; ++i)
    {
        call = "F(" + call + ")";
    }
    // One hundred nested F( calls in a single argument hit the nesting limit, as the 5000
    // parentheses do in #if.
    EXPECT_NE(Fails(nested + call + "\n").find("nested too deeply"), std::string::npos);

    // a call left open for many lines
    std::string open = "#define F(x) x\nF(1,\n";
    for (int i = 0; i < 1000; ++i)
    {
        open += "2,\n";
    }
    EXPECT_EQ(Fails(open), "t.fx(2): error: unterminated argument list of macro 'F'");
}
