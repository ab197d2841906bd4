# Settings shared by the web scripts (sourced, not run).
# ZV_WEB_CACHE: where the web sysroot and the browser test's packages are kept between runs.
if [ -z "${ZV_WEB_CACHE:-}" ]; then
  if mkdir -p /var/cache/zentrovan-web 2>/dev/null && [ -w /var/cache/zentrovan-web ]; then
    ZV_WEB_CACHE=/var/cache/zentrovan-web
  else
    ZV_WEB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/zentrovan-web
  fi
fi
mkdir -p "$ZV_WEB_CACHE"
export ZV_WEB_CACHE
# Debian's emscripten runs its JavaScript tools with the system's Node modules; Node 20's built-in
# fetch breaks the emitted loader, so it is turned off wherever emscripten output runs.
export NODE_PATH=/usr/share/nodejs
