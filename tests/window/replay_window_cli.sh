#!/usr/bin/env bash
# A window's play, recorded with --record (the bot's demo shots at the range, at the window's own frame
# times), replays headless to the same final state. Usage: replay_window_cli.sh LONGSHOT_BINARY
set -u
BIN="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
out="$(LONGSHOT_ASSETS= "$BIN" --demo --frames 100 --data-dir "$TMP/data" --record "$TMP/window.jsonl" \
  --dump-state "$TMP/played.json" 2>&1)" || { echo "FAIL: the window run failed: $out"; exit 1; }
grep -q 'longshot: window' <<<"$out" || { echo "SKIP: no window opened: $out"; exit 0; }
grep -q '"mouseDelta"' "$TMP/window.jsonl" || { echo "FAIL: the bot's look was not recorded"; exit 1; }
err="$(LONGSHOT_ASSETS= "$BIN" --input "$TMP/window.jsonl" --dump-state "$TMP/replayed.json" 2>&1 >/dev/null)" ||
  { echo "FAIL: the replay failed: $err"; exit 1; }
cmp -s "$TMP/played.json" "$TMP/replayed.json" || { echo "FAIL: the replay ended in another state"; exit 1; }
exit 0
