#!/usr/bin/env bash
# Builds every libFuzzer target in build/fuzz (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each one found there for the given
# number of seconds (default 10), two at a time.
#   scripts/fuzz.sh [seconds]
# A target fuzz_NAME starts from the committed seeds in fuzz/seeds/NAME; the
# target fuzz_opendib, whose first input byte picks the file type code, from
# every seed with a 0 in front. What the fuzzers find stays in
# build/fuzz/corpus/NAME. Exits non-zero when a target fails; the input that
# did it is kept in build/fuzz/artifacts/ and the output in build/fuzz/NAME.log.
# Once the reader is mended, the input goes to tests/fuzz_regressions/ as
# NAME-<what it did>.<extension>, where the core tests read it for good (an
# input of fuzz_opendib without its first byte, named after the reader that
# failed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-10}"
dir="$root/build/fuzz"

if [[ ! -f "$dir/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAPETRA_FUZZ=ON -DTAPETRA_GUI=OFF >/dev/null
fi
cmake --build "$dir" --target fuzzers -j 2 >/dev/null

mkdir -p "$dir/artifacts" "$dir/corpus"
targets=()
for exe in "$dir"/fuzz/fuzz_*; do
    [[ -x "$exe" && -f "$exe" ]] && targets+=("$(basename "$exe")")
done
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "fuzz: no targets in $dir/fuzz" >&2
    exit 1
fi

seed() {
    local name="$1" corpus="$dir/corpus/$1"
    mkdir -p "$corpus"
    if [[ "$name" == opendib ]]; then
        for f in "$root"/fuzz/seeds/*/*; do
            [[ -f "$f" ]] || continue
            local out="$corpus/seed-$(basename "$(dirname "$f")")-$(basename "$f")"
            [[ -f "$out" ]] || { printf '\0'; cat "$f"; } >"$out"
        done
    elif [[ -d "$root/fuzz/seeds/$name" ]]; then
        cp -n "$root/fuzz/seeds/$name/"* "$corpus/" 2>/dev/null || true
    fi
}

run() {
    local target="$1" name="${1#fuzz_}"
    local log="$dir/$name.log" corpus="$dir/corpus/$name"
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$dir/artifacts/$name-" "$corpus" >"$log" 2>&1; then
        local runs
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -1 || true)
        echo "$target: ok (${runs:-no summary}, corpus $(ls "$corpus" | wc -l) files)"
    else
        echo "$target: FAILED, see $log"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
        return 1
    fi
}

for t in "${targets[@]}"; do
    seed "${t#fuzz_}"
done

# Two at a time: the machine has two cores.
status=0
pids=()
for t in "${targets[@]}"; do
    run "$t" &
    pids+=($!)
    if [[ ${#pids[@]} -eq 2 ]]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[1]}")
    fi
done
for p in "${pids[@]}"; do
    wait "$p" || status=1
done
exit $status
