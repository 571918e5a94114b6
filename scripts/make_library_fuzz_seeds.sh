#!/usr/bin/env bash
# Writes the small seed files of the library codecs' fuzz targets into
# fuzz/seeds/{jpeg,png,gif,tiff,jp2} with netpbm and ImageMagick: each
# format's variants (depths, colour types, compressions, layouts).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/fuzz/seeds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/jpeg" "$out/png" "$out/gif" "$out/tiff" "$out/jp2"

convert -size 13x9 gradient:red-blue -depth 8 "$tmp/rgb.ppm"
convert "$tmp/rgb.ppm" -fx 'i%3==0 ? u : 1-u' -depth 8 "$tmp/src.ppm"
pnmquant 16 "$tmp/src.ppm" > "$tmp/q16.ppm" 2>/dev/null
pnmquant 3 "$tmp/src.ppm" > "$tmp/q3.ppm" 2>/dev/null
ppmtopgm "$tmp/src.ppm" > "$tmp/grey.pgm"
pgmtopbm -threshold "$tmp/grey.pgm" > "$tmp/bw.pbm"
pamdepth 3 "$tmp/grey.pgm" > "$tmp/grey2.pgm"
pamdepth 65535 "$tmp/src.ppm" > "$tmp/src16.ppm"
convert "$tmp/grey.pgm" -negate "$tmp/mask.pgm"
convert "$tmp/src.ppm" "$tmp/mask.pgm" -alpha off -compose copy-opacity -composite "$tmp/rgba.png"

j="$out/jpeg"
pnmtojpeg "$tmp/src.ppm" > "$j/baseline.jpg"
pnmtojpeg --progressive "$tmp/src.ppm" > "$j/progressive.jpg"
pnmtojpeg --restart=1 "$tmp/src.ppm" > "$j/restart.jpg"
pnmtojpeg "$tmp/grey.pgm" > "$j/grey.jpg"
convert "$tmp/src.ppm" -colorspace CMYK jpeg:"$j/ycck.jpg"
convert "$tmp/src.ppm" -sampling-factor 1x1 -quality 95 jpeg:"$j/444.jpg"

p="$out/png"
pnmtopng "$tmp/q16.ppm" > "$p/palette4.png"
pnmtopng "$tmp/q3.ppm" > "$p/palette2.png"
pnmtopng "$tmp/grey2.pgm" > "$p/grey2.png"
pnmtopng "$tmp/bw.pbm" > "$p/grey1.png"
pnmtopng -force -interlace "$tmp/src16.ppm" > "$p/rgb16-interlaced.png"
pnmtopng -force -transparent=rgb:ff/00/00 "$tmp/src.ppm" > "$p/rgb-trns.png"
convert "$tmp/rgba.png" -depth 16 png64:"$p/rgba16.png"
convert "$tmp/grey.pgm" "$tmp/mask.pgm" -alpha off -compose copy-opacity -composite -define png:color-type=4 \
    png:"$p/grey-alpha.png"
cp "$tmp/rgba.png" "$p/rgba8.png"

g="$out/gif"
pamtogif "$tmp/q16.ppm" > "$g/sixteen.gif" 2>/dev/null
pamtogif -interlace "$tmp/q3.ppm" > "$g/interlaced.gif" 2>/dev/null
pamtogif -transparent=rgb:ff/00/00 "$tmp/q16.ppm" > "$g/transparent.gif" 2>/dev/null
convert "$tmp/q3.ppm" "$tmp/q16.ppm" gif:"$g/two-frames.gif"

t="$out/tiff"
convert "$tmp/src.ppm" -compress lzw tif:"$t/rgb-lzw.tif"
convert "$tmp/src.ppm" -compress none -define tiff:tile-geometry=16x16 tif:"$t/rgb-tiles.tif"
convert "$tmp/src.ppm" -interlace plane tif:"$t/planes.tif"
convert "$tmp/src.ppm" -compress jpeg tif:"$t/jpeg.tif"
convert "$tmp/src.ppm" -colorspace CMYK tif:"$t/cmyk.tif"
convert "$tmp/rgba.png" -depth 16 tif:"$t/rgba16.tif"
pnmtotiff "$tmp/q16.ppm" > "$t/palette.tif" 2>/dev/null
pnmtotiff -indexbits=1,2 "$tmp/q3.ppm" > "$t/palette2.tif" 2>/dev/null
pnmtotiff -miniswhite -g4 "$tmp/bw.pbm" > "$t/g4-miniswhite.tif" 2>/dev/null
pnmtotiff -packbits "$tmp/grey.pgm" > "$t/grey-packbits.tif" 2>/dev/null
convert "$tmp/src.ppm" -orient bottom-right tif:"$t/orient.tif"

k="$out/jp2"
convert "$tmp/src.ppm" jp2:"$k/rgb.jp2"
convert "$tmp/src.ppm" j2k:"$k/rgb.j2k"
convert "$tmp/grey.pgm" -quality 50 jp2:"$k/grey-lossy.jp2"
convert "$tmp/rgba.png" jp2:"$k/rgba.jp2"
convert "$tmp/src16.ppm" -depth 16 jp2:"$k/rgb16.jp2"
