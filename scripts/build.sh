#!/usr/bin/env bash
# Configures (once) and builds a build directory: every target, or only the
# targets named after "--".
#   scripts/build.sh DIR [cmake options...] [-- TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
options=()
while [[ $# -gt 0 && "$1" != "--" ]]; do
    options+=("$1"); shift
done
[[ $# -gt 0 ]] && shift
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
if [[ ! -f "$dir/build.ninja" ]]; then
    launcher=()
    # ccache lets several checkouts of the project share their compiled objects.
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${options[@]}" >/dev/null
fi
# Checkouts in different folders hit the same cache entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR=1
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$dir" -j "$jobs" "${targets[@]}"
