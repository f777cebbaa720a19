//------------------------------------------------------------------------------
//  EffectPreprocessor
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectpreprocessor.h"

#include "platform/gfx/effect/effectinclude.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

namespace platform
{
namespace gfx
{
// Space tokens always carry a single blank, however much whitespace or how many newlines they
// replaced. So text rebuilt by Join never holds a newline from the source.
struct EffectPreprocessor::Token
{
    enum Kind
    {
        Ident,
        Number,
        String,
        Punct,
        Space,
    };
    Kind kind;
    std::string text;
    /// macros that must not expand this token again (sorted ids)
    std::vector<int> hide;
};

// Each definition takes a fresh id from nextMacroId, even when it redefines a name. Hide sets
// recorded for an earlier definition therefore never block a later one. function is set only when
// '(' directly follows the name, and params are distinct identifiers.
struct EffectPreprocessor::Macro
{
    int id;
    bool function;
    std::vector<std::string> params;
    std::vector<Token> body;
};

// One entry per open #if chain. parentActive is fixed when the #if is read, so no #elif or #else
// inside an inactive region can become active. taken makes sure at most one branch of a chain
// emits text.
struct EffectPreprocessor::Conditional
{
    int line;
    bool active;        ///< the current branch emits text
    bool taken;         ///< one branch of the chain was chosen already
    bool parentActive;  ///< the enclosing text is active
    bool seenElse;
};

namespace
{
typedef std::vector<EffectPreprocessor::Token> TokenList;

bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A newline is not space here; code that spans joined lines tests '\n' on its own.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

// Only IsSpace characters are removed, so newlines at the ends stay.
std::string Trim(const std::string& s)
{
    size_t b = 0;
    while (b < s.size() && IsSpace(s[b]))
    {
        ++b;
    }
    size_t e = s.size();
    while (e > b && IsSpace(s[e - 1]))
    {
        --e;
    }
    return s.substr(b, e - b);
}

// An empty string counts as blank, and so does a line made only of spaces or tabs.
bool IsBlank(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), IsSpace);
}

/// Index of the quote that ends the literal opened at s[start], or s.size().
size_t EndOfLiteral(const std::string& s, size_t start)
{
    const char quote = s[start];
    size_t i = start + 1;
    while (i < s.size() && s[i] != quote)
    {
        // A backslash steps over the next character, so an escaped quote does not end the literal.
        // In "a\"b" the scan stops only at the last quote. Without a closing quote the result is
        // s.size().
        i += (s[i] == '\\' && i + 1 < s.size()) ? 2 : 1;
    }
    return i;
}

// Merges more into hide while keeping it sorted and free of duplicates, which IsHidden's binary
// search relies on.
void AddHidden(std::vector<int>& hide, const std::vector<int>& more)
{
    for (int id : more)
    {
        auto pos = std::lower_bound(hide.begin(), hide.end(), id);
        if (pos == hide.end() || *pos != id)
        {
            hide.insert(pos, id);
        }
    }
}

bool IsHidden(const std::vector<int>& hide, int id)
{
    return std::binary_search(hide.begin(), hide.end(), id);
}

/// Integer expressions of #if, evaluated in 64 bits with wrap-around. An
/// operand that is not evaluated (the other side of && || ?:) may divide by
/// zero without an error, as compilers allow.
class ExprParser
{
public:
    // depth counts nested Cond and Unary calls against MaxDepth. skip counts enclosing operands
    // whose value is thrown away, which lets division by zero pass silently inside them.
    ExprParser(const std::string& text) : p(text.data()), end(text.data() + text.size()), depth(0), skip(0) {}

    bool Parse(int64_t& value, std::string& message)
    {
        // Only the first error is kept. Fail moves p to the end, so the parse unwinds and returns
        // 0s. Text left over after a full expression is also an error.
        value = this->Cond();
        this->SkipSpace();
        if (this->error.empty() && this->p != this->end)
        {
            this->error = "unexpected '" + std::string(1, *this->p) + "' in #if expression";
        }
        message = this->error;
        return this->error.empty();
    }

private:
    static const int MaxDepth = 200;

    void SkipSpace()
    {
        // Newlines are skipped as well, because a condition can hold lines joined during
        // expansion.
        while (this->p < this->end && (IsSpace(*this->p) || *this->p == '\n'))
        {
            ++this->p;
        }
    }

    bool Peek(const char* op)
    {
        this->SkipSpace();
        size_t n = strlen(op);
        return size_t(this->end - this->p) >= n && std::equal(op, op + n, this->p);
    }

    /// Consumes op unless it is the start of one of the longer operators in notBefore.
    bool Match(const char* op, const char* notFollowedBy = "")
    {
        if (!this->Peek(op))
        {
            return false;
        }
        size_t n = strlen(op);
        // Refuses the operator when the next character is in notFollowedBy. For example,
        // Match("|", "|") does not take the first bar of "||", leaving it for LogicalOr, and
        // Match("!", "=") leaves "!=" for Equality.
        if (this->p + n < this->end && this->p[n] != '\0' && *notFollowedBy && strchr(notFollowedBy, this->p[n]))
        {
            return false;
        }
        this->p += n;
        return true;
    }

