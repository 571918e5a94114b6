#!/usr/bin/env bash
# Builds the libFuzzer targets of the own picture readers in build/fuzz (clang,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each one for the given
# number of seconds on its corpus (default 10).
#   scripts/fuzz.sh [seconds]
# Exits non-zero when a target crashes; the input that did it is kept in
# build/fuzz/artifacts/ and the target's output in build/fuzz/fuzz_NAME.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-10}"
dir="$root/build/fuzz"

if [[ ! -f "$dir/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAPETRA_FUZZ=ON -DTAPETRA_GUI=OFF >/dev/null
fi
cmake --build "$dir" --target fuzzers -j 2 >/dev/null

status=0
mkdir -p "$dir/artifacts"
for name in bmp pcx tga iff; do
    corpus="$dir/corpus/$name"
    mkdir -p "$corpus"
    # The committed seeds start the corpus; what the fuzzer finds stays there.
    cp -n "$root/fuzz/seeds/$name/"* "$corpus/" 2>/dev/null || true
    log="$dir/fuzz_$name.log"
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$dir/artifacts/$name-" "$corpus" >"$log" 2>&1; then
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -1 || true)
        echo "fuzz_$name: ok (${runs:-no summary}, corpus $(ls "$corpus" | wc -l) files)"
    else
        echo "fuzz_$name: FAILED, see $log"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
        status=1
    fi
done
exit $status
