#!/usr/bin/env bash
# Builds Zentrovan for the browser and serves it on this machine, or checks the web build.
# Usage: scripts/web.sh [--port N]   build, then serve on http://127.0.0.1:N/ (default 8080)
#        scripts/web.sh --check      build with the tests, run the test suites under node, then
#                                    play the served game in headless Chromium (CI's web check)
# Installs what it needs from Debian (scripts/setup.sh web) and builds the third-party libraries
# for WebAssembly from Debian's sources once (scripts/web/sysroot.sh keeps them outside the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8080
playwright_version=1.66.1
while [ $# -gt 0 ]; do
  case "$1" in
    --check) mode=check ;;
    --port) port=$2; shift ;;
    *) echo "web.sh: unknown argument '$1' (--check or --port N)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/setup.sh web
# shellcheck source=scripts/web/common.sh
. scripts/web/common.sh
sysroot=$(./scripts/web/sysroot.sh)
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
tests=OFF
[ "$mode" = check ] && tests=ON
cmake --preset web -DZV_WEB_SYSROOT="$sysroot" -DZV_BUILD_TESTS="$tests" >/dev/null
cmake --build --preset web -j "$jobs"
out=build/web/app

for f in zentrovan-web.wasm zentrovan-web.js zentrovan-web.data; do
  printf 'web: %-20s %6d KiB (%d KiB gzipped)\n' "$f" $(($(stat -c %s "$out/$f") / 1024)) \
    $(($(gzip -9c "$out/$f" | wc -c) / 1024))
done

if [ "$mode" = serve ]; then
  exec node scripts/web/serve.mjs "$out" "$port"
fi

ctest --preset web -j "$jobs" --timeout 600
# The browser is driven through playwright-core from npm (no browser download: Debian's Chromium).
check="$ZV_WEB_CACHE/browser-check"
if [ ! -f "$check/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$check"
  npm install --prefix "$check" --no-audit --no-fund --silent "playwright-core@$playwright_version"
fi
node scripts/web/browser-check.mjs "$out"
