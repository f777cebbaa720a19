//------------------------------------------------------------------------------
//  Db::Attribute: typed values, their text forms and misuse.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "attr/attributes.h"
#include "db/attribute.h"
#include "support/testenv.h"

using Db::Attribute;

namespace
{
// Cell r,c holds r*4 + c - 7.25, so m[0][0] = -7.25 and m[3][3] = 7.75. All sixteen cells differ
// and none is a whole number, so a wrong copy shows up.
matrix44 SampleMatrix()
{
    matrix44 m;
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            m.m[r][c] = float(r * 4 + c) - 7.25f;
        }
    }
    return m;
}
}

// An attribute with only an id takes that id's type, Int for AnimIndex, and stays empty until a
// value is set.
TEST(DbAttribute, DefaultIsEmptyWithoutAnId)
{
    Attribute attr;
    EXPECT_TRUE(attr.IsEmpty());
    EXPECT_FALSE(attr.IsValid());

    Attribute named(Attr::AnimIndex);
    EXPECT_TRUE(named.IsEmpty());
    EXPECT_EQ(nVariant::Int, named.GetType());
    named.SetInt(4);
    EXPECT_FALSE(named.IsEmpty());
    EXPECT_EQ(4, named.GetInt());
}

TEST(DbAttribute, TypedConstructionAndSettersKeepTheIdsType)
{
    // The type comes from the id: GUID is a String attribute, and SetString later replaces the
    // text with a shorter one.
    Attribute guid(Attr::GUID, nString("a-long-guid-text-on-the-heap"));
    EXPECT_FALSE(guid.IsEmpty());
    EXPECT_TRUE(guid.GetAttributeID() == Attr::GUID);
    EXPECT_STREQ("GUID", guid.GetName().Get());
    EXPECT_EQ(nVariant::String, guid.GetType());
    EXPECT_STREQ("a-long-guid-text-on-the-heap", guid.GetString().Get());
    guid.SetString("short");
    EXPECT_STREQ("short", guid.GetString().Get());

    Attribute transform(Attr::Transform, SampleMatrix());
    // SetMatrix44 replaces all sixteen cells, so the sample values give way to the identity.
    transform.SetMatrix44(matrix44());
    EXPECT_EQ(1.0f, transform.GetMatrix44().m[2][2]);
    EXPECT_EQ(0.0f, transform.GetMatrix44().m[3][0]);

    EXPECT_EQ(1.5f, Attribute(Attr::Time, 1.5f).GetFloat());
    EXPECT_TRUE(Attribute(Attr::Moving, true).GetBool());
    EXPECT_EQ(-3.0f, Attribute(Attr::Center, vector3(1.0f, 2.5f, -3.0f)).GetVector3().z);
    EXPECT_EQ(4.0f, Attribute(Attr::TestVector4Attr, vector4(1.0f, 2.0f, 3.0f, 4.0f)).GetVector4().w);
}

// Copy construction and copy assignment both give values of their own, so changing a copy inside
// the block leaves the originals untouched.
TEST(DbAttribute, CopiesOwnTheirStringsAndMatrices)
{
    Attribute guid(Attr::GUID, nString("original-guid-value"));
    Attribute transform(Attr::Transform, SampleMatrix());
    {
        Attribute guidCopy(guid);
        Attribute transformCopy;
        transformCopy = transform;
        guidCopy.SetString("changed-guid-value");
        matrix44 other;
        transformCopy.SetMatrix44(other);
        EXPECT_STREQ("changed-guid-value", guidCopy.GetString().Get());
        EXPECT_TRUE(transformCopy.GetAttributeID() == Attr::Transform);
    }
    EXPECT_STREQ("original-guid-value", guid.GetString().Get());
    // m[3][3] of the sample is 3*4 + 3 - 7.25 = 7.75, unchanged after the copy was reset.
    EXPECT_EQ(SampleMatrix().m[3][3], transform.GetMatrix44().m[3][3]);
}

