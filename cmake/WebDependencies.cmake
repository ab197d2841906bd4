# The web build's libraries: Debian's sources built for WebAssembly by scripts/web/sysroot.sh and
# imported here by full path, under the same target names as the native build's, so no target
# below differs by platform. (Emscripten's own ports of SDL and friends would try to download.)
set(ZV_WEB_SYSROOT "" CACHE PATH "The web sysroot made by scripts/web/sysroot.sh")
if(NOT EXISTS "${ZV_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "ZV_WEB_SYSROOT='${ZV_WEB_SYSROOT}' is no web sysroot; scripts/web.sh makes one")
endif()
set(sysroot "${ZV_WEB_SYSROOT}")
# Its headers are found as a system's are: a layer that includes a header-only library through a
# lower layer's header needs no link of its own, as on the desktop with /usr/include.
include_directories(SYSTEM "${sysroot}/include")

# zv_web_library(TARGET [LIBS name...] [INCLUDES dir...] [LINK flag...])
function(zv_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;INCLUDES;LINK")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib IN LISTS arg_LIBS)
    if(NOT EXISTS "${sysroot}/lib/lib${lib}.a")
      message(FATAL_ERROR "web sysroot lacks lib${lib}.a")
    endif()
    list(APPEND libs "${sysroot}/lib/lib${lib}.a")
  endforeach()
  set(includes "${sysroot}/include")
  foreach(dir IN LISTS arg_INCLUDES)
    list(APPEND includes "${sysroot}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_LINK_OPTIONS "${arg_LINK}")
endfunction()

zv_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
zv_web_library(PkgConfig::STB LIBS stb INCLUDES stb)
# SDL's browser code calls two of emscripten's JavaScript helpers that are kept only when asked for.
# (Named in a file: their names begin with '$', which no command line keeps intact.)
zv_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2
  LINK "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/WebSdlJsHelpers.json")
zv_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES SDL2)
# WebGL 2 is OpenGL ES 3.0; the renderer loads its entry points through SDL as on the desktop.
zv_web_library(OpenGL::OpenGL LINK "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
zv_web_library(OpenGL::EGL)
zv_web_library(nlohmann_json::nlohmann_json)
zv_web_library(CLI11::CLI11)
zv_web_library(MbedTLS::mbedcrypto LIBS mbedcrypto)
zv_web_library(Threads::Threads)
if(ZV_BUILD_TESTS)
  zv_web_library(GTest::gtest LIBS gtest)
  zv_web_library(GTest::gmock LIBS gmock)
endif()

# Everything is built for the same runtime: C++ exceptions on (the save readers throw), tail calls
# for the routines' symmetric transfer, a heap that grows.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call "SHELL:-s ALLOW_MEMORY_GROWTH=1")