    void Fail(const std::string& text)
    {
        if (this->error.empty())
        {
            this->error = text;
        }
        this->p = this->end;
    }

    // Parses right-associative a ? b : c, always parsing both branches but raising skip for the
    // one not chosen. So "1 ? 2 : 1/0" yields 2 with no error, while "0 ? 2 : 1/0" fails.
    int64_t Cond()
    {
        if (++this->depth > MaxDepth)
        {
            this->Fail("#if expression nested too deeply");
            return 0;
        }
        int64_t c = this->LogicalOr();
        if (this->Match("?"))
        {
            this->skip += c ? 0 : 1;
            int64_t a = this->Cond();
            this->skip -= c ? 0 : 1;
            if (!this->Match(":"))
            {
                this->Fail("missing ':' in #if expression");
            }
            this->skip += c ? 1 : 0;
            int64_t b = this->Cond();
            this->skip -= c ? 1 : 0;
            c = c ? a : b;
        }
        --this->depth;
        return c;
    }

    // Results are normalised to 0 or 1. The right operand is still parsed, but under skip when the
    // left is already nonzero. The same holds in LogicalAnd when the left is zero.
    int64_t LogicalOr()
    {
        int64_t a = this->LogicalAnd();
        while (this->Match("||"))
        {
            this->skip += a ? 1 : 0;
            int64_t b = this->LogicalAnd();
            this->skip -= a ? 1 : 0;
            a = (a || b) ? 1 : 0;
        }
        return a;
    }

    int64_t LogicalAnd()
    {
        int64_t a = this->BitOr();
        while (this->Match("&&"))
        {
            this->skip += a ? 0 : 1;
            int64_t b = this->BitOr();
            this->skip -= a ? 0 : 1;
            a = (a && b) ? 1 : 0;
        }
        return a;
    }

    // The bitwise levels keep C precedence: & binds tighter than ^, which binds tighter than |.
    // Each operator consumes only a single character, so && and || are never taken here.
    int64_t BitOr()
    {
        int64_t a = this->BitXor();
        while (this->Match("|", "|"))
        {
            a |= this->BitXor();
        }
        return a;
    }

    int64_t BitXor()
    {
        int64_t a = this->BitAnd();
        while (this->Match("^"))
        {
            a ^= this->BitAnd();
        }
        return a;
    }

    int64_t BitAnd()
    {
        int64_t a = this->Equality();
        while (this->Match("&", "&"))
        {
            a &= this->Equality();
        }
        return a;
    }

    int64_t Equality()
    {
        int64_t a = this->Relation();
        for (;;)
        {
            if (this->Match("=="))
            {
                a = (a == this->Relation()) ? 1 : 0;
            }
            else if (this->Match("!="))
            {
                a = (a != this->Relation()) ? 1 : 0;
            }
            else
            {
                return a;
            }
        }
    }

    int64_t Relation()
    {
        int64_t a = this->Shift();
        for (;;)
        {
            if (this->Match("<="))
            {
                a = (a <= this->Shift()) ? 1 : 0;
            }
            else if (this->Match(">="))
            {
                a = (a >= this->Shift()) ? 1 : 0;
            }
            else if (this->Match("<", "<"))
            {
                a = (a < this->Shift()) ? 1 : 0;
            }
            else if (this->Match(">", ">"))
            {
                a = (a > this->Shift()) ? 1 : 0;
            }
            else
            {
                return a;
            }
        }
    }

    // Shift counts outside 0..63 give 0, except that a negative value shifted right gives -1. For
    // example, 1 << 64 is 0 and -8 >> 70 is -1. A left shift is done unsigned, so bits shifted out
    // are dropped without overflow.
    int64_t Shift()
    {
        int64_t a = this->Additive();
        for (;;)
        {
            bool left = this->Match("<<");
            if (!left && !this->Match(">>"))
            {
                return a;
            }
            int64_t n = this->Additive();
            if (n < 0 || n > 63)
            {
                a = (left || a >= 0) ? 0 : -1;
            }
            else if (left)
            {
                a = int64_t(uint64_t(a) << n);
            }
            else
            {
                a = a >> n;
            }
        }
    }

    // Sums and differences are computed in uint64_t, so they wrap modulo 2^64 instead of
    // overflowing a signed value.
    int64_t Additive()
    {
        int64_t a = this->Multiplicative();
        for (;;)
        {
            if (this->Match("+"))
            {
                a = int64_t(uint64_t(a) + uint64_t(this->Multiplicative()));
            }
            else if (this->Match("-"))
            {
                a = int64_t(uint64_t(a) - uint64_t(this->Multiplicative()));
            }
            else
            {
                return a;
            }
        }
    }

