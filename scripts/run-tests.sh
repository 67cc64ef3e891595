#!/usr/bin/env bash
# Builds every target and runs every test through ctest. PRESET=asan runs them under the sanitizers.
# The default run then also runs the SDK-thread and ad-routing tests under ThreadSanitizer (preset tsan,
# which builds only those two test programs); LONGSHOT_TSAN=0 leaves that out.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRESET="${PRESET:-debug}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$PRESET"
cd "$ROOT"
status=0
# The window tests (label "window") draw with OpenGL into a real window: give them a virtual X server, so
# they run the same everywhere and no window pops up on a desktop. Without xvfb-run they skip themselves.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$PRESET" -j "$(nproc)" "$@" || status=$?
else
  ctest --preset "$PRESET" -j "$(nproc)" "$@" || status=$?
fi
if [ "$PRESET" = debug ] && [ "${LONGSHOT_TSAN:-1}" != 0 ]; then
  "$ROOT/scripts/build.sh" tsan && ctest --preset tsan -j 4 || status=1
fi
exit "$status"
