#!/usr/bin/env bash
# Whole runs on a 6000 x 4000 24-bit BMP: tapetra-cli apply beside libvips,
# ImageMagick and GraphicsMagick doing the nearest equivalent (5x5
# convolutions, greyscale, brightness/contrast), each with its own default
# threading and on one thread. Each tool's plain read-and-write run is listed
# too, so that its operation's own cost shows. For each 5x5 filter, the best
# peer's time divided by ours in both columns; erode and dilate, which no
# peer has as such, against the peers' 5x5 box convolution (the same window
# and sums). The other operations run with each tool's default threading.
# Figures are best-of-5 wall times.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
tap="$BENCH_BIN/src/cli/tapetra-cli"
w="$BENCH_WORK/ops"
mkdir -p "$w"

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# A smooth photo-like picture with some detail, as 24-bit BMP and as vips' own format.
convert -size 6000x4000 gradient:red-blue \( -size 6000x4000 plasma:fractal -seed 7 \) \
    -compose blend -define compose:args=60 -composite -depth 8 -type TrueColor "BMP3:$w/in.bmp" 2>/dev/null \
    || convert -size 6000x4000 gradient:red-blue -depth 8 -type TrueColor "BMP3:$w/in.bmp"
ones=$(printf '1,%.0s' {1..25}); ones=${ones%,}
printf '5 5 25 0\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n' > "$w/box.mat"

sharp=$(printf -- '-1,%.0s' {1..12})60$(printf -- ',-1%.0s' {1..12})
printf '5 5 36 0\n-1 -1 -1 -1 -1\n-1 -1 -1 -1 -1\n-1 -1 60 -1 -1\n-1 -1 -1 -1 -1\n-1 -1 -1 -1 -1\n' > "$w/sharp.mat"

in="$w/in.bmp"; out="$w/out.bmp"

# case, tapetra-cli apply arguments, vips arguments, ImageMagick options,
# GraphicsMagick options; "box" as peer arguments: those of the box blur.
filters=(
    "5x5 box blur|DibFilter=Stark Weichzeichnen|conv $in $out $w/box.mat --precision integer|-define convolve:scale=! -morphology Convolve 5x5:$ones|-convolve $ones"
    "5x5 sharpen (not separable)|DibFilter=Stark Schärfen|conv $in $out $w/sharp.mat --precision integer|-define convolve:scale=! -morphology Convolve 5x5:$sharp|-convolve $sharp"
    "erode (5x5 window)|DibErodeFilter|box|box|box"
    "dilate (5x5 window)|DibDilateFilter|box|box|box"
)
# The peers' box blur figures, kept for erode and dilate.
declare -A box_default box_single
for f in "${filters[@]}"; do
    IFS='|' read -r label op vargs iopts gopts <<< "$f"
    name="$label, 6000x4000 BMP"
    timed_pair "$name" "tapetra-cli" "apply $op" "$tap" apply "$in" "$out" "$op"
    ours_default=$pair_default ours_single=$pair_single
    peer_reset
    if [[ "$vargs" == box ]]; then
        for p in "${!box_default[@]}"; do
            peer_add "$p (5x5 box)" "${box_default[$p]}" "${box_single[$p]}"
        done
    else
        if have vips; then
            # shellcheck disable=SC2086
            timed_pair "$name" "vips" "conv, integer mask" vips $vargs
            peer_add vips "$pair_default" "$pair_single"
            [[ "$label" == "5x5 box blur" ]] && box_default[vips]=$pair_default box_single[vips]=$pair_single
        fi
        if have convert; then
            # shellcheck disable=SC2086
            timed_pair "$name" "ImageMagick" "-morphology Convolve" convert "$in" $iopts "BMP3:$out"
            peer_add ImageMagick "$pair_default" "$pair_single"
            [[ "$label" == "5x5 box blur" ]] && box_default[ImageMagick]=$pair_default box_single[ImageMagick]=$pair_single
        fi
        if have gm; then
            # shellcheck disable=SC2086
            timed_pair "$name" "GraphicsMagick" "-convolve" gm convert "$in" $gopts "BMP3:$out"
            peer_add GraphicsMagick "$pair_default" "$pair_single"
            [[ "$label" == "5x5 box blur" ]] && box_default[GraphicsMagick]=$pair_default box_single[GraphicsMagick]=$pair_single
        fi
    fi
    ratio_rows "$name" "$ours_default" "$ours_single"
