# Warnings shared by every target of the project.
add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-unused-parameter)
if(ZV_WERROR)
  target_compile_options(zv_warnings INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports impossible overlaps inside std::string's own concatenation ("<" + name),
# a known false positive of its -Wrestrict that breaks the release build of correct code.
target_compile_options(zv_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# zv_layer(NAME DIR [EXCLUDE REGEX] DEPS...) builds one source layer as a static library from every
# .cpp under DIR (but those whose path matches EXCLUDE).
# Headers are included as "<layer>/<path>.h" from the repository root.
function(zv_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  set(ARGN ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE zv_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
