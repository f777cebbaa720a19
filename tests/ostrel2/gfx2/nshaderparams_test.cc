/*
 * Checks the shader parameter name and type tables, nShaderParams as a set of parameter and
 * argument pairs, nShaderArg equality, and texture format names. Parameter names map to numbers
 * both ways, and the lookup is case-sensitive. SetArg appends a pair for a new parameter and
 * overwrites the pair in place for one already set. Asking for an unset parameter is fatal. Only
 * the argument-equality test uses the GfxTest fixture, for its resource server.
 */
#include "gfxtest.h"

#include "gfx2/nshaderparams.h"
#include "gfx2/ntexture2.h"

TEST(ShaderState, NamesAndTypes)
{
    EXPECT_EQ(7, nShaderState::StringToParam("ModelViewProjection"));
    EXPECT_EQ(159, nShaderState::StringToParam("Map1uvRes"));
    // The lower-case spelling does not find ModelViewProjection's number 7.
    EXPECT_EQ(161, nShaderState::StringToParam("modelviewprojection")) << "case-sensitive";
    // An empty name names no parameter.
    EXPECT_EQ(nShaderState::InvalidParameter, nShaderState::StringToParam(""));
    // Every parameter survives a round trip through its name.
    for (int p = 0; p < nShaderState::NumParameters; p++)
    {
        EXPECT_EQ(p, nShaderState::StringToParam(nShaderState::ParamToString(nShaderState::Param(p))));
    }
    // The type names in the order of the Type enumeration, one for each type up to NumTypes.
    const char* const types[] = {"v", "b", "i", "f", "f4", "m44", "t"};
    for (int t = 0; t < nShaderState::NumTypes; t++)
    {
        EXPECT_STREQ(types[t], nShaderState::TypeToString(nShaderState::Type(t)));
    }
}

TEST(ShaderParams, PairsKeepTheOrderOfFirstAssignment)
{
    nShaderParams params;
    params.SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(1.0f, 0.0f, 0.0f, 1.0f)));
    params.SetArg(nShaderState::AlphaRef, nShaderArg(100));
    // Setting MatDiffuse again replaces its vector with a float in its first position, rather than
    // adding a third pair.
    params.SetArg(nShaderState::MatDiffuse, nShaderArg(0.5f));
    ASSERT_EQ(2, params.GetNumValidParams());
    EXPECT_EQ(nShaderState::MatDiffuse, params.GetParamByIndex(0)) << "overwritten in place";
    EXPECT_EQ(nShaderState::Float, params.GetArgByIndex(0).GetType());
    EXPECT_EQ(0.5f, params.GetArg(nShaderState::MatDiffuse).GetFloat());
    EXPECT_EQ(100, params.GetArg(nShaderState::AlphaRef).GetInt());
    EXPECT_FALSE(params.IsParameterValid(nShaderState::Time));
    // Reading a parameter that was never set is a fatal error with this message.
    EXPECT_OSTREL_FATAL(params.GetArg(nShaderState::Time), "Shader parameter wasn't set!");

    nShaderParams copy;
    copy.SetArg(nShaderState::Time, nShaderArg(1.0f));
    // Assignment replaces the whole set, so Time, which was set only in copy, is gone afterwards.
    copy = params;
    EXPECT_FALSE(copy.IsParameterValid(nShaderState::Time));
    EXPECT_EQ(100, copy.GetArg(nShaderState::AlphaRef).GetInt());
    // Clear empties the set, after which no parameter counts as valid.
    params.Clear();
    EXPECT_EQ(0, params.GetNumValidParams());
    EXPECT_FALSE(params.IsParameterValid(nShaderState::MatDiffuse));
}

TEST(ShaderParams, EveryParameterFitsInOneSet)
{
    // more than 128 parameters: the positions must not wrap around
    nShaderParams params;
    // Each parameter gets its own number as an int value, so a position that wrapped around would
    // show up as a wrong value below.
    for (int p = 0; p < nShaderState::NumParameters; p++)
    {
        params.SetArg(nShaderState::Param(p), nShaderArg(p));
    }
    // The count equals NumParameters, so no two parameters shared a position.
    ASSERT_EQ(int(nShaderState::NumParameters), params.GetNumValidParams());
    for (int p = 0; p < nShaderState::NumParameters; p++)
    {
        EXPECT_EQ(p, params.GetArg(nShaderState::Param(p)).GetInt());
    }
}

// Uses the fixture's resource server to make two real textures.
TEST_F(GfxTest, ShaderArgsCompareByTypeAndValueTexturesByIdentity)
{
    nTexture2* a = static_cast<nTexture2*>(resourceServer->NewResource("ntexture2", "a", nResource::Texture));
    nTexture2* b = static_cast<nTexture2*>(resourceServer->NewResource("ntexture2", "b", nResource::Texture));
    EXPECT_TRUE(nShaderArg(1.0f) == nShaderArg(1.0f));
    // An int and a float of the same value differ, because their types differ.
    EXPECT_FALSE(nShaderArg(1.0f) == nShaderArg(1)) << "same number, other type";
    EXPECT_TRUE(nShaderArg(a) == nShaderArg(a));
    // Textures compare by which object they are, not by content.
    EXPECT_FALSE(nShaderArg(a) == nShaderArg(b));
    matrix44 m;
    m.m[2][3] = 5.0f;
    // A single changed matrix element is enough to make the arguments differ.
    EXPECT_FALSE(nShaderArg(m) == nShaderArg(matrix44()));
    // A default argument equals one made with the Void type.
    EXPECT_TRUE(nShaderArg() == nShaderArg(nShaderState::Void));

    // an argument naming a texture that dies is left empty, not dangling
    nShaderArg arg(a);
    // Releases the texture while arg still names it. arg keeps its Texture type but answers null
    // rather than the released object.
    a->Release();
    EXPECT_EQ(nShaderState::Texture, arg.GetType());
    EXPECT_EQ(nullptr, arg.GetTexture());
    b->Release();
}

TEST(Texture2, FormatNames)
{
    EXPECT_EQ(nTexture2::DXT5, nTexture2::StringToFormat("DXT5"));
    EXPECT_EQ(12, nTexture2::StringToFormat("DXT5"));
    EXPECT_EQ(19, nTexture2::StringToFormat("A8"));
    // Format names are case-sensitive, and an unknown or empty name is fatal rather than answering
    // a default.
    EXPECT_OSTREL_FATAL(nTexture2::StringToFormat("dxt5"), "nTexture2::StringToFormat\\(\\): invalid string 'dxt5'");
    EXPECT_OSTREL_FATAL(nTexture2::StringToFormat(""), "nTexture2::StringToFormat\\(\\): invalid string ''");
}
