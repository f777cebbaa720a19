#ifndef PLATFORM_GFX_EFFECT_EFFECTLEXER_H
#define PLATFORM_GFX_EFFECT_EFFECTLEXER_H
//------------------------------------------------------------------------------
//  Splits preprocessed effect text into tokens. GLSL blocks are tokenized
//  too (the parser only counts their braces and cuts their text out by
//  position), so every byte the lexer does not know is a punctuation token.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectpreprocessor.h"

#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
struct EffectToken
{
    enum Kind
    {
        Ident,
        Number,
        String,
        Punct,
        End,
    };
    Kind kind;
    std::string text;  ///< String: the contents without the quotes
    bool isFloat;      ///< Number: written with a point, an exponent or 'f'
    bool valid;        ///< Number: parsed completely
    double number;     ///< Number: the value
    int lineIndex;     ///< index into the preprocessed lines
    int column;        ///< byte offset in that line
};

class EffectLexer
{
public:
    /// Tokenizes the lines; the list always ends with an End token. False
    /// with Error() set at an unterminated string.
    bool Run(const std::vector<EffectSourceLine>& lines, const std::vector<std::string>& files);
    const std::vector<EffectToken>& Tokens() const { return this->tokens; }
    const std::string& Error() const { return this->error; }

private:
    std::vector<EffectToken> tokens;
    std::string error;
};
}
}
#endif
