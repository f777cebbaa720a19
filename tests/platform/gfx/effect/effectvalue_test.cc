/*
 * Checks EffectValue, the storage behind one effect parameter, built from an EffectParamDesc. The
 * tests expect it to start from the declared initial numbers or from zeros, and to convert each
 * number to the parameter's storage (ints for Bool and Int, floats for the rest). Version must
 * grow only when the stored bits change. Writes must be clipped to the declared element count, and
 * setters whose shape does not fit the type must return false.
 */
#include "platform/gfx/effect/effectvalue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::gfx;

namespace
{
// Builds the description of a parameter named "P" of the given type; elements 0 is passed for a
// non-array, and hasInit follows whether init holds numbers, so an empty list means no initial
// value.
EffectParamDesc Decl(EffectParamType type, int elements = 0, std::vector<double> init = {})
{
    EffectParamDesc d;
    d.name = "P";
    d.type = type;
    d.elements = elements;
    d.shared = false;
    d.hasInit = !init.empty();
    d.init = init;
    d.file = 0;
    d.line = 1;
    return d;
}
}

TEST(EffectValue, StartsWithTheInitialValueOrZeros)
{
    EffectValue v(Decl(EffectParamType::Float4, 0, {1, 2, 3, 4}));
    EXPECT_EQ(std::vector<float>(v.Floats(), v.Floats() + 4), (std::vector<float>{1, 2, 3, 4}));
    // Three elements of a 4x4 give 3 * 16 = 48 floats, so index 47 is the last one, still zero
    // without an initial value.
    EffectValue m(Decl(EffectParamType::Float4x4, 3));
    EXPECT_EQ(m.Float(47), 0.0f);
    // A Bool is stored as an int: the initial 2.5 reads back as 1, and with no float storage
    // Floats() is null.
    EffectValue b(Decl(EffectParamType::Bool, 0, {2.5}));
    EXPECT_EQ(b.Ints()[0], 1);
    EXPECT_EQ(b.Floats(), nullptr);
}

TEST(EffectValue, ConvertsBetweenBoolIntAndFloat)
{
    struct Case
    {
        EffectParamType type;
        double set;
        double read;
    };
    // Each case sets one number with SetScalar and reads element 0 through Number: Bool keeps only
    // zero or nonzero, Int truncates toward zero, clamps 1e20 to the int maximum and turns NaN
    // into 0, and Float turns 1e300 into HUGE_VALF.
    const Case cases[] = {
        {EffectParamType::Bool, 0.0, 0.0},
        {EffectParamType::Bool, -3.0, 1.0},
        {EffectParamType::Int, 2.9, 2.0},
        {EffectParamType::Int, -2.9, -2.0},
        {EffectParamType::Int, 1e20, 2147483647.0},
        {EffectParamType::Int, NAN, 0.0},
        {EffectParamType::Float, 3.0, 3.0},
        {EffectParamType::Float, 1e300, double(HUGE_VALF)},
        {EffectParamType::Float4, 0.5, 0.5},
    };
    for (const auto& c : cases)
    {
        EffectValue v(Decl(c.type));
        ASSERT_TRUE(v.SetScalar(c.set));
        EXPECT_EQ(v.Number(0), c.read) << EffectParamTypeName(c.type) << " " << c.set;
    }
}

TEST(EffectValue, VersionMovesOnlyWhenBitsChange)
{
    EffectValue v(Decl(EffectParamType::Float4));
    const float a[4] = {1, 2, 3, 4};
    // The first set of 1, 2, 3, 4 differs from the zero start, so the version has to grow.
    const uint64_t start = v.Version();
    ASSERT_TRUE(v.SetVector(a));
    const uint64_t afterFirst = v.Version();
    EXPECT_GT(afterFirst, start);
    // The same four numbers again, as a vector or as four flat floats, must leave the version
    // alone; so must a scalar 1.0, which the test expects to leave y, z and w untouched because x
    // is already 1.
    v.SetVector(a);
    v.SetFlat(a, 4);
    EXPECT_EQ(v.Version(), afterFirst);
    v.SetScalar(1.0);
    EXPECT_EQ(v.Version(), afterFirst);
    v.SetScalar(9.0);
    EXPECT_GT(v.Version(), afterFirst);

    // a NaN set again is no change
    EffectValue n(Decl(EffectParamType::Float));
    // NaN compares unequal to itself, so only a comparison of bits can see the second NaN as the
    // same value.
    n.SetScalar(NAN);
    const uint64_t nan = n.Version();
    n.SetScalar(NAN);
    EXPECT_EQ(n.Version(), nan);
}

