#!/usr/bin/env bash
# Builds every target and runs every test through ctest. PRESET=asan runs them under the sanitizers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRESET="${PRESET:-debug}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$PRESET"
cd "$ROOT"
# The window tests (label "window") draw with OpenGL into a real window: give them a virtual X server, so
# they run the same everywhere and no window pops up on a desktop. Without xvfb-run they skip themselves.
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$PRESET" -j "$(nproc)" "$@"
fi
ctest --preset "$PRESET" -j "$(nproc)" "$@"
