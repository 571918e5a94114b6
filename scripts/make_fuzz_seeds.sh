#!/usr/bin/env bash
# Writes the small seed files of the fuzz targets into fuzz/seeds/ with netpbm
# and ImageMagick: each reader's variants (depths, compressions, headers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/fuzz/seeds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/bmp" "$out/pcx" "$out/tga" "$out/iff"

convert -size 13x7 gradient:red-blue -depth 8 "$tmp/rgb.ppm"
convert -size 13x7 pattern:checkerboard -depth 8 -type TrueColor "$tmp/check.ppm"
pnmcat -tb "$tmp/rgb.ppm" "$tmp/check.ppm" > "$tmp/src.ppm"
pnmquant 16 "$tmp/src.ppm" > "$tmp/q16.ppm" 2>/dev/null
pnmquant 4 "$tmp/src.ppm" > "$tmp/q4.ppm" 2>/dev/null
pnmquant 2 "$tmp/src.ppm" > "$tmp/q2.ppm" 2>/dev/null
ppmtopgm "$tmp/src.ppm" > "$tmp/grey.pgm"
pgmtopbm -threshold "$tmp/grey.pgm" > "$tmp/mask.pbm"

b="$out/bmp"
ppmtobmp -bpp=1 "$tmp/q2.ppm" > "$b/bpp1.bmp" 2>/dev/null
ppmtobmp -bpp=4 "$tmp/q16.ppm" > "$b/bpp4.bmp" 2>/dev/null
ppmtobmp -bpp=8 "$tmp/q16.ppm" > "$b/bpp8.bmp" 2>/dev/null
ppmtobmp -bpp=24 "$tmp/src.ppm" > "$b/bpp24.bmp" 2>/dev/null
ppmtobmp -os2 -bpp=4 "$tmp/q16.ppm" > "$b/os2-bpp4.bmp" 2>/dev/null
convert "$tmp/q16.ppm" -type Palette -compress RLE bmp3:"$b/rle8.bmp"
convert "$tmp/src.ppm" -define bmp:subtype=RGB565 bmp:"$b/rgb565.bmp"
convert "$tmp/src.ppm" -alpha set -channel A -fx 'i/w' +channel bmp:"$b/argb32.bmp"
convert "$tmp/src.ppm" bmp2:"$b/os2.bmp"
# RLE4, 4 x 2: an alternating run, a jump, a literal stretch, end of picture.
{
    printf 'BM\x8e\x00\x00\x00\x00\x00\x00\x00\x76\x00\x00\x00\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00'
    printf '\x01\x00\x04\x00\x02\x00\x00\x00\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00'
    for i in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do printf "\\x$(printf %02x $((i * 16)))\\x80\\x$(printf %02x $((255 - i * 16)))\\x00"; done
    printf '\x04\x12\x00\x00\x00\x02\x01\x00\x00\x03\x45\x60\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
} > "$b/rle4.bmp"

p="$out/pcx"
ppmtopcx "$tmp/q2.ppm" > "$p/bpp1.pcx" 2>/dev/null
ppmtopcx -planes=2 "$tmp/q4.ppm" > "$p/planes2.pcx" 2>/dev/null
ppmtopcx "$tmp/q16.ppm" > "$p/planes4.pcx" 2>/dev/null
ppmtopcx -packed "$tmp/q16.ppm" > "$p/packed4.pcx" 2>/dev/null
ppmtopcx -packed "$tmp/q4.ppm" > "$p/packed2.pcx" 2>/dev/null
ppmtopcx -8bit "$tmp/q16.ppm" > "$p/bpp8.pcx" 2>/dev/null
ppmtopcx -24bit "$tmp/src.ppm" > "$p/bpp24.pcx" 2>/dev/null

t="$out/tga"
ppmtotga -cmap "$tmp/q16.ppm" > "$t/cmap-rle.tga" 2>/dev/null
ppmtotga -cmap -norle "$tmp/q16.ppm" > "$t/cmap.tga" 2>/dev/null
ppmtotga -mono "$tmp/grey.pgm" > "$t/grey-rle.tga" 2>/dev/null
ppmtotga -rgb -norle "$tmp/src.ppm" > "$t/rgb.tga" 2>/dev/null
convert "$tmp/src.ppm" -compress RLE tga:"$t/rgb-rle.tga"
convert "$tmp/src.ppm" -alpha set -channel A -fx 'i/w' +channel -compress RLE tga:"$t/rgba-rle.tga"

i="$out/iff"
ppmtoilbm "$tmp/q2.ppm" > "$i/planes1.iff" 2>/dev/null
ppmtoilbm "$tmp/q16.ppm" > "$i/planes4.iff" 2>/dev/null
ppmtoilbm -nocompress -fixplanes 6 "$tmp/q16.ppm" > "$i/planes6-raw.iff" 2>/dev/null
ppmtoilbm "$tmp/src.ppm" > "$i/deep24.iff" 2>/dev/null
ppmtoilbm -ham6 "$tmp/src.ppm" > "$i/ham6.iff" 2>/dev/null
ppmtoilbm -ham8 "$tmp/src.ppm" > "$i/ham8.iff" 2>/dev/null
ppmtoilbm -maskfile "$tmp/mask.pbm" "$tmp/q16.ppm" > "$i/mask.iff" 2>/dev/null
echo "seeds in $out: $(find "$out" -type f | wc -l) files, $(du -sh "$out" | cut -f1)"