    // A zero divisor yields 0, and it is an error only when skip is 0. INT64_MIN / -1 yields
    // INT64_MIN and INT64_MIN % -1 yields 0, so neither case divides.
    int64_t Multiplicative()
    {
        int64_t a = this->Unary();
        for (;;)
        {
            char op = 0;
            if (this->Match("*"))
            {
                op = '*';
            }
            else if (this->Match("/"))
            {
                op = '/';
            }
            else if (this->Match("%"))
            {
                op = '%';
            }
            else
            {
                return a;
            }
            int64_t b = this->Unary();
            if (op == '*')
            {
                a = int64_t(uint64_t(a) * uint64_t(b));
            }
            else if (b == 0)
            {
                if (this->skip == 0)
                {
                    this->Fail("division by zero in #if expression");
                }
                a = 0;
            }
            else if (a == INT64_MIN && b == -1)
            {
                a = (op == '/') ? a : 0;
            }
            else
            {
                a = (op == '/') ? a / b : a % b;
            }
        }
    }

    // Depth is counted here as well, because chains such as "- - - 1" recurse through Unary
    // without passing through Cond.
    int64_t Unary()
    {
        if (++this->depth > MaxDepth)
        {
            this->Fail("#if expression nested too deeply");
            return 0;
        }
        int64_t v = 0;
        if (this->Match("!", "="))
        {
            v = this->Unary() ? 0 : 1;
        }
        else if (this->Match("~"))
        {
            v = ~this->Unary();
        }
        else if (this->Match("-"))
        {
            v = int64_t(0 - uint64_t(this->Unary()));
        }
        else if (this->Match("+"))
        {
            v = this->Unary();
        }
        else
        {
            v = this->Primary();
        }
        --this->depth;
        return v;
    }

    // Reached after macro expansion, so any identifier still present is an unknown name. Every
    // such name reads as 0, except the literal "true", which reads as 1.
    int64_t Primary()
    {
        this->SkipSpace();
        if (this->p == this->end)
        {
            this->Fail("#if expression ends early");
            return 0;
        }
        if (this->Match("("))
        {
            int64_t v = this->Cond();
            if (!this->Match(")"))
            {
                this->Fail("missing ')' in #if expression");
            }
            return v;
        }
        if (IsDigit(*this->p))
        {
            return this->Number();
        }
        if (IsIdentStart(*this->p))
        {
            const char* start = this->p;
            while (this->p < this->end && IsIdentChar(*this->p))
            {
                ++this->p;
            }
            // names left after expansion are not macros: 0, as in C
            return std::string(start, this->p) == "true" ? 1 : 0;
        }
        this->Fail("unexpected '" + std::string(1, *this->p) + "' in #if expression");
        return 0;
    }

    // Consumes the whole number, letters and dots included, then drops trailing u, U, l and L.
    // "0x1Fu" gives 31, and "017" is octal 15. "08" and "1.5" fail because a digit is not below
    // the base ('.' maps to 99). Values too large wrap modulo 2^64.
    int64_t Number()
    {
        const char* start = this->p;
        while (this->p < this->end && (IsIdentChar(*this->p) || *this->p == '.'))
        {
            ++this->p;
        }
        std::string digits(start, this->p);
        while (!digits.empty() && strchr("uUlL", digits.back()))
        {
            digits.pop_back();
        }
        int base = 10;
        size_t i = 0;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        {
            base = 16;
            i = 2;
        }
        else if (digits.size() > 1 && digits[0] == '0')
        {
            base = 8;
            i = 1;
        }
        uint64_t v = 0;
        for (; i < digits.size(); ++i)
        {
            char c = digits[i];
            int d = IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
            if (d >= base)
            {
                this->Fail("'" + std::string(start, this->p) + "' is not an integer in #if expression");
                return 0;
            }
            v = v * uint64_t(base) + uint64_t(d);
        }
        return int64_t(v);
    }

    const char* p;
    const char* end;
    int depth;
    int skip;
    std::string error;
};
}

//------------------------------------------------------------------------------
//  Tokens
//------------------------------------------------------------------------------
namespace
{
// Splits text into identifiers, preprocessing numbers, quoted literals, single punctuators and
// collapsed whitespace. "##" is the only two-character punctuator, so "<<" becomes two tokens.
TokenList Tokenize(const std::string& s)
{
    typedef EffectPreprocessor::Token Token;
    TokenList out;
    size_t i = 0;
    while (i < s.size())
    {
        const char c = s[i];
        size_t start = i;
        Token::Kind kind;
        if (IsSpace(c) || c == '\n')
        {
            while (i < s.size() && (IsSpace(s[i]) || s[i] == '\n'))
            {
                ++i;
            }
            out.push_back(Token{Token::Space, " ", {}});
            continue;
        }
        if (IsIdentStart(c))
        {
            while (i < s.size() && IsIdentChar(s[i]))
            {
                ++i;
            }
            kind = Token::Ident;
        }
        else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1])))
        {
            // a preprocessing number: digits, letters, dots and signed exponents
            ++i;
            while (i < s.size())
            {
                // A sign belongs to the number only right after e or E. So "1e+5" is one token,
                // while "1+5" is three.
                if ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))
                {
                    ++i;
                }
                else if (IsIdentChar(s[i]) || s[i] == '.')
                {
                    ++i;
                }
                else
                {
                    break;
                }
            }
            kind = Token::Number;
        }
        else if (c == '"' || c == '\'')
        {
            // An unterminated literal runs to the end of the text instead of past it.
            i = std::min(EndOfLiteral(s, i) + 1, s.size());
            kind = Token::String;
        }
        else
        {
            i += (c == '#' && i + 1 < s.size() && s[i + 1] == '#') ? 2 : 1;
            kind = Token::Punct;
        }
        out.push_back(Token{kind, s.substr(start, i - start), {}});
    }
    return out;
}

