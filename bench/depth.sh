#!/usr/bin/env bash
# Whole runs of the 256-colour conversion with Floyd-Steinberg error diffusion
# on a 6000 x 4000 24-bit BMP: tapetra-cli apply beside ImageMagick,
# GraphicsMagick and netpbm doing the same job (an optimised 256-colour palette,
# then error diffusion), single-threaded. Prints rows of the bench table;
# figures are best-of-5 wall times.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
tap="$BENCH_BIN/src/cli/tapetra-cli"
w="$BENCH_WORK/depth"
mkdir -p "$w"

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

convert -size 6000x4000 gradient:red-blue \( -size 6000x4000 plasma:fractal -seed 7 \) \
    -compose blend -define compose:args=60 -composite -depth 8 -type TrueColor "BMP3:$w/in.bmp" 2>/dev/null \
    || convert -size 6000x4000 gradient:red-blue -depth 8 -type TrueColor "BMP3:$w/in.bmp"
in="$w/in.bmp"; out="$w/out.bmp"

case_fs="256 colours + Floyd-Steinberg, 6000x4000 BMP"
case_ord="256 standard colours, ordered, 6000x4000 BMP"
row "$case_fs" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" DepthDownTo=8,fs,opt,0)" ms "apply DepthDownTo=8,fs,opt,0"
row "$case_ord" "tapetra-cli" "$(best_ms "$tap" apply "$in" "$out" DepthDownTo=8,dither,std,0)" ms "apply DepthDownTo=8,dither,std,0"
if have convert; then
    row "$case_fs" "ImageMagick" "$(best_ms convert "$in" -dither FloydSteinberg -colors 256 "BMP3:$out")" ms "-dither FloydSteinberg -colors 256"
    row "$case_ord" "ImageMagick" "$(best_ms convert "$in" -ordered-dither o8x8,6,7,6 -type Palette "BMP3:$out")" ms "-ordered-dither o8x8,6,7,6"
fi
if have gm; then
    row "$case_fs" "GraphicsMagick" "$(best_ms gm convert "$in" -dither -colors 256 "BMP3:$out")" ms "-dither -colors 256"
fi
if have pnmquant && have bmptoppm; then
    bmptoppm "$in" > "$w/in.ppm" 2>/dev/null
    row "$case_fs" "netpbm" "$(best_ms bash -c "pnmquant -floyd 256 '$w/in.ppm' | ppmtobmp -bpp 8 > '$out'")" ms "pnmquant -floyd 256 (from PPM)"
fi
