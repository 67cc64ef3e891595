#!/usr/bin/env bash
# Regenerates tests/fixtures/save/*.bin with Mono's binary formatter (needs mono-devel; a dev tool only,
# the tests read the committed files). The second build uses another assembly name for the library record.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="$HERE/../../tests/fixtures/save"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
mcs -nologo -out:"$WORK/Assembly-CSharp.exe" "$HERE/NrbfReference.cs"
mcs -nologo -out:"$WORK/SniperTools.Legacy.exe" "$HERE/NrbfReference.cs"
mono "$WORK/Assembly-CSharp.exe" "$OUT"
mono "$WORK/SniperTools.Legacy.exe" "$OUT"
ls -l "$OUT"