std::string Join(const TokenList& tokens)
{
    std::string s;
    for (const auto& t : tokens)
    {
        s += t.text;
    }
    return s;
}

// Removes Space tokens from both ends only; spaces inside stay.
void TrimSpaces(TokenList& tokens)
{
    while (!tokens.empty() && tokens.back().kind == EffectPreprocessor::Token::Space)
    {
        tokens.pop_back();
    }
    size_t b = 0;
    while (b < tokens.size() && tokens[b].kind == EffectPreprocessor::Token::Space)
    {
        ++b;
    }
    tokens.erase(tokens.begin(), tokens.begin() + long(b));
}

bool IsPunct(const EffectPreprocessor::Token& t, const char* text)
{
    return t.kind == EffectPreprocessor::Token::Punct && t.text == text;
}
}

//------------------------------------------------------------------------------
//  Macro expansion: every token carries the set of macros it came out of,
//  which must not expand it again; replacements are rescanned together
//  with the text that follows them.
//------------------------------------------------------------------------------
class EffectPreprocessor::Expander
{
public:
    enum Result
    {
        Done,
        Incomplete,  ///< a macro call's argument list runs past the text
        Failed,
    };

    // produced accumulates over every Expand call made on this Expander. ProcessFile and Condition
    // build a new one for each attempt, so the MaxExpansionTokens budget applies per attempt.
    explicit Expander(const std::map<std::string, std::unique_ptr<Macro>>& macros) : macros(macros), produced(0) {}

    // Works through a queue so that each replacement is rescanned together with the tokens after
    // it. A function-like name produced by a replacement can therefore take its arguments from the
    // following text. depth limits nested pre-expansion of arguments.
    Result Expand(const TokenList& in, TokenList& out, int depth)
    {
        if (depth > 64)
        {
            this->message = "macro arguments nested too deeply";
            return Failed;
        }
        std::deque<Token> queue(in.begin(), in.end());
        while (!queue.empty())
        {
            Token t = std::move(queue.front());
            queue.pop_front();
            const Macro* m = this->Find(t);
            if (m == nullptr)
            {
                out.push_back(std::move(t));
                continue;
            }
            // The replacement inherits the name token's hide set plus the macro's own id. After
            // "#define A A+1", expanding A gives A+1 once, and that A stays a plain name.
            std::vector<int> hide = t.hide;
            AddHidden(hide, {m->id});
            TokenList replacement;
            if (!m->function)
            {
                Result r = this->Substitute(*m, {}, hide, replacement, depth);
                if (r != Done)
                {
                    return r;
                }
            }
            else
            {
                // The '(' may come after any number of Space tokens, including ones standing for
                // newlines in joined text.
                size_t open = 0;
                while (open < queue.size() && queue[open].kind == Token::Space)
                {
                    ++open;
                }
                if (open == queue.size() || !IsPunct(queue[open], "("))
                {
                    // a function-like macro's name without arguments stays a name
                    out.push_back(std::move(t));
                    continue;
                }
                std::vector<TokenList> args;
                size_t close = 0;
                if (!this->Arguments(queue, open, args, close))
                {
                    this->message = "unterminated argument list of macro '" + t.text + "'";
                    // Incomplete tells ProcessFile that joining the next logical line may complete
                    // the call.
                    return Incomplete;
                }
                queue.erase(queue.begin(), queue.begin() + long(close) + 1);
                // "F()" splits into one empty argument. For a macro without parameters that means
                // no arguments.
                if (args.size() == 1 && args[0].empty() && m->params.empty())
                {
                    args.clear();
                }
                if (args.size() != m->params.size())
                {
                    this->message = "macro '" + t.text + "' takes " + std::to_string(m->params.size()) + " arguments, not " +
                        std::to_string(args.size());
                    return Failed;
                }
                Result r = this->Substitute(*m, args, hide, replacement, depth);
                if (r != Done)
                {
                    return r;
                }
            }
            this->produced += int(replacement.size());
            if (this->produced > MaxExpansionTokens)
            {
                this->message = "expansion of macro '" + t.text + "' is too large";
                return Failed;
            }
            // spaces keep the replacement from gluing onto its neighbours
            queue.push_front(Token{Token::Space, " ", {}});
            queue.insert(queue.begin(), replacement.begin(), replacement.end());
            queue.push_front(Token{Token::Space, " ", {}});
        }
        return Done;
    }

