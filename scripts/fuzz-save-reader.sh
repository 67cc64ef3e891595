#!/usr/bin/env bash
# The save-file reader's fuzzer, as before: scripts/fuzz-save-reader.sh [SECONDS] (default 60).
# Every target, this one included, runs through scripts/fuzz.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$ROOT/scripts/fuzz.sh" save_reader "$(awk -v s="${1:-60}" 'BEGIN { print s / 60 }')" 1
