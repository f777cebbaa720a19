//------------------------------------------------------------------------------
//  The sanitizer settings every test program links: in a build with the
//  address sanitizer, from either compiler, the driver stack's own
//  allocations kept for the process lifetime are no leak report of ours.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TEST_ADDRESS_SANITIZER 1
#endif

#if defined(TEST_ADDRESS_SANITIZER)
// the sanitizer's runtime answers an empty list unless a program gives one
extern "C" const char* __lsan_default_suppressions();
#endif

TEST(SanitizedMesa, TheDriversLeaksAreSuppressedInEverySanitizedBuild)
{
#if defined(TEST_ADDRESS_SANITIZER)
    const std::string suppressions = __lsan_default_suppressions();
    EXPECT_NE(std::string::npos, suppressions.find("leak:libgallium\n")) << suppressions;
    EXPECT_NE(std::string::npos, suppressions.find("leak:libEGL_mesa.so\n")) << suppressions;
#else
    GTEST_SKIP() << "no address sanitizer in this build";
#endif
}
