#!/usr/bin/env bash
# The passport sheet: a 6000 x 4000 JPEG as 35 x 45 mm pictures on A4 at
# 600 dpi (5 mm unprintable, 5 % margin, 0.5 % spacing: 5 x 5 cells of
# 826 x 1062 pixels), by tapetra to PDF (both rendering modes) and to BMP,
# and by ImageMagick's montage laying out the same grid, with its default
# resize filter and with nearest-neighbour sampling as tapetra's. Debian's
# ImageMagick policy forbids writing PDF, so montage's page goes to PDF as a
# JPEG wrapped by img2pdf. Wall time, peak memory and output size.
set -u
# Peers on one thread, as this comparison has always measured them.
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
bin="$BENCH_BIN"
work="$BENCH_WORK/passport"
mkdir -p "$work"
label() { printf '| %-44s | %-16s | %12s | %-8s | %s |\n' "$1" "$2" "$3" "$4" "$5"; }

pic="$work/picture.jpg"
"$bin/bench/make_test_picture" "$pic" 6000 4000 90 || exit 1

# measure WHAT NAME NOTE OUT RUNS COMMAND...: best of RUNS wall times, the
# peak memory of that run, the file's size.
measure() {
    local what="$1" name="$2" note="$3" out="$4" runs="$5"; shift 5
    local best="" mem="" t m
    for _ in $(seq 1 "$runs"); do
        rm -f "$out"
        /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || {
            label "passport A4 600 dpi $what" "$name" "failed" "-" "$(tail -n1 "$work/err.txt")"; return; }
        read -r t m < "$work/time.txt"
        if [[ -z "$best" ]] || awk "BEGIN{exit !($t < $best)}"; then best="$t"; mem="$m"; fi
    done
    label "passport A4 600 dpi $what: wall time" "$name" "$best" "s" "$note"
    label "passport A4 600 dpi $what: peak memory" "$name" "$(( mem / 1024 ))" "MiB" "decoded picture 69 MiB"
    label "passport A4 600 dpi $what: file size" "$name" "$(( $(stat -c %s "$out") / 1024 ))" "KiB" ""
}

cli="$bin/src/cli/tapetra-cli"
page="--paper A4 --dpi 600 --margin-mm 5"
measure "to PDF" "tapetra driver" "the JPEG file once, placed 25 times" "$work/driver.pdf" 3 "$cli" passport "$pic" $page --render driver --pdf "$work/driver.pdf"
measure "to PDF" "tapetra own" "a page image over the driver's page" "$work/own.pdf" 3 "$cli" passport "$pic" $page --render own --pdf "$work/own.pdf"
measure "to BMP" "tapetra" "nearest neighbour" "$work/tapetra.bmp" 3 "$cli" passport "$pic" $page -o "$work/tapetra.bmp" --quality 600

if have montage; then
    # Tiles of 826 x 1062 with 12 | 17 pixels on each side: 24 | 34 between
    # them; the border brings the first tile to (236, 339) of the printable
    # page (4725 x 6780), or (354, 457) of the whole paper (4961 x 7016).
    grid() { # FILTER OUT BORDER EXTENT
        montage "$pic" -duplicate 24 -filter "$1" -tile 5x5 -geometry '826x1062!+12+17' -background white miff:- |
            convert - -bordercolor white -border "$3" -background white -gravity northwest -extent "$4" "$2"
    }
    export -f grid
    export pic
    # Q16 pixels within Debian's policy limits (256 MiB memory, then disk).
    note="ImageMagick Q16, Debian's resource policy"
    for filter in Lanczos Point; do
        measure "to BMP" "montage $filter" "$note" "$work/montage.bmp" 3 \
            bash -c 'grid "$1" "$2" 224x322 4725x6780' _ "$filter" "BMP3:$work/montage.bmp"
        if have img2pdf; then
            measure "to PDF" "montage $filter" "$note; JPEG page, img2pdf" "$work/montage.pdf" 3 \
                bash -c 'grid "$1" "$2" 342x440 4961x7016 && img2pdf --imgsize 600dpi -o "$3" "$2"' \
                _ "$filter" "$work/montage-page.jpg" "$work/montage.pdf"
        fi
    done
fi
