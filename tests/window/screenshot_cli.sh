#!/usr/bin/env bash
# --screenshot from the command line: a headless run draws offscreen and writes a PNG; a file that cannot
# be written is one line and exit status 1. Usage: screenshot_cli.sh LONGSHOT_BINARY FIXTURE_DIR
set -u
BIN="$1"
FIX="$(cd "$2" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail=0
run() { LONGSHOT_ASSETS="$FIX/window" "$BIN" --headless --frames 3 --data-dir "$TMP/data" "$@"; }

if ! out="$(run --screenshot "$TMP/shot.png" 2>&1)"; then
  if grep -q "offscreen OpenGL" <<<"$out"; then echo "SKIP: no offscreen OpenGL here: $out"; exit 0; fi
  echo "FAIL: headless screenshot run failed: $out"; exit 1
fi
[ "$(head -c 8 "$TMP/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] \
  || { echo "FAIL: $TMP/shot.png is not a PNG"; fail=1; }

err="$(run --screenshot "$TMP/no/such/dir/shot.png" 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 1 ] || { echo "FAIL: unwritable screenshot exited $rc"; fail=1; }
grep -q "cannot write $TMP/no/such/dir/shot.png" <<<"$err" || { echo "FAIL: printed '$err'"; fail=1; }
[ "$(wc -l <<<"$err")" = 1 ] || { echo "FAIL: more than one line: $err"; fail=1; }
exit $fail
