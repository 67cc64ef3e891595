#!/usr/bin/env bash
# The bot plays every Campaign level, every Hunter objective and Survival to wave 10, each from the terms
# screen through the menus, headless, and prints a table: level, result, shots, hits, game time, real time.
# Each play starts from a save far into the Campaign (every level and mode unlocked, the starting rifle);
# Survival is played twice: with the starting rifle as it is, and with its four damage upgrades bought
# (1750 of the 46,500 coins the thirty levels pay), as a player who has finished the Campaign would.
#   scripts/play-all.sh [--docs] [LEVEL|hunter|survival...]   the levels or modes named (default: all)
#   --docs also writes the Campaign figures into docs/levels.md
# Environment: LONGSHOT (the binary; default build/debug/app/longshot), DT (Campaign and Hunter frame time,
# default 0.05), JOBS (plays at once, default 3).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${LONGSHOT:-$ROOT/build/debug/app/longshot}"
SAVE="$(dirname "$BIN")/longshot-save"
DT="${DT:-0.05}"
JOBS="${JOBS:-3}"
DOCS=0
if [ "${1:-}" = "--docs" ]; then DOCS=1; shift; fi
LEVELS=()
MODES=()
for a in "$@"; do
  case "$a" in
    hunter | survival) MODES+=("$a") ;;
    *) LEVELS+=("$a") ;;
  esac
done
if [ $# = 0 ]; then
  LEVELS=($(seq 1 30))
  MODES=(hunter survival)
fi
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" debug >/dev/null
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# The saves the plays start from: far into the Campaign; and the same with rifle 0's damage upgraded.
echo '{"levelsUnlocked": 30}' >"$TMP/far.json"
python3 -c 'import json; print(json.dumps({"levelsUnlocked": 30, "carData": [
    {"GunId": 0, "Damageupgradecount": 4 if i == 0 else 0, "unlocked": i == 0} for i in range(5)]}))' \
  >"$TMP/upgraded.json"

# play NAME SAVE ARGS...: one headless bot run from $TMP/SAVE.json into $TMP/NAME.log.
play() {
  local name="$1" save="$2"
  shift 2
  mkdir -p "$TMP/$name"
  "$SAVE" write "$TMP/$save.json" "$TMP/$name/Saved GameData" >/dev/null
  "$BIN" --headless --autoplay --data-dir "$TMP/$name" "$@" >"$TMP/$name.log" 2>&1
  echo $? >"$TMP/$name.rc"
}

runs=()
for n in "${LEVELS[@]}"; do runs+=("level$n far --level $n --dt $DT"); done
for m in "${MODES[@]}"; do
  case "$m" in
    hunter) runs+=("hunter far --mode hunter --dt $DT") ;;
    # Survival's attackers come on between the bot's looks at a large frame time: the normal one.
    survival) runs+=("survival far --mode survival --goal 10 --dt 0.016667"
      "survival-upgraded upgraded --mode survival --goal 10 --dt 0.016667") ;;
  esac
done
for r in "${runs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 0.2; done
  # shellcheck disable=SC2086
  play $r &
done
wait

revives() { grep -c 'revived by a rewarded ad' "$1"; }

# row NAME LABEL: the table row of one run.
row() {
  local name="$1" label="$2" log="$TMP/$1.log" result
  local summary
  summary="$(grep -E '^autoplay: (won|not won);' "$log" | tail -1)"
  if [ "$(cat "$TMP/$name.rc")" = 0 ]; then
    result="won"
  else
    result="$(grep -E '^longshot: ' "$log" | tail -1 | sed 's/^longshot: autoplay: //; s/^longshot: //')"
    [ -n "$result" ] || result="not won"
  fi
  local shots hits game real
  shots="$(sed -E 's/.*; ([0-9]+) shots.*/\1/' <<<"$summary")"
  hits="$(sed -E 's/.* ([0-9]+) hits.*/\1/' <<<"$summary")"
  game="$(sed -E 's/.* ([0-9.]+) s of game time.*/\1/' <<<"$summary")"
  real="$(sed -E 's/.* ([0-9.]+) s real time.*/\1/' <<<"$summary")"
  case "$name" in
    hunter) label="Hunter ($(grep -c 'objective [0-9]* complete' "$log") objectives)" ;;
    survival) label="Survival ($(grep -c 'wave [0-9]* survived' "$log") waves, $(revives "$log") revives)" ;;
    survival-upgraded)
      label="Survival, damage upgraded ($(grep -c 'wave [0-9]* survived' "$log") waves, $(revives "$log") revives)" ;;
  esac
  printf '| %s | %s | %s | %s | %s s | %s s |\n' "$label" "$result" "$shots" "$hits" "$game" "$real"
}

echo "| Level | Result | Shots | Hits | Game time | Real time |"
echo "|---|---|---|---|---|---|"
for n in "${LEVELS[@]}"; do row "level$n" "$n"; done | tee "$TMP/levels.table"
for m in "${MODES[@]}"; do
  case "$m" in
    hunter) row hunter Hunter ;;
    survival) row survival Survival && row survival-upgraded Survival ;;
  esac
done

if [ "$DOCS" = 1 ]; then
  python3 - "$ROOT/docs/levels.md" "$TMP/levels.table" <<'PY'
import re, sys
doc, table = sys.argv[1], sys.argv[2]
rows = {}
for line in open(table):
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    rows[cells[0]] = (cells[1], cells[2], cells[4])
out = []
for line in open(doc):
    cells = line.rstrip('\n').split('|')
    # | Level | ... | Result | Shots | Game time |: the last three cells are the bot's.
    if len(cells) > 4 and cells[1].strip() in rows:
        result, shots, game = rows[cells[1].strip()]
        cells[-4:-1] = [' %s ' % result, ' %s ' % shots, ' %s ' % game]
        line = '|'.join(cells) + '\n'
    out.append(line)
open(doc, 'w').write(''.join(out))
PY
fi
