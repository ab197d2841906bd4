#!/usr/bin/env bash
# Runs the README's two commands (./scripts/play.sh without a display, then ./scripts/test.sh) in a
# clean Debian 12 root made from Debian's archive, so a package that only a developer's machine
# happens to have cannot hide a missing install step. Every package comes from the project's own
# scripts inside that root; only the bare root (debootstrap minbase) is cached, keyed by its date.
#
# Usage: scripts/fresh-check.sh [--in-place] [COMMAND ...]
#   --in-place  check this checkout as it is (CI's clean clone); by default a fresh clone of HEAD
#               is checked, so uncommitted changes and earlier builds play no part
#   COMMAND     further commands run in the same root after the README's two (as `bash -c`)
# Settings: ZV_FRESH_CACHE (default /var/cache/zentrovan-fresh), ZV_DEBIAN_MIRROR (default
# http://deb.debian.org/debian), ZV_FRESH_FALLBACK=host to run on the host when no root can be
# made (CI's behaviour); otherwise that is a failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
in_place=0
if [ "${1:-}" = --in-place ]; then
  in_place=1
  shift
fi
extra=("$@")
cache=${ZV_FRESH_CACHE:-/var/cache/zentrovan-fresh}
mirror=${ZV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${ZV_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
today=$(date -u +%Y%m%d)
base="$cache/bookworm-minbase-$today.tar.gz"

# The README's two commands as a player and a contributor type them. Without a display the game says
# so and plays its short headless demo on a temporary copy of the saves.
readme_commands=(
  './scripts/play.sh'
  './scripts/test.sh'
)

run_all() { # runs every command in the current directory, stopping at the first failure
  local c
  for c in "${readme_commands[@]}" "${extra[@]}"; do
    echo "== $c"
    env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$c"
  done
}

fallback() { # one line saying why, then the host (CI) or a failure (a developer's check)
  if [ "${ZV_FRESH_FALLBACK:-}" = host ]; then
    echo "fresh-check: no clean Debian 12 root ($1); running on this machine instead" >&2
    cd "$top"
    run_all
    exit 0
  fi
  echo "fresh-check: no clean Debian 12 root ($1)" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fallback "needs root to make and enter it"
command -v unshare >/dev/null || fallback "unshare is missing"
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null 2>&1 ||
    fallback "debootstrap cannot be installed"
fi

work=$(mktemp -d /var/tmp/zentrovan-fresh.XXXXXX)
# The root's mounts live in a private mount namespace and vanish with it, so removing the root
# never reaches through a bind mount into the host.
cleanup() { rm -rf --one-file-system "$work"; }
trap cleanup EXIT

mkdir -p "$cache"
if [ ! -s "$base" ]; then
  echo "fresh-check: making a Debian 12 minbase root from $mirror (cached as $base)"
  if ! debootstrap --variant=minbase bookworm "$work/new" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 5 "$work/debootstrap.log" >&2
    rm -rf --one-file-system "$work/new"
    fallback "debootstrap from $mirror failed"
  fi
  tar -C "$work/new" -czf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$work/new"
  find "$cache" -maxdepth 1 -name 'bookworm-minbase-*.tar.gz' ! -name "$(basename "$base")" -delete
fi
root="$work/root"
mkdir -p "$root"
tar -C "$root" -xzf "$base"

# The suites a Debian 12 installation lists, as the installer writes them.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

if [ "$in_place" -eq 1 ]; then
  src="$top"
else
  if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
    echo "fresh-check: checking the last commit; uncommitted changes play no part" >&2
  fi
  src="$work/clone"
  git clone -q --no-hardlinks "$top" "$src"
fi
# Downloaded packages are kept between runs (they are checked against the archive's signatures on
# every install); what gets installed is still decided by the project's scripts each time.
mkdir -p "$cache/apt-archives/partial"
# So is the compiler cache: a hit is only ever the same compiler on the same preprocessed source.
mkdir -p "$cache/ccache" "$root/var/cache/ccache"

{
  echo 'set -euo pipefail'
  echo 'cd /zentrovan'
  for c in "${readme_commands[@]}" "${extra[@]}"; do
    printf 'echo %q\nstart=$SECONDS\n%s\necho "-- $((SECONDS - start)) s"\n' "== $c" "$c"
  done
} >"$root/fresh-check-commands.sh"

echo "fresh-check: running the README's commands in a clean Debian 12 root (the clone at /zentrovan)"
export ZV_FRESH_SRC="$src" ZV_FRESH_ROOT="$root" ZV_FRESH_APT="$cache/apt-archives" ZV_FRESH_CCACHE="$cache/ccache"
unshare --mount --propagation private bash -euo pipefail -c '
  r=$ZV_FRESH_ROOT
  mount -t proc proc "$r/proc"
  mount --rbind /sys "$r/sys"
  mount --rbind /dev "$r/dev"
  mount -t tmpfs tmpfs "$r/tmp"
  mkdir -p "$r/zentrovan"
  mount --bind "$ZV_FRESH_SRC" "$r/zentrovan"
  mount --bind "$ZV_FRESH_APT" "$r/var/cache/apt/archives"
  mount --bind "$ZV_FRESH_CCACHE" "$r/var/cache/ccache"
  exec chroot "$r" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CCACHE_DIR=/var/cache/ccache \
    /bin/bash /fresh-check-commands.sh </dev/null
' || { echo "fresh-check: FAILED in the clean Debian 12 root" >&2; exit 1; }
echo "fresh-check: the README's commands pass in a clean Debian 12 root"