    std::string message;

private:
    const Macro* Find(const Token& t) const
    {
        if (t.kind != Token::Ident)
        {
            return nullptr;
        }
        auto it = this->macros.find(t.text);
        if (it == this->macros.end() || IsHidden(t.hide, it->second->id))
        {
            return nullptr;
        }
        return it->second.get();
    }

    /// Splits the arguments of the call whose '(' is at queue[open].
    static bool Arguments(const std::deque<Token>& queue, size_t open, std::vector<TokenList>& args, size_t& close)
    {
        args.assign(1, TokenList());
        int level = 0;
        for (size_t i = open + 1; i < queue.size(); ++i)
        {
            const Token& t = queue[i];
            if (IsPunct(t, ")") && level == 0)
            {
                for (auto& a : args)
                {
                    TrimSpaces(a);
                }
                close = i;
                return true;
            }
            if (IsPunct(t, "("))
            {
                ++level;
            }
            else if (IsPunct(t, ")"))
            {
                --level;
            }
            if (IsPunct(t, ",") && level == 0)
            {
                args.emplace_back();
            }
            else
            {
                args.back().push_back(t);
            }
        }
        return false;
    }

    int ParamIndex(const Macro& m, const Token& t) const
    {
        if (t.kind != Token::Ident)
        {
            return -1;
        }
        for (size_t i = 0; i < m.params.size(); ++i)
        {
            if (m.params[i] == t.text)
            {
                return int(i);
            }
        }
        return -1;
    }

    // Concatenates the argument's token text inside quotes, escaping quotes and backslashes. Inner
    // whitespace survives as single blanks, so the argument a "b" becomes "a \"b\"".
    static Token Stringify(const TokenList& arg)
    {
        std::string s = "\"";
        for (const auto& t : arg)
        {
            for (char c : t.text)
            {
                if (c == '"' || c == '\\')
                {
                    s += '\\';
                }
                s += c;
            }
        }
        return Token{Token::String, s + "\"", {}};
    }

    /// Appends tokens, gluing the first onto the last of out after a ##.
    static void Append(TokenList& out, const TokenList& tokens, bool& paste)
    {
        for (const auto& t : tokens)
        {
            if (paste && t.kind == Token::Space)
            {
                continue;
            }
            if (paste && !out.empty())
            {
                TokenList glued = Tokenize(out.back().text + t.text);
                out.back().text += t.text;
                out.back().kind = glued.size() == 1 ? glued[0].kind : Token::Punct;
            }
            else
            {
                out.push_back(t);
            }
            paste = false;
        }
    }

    // Builds one macro's replacement from its body. "##" drops the spaces before it and sets paste
    // when something precedes it, so a leading "##" is ignored. In function-like macros, '#'
    // before a parameter stringifies that parameter. Finally, every output token gains the
    // caller's hide set.
    Result Substitute(const Macro& m, const std::vector<TokenList>& args, const std::vector<int>& hide, TokenList& out, int depth)
    {
        bool paste = false;
        const TokenList& body = m.body;
        for (size_t i = 0; i < body.size(); ++i)
        {
            const Token& t = body[i];
            if (IsPunct(t, "##"))
            {
                while (!out.empty() && out.back().kind == Token::Space)
                {
                    out.pop_back();
                }
                paste = !out.empty();
                continue;
            }
            if (m.function && IsPunct(t, "#"))
            {
                size_t j = i + 1;
                while (j < body.size() && body[j].kind == Token::Space)
                {
                    ++j;
                }
                int p = j < body.size() ? this->ParamIndex(m, body[j]) : -1;
                if (p >= 0)
                {
                    Append(out, {Stringify(args[size_t(p)])}, paste);
                    i = j;
                    continue;
                }
            }
            int p = this->ParamIndex(m, t);
            if (p < 0)
            {
                Append(out, {t}, paste);
                continue;
            }
            // operands of ## are pasted as written, all others expanded first
            size_t next = i + 1;
            while (next < body.size() && body[next].kind == Token::Space)
            {
                ++next;
            }
            bool pastedAfter = next < body.size() && IsPunct(body[next], "##");
            if (paste || pastedAfter)
            {
                Append(out, args[size_t(p)], paste);
                continue;
            }
            TokenList expanded;
            Result r = this->Expand(args[size_t(p)], expanded, depth + 1);
            if (r != Done)
            {
                // The argument's tokens are already complete, so more lines cannot help;
                // Incomplete here is reported as a plain failure.
                return r == Incomplete ? Failed : r;
            }
            Append(out, expanded, paste);
        }
        for (auto& t : out)
        {
            AddHidden(t.hide, hide);
        }
        return Done;
    }

