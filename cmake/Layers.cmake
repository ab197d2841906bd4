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

# zv_layer_includes(TARGET DIR [PUBLIC|PRIVATE]) lets TARGET include DIR's headers as "<dir>/<path>.h".
# Each layer gets a folder of its own holding one link to its sources, never the repository root:
# what a target can include is its own layer and the layers it links, so an include of a layer
# above fails to compile (cmake/CheckLayers.cmake reports it by name in the test suite).
function(zv_layer_includes target dir scope)
  set(root "${CMAKE_BINARY_DIR}/layers/${dir}")
  if(NOT IS_SYMLINK "${root}/${dir}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${root}/${dir}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# zv_layer(NAME DIR [EXCLUDE REGEX] DEPS...) builds one source layer as a static library from every
# .cpp under DIR (but those whose path matches EXCLUDE), linking DEPS (the layer below) publicly.
function(zv_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  set(ARGN ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    zv_layer_includes(${name} ${dir} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE zv_warnings)
  else()
    add_library(${name} INTERFACE)
    zv_layer_includes(${name} ${dir} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
