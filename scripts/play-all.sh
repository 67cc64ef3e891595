#!/usr/bin/env bash
# The bot plays every Campaign level, every Hunter objective and Survival to wave 10, each from the terms
# screen through the menus, headless, and prints a table: level, result, shots, hits, game time, real time.
# Each play starts from a save far into the Campaign (every level and mode unlocked).
#   scripts/play-all.sh [--docs] [LEVEL...]   --docs also writes the Campaign figures into docs/levels.md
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
LEVELS=("$@")
[ ${#LEVELS[@]} -gt 0 ] || LEVELS=($(seq 1 30))
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" debug >/dev/null
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# play NAME ARGS...: one headless bot run into $TMP/NAME.log.
play() {
  local name="$1"
  shift
  mkdir -p "$TMP/$name"
  echo '{"levelsUnlocked": 30}' | "$SAVE" write - "$TMP/$name/Saved GameData" >/dev/null
  "$BIN" --headless --autoplay --data-dir "$TMP/$name" "$@" >"$TMP/$name.log" 2>&1
  echo $? >"$TMP/$name.rc"
}

runs=()
for n in "${LEVELS[@]}"; do runs+=("level$n --level $n --dt $DT"); done
runs+=("hunter --mode hunter --dt $DT" "survival --mode survival --goal 10 --dt 0.016667")
for r in "${runs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 0.2; done
  # shellcheck disable=SC2086
  play $r &
done
wait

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
    survival) label="Survival ($(grep -c 'wave [0-9]* survived' "$log") waves)" ;;
  esac
  printf '| %s | %s | %s | %s | %s s | %s s |\n' "$label" "$result" "$shots" "$hits" "$game" "$real"
}

echo "| Level | Result | Shots | Hits | Game time | Real time |"
echo "|---|---|---|---|---|---|"
for n in "${LEVELS[@]}"; do row "level$n" "$n"; done | tee "$TMP/levels.table"
row hunter Hunter
row survival Survival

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
