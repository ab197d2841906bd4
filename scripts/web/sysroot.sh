#!/usr/bin/env bash
# Builds the third-party libraries of the web build (SDL2, SDL2_mixer with WAV only, Bullet,
# mbed TLS, GoogleTest, stb) for WebAssembly from Debian's source packages, once: the result is
# kept outside the repository in a folder named after the source versions, so a new Debian
# revision builds a new one and an unchanged one is reused. Prints the sysroot's path.
# Usage: scripts/web/sysroot.sh            (ZV_WEB_CACHE, default /var/cache/zentrovan-web when
#                                          writable, else ${XDG_CACHE_HOME:-~/.cache}/zentrovan-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/web/common.sh
. "$here/common.sh"

sources=(libsdl2 libsdl2-mixer bullet mbedtls googletest)

# Source packages need a deb-src entry: one beside the machine's own Debian entries, with the same
# URIs and suites, so the sources match the binaries the machine installs.
ensure_source_list() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return; fi
  [ "$(id -u)" -eq 0 ] || {
    echo "web: Debian's source packages need a deb-src entry; as root this script adds one" >&2
    exit 1
  }
  local out=/etc/apt/sources.list.d/zentrovan-web-src.list
  : >"$out.part"
  local f line
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    while read -r line; do
      case "$line" in "deb "*debian*) echo "deb-src ${line#deb }" >>"$out.part" ;; esac
    done <"$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: the same stanza again with Types: deb-src, for Debian's own archives.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ && !/Types:[^\n]*deb-src/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out.part.sources"
  done
  if [ -s "$out.part.sources" ]; then
    mv "$out.part.sources" "${out%.list}.sources"
  fi
  rm -f "$out.part.sources"
  if [ -s "$out.part" ]; then mv "$out.part" "$out"; else rm -f "$out.part"; fi
  apt-get -o DPkg::Lock::Timeout=600 update -qq
}

ensure_source_list
key=""
for p in "${sources[@]}"; do
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ { print $2; exit }')
  [ -n "$v" ] || { echo "web: no source package $p" >&2; exit 1; }
  key+="$p-$v;"
done
key+="emscripten-$(dpkg-query -W -f='${Version}' emscripten);stb-$(dpkg-query -W -f='${Version}' libstb-dev)"
# The recipe below is part of the key too: a change to it builds afresh.
hash=$(printf '%s\n' "$key" | cat - "$0" | sha256sum | cut -c1-16)
root="$ZV_WEB_CACHE/sysroot-$hash"
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi

work=$(mktemp -d "$ZV_WEB_CACHE/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$ZV_WEB_CACHE/src"
jobs=${ZV_WEB_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
log="$work/build.log"
step() { # step NAME COMMAND...: runs a build step, its output in the log, shown on failure
  echo "web: building $1 for WebAssembly" >&2
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: sysroot build failed (log above)" >&2
    exit 1
  fi
}

unpack() { # unpack PACKAGE: Debian's source with Debian's patches, into $work/PACKAGE
  (cd "$ZV_WEB_CACHE/src" && apt-get source -qq --download-only "$1" >/dev/null 2>&1) || true
  local dsc
  dsc=$(ls "$ZV_WEB_CACHE/src/$1"_*.dsc | sort -V | tail -n 1)
  dpkg-source --no-check -x "$dsc" "$work/$1" >/dev/null
}

stage="$work/sysroot"
mkdir -p "$stage/include" "$stage/lib"
cmake_web() { # cmake_web SOURCE BUILD ARGS...
  local src=$1 bin=$2
  shift 2
  emcmake cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$bin" -j "$jobs" && cmake --install "$bin"
}

for p in "${sources[@]}"; do step "$p (unpack)" unpack "$p"; done

step "SDL2" cmake_web "$work/libsdl2" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
step "SDL2_mixer" cmake_web "$work/libsdl2-mixer" "$work/b-mixer" -DSDL2_DIR="$stage/lib/cmake/SDL2" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
step "Bullet" cmake_web "$work/bullet" "$work/b-bullet" -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF
step "mbed TLS" cmake_web "$work/mbedtls" "$work/b-mbedtls" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF \
  -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DMBEDTLS_FATAL_WARNINGS=OFF
step "GoogleTest" cmake_web "$work/googletest" "$work/b-gtest" -Dgtest_disable_pthreads=ON

# stb is header-only; Debian's libstb builds the implementations into one library, and so does this.
stb_lib() {
  cat >"$work/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
EOF
  mkdir -p "$stage/include/stb" &&
    cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
      "$stage/include/stb/" &&
    emcc -O2 -I"$stage/include/stb" -c "$work/stb.c" -o "$work/stb.o" && emar rcs "$stage/lib/libstb.a" "$work/stb.o"
}
step "stb" stb_lib
# Header-only libraries and the GL declarations the renderer's loader names, as Debian ships them.
step "headers" cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/GL/glcorearb.h "$stage/include/"
mkdir -p "$stage/include/GL" && mv "$stage/include/glcorearb.h" "$stage/include/GL/"
mkdir -p "$stage/include/KHR" && cp /usr/include/KHR/khrplatform.h "$stage/include/KHR/"

printf '%s\n' "$key" >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$root"
mv "$stage" "$root"
# Older sysroots are superseded by this one.
find "$ZV_WEB_CACHE" -maxdepth 1 -name 'sysroot-*' ! -name "sysroot-$hash" -exec rm -rf {} +
echo "$root"
