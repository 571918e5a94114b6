#!/usr/bin/env bash
# Screenshots of every tab of the wizard window, of the printer choice, of
# the thumbnail browser and of the editor Pinselwerk with its dialogs under a
# virtual X display, with the start picture or the picture given (the browser
# shows its folder).
#   scripts/screenshots.sh [OUTDIR [PICTURE]]   (default: artifacts/screenshots)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/artifacts/screenshots}"
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
mkdir -p "$out"
TAPETRA_SCREENSHOTS="$out" xvfb-run -a -s "-screen 0 1280x900x24" "$root/build/release/src/app/tapetra" "$@"
ls "$out"