    const std::map<std::string, std::unique_ptr<Macro>>& macros;
    int produced;
};

//------------------------------------------------------------------------------
//  EffectPreprocessor
//------------------------------------------------------------------------------
EffectPreprocessor::EffectPreprocessor(EffectInclude* include) : include(include), nextMacroId(0)
{
}

EffectPreprocessor::~EffectPreprocessor() = default;

// Adds an object-like macro from value, replacing any earlier definition of the name under a new
// id.
void EffectPreprocessor::Define(const std::string& name, const std::string& value)
{
    auto m = std::make_unique<Macro>();
    m->id = this->nextMacroId++;
    m->function = false;
    m->body = Tokenize(value);
    TrimSpaces(m->body);
    this->macros[name] = std::move(m);
}

// Resets all results. File index 0 is the main file, and included files are added after it.
bool EffectPreprocessor::Run(const std::string& text, const std::string& fileName)
{
    this->lines.clear();
    this->files.assign(1, fileName);
    this->onceFiles.clear();
    this->error.clear();
    return this->ProcessFile(text, 0, 0);
}

// Keeps only the first message, formatted as file(line): error: text, so later failures while
// unwinding do not replace it.
bool EffectPreprocessor::Fail(int fileIndex, int line, const std::string& text)
{
    if (this->error.empty())
    {
        this->error = this->files[size_t(fileIndex)] + "(" + std::to_string(line) + "): error: " + text;
    }
    return false;
}

// Runs two passes. The first builds logical lines: splices joined, comments removed, each numbered
// by its first physical line. The second handles directives and expands the remaining lines into
// this->lines. Conditionals are local to each file, while macros and onceFiles are shared with
// included files.
bool EffectPreprocessor::ProcessFile(const std::string& text, int fileIndex, int depth)
{
    // logical lines: splices joined, comments replaced by a blank
    struct Logical
    {
        std::string text;
        int line;
    };
    std::vector<Logical> logical;
    bool inComment = false;
    int commentLine = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size())
    {
        Logical l{std::string(), lineNo + 1};
        for (;;)
        {
            size_t nl = text.find('\n', pos);
            std::string physical = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            pos = nl == std::string::npos ? text.size() : nl + 1;
            ++lineNo;
            if (!physical.empty() && physical.back() == '\r')
            {
                physical.pop_back();
            }
            // A backslash on the text's final line is kept, since no line follows to splice.
            if (!physical.empty() && physical.back() == '\\' && pos < text.size())
            {
                physical.pop_back();
                l.text += physical;
                continue;
            }
            l.text += physical;
            break;
        }
        // Line comments drop the rest of the line. A block comment becomes one blank and may span
        // logical lines, which then stay as empty lines so numbering is unchanged. Quoted literals
        // are copied whole, so comment markers inside them are kept.
        std::string clean;
        for (size_t i = 0; i < l.text.size(); ++i)
        {
            const std::string& s = l.text;
            if (inComment)
            {
                if (s.compare(i, 2, "*/") == 0)
                {
                    inComment = false;
                    clean += ' ';
                    ++i;
                }
            }
            else if (s.compare(i, 2, "//") == 0)
            {
                break;
            }
            else if (s.compare(i, 2, "/*") == 0)
            {
                inComment = true;
                commentLine = l.line;
                ++i;
            }
            else if (s[i] == '"' || s[i] == '\'')
            {
                // An unterminated literal is copied to the end of the line.
                size_t e = std::min(EndOfLiteral(s, i), s.size() - 1);
                clean.append(s, i, e - i + 1);
                i = e;
            }
            else
            {
                clean += s[i];
            }
        }
        l.text = clean;
        logical.push_back(std::move(l));
    }
    if (inComment)
    {
        return this->Fail(fileIndex, commentLine, "unterminated comment");
    }

    std::vector<Conditional> conds;
    for (size_t i = 0; i < logical.size(); ++i)
    {
        const Logical& l = logical[i];
        size_t first = 0;
        while (first < l.text.size() && IsSpace(l.text[first]))
        {
            ++first;
        }
        // Directives are read even in inactive regions so that nested #if and #endif keep their
        // pairing.
        if (first < l.text.size() && l.text[first] == '#')
        {
            if (!this->Directive(l.text.substr(first + 1), fileIndex, l.line, conds, depth))
            {
                return false;
            }
            continue;
        }
        if (!conds.empty() && !conds.back().active)
        {
            continue;
        }
        std::string joined = l.text;
        int joinedLines = 0;
        TokenList out;
        // When a call's argument list runs past the line, the next logical line is appended,
        // unless it is a directive or MaxCallLines is exceeded. The output keeps the first line's
        // number.
        for (;;)
        {
            Expander expander(this->macros);
            out.clear();
            Expander::Result r = expander.Expand(Tokenize(joined), out, 0);
            if (r == Expander::Done)
            {
                break;
            }
            // a call's arguments may continue on the next lines (a few:
            // every line joined expands the call again)
            bool more = r == Expander::Incomplete && i + 1 < logical.size() && ++joinedLines <= MaxCallLines &&
                Trim(logical[i + 1].text).compare(0, 1, "#") != 0;
            if (!more)
            {
                return this->Fail(fileIndex, l.line, expander.message);
            }
            joined += "\n" + logical[++i].text;
        }
        std::string expanded = Join(out);
        // Lines that expand to nothing are dropped. Each kept line records its file index and line
        // for the parser's messages.
        if (!IsBlank(expanded))
        {
            this->lines.push_back(EffectSourceLine{expanded, fileIndex, l.line});
        }
    }
    if (!conds.empty())
    {
        // Reports the innermost #if still open at the end of the file.
        return this->Fail(fileIndex, conds.back().line, "unterminated #if");
    }
    return true;
}

