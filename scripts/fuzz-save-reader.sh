#!/usr/bin/env bash
# Builds the libFuzzer target for the save-file reader with clang and runs it.
# Usage: scripts/fuzz-save-reader.sh [SECONDS]   (default 60)
# The seed corpus is tests/fixtures/save; new inputs go to $FUZZ_BUILD_DIR/corpus, crashes to
# $FUZZ_BUILD_DIR/crash-*. Exits non-zero when the fuzzer finds a crash, leak, timeout or huge allocation.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_TO_RUN="${1:-60}"
OUT="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
CXX_FUZZ="${CXX_FUZZ:-clang++}"
BIN="$OUT/nrbf_reader_fuzz"
SOURCES=(
  "$ROOT/tests/fuzz/NrbfReaderFuzz.cpp"
  "$ROOT"/engine/serial/*.cpp
  "$ROOT/game/state/SaveFileCodec.cpp"
  "$ROOT/game/state/GameData.cpp"
)

mkdir -p "$OUT/corpus"
stale=0
[ -x "$BIN" ] || stale=1
for f in "${SOURCES[@]}" "$ROOT"/engine/serial/*.h "$ROOT"/game/state/*.h; do
  [ "$f" -nt "$BIN" ] && stale=1
done
if [ "$stale" -eq 1 ]; then
  FLAGS=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  objects=()
  pids=()
  for src in "${SOURCES[@]}"; do  # one compiler per source: the sanitizers make each one slow
    obj="$OUT/$(basename "$src" .cpp).o"
    objects+=("$obj")
    "$CXX_FUZZ" "${FLAGS[@]}" -I"$ROOT" -c "$src" -o "$obj" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  "$CXX_FUZZ" "${FLAGS[@]}" "${objects[@]}" -o "$BIN"
fi

# A 64 MB cap on any single allocation: the reader must never allocate far beyond its input.
exec "$BIN" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=64 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$OUT/" "$OUT/corpus" "$ROOT/tests/fixtures/save"
