/*
 * Checks that two vector3 values are near each other using vector3::IsEqual with a tolerance that
 * defaults to 1e-4. It returns a gtest AssertionResult whose failure message prints both vectors'
 * x, y and z, so EXPECT_TRUE shows the mismatch.
 */
#ifndef TESTS_SUPPORT_VECTORNEAR_H
#define TESTS_SUPPORT_VECTORNEAR_H
//------------------------------------------------------------------------------
//  A vector comparison with a tolerance that prints both vectors when it
//  fails: EXPECT_TRUE(vectornear::Near(expected, actual)).
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

#include <gtest/gtest.h>

namespace vectornear
{
inline ::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-4f)
{
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
}
#endif
