#!/usr/bin/env bash
# End-to-end checks of longshot-save: dump/write round trips against the formatter's files, defaults for
# left-out fields, and one line on stderr with exit 1 for every bad file or bad JSON.
set -uo pipefail
TOOL="$1"
FIXTURES="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_refusal NAME EXPECTED_TEXT COMMAND...: exit 1, exactly one line on stderr containing the text.
expect_refusal() {
    local name="$1" text="$2"
    shift 2
    "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
    local rc=$?
    [ "$rc" -eq 1 ] || fail "$name: exit $rc, expected 1"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$WORK/err")"
    grep -qF -- "$text" "$WORK/err" || fail "$name: stderr lacks '$text': $(cat "$WORK/err")"
    [ -s "$WORK/out" ] && fail "$name: printed to stdout"
}

# dump then write gives the formatter's bytes back; a file from another library comes back in ours.
for pair in default:default changed:changed other-library:changed; do
    from="${pair%%:*}" to="${pair##*:}"
    "$TOOL" dump "$FIXTURES/gamedata-$from.bin" >"$WORK/$from.json" || fail "dump $from"
    "$TOOL" write "$WORK/$from.json" "$WORK/$from.bin" || fail "write $from"
    cmp -s "$WORK/$from.bin" "$FIXTURES/gamedata-$to.bin" || fail "dump+write of $from differs from $to"
done
"$TOOL" check "$FIXTURES/gamedata-default.bin" | grep -qF "nothing to repair" || fail "check of a sound save"
"$TOOL" check "$FIXTURES/gamedata-changed.bin" >/dev/null || fail "check of a readable save out of range"

# A save out of range (levelsUnlocked 99, which `write` refuses) is readable; check lists the repair and
# --repair writes it, keeping the original beside it.
python3 - "$FIXTURES/gamedata-default.bin" "$WORK/range.bin" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
i = b.index(bytes([100, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]))  # balance 100, Diamonds 1, levelsUnlocked 1
open(sys.argv[2], "wb").write(b[:i + 8] + bytes([99, 0, 0, 0]) + b[i + 12:])
PY
cp "$WORK/range.bin" "$WORK/range-original.bin"
"$TOOL" check "$WORK/range.bin" >"$WORK/out" || fail "check of a save out of range"
grep -qF "the game would repair 1 value" "$WORK/out" && grep -qF "levelsUnlocked: 99 -> 30" "$WORK/out" ||
    fail "check does not report the repair: $(cat "$WORK/out")"
cmp -s "$WORK/range.bin" "$WORK/range-original.bin" || fail "check without --repair changed the file"
"$TOOL" check --repair "$WORK/range.bin" | grep -qF "kept as $WORK/range.bin.before-repair" ||
    fail "check --repair does not say where the original is"
cmp -s "$WORK/range.bin.before-repair" "$WORK/range-original.bin" || fail "the kept original differs"
"$TOOL" dump "$WORK/range.bin" | grep -qF '"levelsUnlocked": 30' || fail "the repaired save is not repaired"
"$TOOL" check --frobnicate "$WORK/range.bin" 2>/dev/null
[ $? -eq 2 ] || fail "check with an unknown flag should exit 2"

# Left-out fields take a new record's values.
echo '{"balance": 5000, "carData": [{}, {"unlocked": true}, {}, {}, {}]}' | "$TOOL" write - "$WORK/partial.bin" ||
    fail "partial write"
"$TOOL" dump "$WORK/partial.bin" >"$WORK/partial.json"
python3 - "$WORK/partial.json" <<'PY' || fail "partial record has wrong values"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["balance"] == 5000 and d["Diamonds"] == 1 and d["levelsUnlocked"] == 1 and d["maxZoomupgrade"] == 3
assert [g["unlocked"] for g in d["carData"]] == [True, True, False, False, False]
PY

printf 'garbage' >"$WORK/garbage.bin"
head -c 500 "$FIXTURES/gamedata-changed.bin" >"$WORK/truncated.bin"
expect_refusal "dump of garbage" "not a readable save" "$TOOL" dump "$WORK/garbage.bin"
expect_refusal "dump of a truncated save" "truncated" "$TOOL" dump "$WORK/truncated.bin"
expect_refusal "check of another class" "not a GameData" "$TOOL" check "$FIXTURES/graph.bin"
expect_refusal "dump of a missing file" "No such file" "$TOOL" dump "$WORK/missing.bin"
expect_refusal "dump of a folder" "Is a directory" "$TOOL" dump "$WORK"
mkfifo "$WORK/fifo.bin"  # a plain open would wait for a writer forever
expect_refusal "dump of a FIFO" "not a regular file" timeout 10 "$TOOL" dump "$WORK/fifo.bin"

printf '{"balance": 1' >"$WORK/broken.json"
printf '{"Balance": 1}' >"$WORK/unknown.json"
printf '{"carData": [{}, {}]}' >"$WORK/short.json"
printf '{"balance": -1}' >"$WORK/negative.json"
printf '{"balance": 1e3}' >"$WORK/float.json"
for case in broken:"parse error" unknown:"Balance: unknown field" short:"carData: expected an array of 5" \
    negative:"balance: must be between 0" float:"balance: expected a whole number"; do
    name="${case%%:*}" text="${case#*:}"
    expect_refusal "write of $name JSON" "$text" "$TOOL" write "$WORK/$name.json" "$WORK/$name.bin"
    [ -e "$WORK/$name.bin" ] && fail "write of $name JSON created the save"
done
expect_refusal "write into a missing folder" "no such folder" "$TOOL" write "$WORK/default.json" "$WORK/no/such.bin"

"$TOOL" frobnicate 2>/dev/null
[ $? -eq 2 ] || fail "unknown command should exit 2"
"$TOOL" --help | grep -q "left out take the values of a new record" || fail "--help lacks the defaults rule"

[ "$failures" -eq 0 ] && echo "longshot-save: all checks passed"
exit $((failures > 0))