done
row "read + write only, 6000x4000 BMP" "tapetra-cli" "$(best_ms "$tap" convert "$in" "$out")" ms "convert"
row "greyscale, 6000x4000 BMP" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" DibGrayscale)" ms "apply DibGrayscale"
row "brightness + contrast, 6000x4000 BMP" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" Helligkeit=20 Kontrast=150)" ms "apply Helligkeit=20 Kontrast=150"
row "all colour ops + 3 filters, 6000x4000 BMP" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" DibInvert Helligkeit=20 Kontrast=150 Saettigung=20 HighMidShadow=240,130,10 RedGreenBlue=5,-5,5 Colorize=30,100 Gamma=1.2 DibGrayscale StretchHistogramm DibPoster=2 DibSolar=250 "DibFilter=Stark Weichzeichnen" DibErodeFilter DibDilateFilter)" ms "15 operations in one run"

if have vips; then
    vips copy "$in" "$w/in.v" >/dev/null 2>&1
    row "read + write only, 6000x4000 BMP" "vips" "$(best_ms vips copy "$in" "$out")" ms "copy"
    row "greyscale, 6000x4000 BMP" "vips" "$(best_ms vips colourspace "$in" "$out" b-w)" ms "colourspace b-w"
    row "brightness + contrast, 6000x4000 BMP" "vips" "$(best_ms vips linear --uchar "$in" "$out" 1.5 -- -44)" ms "linear 1.5 -44"
    # vips' own format is mapped, not decoded: the difference is close to the convolution alone.
    copy_v=$(best_ms vips copy "$w/in.v" "$w/out.v")
    conv_v=$(best_ms vips conv "$w/in.v" "$w/out.v" "$w/box.mat" --precision integer)
    row "read + write only, 6000x4000 .v" "vips" "$copy_v" ms "copy"
    row "5x5 box blur, 6000x4000 .v" "vips" "$conv_v" ms "conv integer"
    row "5x5 box blur alone (conv - copy, .v)" "vips" "$(awk -v a="$conv_v" -v b="$copy_v" 'BEGIN { printf "%.2f", a - b }')" ms "compare: DibFilter in-process"
fi

if have convert; then
    row "read + write only, 6000x4000 BMP" "ImageMagick" "$(best_ms convert "$in" "BMP3:$out")" ms "convert"
    row "greyscale, 6000x4000 BMP" "ImageMagick" "$(best_ms convert "$in" -colorspace Gray -type TrueColor "BMP3:$out")" ms "-colorspace Gray"
    row "brightness + contrast, 6000x4000 BMP" "ImageMagick" "$(best_ms convert "$in" -brightness-contrast 8x30 "BMP3:$out")" ms "-brightness-contrast 8x30"
fi

if have gm; then
    row "read + write only, 6000x4000 BMP" "GraphicsMagick" "$(best_ms gm convert "$in" "BMP3:$out")" ms "convert"
    row "greyscale, 6000x4000 BMP" "GraphicsMagick" "$(best_ms gm convert "$in" -colorspace Gray -type TrueColor "BMP3:$out")" ms "-colorspace Gray"
    row "brightness + contrast, 6000x4000 BMP" "GraphicsMagick" "$(best_ms gm convert "$in" -modulate 108 -contrast "BMP3:$out")" ms "-modulate 108 -contrast"
fi
