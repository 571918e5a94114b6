#!/usr/bin/env bash
# ImageMagick's flood fill of the large grey region of the 6000 x 4000 picture
# that bench_selection writes (discs.bmp), single-threaded: the run with the
# fill less the plain read-and-write run is the fill's own cost, to set beside
# filldib's in-process figure.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
in="$BENCH_WORK/discs.bmp"; out="$BENCH_WORK/discs-out.bmp"
[[ -f "$in" ]] || exit 0
if have convert; then
    plain=$(best_ms convert "$in" "BMP3:$out")
    filled=$(best_ms convert "$in" -fuzz 10% -fill red -draw "color 0,0 floodfill" "BMP3:$out")
    row "flood fill, 6000x4000 large region" "ImageMagick" "$(awk -v a="$filled" -v b="$plain" 'BEGIN { printf "%.2f", a - b }')" ms "floodfill run less read + write ($plain ms)"
fi
if have gm; then
    plain=$(best_ms gm convert "$in" "BMP3:$out")
    filled=$(best_ms gm convert "$in" -fuzz 10% -fill red -draw "color 0,0 floodfill" "BMP3:$out")
    row "flood fill, 6000x4000 large region" "GraphicsMagick" "$(awk -v a="$filled" -v b="$plain" 'BEGIN { printf "%.2f", a - b }')" ms "floodfill run less read + write ($plain ms)"
fi
