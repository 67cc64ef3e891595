#!/usr/bin/env bash
# Builds one libFuzzer target with clang (address and undefined-behaviour sanitizers) and runs it.
# Usage: scripts/fuzz.sh TARGET MINUTES [JOBS]
#   TARGET   save_reader, scene, input_script, nav_cache, wav, ogg or font
#   MINUTES  how long to fuzz (a decimal is fine: 0.5 is thirty seconds)
#   JOBS     fuzzers run side by side on one shared corpus (default 1)
# The clang tree lives in $FUZZ_BUILD_DIR (default build/fuzz), new inputs in its corpus/TARGET, findings
# in its TARGET-crash-* (and leak-, timeout-, oom-) files. Prints the executions and the result, and exits
# non-zero when a fuzzer finds a crash, leak, timeout or huge allocation.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TARGET="${1:?usage: scripts/fuzz.sh TARGET MINUTES [JOBS]}"
MINUTES="${2:-1}"
JOBS="${3:-1}"
OUT="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
CXX_FUZZ="${CXX_FUZZ:-clang++}"
SECONDS_TO_RUN="$(awk -v m="$MINUTES" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')"

# Per target: its seeds and limits. A 64 MB cap on one allocation catches a reader that trusts a length.
SEEDS=()
OPTS=(-malloc_limit_mb=64)
case "$TARGET" in
  save_reader) SEEDS=("$ROOT/tests/fixtures/save"); OPTS+=(-max_len=16384) ;;
  # Seeds: every JSON file of assets/ (below). A shipped scene bakes its navigation mesh on load, which
  # takes seconds under the sanitizers and much longer on a loaded machine.
  scene) OPTS+=(-max_len=65536); : "${FUZZ_TIMEOUT:=300}" ;;
  input_script) SEEDS=("$ROOT/tests/fuzz/seeds/input_script"); OPTS+=(-max_len=4096) ;;
  nav_cache) SEEDS=("$OUT/seeds/nav_cache"); export NAV_SEED_DIR="$OUT/seeds/nav_cache"; OPTS+=(-max_len=65536) ;;
  wav) SEEDS=("$ROOT/tests/fixtures/audio"); OPTS+=(-max_len=8192) ;;
  ogg) SEEDS=("$ROOT/tests/fixtures/audio"); OPTS+=(-max_len=16384) ;;
  font) SEEDS=("$ROOT/tests/fixtures/fonts"); OPTS+=(-max_len=16384) ;;
  *) echo "fuzz.sh: unknown target \"$TARGET\"" >&2; exit 2 ;;
esac
mkdir -p "$OUT/corpus/$TARGET"
if [ "$TARGET" = scene ]; then
  mkdir -p "$OUT/seeds/scene"
  find "$ROOT/assets" -name '*.json' | while read -r f; do
    cp "$f" "$OUT/seeds/scene/$(echo "${f#"$ROOT"/assets/}" | tr / _)"
  done
  SEEDS=("$OUT/seeds/scene")
fi

# One build at a time: the targets of a test run share the tree.
exec 9>"$OUT/build.lock"
flock 9
if [ ! -f "$OUT/tree/build.ninja" ]; then
  SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S "$ROOT" -B "$OUT/tree" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_COMPILER="$CXX_FUZZ" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=fuzzer-no-link $SAN" -DCMAKE_EXE_LINKER_FLAGS="$SAN" \
    -DLONGSHOT_FUZZ=ON -DLONGSHOT_BUILD_BENCH=OFF >"$OUT/configure.log" 2>&1 ||
    { cat "$OUT/configure.log"; exit 1; }
fi
# The sanitizers make each compiler slow and large: at most 8 at once.
cmake --build "$OUT/tree" --target "fuzz_$TARGET" -j "${FUZZ_BUILD_JOBS:-8}" >"$OUT/build-$TARGET.log" 2>&1 ||
  { tail -50 "$OUT/build-$TARGET.log"; exit 1; }
flock -u 9

BIN="$OUT/tree/tests/fuzz/fuzz_$TARGET"
# A unit taking a minute is a hang: on a machine shared with other builds a few seconds is not.
run_one() {  # run_one LOG
  "$BIN" -max_total_time="$SECONDS_TO_RUN" -timeout="${FUZZ_TIMEOUT:-60}" -rss_limit_mb=2048 "${OPTS[@]}" -print_final_stats=1 \
    -artifact_prefix="$OUT/$TARGET-" "$OUT/corpus/$TARGET" "${SEEDS[@]}" >"$1" 2>&1
}
status=0
pids=()
for ((i = 1; i <= JOBS; i++)); do
  run_one "$OUT/$TARGET-$i.log" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

executions=0
for ((i = 1; i <= JOBS; i++)); do
  n="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$OUT/$TARGET-$i.log" | awk '{ print $2 }' | tail -1)"
  executions=$((executions + ${n:-0}))
done
if [ "$status" -ne 0 ]; then
  for ((i = 1; i <= JOBS; i++)); do grep -B2 -A30 -E '^==[0-9]+==|SUMMARY|runtime error' "$OUT/$TARGET-$i.log" | head -80 || true; done
  echo "fuzz $TARGET: FINDING after $executions executions in $SECONDS_TO_RUN s x $JOBS jobs (logs: $OUT/$TARGET-*.log)"
  exit 1
fi
echo "fuzz $TARGET: $executions executions in $SECONDS_TO_RUN s x $JOBS jobs, no finding"
