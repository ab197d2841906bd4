#!/usr/bin/env bash
# Installs the Debian packages Zentrovan needs. As root it installs them with apt-get; otherwise it
# prints the command to run.
# Usage: scripts/setup.sh [play|all|web]
#   play  what a player needs to build and run the game and the save tool
#   all   (default) also what the tests, benchmarks, sanitizer builds and fuzzers need
#   web   what the web build needs beside play's (its compiler, the tools that unpack Debian's
#         sources of its libraries, node to run it, Chromium to test it in)
set -euo pipefail
profile=${1:-all}

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libstb-dev fonts-dejavu-core
  nlohmann-json3-dev libmbedtls-dev libcli11-dev
)
case "$profile" in
  play) ;;
  all)
    packages+=(
      git ccache
      clang clang-format lld libclang-rt-14-dev
      libc6-dbg  # names the dynamic loader's frames, which the leak checks' suppressions match
      clang-16 libclang-rt-16-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth xdotool
    )
    ;;
  web)
    packages+=(emscripten nodejs dpkg-dev chromium)
    # npm comes with some Node.js packages (NodeSource's) and separately with Debian's.
    command -v npm >/dev/null || packages+=(npm)
    ;;
  *)
    echo "setup.sh: unknown profile '$profile' (play, all or web)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # A fresh machine's first minutes often hold the package lock (unattended upgrades): wait for it.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Zentrovan needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
