# Object-file name check, run by ctest:
#   cmake -DROOT=<src> -P checkobjectnames.cmake
# Object files are ".o2" everywhere: code, tests, tools and data. A quoted
# file name whose extension is one letter and one digit is an object file's
# name, so any such extension other than ".o2" is printed as
# "file:line: ..." and the check fails.
set(dirs code tests tools bench data)
set(globs)
foreach(dir ${dirs})
  foreach(ext h cc tcl xml txt cmake sql)
    list(APPEND globs ${ROOT}/${dir}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE files ${globs})

set(failures 0)
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "\\.[A-Za-z][0-9][\"']")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[\"'][^\"' ]*\\.[A-Za-z][0-9][\"']" names "${line}")
    foreach(name IN LISTS names)
      if(NOT name MATCHES "\\.o2[\"']$")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        message("${rel}: object file ${name} is not named .o2")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} object file names with another extension than .o2")
endif()
