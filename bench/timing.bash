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

size_kb() { [[ -f "$1" ]] && echo "$(( $(stat -c %s "$1") / 1024 )) KiB" || echo "no file"; }

have() { command -v "$1" >/dev/null 2>&1; }

# Everything that limits the tools to one thread each.
single_thread=(env TAPETRA_THREADS=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1)

# Times a command by its default threading and on one thread, prints a row
# for each, and leaves the figures in pair_default and pair_single.
# Arguments: case, by, note (a file's name: its size), command...
timed_pair() {
    local label="$1" by="$2" note="$3"
    shift 3
    pair_default=$(best_ms "$@")
    pair_single=$(best_ms "${single_thread[@]}" "$@")
    [[ "$note" == /* ]] && note="output $(size_kb "$note")"
    row "$label" "$by" "$pair_default" ms "default threads${note:+; $note}"
    row "$label" "$by, 1 thread" "$pair_single" ms "$note"
}

# The peers' best figures of a case so far, by column.
peer_reset() { best_default=""; best_default_by=""; best_single=""; best_single_by=""; }
peer_add() { # by, default ms, single ms (-1: failed)
    if awk -v t="$2" -v b="$best_default" 'BEGIN { exit !(t >= 0 && (b == "" || t < b)) }'; then
        best_default="$2"; best_default_by="$1"
    fi
    if awk -v t="$3" -v b="$best_single" 'BEGIN { exit !(t >= 0 && (b == "" || t < b)) }'; then
        best_single="$3"; best_single_by="$1"
    fi
}

# Rows with the best peer's time divided by ours, in both columns.
# Arguments: case, our default ms, our single-thread ms.
ratio_rows() {
    [[ -n "$best_default" ]] || return 0
    local d s
    d=$(awk -v p="$best_default" -v o="$2" 'BEGIN { printf "%.2f", p / o }')
    s=$(awk -v p="$best_single" -v o="$3" 'BEGIN { printf "%.2f", p / o }')
    row "$1" "peer / tapetra" "$d" x "default vs default: $best_default_by $best_default ms, tapetra $2 ms; target >= 2"
    row "$1" "peer / tapetra, 1 thread" "$s" x "one thread each: $best_single_by $best_single ms, tapetra $3 ms"
}
