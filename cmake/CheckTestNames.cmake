# Fails when a test file breaks the tests' one naming rule: tests mirror the source tree as
# tests/<layer>/<folder>/<Concept>_test.cpp (helpers: PascalCase .h/.cpp, in support/ or beside the
# tests that use them). Runs in the test suite; by hand: cmake -DZV_ROOT=<repository> -P cmake/CheckTestNames.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ZV_ROOT)
  message(FATAL_ERROR "CheckTestNames: pass -DZV_ROOT=<repository root>")
endif()

file(GLOB_RECURSE files RELATIVE "${ZV_ROOT}/tests" "${ZV_ROOT}/tests/*.cpp" "${ZV_ROOT}/tests/*.h")
set(problems)
foreach(file ${files})
  get_filename_component(name "${file}" NAME)
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*(_test)?\\.(cpp|h)$")
    list(APPEND problems "tests/${file}: name it <Concept>_test.cpp (PascalCase), helpers <Name>.h")
  elseif(name MATCHES "_test\\.cpp$" AND NOT file MATCHES "^(platform|core|tools|engine|play|game|arena|app)/")
    list(APPEND problems "tests/${file}: tests sit under tests/<layer>/<folder>/, as their sources do")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "Test file names:\n  ${listed}")
endif()
