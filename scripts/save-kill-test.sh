#!/usr/bin/env bash
# kill -9 during saves: runs a loop that saves through the game's own save path (tests/cli/save_loop),
# kills it at a random moment (20 to 220 ms in), and checks the folder it leaves: the save must read,
# hold the last save that returned or the one in flight, and survive the game's start-up (which removes
# a stale temporary) without being kept aside as unreadable. Repeats KILLS times.
# Usage: scripts/save-kill-test.sh [KILLS] [BUILD_DIR]   (default 100, build/debug)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KILLS="${1:-100}"
BUILD="${2:-$ROOT/build/debug}"
LOOP="$BUILD/tests/cli/save_loop"
TOOL="$BUILD/app/longshot-save"
[ -x "$LOOP" ] && [ -x "$TOOL" ] || { echo "build $LOOP and $TOOL first (scripts/build.sh)"; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SAVE="$WORK/data/Saved GameData"
lost=0 unreadable=0 keptAside=0 stale=0 midWrite=0 saves=0

for ((i = 1; i <= KILLS; i++)); do
  "$LOOP" "$WORK/data" >"$WORK/out" 2>/dev/null &
  pid=$!
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.02 + r / 32767 * 0.2 }')"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  # The last balance whose save returned: the last whole line (the kill may cut the one after it).
  last="$(head -n "$(wc -l <"$WORK/out")" "$WORK/out" | tail -n 1)"
  saves=$((saves + ${last:-0}))
  [ -e "$SAVE.tmp" ] && midWrite=$((midWrite + 1))
  [ -e "$SAVE" ] || { [ -z "$last" ] && continue; lost=$((lost + 1)); echo "kill $i: no save after $last saves"; continue; }
  if ! "$TOOL" check "$SAVE" >/dev/null 2>&1; then
    unreadable=$((unreadable + 1)); echo "kill $i: the save does not read"; rm -f "$SAVE"; continue
  fi
  balance="$("$TOOL" dump "$SAVE" | awk -F'[:,]' '/"balance"/ { gsub(/ /, "", $2); print $2 }')"
  if [ -n "$last" ] && { [ "$balance" -lt "$last" ] || [ "$balance" -gt $((last + 1)) ]; }; then
    lost=$((lost + 1)); echo "kill $i: the save holds $balance after save $last returned"
  fi
  read -r started errors < <("$LOOP" "$WORK/data" start 2>/dev/null)
  [ "$started" = "$balance" ] && [ "$errors" = 0 ] || { lost=$((lost + 1)); echo "kill $i: start-up read $started ($errors errors), the save holds $balance"; }
  if compgen -G "$WORK/data/Saved GameData.unreadable*" >/dev/null; then
    keptAside=$((keptAside + 1)); echo "kill $i: start-up kept the save aside"; rm -f "$WORK/data/Saved GameData.unreadable"*
  fi
  [ -e "$SAVE.tmp" ] && { stale=$((stale + 1)); echo "kill $i: start-up left the temporary"; }
done

echo "kill -9 during saves: $KILLS kills after $saves saves in all; $midWrite left a temporary;" \
  "lost $lost, unreadable $unreadable, kept aside $keptAside, temporaries left by start-up $stale"
[ $((lost + unreadable + keptAside + stale)) -eq 0 ]