// IsSameAs needs the same id and the exact same value. Trailing text, a different id, 0.0 against
// -0.0, one changed matrix cell, and empty against an empty string all count as different. Two
// default attributes count as the same.
TEST(DbAttribute, SameValueMeansSameIdAndExactlyTheSameValue)
{
    matrix44 shifted = SampleMatrix();
    // m[3][0] is 12 - 7.25 = 4.75, where one float step is about 4.8e-7, so adding 1e-6 really
    // changes the stored cell.
    shifted.m[3][0] += 1e-6f;
    struct Case
    {
        Attribute a;
        Attribute b;
        bool same;
    };
    const Case cases[] = {
        {Attribute(Attr::GUID, nString("g1")), Attribute(Attr::GUID, nString("g1")), true},
        {Attribute(Attr::GUID, nString("g1")), Attribute(Attr::GUID, nString("g1 ")), false},
        {Attribute(Attr::GUID, nString("g1")), Attribute(Attr::Name, nString("g1")), false},
        {Attribute(Attr::Time, 0.0f), Attribute(Attr::Time, -0.0f), false},
        {Attribute(Attr::Time, 1.5f), Attribute(Attr::Time, 1.5f), true},
        {Attribute(Attr::AnimIndex, 3), Attribute(Attr::AnimIndex, 4), false},
        {Attribute(Attr::Transform, SampleMatrix()), Attribute(Attr::Transform, SampleMatrix()), true},
        {Attribute(Attr::Transform, SampleMatrix()), Attribute(Attr::Transform, shifted), false},
        {Attribute(Attr::GUID), Attribute(Attr::GUID, nString("")), false},
        {Attribute(), Attribute(), true},
    };
    // Each pair is checked both ways, which shows the comparison is symmetric.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
    {
        EXPECT_EQ(cases[i].same, cases[i].a.IsSameAs(cases[i].b)) << "case " << i;
        EXPECT_EQ(cases[i].same, cases[i].b.IsSameAs(cases[i].a)) << "case " << i;
    }
    // HoldsText matches only a string value; an int attribute holding 1 does not hold the text
    // "1".
    EXPECT_TRUE(Attribute(Attr::GUID, nString("g1")).HoldsText("g1"));
    EXPECT_FALSE(Attribute(Attr::GUID, nString("g1")).HoldsText("g2"));
    EXPECT_FALSE(Attribute(Attr::AnimIndex, 1).HoldsText("1"));
}

// AsString writes floats with six decimals, vectors joined by bare commas, matrices as sixteen
// cells joined by ", ", and strings as they are with no quoting. Each form reads back through
// SetFromString to the same text.
TEST(DbAttribute, TextFormsAndTheirReadBack)
{
    matrix44 rotated;
    // The -0.5 appears second and the 1234.125 thirteenth, so matrix text lists m[0][0..3] first,
    // then each following row.
    rotated.m[0][1] = -0.5f;
    rotated.m[3][0] = 1234.125f;
    const struct
    {
        Attribute attr;
        const char* text;
    } cases[] = {
        { Attribute(Attr::AnimIndex, -42), "-42" },
        { Attribute(Attr::Time, 0.1f), "0.100000" },
        { Attribute(Attr::Time, -2.5f), "-2.500000" },
        { Attribute(Attr::Moving, true), "true" },
        { Attribute(Attr::Following, false), "false" },
        { Attribute(Attr::Center, vector3(1.0f, 2.5f, -3.0f)), "1.000000,2.500000,-3.000000" },
        { Attribute(Attr::TestVector4Attr, vector4(0.25f, 0.5f, 0.75f, 1.0f)), "0.250000,0.500000,0.750000,1.000000" },
        { Attribute(Attr::Name, nString("it's, \"quoted\" text")), "it's, \"quoted\" text" },
        { Attribute(Attr::Name, nString("")), "" },
        { Attribute(Attr::Transform, matrix44()),
          "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
          "0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000" },
        { Attribute(Attr::Transform, rotated),
          "1.000000, -0.500000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
          "0.000000, 0.000000, 1.000000, 0.000000, 1234.125000, 0.000000, 0.000000, 1.000000" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.text, c.attr.AsString().Get());

        // what AsString writes reads back to the same value and text
        Attribute back(c.attr.GetAttributeID());
        // The attribute read back starts with only the id, so its type comes from the id, not from
        // the text.
        back.SetFromString(c.attr.AsString());
        EXPECT_FALSE(back.IsEmpty());
        EXPECT_STREQ(c.text, back.AsString().Get());
    }
}

