/*
 * Tests nVariant, a value holding one of Void, Int, Float, Bool, Vector3, Vector4, String or
 * Matrix44 under a numeric type code. Each getter must match the held type, and each setter
 * replaces both value and type. Strings and matrices sit in storage owned by the variant: copies
 * take their own, matrices set over matrices keep theirs, and moves hand it over and leave the
 * source Void. Equality needs equal types and compares floats with ==. Wrong access and corrupted
 * codes are expected to stop the program with named messages.
 */
#include "util/nvariant.h"

#include <utility>
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(nVariant, TypeCodesAndRoundTrips)
{
    // The numeric codes are fixed; the corruption test writes raw codes into a variant, where
    // values outside 0 to 7 are invalid.
    EXPECT_EQ(0, nVariant::Void);
    EXPECT_EQ(1, nVariant::Int);
    EXPECT_EQ(2, nVariant::Float);
    EXPECT_EQ(3, nVariant::Bool);
    EXPECT_EQ(4, nVariant::Vector3);
    EXPECT_EQ(5, nVariant::Vector4);
    EXPECT_EQ(6, nVariant::String);
    EXPECT_EQ(7, nVariant::Matrix44);

    EXPECT_EQ(nVariant::Void, nVariant().GetType());
    EXPECT_EQ(-7, nVariant(-7).GetInt());
    EXPECT_EQ(2.5f, nVariant(2.5f).GetFloat());
    EXPECT_TRUE(nVariant(true).GetBool());
    EXPECT_EQ(vector3(1, 2, 3), nVariant(vector3(1, 2, 3)).GetVector3());
    EXPECT_EQ(vector4(1, 2, 3, 4), nVariant(vector4(1, 2, 3, 4)).GetVector4());
    EXPECT_STREQ("abc", nVariant("abc").GetString());
    matrix44 m;
    m.m[3][1] = 5.0f;
    EXPECT_EQ(m, nVariant(m).GetMatrix44());

    // every setter replaces value and type
    nVariant v;
    v.SetString("text");
    EXPECT_EQ(nVariant::String, v.GetType());
    v.SetInt(4);
    EXPECT_EQ(nVariant::Int, v.GetType());
    v.SetMatrix44(m);
    EXPECT_EQ(nVariant::Matrix44, v.GetType());
    v.SetFloat(1.0f);
    EXPECT_EQ(nVariant::Float, v.GetType());
    v.SetVector3(vector3(1, 0, 0));
    EXPECT_EQ(nVariant::Vector3, v.GetType());
    v.SetVector4(vector4(1, 0, 0, 1));
    EXPECT_EQ(nVariant::Vector4, v.GetType());
    v.SetBool(false);
    EXPECT_FALSE(v.GetBool());
    // Delete returns the variant to Void.
    v.Delete();
    EXPECT_EQ(nVariant::Void, v.GetType());
}

TEST(nVariant, Equality)
{
    matrix44 ident;
    matrix44 changed;
    changed.m[2][3] = 0.5f;
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        nVariant a, b;
        bool equal;
    };
    const Case cases[] = {
        {"int 3 == int 3", nVariant(3), nVariant(3), true},
        {"int 3 != float 3", nVariant(3), nVariant(3.0f), false},
        {"void != void", nVariant(), nVariant(), false},
        {"0 == -0", nVariant(0.0f), nVariant(-0.0f), true},
        {"NaN != NaN", nVariant(nan), nVariant(nan), false},
        {"bools", nVariant(true), nVariant(true), true},
        {"bools differ", nVariant(true), nVariant(false), false},
        {"vector3", nVariant(vector3(1, 2, 3)), nVariant(vector3(1, 2, 3)), true},
        {"vector3 z differs", nVariant(vector3(1, 2, 3)), nVariant(vector3(1, 2, 4)), false},
        {"vector4 w differs", nVariant(vector4(1, 2, 3, 4)), nVariant(vector4(1, 2, 3, 5)), false},
        {"vector4 with NaN", nVariant(vector4(1, 2, nan, 4)), nVariant(vector4(1, 2, nan, 4)), false},
        {"abc == abc", nVariant("abc"), nVariant("abc"), true},
        {"abc != abd", nVariant("abc"), nVariant("abd"), false},
        {"abc != ab", nVariant("abc"), nVariant("ab"), false},
        {"identities", nVariant(ident), nVariant(ident), true},
        {"one element changed", nVariant(ident), nVariant(changed), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, c.a == c.b) << c.what;
        // != must be the exact negation of == in each case.
        EXPECT_EQ(!c.equal, c.a != c.b) << c.what;
    }
}

