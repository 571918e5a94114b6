#!/usr/bin/env bash
# The poster job: a 6000 x 4000 JPEG over 4 x 3 A4 sheets at 600 dpi to PDF,
# by tapetra in both rendering modes, by plakativ and by GraphicsMagick
# cutting the same pages. Wall time, peak memory and PDF size.
set -u
# Peers on one thread, as this comparison has always measured them.
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
bin="$BENCH_BIN"
work="$BENCH_WORK/poster"
mkdir -p "$work"
row() { printf '| %-44s | %-16s | %12s | %-8s | %s |\n' "$1" "$2" "$3" "$4" "$5"; }

pic="$work/picture.jpg"
"$bin/bench/make_test_picture" "$pic" 6000 4000 90 || exit 1
jpeg_kb=$(( $(stat -c %s "$pic") / 1024 ))
row "poster job: input JPEG 6000x4000" "-" "$jpeg_kb" "KiB" "quality 90"

# measure NAME OUT RUNS COMMAND...: best of RUNS wall times, peak memory of that run.
measure() {
    local name="$1" out="$2" runs="$3"; shift 3
    local best="" mem="" t m
    for _ in $(seq 1 "$runs"); do
        rm -f "$out"
        /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || { row "poster job 4x3 A4 600 dpi" "$name" "failed" "-" "$(tail -n1 "$work/err.txt")"; return; }
        read -r t m < "$work/time.txt"
        if [[ -z "$best" ]] || awk "BEGIN{exit !($t < $best)}"; then best="$t"; mem="$m"; fi
    done
    local size=$(( $(stat -c %s "$out") / 1024 ))
    row "poster job 4x3 A4 600 dpi: wall time" "$name" "$best" "s" ""
    row "poster job 4x3 A4 600 dpi: peak memory" "$name" "$(( mem / 1024 ))" "MiB" "decoded picture 69 MiB"
    row "poster job 4x3 A4 600 dpi: PDF size" "$name" "$size" "KiB" "$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/{print $2}') pages"
}

geometry="--paper A4 --dpi 600 --option NotVerzCheck=0 --width-sheets 4 --height-sheets 3"
measure "tapetra driver" "$work/driver.pdf" 3 "$bin/src/cli/tapetra-cli" poster "$pic" $geometry --render driver --pdf "$work/driver.pdf"
measure "tapetra own" "$work/own.pdf" 1 "$bin/src/cli/tapetra-cli" poster "$pic" $geometry --render own --pdf "$work/own.pdf"
if command -v plakativ >/dev/null; then
    measure "plakativ" "$work/plakativ.pdf" 3 plakativ --nogui --size 840x891 --pagesize A4 -o "$work/plakativ.pdf" "$pic"
fi
if command -v gm >/dev/null; then
    # Scale to the poster's pixel size at 600 dpi, cut into A4 pages, one PDF.
    measure "GraphicsMagick" "$work/gm.pdf" 1 gm convert "$pic" -resize '19840x21048!' -crop 4960x7016 +repage -density 600 "$work/gm.pdf"
fi
