# Fails when a tracked C++ source differs from what .clang-format makes of it, naming each file and
# the command that mends it. Runs in the test suite; by hand:
#   cmake -DZV_ROOT=<repository> -DZV_CLANG_FORMAT=<clang-format> -P cmake/CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ZV_ROOT OR NOT DEFINED ZV_CLANG_FORMAT)
  message(FATAL_ERROR "CheckFormat: pass -DZV_ROOT=<repository root> -DZV_CLANG_FORMAT=<clang-format>")
endif()

# The tracked files, so build folders and scratch files never count; a tree without git (an
# unpacked archive) checks every source under the layer folders instead.
execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY "${ZV_ROOT}" OUTPUT_VARIABLE tracked RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0)
  string(REPLACE "\n" ";" files "${tracked}")
else()
  file(GLOB_RECURSE files RELATIVE "${ZV_ROOT}" "${ZV_ROOT}/*.cpp" "${ZV_ROOT}/*.h")
  list(FILTER files EXCLUDE REGEX "^build/")
endif()
list(FILTER files EXCLUDE REGEX "^$")

set(problems)
# In batches, so the command line stays short on any system.
list(LENGTH files count)
set(batch_size 100)
set(first 0)
while(first LESS count)
  list(SUBLIST files ${first} ${batch_size} batch)
  execute_process(COMMAND "${ZV_CLANG_FORMAT}" --dry-run -Werror ${batch}
    WORKING_DIRECTORY "${ZV_ROOT}" RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error: code should be clang-formatted" lines "${report}")
    foreach(line ${lines})
      string(REGEX REPLACE ":[0-9]+:[0-9]+: error.*" "" file "${line}")
      list(APPEND problems "${file}")
    endforeach()
    if(NOT lines)
      list(APPEND problems "${report}")
    endif()
  endif()
  math(EXPR first "${first} + ${batch_size}")
endwhile()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(LENGTH problems bad)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${bad} file(s) differ from .clang-format; mend them with\n"
    "  ${ZV_CLANG_FORMAT} -i <file>...\n  ${listed}")
endif()
