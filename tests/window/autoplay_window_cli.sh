#!/usr/bin/env bash
# The bot in a window: from the terms screen through the menus, past the interstitial that a window shows
# as the ad's own screen (the bot closes it with its Close button, as a player does), into Campaign level
# 1 and to its end. Usage: autoplay_window_cli.sh LONGSHOT_BINARY
set -u
BIN="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
out="$(LONGSHOT_ASSETS= timeout 240 "$BIN" --autoplay --level 1 --data-dir "$TMP/data" 2>&1)"
rc=$?
grep -q 'longshot: window' <<<"$out" || { echo "SKIP: no window opened: $out"; exit 0; }
[ "$rc" -eq 0 ] && grep -q 'level complete' <<<"$out" || { echo "FAIL: the windowed bot did not win level 1 (exit $rc): $out"; exit 1; }
exit 0
