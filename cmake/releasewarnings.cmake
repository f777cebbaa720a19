# ostrel_release_warnings(<target> [<source>...])
#
# gcc raises some warnings (maybe-uninitialized, array-bounds) only when it
# optimises, so a Debug build alone lets them break the Release build. This
# compiles the target's sources (or only those named) once more with the
# Release build's flags, warnings as errors, into objects nothing links: a
# Debug build fails on them as the Release build would.
function(ostrel_release_warnings t)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug"
          AND WERROR AND NOT ASAN AND NOT FUZZ))
    return()
  endif()
  if(NOT TARGET ${t})
    return()
  endif()
  set(srcs ${ARGN})
  if(NOT srcs)
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.cc$")
  endif()
  set(check releasewarnings_${t})
  add_library(${check} OBJECT ${srcs})
  # the target's own flags and those its libraries hand on
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS> NDEBUG)
  # after the Debug flags, so these win; no debug information is needed
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${t},COMPILE_OPTIONS> -O3 -g0 -Werror)
endfunction()
