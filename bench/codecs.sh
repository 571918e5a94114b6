#!/usr/bin/env bash
# Picture files of 6000 x 4000 pixels: tapetra-cli convert beside libvips,
# ImageMagick and GraphicsMagick reading and writing the same files, each
# with its own default threading and on one thread. Prints rows of the bench
# table, and for each file the best peer's time divided by ours in both
# columns; figures are best-of-5 wall times of whole runs (start, read,
# write), output sizes in the notes.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
tap="$BENCH_BIN/src/cli/tapetra-cli"
w="$BENCH_WORK/codecs"
mkdir -p "$w"

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# The test pictures: the demo picture as JPEG (quality 90), 24-bit BMP, PNG
# and uncompressed TIFF, all written by ImageMagick from the same pixels.
"$BENCH_BIN/bench/make_test_picture" "$w/in.jpg" 6000 4000 90
convert "$w/in.jpg" -type TrueColor "BMP3:$w/in.bmp"
convert "$w/in.jpg" "$w/in.png"
convert "$w/in.jpg" -compress none "$w/in.tif"

# case label, input, output extension, tapetra-cli options
cases=(
    "JPEG read + BMP write|in.jpg|bmp|"
    "BMP read + BMP write|in.bmp|bmp|"
    "PNG read + PNG write|in.png|png|"
    "TIFF read + TIFF write, uncompressed|in.tif|tif|--tiff-compression none"
    "TIFF read + TIFF write, LZW|in.tif|tif|--tiff-compression lzw"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label in ext opts <<< "$c"
    name="$label, 6000x4000"
    out="$w/out.$ext"
    peer_reset
    # shellcheck disable=SC2086
    timed_pair "$name" "tapetra-cli" "$out" "$tap" convert "$w/$in" "$out" $opts
    ours_default=$pair_default ours_single=$pair_single
    rm -f "$out"
    tiffopt=()
    [[ "$opts" == *lzw* ]] && tiffopt=(-compress lzw)
    [[ "$opts" == *none* ]] && tiffopt=(-compress none)
    if have vips; then
        vopt=""
        [[ "$opts" == *lzw* ]] && vopt="[compression=lzw]"
        # vips has no BMP writer of its own: it hands BMP to ImageMagick.
        timed_pair "$name" "vips" "$out" vips copy "$w/$in" "$out$vopt"
        peer_add vips "$pair_default" "$pair_single"
        rm -f "$out"
    fi
    if have convert; then
        fmt=""; [[ "$ext" == bmp ]] && fmt="BMP3:"
        timed_pair "$name" "ImageMagick" "$out" convert "$w/$in" "${tiffopt[@]}" "$fmt$out"
        peer_add ImageMagick "$pair_default" "$pair_single"
        rm -f "$out"
    fi
    if have gm; then
        fmt=""; [[ "$ext" == bmp ]] && fmt="BMP3:"
        timed_pair "$name" "GraphicsMagick" "$out" gm convert "$w/$in" "${tiffopt[@]}" "$fmt$out"
        peer_add GraphicsMagick "$pair_default" "$pair_single"
        rm -f "$out"
    fi
    ratio_rows "$name" "$ours_default" "$ours_single"
done
