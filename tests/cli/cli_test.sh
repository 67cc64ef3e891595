#!/usr/bin/env bash
# Command-line behaviour of the game binary: exit codes and one-line errors.
# Usage: cli_test.sh LONGSHOT_BINARY FIXTURE_DIR
set -u
BIN="$1"
FIX="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail=0

# expect CODE PATTERN ARGS...: runs the game headless, checks the exit code and that stderr matches.
expect() {
  local code="$1" pattern="$2"
  shift 2
  local err
  err="$(LONGSHOT_ASSETS="${ASSETS:-}" "$BIN" --headless --data-dir "$TMP/data" "$@" 2>&1 >/dev/null)"
  local rc=$?
  if [ "$rc" != "$code" ]; then
    echo "FAIL: $* exited $rc, expected $code ($err)"; fail=1; return
  fi
  if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$err"; then
    echo "FAIL: $* printed '$err', expected /$pattern/"; fail=1; return
  fi
  if [ "$code" != 0 ] && [ "$(wc -l <<<"$err")" -ne 1 ]; then
    echo "FAIL: $* printed more than one line: $err"; fail=1
  fi
}

ASSETS=""
expect 2 'unknown option "--nope"' --nope
expect 2 '--frames needs' --frames -3
expect 2 '--frames needs' --frames 2x
expect 2 '--dt needs' --dt 0
expect 2 '--seed needs' --seed abc
expect 2 '--scene needs a value' --scene
expect 2 '--width needs' --width 0
expect 1 "Scene 'Nowhere' couldn't be loaded" --scene Nowhere --frames 1
# The bot's flags: one driver at a time, a Campaign level only with the bot and only 1-30.
expect 2 '--autoplay and --input both drive' --autoplay --input "$TMP/none.jsonl"
expect 2 '--level is for --autoplay' --level 3
expect 2 '--level needs a Campaign level from 1 to 30' --autoplay --level 0
expect 2 '--level needs a Campaign level from 1 to 30' --autoplay --level 31
expect 1 'autoplay: the run ended before the play was won' --autoplay --scene Range --frames 30
expect 2 '--mode needs campaign, hunter or survival' --autoplay --mode duel
expect 2 '--mode is for --autoplay' --mode hunter
expect 2 '--level is for Campaign, not --mode survival' --autoplay --mode survival --level 2
expect 2 '--goal is for --mode hunter or survival' --autoplay --goal 2
expect 2 '--goal needs a number' --autoplay --mode hunter --goal 0
expect 0 '' --frames 3 --dump-state "$TMP/state.json"
grep -q '"objects"' "$TMP/state.json" || { echo "FAIL: no state dump written"; fail=1; }
expect 1 'cannot write' --frames 1 --dump-state "$TMP/missing/dir/state.json"
# Outputs that cannot be written are refused before the first frame, not after a long run.
mkdir -p "$TMP/outdir"
expect 1 '^longshot: --dump-state: cannot write .*: it is a folder$' --frames 100000000 --dump-state "$TMP/outdir"
expect 1 '^longshot: --screenshot: cannot write .*: no folder' --frames 100000000 --screenshot "$TMP/missing/shot.png"
expect 2 '--width needs a size in pixels from 1 to 8192' --width 16384 --screenshot "$TMP/shot.png"
expect 1 'outdir: the input script is not a regular file' --frames 3 --input "$TMP/outdir"
printf '{"frame": 1, "key": "Space", "down": true}\n\n{"frame": 2, "key": "Spacebar", "down": false}\n' >"$TMP/bad.jsonl"
expect 1 'bad.jsonl:3: unknown key "Spacebar"' --frames 3 --input "$TMP/bad.jsonl"
expect 1 'cannot open the input script' --frames 3 --input "$TMP/none.jsonl"
head -1 "$TMP/bad.jsonl" >"$TMP/good.jsonl"
expect 0 '' --frames 3 --input "$TMP/good.jsonl"

# A plain headless run plays the range demo to its end: every creature shot and killed.
out="$(LONGSHOT_ASSETS= "$BIN" --headless --data-dir "$TMP/data" 2>&1)"
grep -qE 'demo over: [0-9]+ shots, 3 of 3 creatures killed' <<<"$out" || { echo "FAIL: the demo did not kill all three: $out"; fail=1; }

# Record and replay: the demo's play (the bot's injected input) recorded, replayed headless from the
# recording alone to the same final state; a changed input is caught at the frame it changes the play.
expect 2 '^longshot: --record: cannot write .*: no folder' --record "$TMP/missing/rec.jsonl"
expect 2 '^longshot: --record: cannot write .*: it is a folder$' --record "$TMP/outdir"
LONGSHOT_ASSETS= "$BIN" --headless --data-dir "$TMP/rec" --record "$TMP/demo.jsonl" --dump-state "$TMP/played.json" >/dev/null 2>&1 ||
  { echo "FAIL: the recorded demo failed"; fail=1; }
expect 0 '' --input "$TMP/demo.jsonl" --dump-state "$TMP/replayed.json"
cmp -s "$TMP/played.json" "$TMP/replayed.json" || { echo "FAIL: the replay did not end in the recorded state"; fail=1; }
# The bot's first look turned elsewhere: the replay says where the play left the recording (the view
# turns on the frame after the look input).
first="$(grep -n '"mouseDelta"' "$TMP/demo.jsonl" | head -1)"
frame="$(sed -E 's/.*"frame":([0-9]+).*/\1/' <<<"${first#*:}")"
sed "${first%%:*}s/\"mouseDelta\":\[[^]]*\]/\"mouseDelta\":[300,0]/" "$TMP/demo.jsonl" >"$TMP/changed.jsonl"
expect 1 "^longshot: replay: the play diverged at frame ($frame|$((frame + 1))): " --input "$TMP/changed.jsonl"
sed -E '1s/"build":"[^"]*"/"build":"0000000000000000"/' "$TMP/changed.jsonl" >"$TMP/otherbuild.jsonl"
expect 1 'the recording was made by another build \(0000000000000000, this is [0-9a-f]{16}\)$' --input "$TMP/otherbuild.jsonl"
printf '{"recording": {"dt": 5}}\n' >"$TMP/badheader.jsonl"
expect 1 'badheader.jsonl:1: the recording header' --input "$TMP/badheader.jsonl"

# A broken scene is refused with its file, object path and field.
ASSETS="$FIX/core"
cp -r "$FIX/core" "$TMP/assets"
cat > "$TMP/assets/scenes/Alpha.json" <<'JSON'
{"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Transform"}]}]}]}
JSON
ASSETS="$TMP/assets"
expect 1 'scenes/Alpha.json: /A/B: ' --frames 1
# A scene without a creature has no demo to play: one line, and a failure.
echo '{"objects": [{"name": "A"}]}' > "$TMP/assets/scenes/Alpha.json"
expect 1 'no demo in scene "Alpha"' --demo
echo '{"objects": [' > "$TMP/assets/scenes/Alpha.json"
expect 1 'scenes/Alpha.json: bad JSON: parse error at line 2, column 1' --frames 1

"$BIN" --help | grep -q -- '--dump-state' || { echo "FAIL: --help lacks --dump-state"; fail=1; }
exit $fail
