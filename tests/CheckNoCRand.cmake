# Game code must draw from the platform's own generator (RAND_MAX 32767), never the C library's.
file(GLOB_RECURSE files ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp ${ROOT}/game/*.h
     ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h)
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "(^|[^A-Za-z0-9_.>])(std::)?s?rand[ \t]*\\(|(^|[^A-Za-z0-9_])RAND_MAX([^A-Za-z0-9_]|$)")
  foreach(l IN LISTS lines)
    string(APPEND bad "${f}: ${l}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "calls of the C library's rand/srand:\n${bad}")
endif()
