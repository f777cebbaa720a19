#ifndef PLATFORM_GFX_EFFECT_EFFECTPREPROCESSOR_H
#define PLATFORM_GFX_EFFECT_EFFECTPREPROCESSOR_H
//------------------------------------------------------------------------------
//  The preprocessor of effect files: comments, line splices, #include,
//  #define/#undef (object-like and function-like, with # and ##),
//  #if/#ifdef/#ifndef/#elif/#else/#endif with integer expressions and
//  defined(), #error and #pragma once.
//
//  It runs over the whole file, GLSL blocks included, so the GLSL code sees
//  no directives of its own. The output is a list of lines, each knowing the
//  file and line it came from, which the lexer and the GLSL generator use for
//  messages of the form "file(line): error: text".
//
//  Input is untrusted: include depth, macro expansion size and expression
//  nesting are bounded, and every failure is an error message, never a crash.
//------------------------------------------------------------------------------
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class EffectInclude;

/// A macro handed to the compiler, as "-DNAME=VALUE".
struct EffectMacro
{
    std::string name;
    std::string value;
};

/// One line of preprocessed text and where it came from.
struct EffectSourceLine
{
    std::string text;
    int file;  ///< index into EffectPreprocessor::Files()
    int line;  ///< 1-based line in that file
};

class EffectPreprocessor
{
public:
    /// include may be null: every #include then fails with a message.
    explicit EffectPreprocessor(EffectInclude* include);
    ~EffectPreprocessor();

    /// Defines an object-like macro before Run (a later #define replaces it).
    void Define(const std::string& name, const std::string& value);
    /// Preprocesses the text of fileName; false with Error() set on failure.
    bool Run(const std::string& text, const std::string& fileName);

    const std::vector<EffectSourceLine>& Lines() const { return this->lines; }
    /// File names by index: 0 is the main file, then includes in first-use order.
    const std::vector<std::string>& Files() const { return this->files; }
    /// "file(line): error: text" of the first failure.
    const std::string& Error() const { return this->error; }

    /// Longest chain of nested #include.
    static const int MaxIncludeDepth = 32;
    /// Most tokens one line may grow to by macro expansion.
    static const int MaxExpansionTokens = 1 << 14;
    /// Most lines one macro call's arguments may span.
    static const int MaxCallLines = 64;

    /// one preprocessing token (internal, public for the helpers in the .cc)
    struct Token;

private:
    struct Macro;
    struct Conditional;
    class Expander;

    bool ProcessFile(const std::string& text, int fileIndex, int depth);
    bool Directive(const std::string& body, int fileIndex, int line, std::vector<Conditional>& conds, int depth);
    bool DefineDirective(const std::string& rest, int fileIndex, int line);
    bool IncludeDirective(const std::string& rest, int fileIndex, int line, int depth);
    bool Condition(const std::string& rest, int fileIndex, int line, bool& value);
    bool Fail(int fileIndex, int line, const std::string& text);

    EffectInclude* include;
    std::map<std::string, std::unique_ptr<Macro>> macros;
    int nextMacroId;
    std::vector<std::string> onceFiles;
    std::vector<EffectSourceLine> lines;
    std::vector<std::string> files;
    std::string error;
};
}
}
#endif
