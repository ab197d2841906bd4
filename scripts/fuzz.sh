#!/usr/bin/env bash
# Builds the fuzz preset (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every libFuzzer
# target for about a minute, as many at once as there are cores. A target fuzz/<name>.cpp is seeded with the folders listed, one per line,
# in fuzz/<name>.seeds, with the extra libFuzzer flags of fuzz/<name>.options (one a line). Fails on any crash, leak, out-of-memory, timeout or sanitizer report.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target name filter]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
./scripts/setup.sh all
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
out=build/fuzz/runs
mkdir -p "$out"

fuzz_one() { # runs one target for its time; the verdict goes to $out/<name>/verdict
  local target=$1 name=$2 corpus="$out/$2/corpus" seeds=() options=() dir flag
  mkdir -p "$corpus"
  if [ -f "fuzz/$name.seeds" ]; then
    while IFS= read -r dir; do [ -n "$dir" ] && seeds+=("$dir"); done <"fuzz/$name.seeds"
  fi
  if [ -f "fuzz/$name.options" ]; then
    while IFS= read -r flag; do [ -n "$flag" ] && options+=("$flag"); done <"fuzz/$name.options"
  fi
  # Every input is at most a few kilobytes, so any allocation near 64 MB is a reader trusting a length.
  if ! "$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 "${options[@]}" \
      -malloc_limit_mb=64 -artifact_prefix="$out/$name/" -print_final_stats=1 >"$out/$name/log" 2>&1 \
      || grep -qE "runtime error|ERROR: (Address|Leak|Undefined)Sanitizer" "$out/$name/log"; then
    echo failed >"$out/$name/verdict"
  else
    echo passed >"$out/$name/verdict"
  fi
}

# One target a core at a time: each keeps its full time, the run takes less of the day.
names=()
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  [[ -z "$filter" || "$name" == *"$filter"* ]] || continue
  names+=("$name")
  rm -f "$out/$name/verdict"
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  echo "== fuzz_$name for ${seconds}s"
  fuzz_one "$target" "$name" &
done
wait

failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$out/$name/verdict" 2>/dev/null)" != passed ]; then
    echo "fuzz_$name FAILED; see $out/$name/log" >&2
    tail -n 40 "$out/$name/log" >&2
    failed=1
  else
    echo "fuzz_$name: $(grep -E "^stat::number_of_executed_units" "$out/$name/log" || echo done)"
  fi
done
exit $failed
