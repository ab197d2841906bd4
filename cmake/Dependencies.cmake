# Every dependency is a Debian package installed by scripts/setup.sh; the web build takes the same
# libraries built for WebAssembly from Debian's sources (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(nlohmann_json 3 REQUIRED)
# mbed TLS's crypto library for the encrypted saves: small enough for the web build too, so one
# implementation serves every target. Debian's package ships no CMake or pkg-config files.
find_path(MBEDTLS_INCLUDE_DIR mbedtls/aes.h REQUIRED)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
add_library(MbedTLS::mbedcrypto UNKNOWN IMPORTED)
set_target_properties(MbedTLS::mbedcrypto PROPERTIES
  IMPORTED_LOCATION "${MBEDCRYPTO_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${MBEDTLS_INCLUDE_DIR}")
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
if(ZV_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ZV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
