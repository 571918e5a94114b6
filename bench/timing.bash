# Helpers shared by the scripted comparisons (sourced, not run by bench/run).

# One row of the bench table: case, by, figure, unit, note.
row() { printf '| %-44s | %-16s | %12.2f | %-8s | %s |\n' "$1" "$2" "$3" "$4" "$5"; }

# Best wall time of five runs of a command, in milliseconds; -1 when it fails.
best_ms() {
    local best="" t0 t1 ms
    for _ in 1 2 3 4 5; do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; echo -1; return; }
        t1=$(date +%s%N)
        ms=$(( (t1 - t0) / 1000 ))
        if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}

have() { command -v "$1" >/dev/null 2>&1; }
