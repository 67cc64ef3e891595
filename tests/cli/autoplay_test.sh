#!/usr/bin/env bash
# The bot plays from the terms screen through the menus into the game, headless at a large frame time:
# Campaign levels 1, 15 and 30, Hunter's first objective, Survival's first two waves. It exits 0 only when it won
# what it was asked. Usage: autoplay_test.sh LONGSHOT_BINARY LONGSHOT_SAVE_BINARY
set -u
BIN="$1"
SAVE="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail=0

# A player far into the Campaign: every level and both other modes unlocked.
progressed() {
  mkdir -p "$TMP/$1"
  echo '{"levelsUnlocked": 30}' | "$SAVE" write - "$TMP/$1/Saved GameData" >/dev/null
}

# play NAME EXPECTED_LINE ARGS...: one bot run, which must exit 0 and print the line.
play() {
  local name="$1" line="$2"
  shift 2
  progressed "$name"
  local out
  out="$(LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --autoplay --dt 0.05 --data-dir "$TMP/$name" "$@" 2>&1)"
  local rc=$?
  if [ "$rc" != 0 ] || ! grep -q -- "$line" <<<"$out"; then
    echo "FAIL: $name exited $rc without '$line':"
    grep -vE 'Banner|Interstitial|Rewarded|App open' <<<"$out" | tail -8
    fail=1
  fi
  grep -qE '^autoplay: (won|not won); [0-9]+ shots, [0-9]+ hits' <<<"$out" || { echo "FAIL: $name: no summary"; fail=1; }
}

play level1 'level 1 started' --level 1
play level15 'level complete' --level 15
play level30 'level complete' --level 30
play hunter 'objective 1 complete' --mode hunter --goal 1
# Survival's attackers come on between the bot's looks: its second wave is played at the normal frame time.
play survival 'wave 2 survived' --mode survival --goal 2 --dt 0.016667

# A bot play recorded from the terms screen on replays headless from its recording to the same state.
progressed recorded
LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --autoplay --dt 0.05 --level 1 --data-dir "$TMP/recorded" \
  --record "$TMP/bot.jsonl" --dump-state "$TMP/played.json" >/dev/null 2>&1 || { echo "FAIL: the recorded play failed"; fail=1; }
err="$(LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --input "$TMP/bot.jsonl" --dump-state "$TMP/replayed.json" 2>&1 >/dev/null)" ||
  { echo "FAIL: the bot's replay failed: $err"; fail=1; }
cmp -s "$TMP/played.json" "$TMP/replayed.json" || { echo "FAIL: the bot's replay ended in another state"; fail=1; }

# At a large frame time (0.2 s) Survival's attackers reach the stand in wave 3 and kill the player: the bot presses
# Revive, watches the rewarded ad to its end and plays on. The play, revive and all, replays from its
# recording to the same state (a headless ad lasts frames, not real seconds).
progressed revive
out="$(LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --autoplay --mode survival --goal 3 --dt 0.2 \
  --data-dir "$TMP/revive" --record "$TMP/revive.jsonl" --dump-state "$TMP/revive-played.json" 2>&1)"
rc=$?
if [ "$rc" != 0 ] || ! grep -q 'revived by a rewarded ad' <<<"$out" || ! grep -q 'wave 3 survived' <<<"$out" ||
  ! grep -qE '^autoplay: won; .* 1 won, [1-9][0-9]* revives,' <<<"$out"; then
  echo "FAIL: the Survival play with a revive exited $rc (it must die in wave 3, revive and win):"
  grep -E 'wave|revive|dead|^autoplay|^longshot' <<<"$out" | tail -8
  fail=1
fi
err="$(LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --input "$TMP/revive.jsonl" --dump-state "$TMP/revive-replayed.json" 2>&1 >/dev/null)" ||
  { echo "FAIL: the replay of the play with a revive failed: $err"; fail=1; }
cmp -s "$TMP/revive-played.json" "$TMP/revive-replayed.json" ||
  { echo "FAIL: the replay of the play with a revive ended in another state"; fail=1; }

# Offline no rewarded ad can be had: the same death loses the play, with a line saying why.
progressed offline
err="$(LONGSHOT_ASSETS= timeout 120 "$BIN" --headless --autoplay --mode survival --goal 3 --dt 0.2 --offline \
  --data-dir "$TMP/offline" 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 1 ] && grep -qx 'longshot: autoplay: the player died in wave 3 and no rewarded ad could be had for a revive' <<<"$err" ||
  { echo "FAIL: an offline death exited $rc: $err"; fail=1; }

# A policy by kind that names no kind or no policy is refused with one line.
for bad in 'rewarded=skip' 'banner=watch' 'close,'; do
  err="$("$BIN" --headless --autoplay --ad-policy "$bad" 2>&1 >/dev/null)"
  rc=$?
  [ "$rc" = 2 ] && [ "$(wc -l <<<"$err")" = 1 ] && grep -q "^longshot: --ad-policy needs .*not \"$bad\"" <<<"$err" ||
    { echo "FAIL: --ad-policy $bad exited $rc: $err"; fail=1; }
done

# A level the save has not unlocked is not reached: one line, status 1.
mkdir -p "$TMP/fresh"
err="$(LONGSHOT_ASSETS= timeout 60 "$BIN" --headless --autoplay --dt 0.05 --level 3 --data-dir "$TMP/fresh" 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 1 ] && grep -qx 'longshot: autoplay: Campaign level 3 is locked on the level list' <<<"$err" ||
  { echo "FAIL: a locked level exited $rc: $err"; fail=1; }
exit $fail
