# Shared compile settings and the one-library-per-folder helper.

add_library(qw_options INTERFACE)
target_compile_options(qw_options INTERFACE -Wall -Wextra)
if(QW_WERROR)
  target_compile_options(qw_options INTERFACE -Werror)
endif()
if(QW_SANITIZE)
  # glslang's static libraries carry no RTTI, so the vptr check cannot link.
  target_compile_options(qw_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qw_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# qw_folder_library(name folder ...deps): a static library of every .cpp below the folder,
# except main.cpp files, which belong to executables.
function(qw_folder_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC qw_options ${ARGN})
endfunction()

# Link a set of static libraries whole, so that the start-up registration objects
# (which nothing references by name) are never dropped by the linker.
function(qw_link_whole target)
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${ARGN})
endfunction()

if(QW_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets add the fuzzer's own main.
  target_compile_options(qw_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr)
  target_link_options(qw_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()