TEST(EffectValue, WritesOnlyWhatFits)
{
    // a float3 takes x, y, z of a vector; arrays take one vector per element
    EffectValue v3(Decl(EffectParamType::Float3, 2));
    const float vecs[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Three vectors for a two-element Float3 array: each element takes x, y, z and drops w, and
    // the third vector finds no element, giving 1, 2, 3, 5, 6, 7.
    ASSERT_TRUE(v3.SetVectors(vecs, 3));
    EXPECT_EQ(std::vector<float>(v3.Floats(), v3.Floats() + 6), (std::vector<float>{1, 2, 3, 5, 6, 7}));

    // flat numbers fill component after component, never past the end
    EffectValue f(Decl(EffectParamType::Float, 2));
    // Two floats take 1 and 2 of the twelve numbers; reading index 2, past both elements, gives 0.
    ASSERT_TRUE(f.SetFlat(vecs, 12));
    EXPECT_EQ(f.Float(1), 2.0f);
    EXPECT_EQ(f.Float(2), 0.0f);

    // a palette of two matrices given three, and matrices through pointers
    EffectValue palette(Decl(EffectParamType::Float4x4, 2));
    std::vector<float> three(48);
    for (size_t i = 0; i < three.size(); ++i)
    {
        three[i] = float(i);
    }
    // Three matrices for a palette of two: numbers 0 to 31 are stored and the third matrix is
    // dropped.
    ASSERT_TRUE(palette.SetMatrices(three.data(), 3));
    EXPECT_EQ(palette.Float(31), 31.0f);
    const float* ptrs[2] = {three.data() + 32, three.data()};
    // Each pointer gives one matrix: element 0 now starts at 32, the third matrix, and element 1
    // copies the first matrix, whose first number is 0.
    ASSERT_TRUE(palette.SetMatrixPointers(ptrs, 2));
    EXPECT_EQ(palette.Float(0), 32.0f);
    EXPECT_EQ(palette.Float(16), 0.0f);

    // ints and bools through flat arrays
    EffectValue ints(Decl(EffectParamType::Int, 2));
    const bool bools[2] = {true, false};
    // Bools are converted for an Int array, true becoming 1.
    ASSERT_TRUE(ints.SetFlatBools(bools, 2));
    EXPECT_EQ(ints.Ints()[0], 1);
}

TEST(EffectValue, RefusesValuesOfTheWrongKind)
{
    // A texture takes no numbers, a Float4 takes no matrix, texture or negative count, and a 4x4
    // takes no single vector, yet four vectors of four fill its sixteen numbers.
    const float m[16] = {};
    EffectValue tex(Decl(EffectParamType::Texture));
    EXPECT_FALSE(tex.SetScalar(1.0));
    EXPECT_FALSE(tex.SetVector(m));
    EXPECT_FALSE(tex.SetMatrix(m));
    EffectValue vec(Decl(EffectParamType::Float4));
    EXPECT_FALSE(vec.SetMatrix(m));
    EXPECT_FALSE(vec.SetTexture(nullptr));
    EXPECT_FALSE(vec.SetFlat(m, -1));
    EffectValue mat(Decl(EffectParamType::Float4x4));
    EXPECT_FALSE(mat.SetVector(m));
    EXPECT_TRUE(mat.SetVectors(m, 4));
}
