#!/usr/bin/env bash
# Builds and runs the game: a window where there is a display, otherwise a headless demo.
# Extra arguments go to the game (see `longshot --help`).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" release
exec "$ROOT/build/release/app/longshot" "$@"
