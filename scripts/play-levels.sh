#!/usr/bin/env bash
# Plays the given Campaign levels with the bot, headless, from a save that unlocks them all, and prints a
# table: level, result, shots, hits, kills, game time, real time. Three runs at a time.
# Usage: scripts/play-levels.sh [LEVEL...]   (default: 1 to 30); BUILD, DT, JOBS, TIMEOUT override.
set -u
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/debug}"
BIN="$BUILD/app/longshot"
SAVE="$BUILD/app/longshot-save"
DT="${DT:-0.05}"
JOBS="${JOBS:-3}"
TIMEOUT="${TIMEOUT:-300}"
[ -x "$BIN" ] && [ -x "$SAVE" ] || { echo "play-levels: build first ($BIN)" >&2; exit 2; }
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=($(seq 1 30))
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

one() {
  local n="$1" dir="$TMP/$1"
  mkdir -p "$dir/data"
  echo '{"levelsUnlocked": 30}' | "$SAVE" write - "$dir/data/Saved GameData" >/dev/null
  local start end
  start=$(date +%s.%N)
  timeout "$TIMEOUT" "$BIN" --headless --autoplay --dt "$DT" --level "$n" --data-dir "$dir/data" \
    >"$dir/out" 2>&1
  echo $? >"$dir/rc"
  end=$(date +%s.%N)
  echo "$start $end" >"$dir/time"
}
export -f one
export TMP BIN SAVE DT TIMEOUT
printf '%s\n' "${levels[@]}" | xargs -P "$JOBS" -I{} bash -c 'one {}'

printf '%-6s %-8s %6s %5s %6s %10s %10s\n' level result shots hits kills game_s real_s
won=0
for n in "${levels[@]}"; do
  d="$TMP/$n"
  summary="$(grep -E '^autoplay: (won|not won);' "$d/out" | tail -1)"
  result=$([ "$(cat "$d/rc")" = 0 ] && echo won || echo lost)
  [ "$result" = won ] && won=$((won + 1))
  shots=$(sed -nE 's/.* ([0-9]+) shots.*/\1/p' <<<"$summary")
  hits=$(sed -nE 's/.* ([0-9]+) hits.*/\1/p' <<<"$summary")
  kills=$(sed -nE 's/.* ([0-9]+) kills.*/\1/p' <<<"$summary")
  game=$(sed -nE "s/.* ([0-9.]+) s of game time.*/\1/p" <<<"$summary")
  read -r s e <"$d/time"
  printf '%-6s %-8s %6s %5s %6s %10s %10.1f\n' "$n" "$result" "${shots:--}" "${hits:--}" "${kills:--}" \
    "${game:--}" "$(echo "$e - $s" | bc)"
  [ -n "${VERBOSE:-}" ] && grep -vE 'Banner|Interstitial|Rewarded|App open' "$d/out" | sed 's/^/    /'
done
echo "won $won of ${#levels[@]}"