TEST(nVariant, CopiesOwnTheirHeapPayloads)
{
    nVariant* src = new nVariant("payload");
    nVariant copy(*src);
    // Different pointers show the copy has its own text, which then survives deleting the source.
    EXPECT_NE(src->GetString(), copy.GetString());
    delete src;
    EXPECT_STREQ("payload", copy.GetString());

    matrix44 m;
    m.m[0][1] = 9.0f;
    nVariant* msrc = new nVariant(m);
    nVariant mcopy;
    mcopy = *msrc;
    // The copied matrix is separate storage too, not shared with the source.
    EXPECT_NE(&msrc->GetMatrix44(), &mcopy.GetMatrix44());
    delete msrc;
    EXPECT_EQ(m, mcopy.GetMatrix44());

    // assignment over a held text releases it (checked by the leak sanitizer)
    nVariant s("first");
    // 7 replaces the held string and changes the type to Int.
    s = nVariant(7);
    EXPECT_EQ(7, s.GetInt());
    const nVariant& same = s;
    s = same;
    EXPECT_EQ(7, s.GetInt());

    // setting a variant from its own payload keeps the value
    nVariant self("same");
    // The argument points into the very string being replaced.
    self.SetString(self.GetString());
    EXPECT_STREQ("same", self.GetString());
    nVariant selfM(m);
    const matrix44* block = &selfM.GetMatrix44();
    selfM.SetMatrix44(selfM.GetMatrix44());
    EXPECT_EQ(m, selfM.GetMatrix44());
    // a matrix set over a matrix keeps its block: no allocation per frame
    matrix44 moved;
    moved.SetTranslation(vector3(4.0f, 5.0f, 6.0f));
    selfM.SetMatrix44(moved);
    // The same block address shows the old matrix was overwritten in place.
    EXPECT_EQ(block, &selfM.GetMatrix44());
    EXPECT_EQ(moved, selfM.GetMatrix44());
    nVariant selfAssign("kept");
    nVariant& alias = selfAssign;
    selfAssign = alias;
    EXPECT_STREQ("kept", selfAssign.GetString());
}

TEST(nVariant, MovesHandOverTheirHeapPayloads)
{
    nVariant text("moved text");
    const char* payload = text.GetString();
    nVariant taken(std::move(text));
    // The moved text keeps its address, so no copy was made, and the source is left Void.
    EXPECT_EQ(payload, taken.GetString());
    EXPECT_EQ(nVariant::Void, text.GetType());

    matrix44 m;
    m.m[2][3] = 4.0f;
    nVariant matrix(m);
    const matrix44* block = &matrix.GetMatrix44();
    // a move over a held text releases it (checked by the leak sanitizer)
    taken = std::move(matrix);
    // The matrix block itself passes to taken, replacing the text it held.
    EXPECT_EQ(block, &taken.GetMatrix44());
    EXPECT_EQ(nVariant::Void, matrix.GetType());

    // a value moved onto itself stays
    nVariant& alias = taken;
    // Moving onto itself must keep the matrix rather than release it.
    taken = std::move(alias);
    EXPECT_EQ(m, taken.GetMatrix44());
    nVariant number(3);
    nVariant fromNumber(std::move(number));
    EXPECT_EQ(3, fromNumber.GetInt());
}

TEST(nVariant, WrongAccessIsFatal)
{
    // Each getter requires its own type, so reading an int as a float is fatal.
    EXPECT_OSTREL_FATAL(nVariant(3).GetFloat(), "expression: Float == this->type");
    EXPECT_OSTREL_FATAL(nVariant(3.0f).GetInt(), "expression: Int == this->type");
    EXPECT_OSTREL_FATAL(nVariant("x").GetMatrix44(), "expression: Matrix44 == this->type");
    EXPECT_OSTREL_FATAL(nVariant().GetString(), "expression: String == this->type");
    // Copy requires the target to be Void, so a target holding 1 is refused.
    EXPECT_OSTREL_FATAL(
        {
            nVariant v(1);
            v.Copy(nVariant(2));
        },
        "expression: Void == this->type");

    // a corrupted type code (the code is the variant's first 32-bit word)
    EXPECT_OSTREL_FATAL(
        {
            nVariant bad;
            int code = 99;
            memcpy(static_cast<void*>(&bad), &code, sizeof(code));
            nVariant target;
            target.Copy(bad);
        },
        "nVariant::Copy\\(\\): invalid type!");
    // Both operands carry the same invalid code 42, so the types agree and it is the code itself
    // that is rejected.
    EXPECT_OSTREL_FATAL(
        {
            nVariant a;
            nVariant b;
            int code = 42;
            memcpy(static_cast<void*>(&a), &code, sizeof(code));
            memcpy(static_cast<void*>(&b), &code, sizeof(code));
            bool equal = (a == b);
            (void)equal;
        },
        "nVariant::operator==\\(\\): invalid variant type!");
}
