#!/usr/bin/env bash
# The thumbnail browser's scan of a folder of 200 JPEGs of 3000 x 2000 pixels:
# tapetra-cli thumbs on the first visit (every picture decoded, the cache
# file written) and on the second (thumbnails from the cache file, every
# file still read for its check value), beside GraphicsMagick and
# vipsthumbnail making 80-pixel thumbnails of copies of the same files.
# tapetra-cli uses one worker per core; the peers run single-threaded as
# everywhere in this table, and once more as one process per core over
# halves of the folder. Figures are best-of-5 wall times of whole runs.
set -euo pipefail
: "${BENCH_BIN:?run through bench/run}" "${BENCH_WORK:?run through bench/run}"
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
tap="$BENCH_BIN/src/cli/tapetra-cli"
w="$BENCH_WORK/thumbs"
mkdir -p "$w/pics" "$w/gm" "$w/gm-out" "$w/vips" "$w/vips-out"

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
# nproc would count OMP_NUM_THREADS, which the table sets to 1 for the peers.
cores=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)

# Eight different pictures (the demo picture shifted about), 25 files of each.
"$BENCH_BIN/bench/make_test_picture" "$w/demo.jpg" 3000 2000 90
for k in 0 1 2 3 4 5 6 7; do
    convert "$w/demo.jpg" -roll "+$((k * 373))+$((k * 241))" -quality 90 "$w/v$k.jpg"
done
for i in $(seq 1 200); do
    name=$(printf 'photo%03d.jpg' "$i")
    cp "$w/v$((i % 8)).jpg" "$w/pics/$name"
    cp "$w/pics/$name" "$w/gm/$name"
    cp "$w/pics/$name" "$w/vips/$name"
done
mb=$(du -sm "$w/pics" | cut -f1)
case_name="thumbnails of 200 JPEG 3000x2000 ($mb MB)"

first_visit() { rm -f "$w/pics/kolbrwse.tcf"; "$tap" thumbs "$w/pics" >/dev/null; }
first_visit_one_worker() { rm -f "$w/pics/kolbrwse.tcf"; TAPETRA_THREADS=1 "$tap" thumbs "$w/pics" >/dev/null; }
second_visit() { "$tap" thumbs "$w/pics" >/dev/null; }
# mogrify would overwrite its inputs: the thumbnails go to a folder of their own.
gm_thumbs() { (cd "$w/gm" && gm mogrify -output-directory "$w/gm-out" -size 160x160 -thumbnail 80x80 ./*.jpg); }
vips_thumbs() { (cd "$w/vips" && vipsthumbnail -s 80 -o "$w/vips-out/%s.jpg" ./*.jpg); }
gm_thumbs_parallel() {
    (cd "$w/gm" && printf '%s\0' ./*.jpg | xargs -0 -P "$cores" -n $((200 / cores + 1)) \
        gm mogrify -output-directory "$w/gm-out" -size 160x160 -thumbnail 80x80)
}
vips_thumbs_parallel() {
    (cd "$w/vips" && printf '%s\0' ./*.jpg | xargs -0 -P "$cores" -n $((200 / cores + 1)) \
        vipsthumbnail -s 80 -o "$w/vips-out/%s.jpg")
}

first=$(best_ms first_visit)
row "$case_name, first visit" "tapetra-cli" "$first" ms "thumbs, $cores workers, cache written"
row "$case_name, first visit" "tapetra-cli" "$(best_ms first_visit_one_worker)" ms "thumbs, TAPETRA_THREADS=1"
second_visit >/dev/null # the cache of this run's files
row "$case_name, second visit" "tapetra-cli" "$(best_ms second_visit)" ms "thumbs, from kolbrwse.tcf (target < 150 ms)"

best=""
if have gm; then
    t=$(best_ms gm_thumbs)
    row "$case_name" "GraphicsMagick" "$t" ms "mogrify -size 160x160 -thumbnail 80x80, 1 process"
    best=$t
    row "$case_name" "GraphicsMagick" "$(best_ms gm_thumbs_parallel)" ms "the same, $cores processes"
fi
if have vipsthumbnail; then
    t=$(best_ms vips_thumbs)
    row "$case_name" "vipsthumbnail" "$t" ms "-s 80, 1 process"
    if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    row "$case_name" "vipsthumbnail" "$(best_ms vips_thumbs_parallel)" ms "the same, $cores processes"
fi
if [[ -n "$best" ]]; then
    row "$case_name, first visit: best peer / tapetra" "tapetra-cli" \
        "$(awk -v p="$best" -v t="$first" 'BEGIN { printf "%.2f", p / t }')" "x" "single-process peers (target >= 2)"
fi
