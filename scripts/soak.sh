#!/usr/bin/env bash
# Soak: the bot plays Survival headless for MINUTES of game time (at 60 frames a second), restarting a lost
# play as a player would, and the game prints its resident memory when the first play is up and at the end
# and the frame-time percentiles (p50, p99, max; the frames that load a scene are counted apart), the same
# by the game thread's CPU time, and the slowest frames with what the engine says ran in them. The script
# also samples the resident memory every second: the first waves fill the pools, ragdolls and caches a play
# keeps, so growth is judged from the end of the first tenth of the run (the warm-up) to the end.
#   scripts/soak.sh MINUTES
# Environment: LONGSHOT (the binary; default build/debug/app/longshot).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${LONGSHOT:-$ROOT/build/debug/app/longshot}"
MINUTES="${1:?usage: scripts/soak.sh MINUTES}"
[[ "$MINUTES" =~ ^[0-9]+$ ]] && [ "$MINUTES" -gt 0 ] || { echo "soak.sh: MINUTES must be a whole number, 1 or more" >&2; exit 2; }
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" debug >/dev/null
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/data"
echo '{"levelsUnlocked": 30}' | "$(dirname "$BIN")/longshot-save" write - "$TMP/data/Saved GameData" >/dev/null
frames=$((MINUTES * 60 * 60))
"$BIN" --headless --autoplay --mode survival --goal 1000 --frames "$frames" --data-dir "$TMP/data" >"$TMP/soak.log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$TMP/rss"
  sleep 1
done
wait "$pid"
echo "soak: $MINUTES min of game time ($frames frames), $(nproc) cores"
grep -cE 'wave [0-9]+ survived' "$TMP/soak.log" | sed 's/^/waves survived: /'
grep -E '^autoplay: ' "$TMP/soak.log"
line="$(grep -E '^autoplay: frame time' "$TMP/soak.log")"
start="$(sed -E 's/.*memory ([0-9]+) KiB when.*/\1/' <<<"$line")"
end="$(sed -E 's/.*, ([0-9]+) KiB at the end.*/\1/' <<<"$line")"
[ -n "$start" ] && [ "$start" -gt 0 ] && awk -v s="$start" -v e="$end" 'BEGIN { printf "resident memory: %d KiB -> %d KiB (%+.1f%%)\n", s, e, (e - s) * 100 / s }'
if [ -s "$TMP/rss" ]; then
  awk '{ v[NR] = $1 } END {
    w = int(NR / 10) + 1; if (w > NR) w = NR
    printf "resident memory after the warm-up (sample %d of %d): %d KiB -> %d KiB at the end (%+.1f%%)\n",
      w, NR, v[w], v[NR], (v[NR] - v[w]) * 100 / v[w] }' "$TMP/rss"
fi
