#!/usr/bin/env bash
# Whole runs on a 6000 x 4000 24-bit BMP: tapetra-cli apply's geometry and
# effects beside ImageMagick, GraphicsMagick and libvips doing the nearest
# equivalent, each reading and writing BMP, peers single-threaded. tapetra-cli
# is timed with all cores and once more held to one core (taskset), which is
# the fair match for the single-threaded peers. Prints rows of the bench
# table; figures are best-of-5 wall times.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
tap="$BENCH_BIN/src/cli/tapetra-cli"
w="$BENCH_WORK/geometry"
mkdir -p "$w"

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# ImageMagick's own program (a wrapper of the same name may stand earlier in PATH).
im=convert
[[ -x /usr/bin/convert ]] && im=/usr/bin/convert

# A smooth photo-like picture with some detail, as in operations.sh.
"$im" -size 6000x4000 gradient:red-blue \( -size 6000x4000 plasma:fractal -seed 7 \) \
    -compose blend -define compose:args=60 -composite -depth 8 -type TrueColor "BMP3:$w/in.bmp" 2>/dev/null \
    || "$im" -size 6000x4000 gradient:red-blue -depth 8 -type TrueColor "BMP3:$w/in.bmp"
in="$w/in.bmp"; out="$w/out.bmp"

# ImageMagick under Debian's default resource policy (memory 256 MiB, disk
# 1 GiB) cannot hold the 12000 x 8000 result of the 2x enlargement: its row
# then shows -1 and the figure to beat is the best of the others. vips's
# median is its rank filter at the middle of the 25 values.
# case | tapetra-cli apply operations | ImageMagick options | GraphicsMagick options | vips command (IN OUT added)
cases=(
    "rotate 90 degrees|RotRight|-rotate 90|-rotate 90|rot:d90"
    "flip (mirror left-right)|FlipH|-flop|-flop|flip:horizontal"
    "bilinear 2x up|Resize=12000,8000,1|-filter Triangle -resize 200%|-filter Triangle -resize 200%|resize:2 --kernel linear"
    "nearest 1/4 down|Resize=1500,1000,0|-sample 25%|-sample 25%|subsample:4 4"
    "free rotation by 30 degrees|Rotate=30,left|-background white -rotate -30|-background white -rotate -30|rotate:30"
    "mosaic 4x4 blocks|MosaikEffekt=4,4|-sample 25% -sample 400%|-sample 25% -sample 400%|mosaic"
    "noise removal 5x5|DelNoise=50|-statistic Median 5x5|-median 2|rank:5 5 12"
)

for c in "${cases[@]}"; do
    IFS='|' read -r name ops imargs gmargs vipsop <<<"$c"
    label="$name, 6000x4000 BMP"
    # shellcheck disable=SC2086
    row "$label" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" $ops)" ms "apply $ops, all cores"
    if have taskset; then
        # shellcheck disable=SC2086
        row "$label" "tapetra-cli 1 core" "$(best_ms taskset -c 0 "$tap" apply "$in" "$out" $ops)" ms "taskset -c 0"
    fi
    if [[ -x "$im" ]] || have "$im"; then
        # shellcheck disable=SC2086
        row "$label" "ImageMagick" "$(best_ms "$im" "$in" $imargs "BMP3:$out")" ms "$imargs"
    fi
    if have gm; then
        # shellcheck disable=SC2086
        row "$label" "GraphicsMagick" "$(best_ms gm convert "$in" $gmargs "BMP3:$out")" ms "$gmargs"
    fi
    if have vips; then
        if [[ "$vipsop" == mosaic ]]; then
            row "$label" "vips" "$(best_ms bash -c 'vips subsample "$1" "$2/small.v" 4 4 && vips zoom "$2/small.v" "$3" 4 4' _ "$in" "$w" "$out")" \
                ms "subsample 4 4, then zoom 4 4"
        else
            # shellcheck disable=SC2086
            row "$label" "vips" "$(best_ms vips ${vipsop%%:*} "$in" "$out" ${vipsop#*:})" ms "${vipsop%%:*} ${vipsop#*:}"
        fi
    fi
done