// Bool text is read without regard to case (true/on/yes, false/off/no). Ints and floats read a
// leading number and ignore the rest, giving 0 when there is none. Vector parts may be split by
// commas, spaces or tabs.
TEST(DbAttribute, ReadingCellTexts)
{
    const struct
    {
        const char* text;
        bool value;
    } bools[] = { { "TRUE", true }, { "on", true }, { "yes", true }, { "off", false }, { "No", false },
                  { "false", false } };
    for (const auto& b : bools)
    {
        Attribute attr(Attr::Collide);
        attr.SetFromString(b.text);
        EXPECT_EQ(b.value, attr.GetBool()) << b.text;
    }

    Attribute integer(Attr::TargetEntityId);
    // Leading spaces are skipped and reading stops at "a": "  -17abc" gives -17.
    integer.SetFromString("  -17abc");
    EXPECT_EQ(-17, integer.GetInt());
    integer.SetFromString("abc");
    EXPECT_EQ(0, integer.GetInt());

    Attribute number(Attr::RelVelocity);
    number.SetFromString("2.75 m/s");
    EXPECT_EQ(2.75f, number.GetFloat());
    number.SetFromString("");
    EXPECT_EQ(0.0f, number.GetFloat());

    Attribute vec(Attr::Extents);
    vec.SetFromString("1, 2\t3");
    EXPECT_EQ(3.0f, vec.GetVector3().z);
}

// Getters need a value of the matching type, setters need the id's type, and an attribute without
// an id can't be set, printed or asked for its id. Unreadable bool text and a wrong count of
// vector or matrix values end the program, naming the text and the attribute.
TEST(DbAttributeDeathTest, MisuseIsFatal)
{
    EXPECT_OSTREL_FATAL(Attribute().GetInt(), "!this->IsEmpty\\(\\) && \\(this->GetType\\(\\) == Int\\)");
    EXPECT_OSTREL_FATAL(Attribute(Attr::Time, 1.0f).GetInt(),
                        "!this->IsEmpty\\(\\) && \\(this->GetType\\(\\) == Int\\)");
    EXPECT_OSTREL_FATAL(Attribute(Attr::AnimIndex).GetInt(),
                        "!this->IsEmpty\\(\\) && \\(this->GetType\\(\\) == Int\\)");
    EXPECT_OSTREL_FATAL(Attribute(Attr::Time).SetInt(1), "expression: this->GetType\\(\\) == Int");
    EXPECT_OSTREL_FATAL(Attribute().SetString("x"), "Valid attribute id");
    EXPECT_OSTREL_FATAL(Attribute().AsString(), "Valid attribute id");
    EXPECT_OSTREL_FATAL(Attribute().GetAttributeID(), "programmer says: Valid attribute id\nexpression: "
                                                      "this->attrId.IsValid\\(\\)");
    EXPECT_OSTREL_FATAL(Attribute(Attr::Moving).SetFromString("maybe"), "maybe");
    // a cell of a modded world with a number missing names its attribute
    EXPECT_OSTREL_FATAL(Attribute(Attr::Transform).SetFromString("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0"),
                        "got 15 values in '1 0 0 0 0 1 0 0 0 0 1 0 0 0 0' for 'Transform'");
    EXPECT_OSTREL_FATAL(Attribute(Attr::Extents).SetFromString("1 2"), "got 2 values in '1 2' for 'Extents'");
}
