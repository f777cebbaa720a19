//------------------------------------------------------------------------------
//  Sanitizer settings of every test and benchmark program: an object linked
//  into each, since nothing calls it and an archive would leave it out.
//------------------------------------------------------------------------------

// The graphics driver stack that SDL loads for device checks (EGL, Mesa,
// LLVM) keeps allocations for the process lifetime. Those are not ours, so
// they are suppressed by library name. Library names are only known while
// the library stays mapped, so dlclose() is a no-op in sanitized builds.
// gcc says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(OSTREL_ADDRESS_SANITIZER)

extern "C" int dlclose(void*)
{
    return 0;
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

#endif
