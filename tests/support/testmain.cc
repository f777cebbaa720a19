//------------------------------------------------------------------------------
//  main() of every test program: installs the isolated home first.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

namespace testenv
{
void RegisterEnvironment();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // death tests re-run the program; "threadsafe" keeps them reliable when
    // later engine code starts threads
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testenv::RegisterEnvironment();
    return RUN_ALL_TESTS();
}