bool EffectPreprocessor::Directive(const std::string& body, int fileIndex, int line, std::vector<Conditional>& conds, int depth)
{
    size_t b = 0;
    while (b < body.size() && IsSpace(body[b]))
    {
        ++b;
    }
    size_t e = b;
    while (e < body.size() && IsIdentChar(body[e]))
    {
        ++e;
    }
    const std::string name = body.substr(b, e - b);
    const std::string rest = Trim(body.substr(e));
    // active is true when no #if is open or the innermost branch emits text.
    const bool active = conds.empty() || conds.back().active;

    // In an inactive region the condition is not evaluated and value stays false. The pushed chain
    // is then inactive and can never be taken, while still pairing with its #endif.
    if (name == "if" || name == "ifdef" || name == "ifndef")
    {
        bool value = false;
        if (active)
        {
            if (name == "if")
            {
                if (!this->Condition(rest, fileIndex, line, value))
                {
                    return false;
                }
            }
            else
            {
                TokenList t = Tokenize(rest);
                if (t.empty() || t[0].kind != Token::Ident)
                {
                    return this->Fail(fileIndex, line, "#" + name + " needs a macro name");
                }
                value = (this->macros.count(t[0].text) != 0) == (name == "ifdef");
            }
        }
        conds.push_back(Conditional{line, active && value, value, active, false});
        return true;
    }
    if (name == "elif" || name == "else")
    {
        if (conds.empty())
        {
            return this->Fail(fileIndex, line, "#" + name + " without #if");
        }
        Conditional& c = conds.back();
        if (c.seenElse)
        {
            return this->Fail(fileIndex, line, "#" + name + " after #else");
        }
        bool value = true;
        // A condition is evaluated only while the parent is active and no branch is taken yet. In
        // "#if 0 / #elif 1 / #elif 1", the first #elif is active and the second is skipped because
        // taken is set.
        if (name == "elif" && c.parentActive && !c.taken && !this->Condition(rest, fileIndex, line, value))
        {
            return false;
        }
        c.seenElse = name == "else";
        c.active = c.parentActive && !c.taken && value;
        c.taken = c.taken || c.active;
        return true;
    }
    if (name == "endif")
    {
        if (conds.empty())
        {
            return this->Fail(fileIndex, line, "#endif without #if");
        }
        conds.pop_back();
        return true;
    }
    // All other directives, unknown ones included, are ignored in inactive regions.
    if (!active)
    {
        return true;
    }
    if (name == "define")
    {
        return this->DefineDirective(rest, fileIndex, line);
    }
    if (name == "undef")
    {
        TokenList t = Tokenize(rest);
        if (t.empty() || t[0].kind != Token::Ident)
        {
            return this->Fail(fileIndex, line, "#undef needs a macro name");
        }
        this->macros.erase(t[0].text);
        return true;
    }
    if (name == "include")
    {
        return this->IncludeDirective(rest, fileIndex, line, depth);
    }
    if (name == "error")
    {
        return this->Fail(fileIndex, line, "#error " + rest);
    }
    if (name == "pragma")
    {
        if (rest == "once")
        {
            this->onceFiles.push_back(this->files[size_t(fileIndex)]);
        }
        return true;
    }
    // A line holding only '#' is a null directive.
    if (name.empty() && rest.empty())
    {
        return true;
    }
    return this->Fail(fileIndex, line, "unknown directive '#" + (name.empty() ? rest : name) + "'");
}

