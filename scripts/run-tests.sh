#!/usr/bin/env bash
# Builds every target and runs every test through ctest. PRESET=asan runs them under the sanitizers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRESET="${PRESET:-debug}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$PRESET"
cd "$ROOT"
ctest --preset "$PRESET" -j "$(nproc)" "$@"