// A macro is function-like only when '(' directly follows the name, so "#define F (x)" is
// object-like with the body "(x)". Parameters must be distinct identifiers separated by commas,
// with no trailing comma; "()" is allowed.
bool EffectPreprocessor::DefineDirective(const std::string& rest, int fileIndex, int line)
{
    size_t e = 0;
    while (e < rest.size() && IsIdentChar(rest[e]))
    {
        ++e;
    }
    const std::string name = rest.substr(0, e);
    if (name.empty() || !IsIdentStart(name[0]))
    {
        return this->Fail(fileIndex, line, "#define needs a macro name");
    }
    if (name == "defined")
    {
        return this->Fail(fileIndex, line, "'defined' cannot be a macro name");
    }
    auto m = std::make_unique<Macro>();
    m->id = this->nextMacroId++;
    m->function = e < rest.size() && rest[e] == '(';
    std::string bodyText = rest.substr(e);
    if (m->function)
    {
        // The parameter list ends at the first ')' after the name.
        size_t close = rest.find(')', e);
        if (close == std::string::npos)
        {
            return this->Fail(fileIndex, line, "missing ')' in the parameters of macro '" + name + "'");
        }
        TokenList params = Tokenize(rest.substr(e + 1, close - e - 1));
        bool wantName = true;
        for (const auto& t : params)
        {
            if (t.kind == Token::Space)
            {
                continue;
            }
            bool ok = wantName ? t.kind == Token::Ident : IsPunct(t, ",");
            if (!ok || (wantName && std::count(m->params.begin(), m->params.end(), t.text) != 0))
            {
                return this->Fail(fileIndex, line, "bad parameter list of macro '" + name + "'");
            }
            if (wantName)
            {
                m->params.push_back(t.text);
            }
            wantName = !wantName;
        }
        if (wantName && !m->params.empty())
        {
            return this->Fail(fileIndex, line, "bad parameter list of macro '" + name + "'");
        }
        bodyText = rest.substr(close + 1);
    }
    m->body = Tokenize(bodyText);
    TrimSpaces(m->body);
    this->macros[name] = std::move(m);
    return true;
}

bool EffectPreprocessor::IncludeDirective(const std::string& rest, int fileIndex, int line, int depth)
{
    const char close = rest.empty() ? 0 : rest[0] == '"' ? '"' : rest[0] == '<' ? '>' : 0;
    size_t end = close ? rest.find(close, 1) : std::string::npos;
    if (end == std::string::npos || end == 1)
    {
        return this->Fail(fileIndex, line, "#include expects \"file\" or <file>");
    }
    const std::string name = rest.substr(1, end - 1);
    if (std::find(this->onceFiles.begin(), this->onceFiles.end(), name) != this->onceFiles.end())
    {
        return true;
    }
    if (depth + 1 > MaxIncludeDepth)
    {
        return this->Fail(fileIndex, line, "#include nested more than " + std::to_string(MaxIncludeDepth) + " deep");
    }
    std::string text;
    if (this->include == nullptr || !this->include->Open(name, text))
    {
        return this->Fail(fileIndex, line, "cannot open include file '" + name + "'");
    }
    auto known = std::find(this->files.begin(), this->files.end(), name);
    int index = int(known - this->files.begin());
    if (known == this->files.end())
    {
        this->files.push_back(name);
    }
    return this->ProcessFile(text, index, depth + 1);
}

// Replaces defined NAME and defined(NAME) with 1 or 0, expands macros in the rest, then evaluates
// the joined text. With A defined and B not, "defined(A) && B" becomes "1 && B", and the unknown B
// reads as 0, so the result is false.
bool EffectPreprocessor::Condition(const std::string& rest, int fileIndex, int line, bool& value)
{
    // defined NAME and defined(NAME) are decided before expansion
    TokenList in = Tokenize(rest);
    TokenList resolved;
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i].kind != Token::Ident || in[i].text != "defined")
        {
            resolved.push_back(in[i]);
            continue;
        }
        size_t j = i + 1;
        auto skipSpace = [&]() {
            while (j < in.size() && in[j].kind == Token::Space)
            {
                ++j;
            }
        };
        skipSpace();
        bool paren = j < in.size() && IsPunct(in[j], "(");
        if (paren)
        {
            ++j;
            skipSpace();
        }
        if (j >= in.size() || in[j].kind != Token::Ident)
        {
            return this->Fail(fileIndex, line, "'defined' needs a macro name");
        }
        const bool isDefined = this->macros.count(in[j].text) != 0;
        if (paren)
        {
            ++j;
            skipSpace();
            if (j >= in.size() || !IsPunct(in[j], ")"))
            {
                return this->Fail(fileIndex, line, "missing ')' after 'defined'");
            }
        }
        resolved.push_back(Token{Token::Number, isDefined ? "1" : "0", {}});
        // Moves past the name or the closing ')' so that the loop's increment resumes after it.
        i = j;
    }
    TrimSpaces(resolved);
    if (resolved.empty())
    {
        return this->Fail(fileIndex, line, "#if without an expression");
    }
    Expander expander(this->macros);
    TokenList expanded;
    if (expander.Expand(resolved, expanded, 0) != Expander::Done)
    {
        return this->Fail(fileIndex, line, expander.message);
    }
    int64_t v = 0;
    std::string message;
    if (!ExprParser(Join(expanded)).Parse(v, message))
    {
        return this->Fail(fileIndex, line, message);
    }
    value = v != 0;
    return true;
}
}
}
