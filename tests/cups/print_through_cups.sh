#!/usr/bin/env bash
# Prints a small poster and a page of passport photos through a real CUPS
# spooler (see private_cups.bash) with tapetra-cli and checks that the
# spooled documents have one page per sheet, and one page. Exits 77
# (skipped) with the reason when no cupsd can run here.
#   print_through_cups.sh TAPETRA_CLI PICTURE
set -u
cli="$1"
picture="$2"
source "$(dirname "${BASH_SOURCE[0]}")/private_cups.bash"
command -v pdfinfo >/dev/null 2>&1 || skip "pdfinfo is not installed"
start_private_cups
out="$cups_work/out/poster.out"
add_file_queue tapetra-test "$out"
log="$cups_work/log"

# 3 x 2 sheets of the picture, rendered by the printer driver.
if ! "$cli" poster "$picture" --option NotVerzCheck=0 --width-sheets 3 --height-sheets 2 \
        --printer tapetra-test > "$log/cli.out" 2> "$log/cli.err"; then
    echo "FAILED: tapetra-cli poster --printer tapetra-test"
    cat "$log/cli.err"
    exit 1
fi
grep -q '"pages":6,"sheets":6,"output":"tapetra-test"' "$log/cli.out" || { echo "FAILED: unexpected summary: $(cat "$log/cli.out")"; exit 1; }

# spooled_pages OUT: the pages of the document the spooler wrote into OUT,
# once the queue is empty.
spooled_pages() {
    local out="$1"
    for _ in $(seq 1 100); do
        [[ -z "$(lpstat -o 2>/dev/null)" && -s "$out" ]] && break
        sleep 0.2
    done
    [[ -s "$out" ]] || { echo "FAILED: nothing was spooled into $out" >&2; tail -n 20 "$log/error_log" >&2; return 1; }
    # The spooled document is PDF or PostScript, depending on the filters.
    if head -c 4 "$out" | grep -q '%PDF'; then
        pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ {print $2}'
    else
        grep -a -m1 '^%%Pages: [0-9]' "$out" | awk '{print $2}'
    fi
}

pages="$(spooled_pages "$out")" || exit 1
if [[ "$pages" != "6" ]]; then
    echo "FAILED: the spooled document has '${pages}' pages, not 6"
    file "$out"
    exit 1
fi
echo "OK: 6 pages went through CUPS"

# One page of passport photos with the count limit.
pass_out="$cups_work/out/passport.out"
add_file_queue tapetra-pass "$pass_out"
if ! "$cli" passport "$picture" --count 2,3 --printer tapetra-pass > "$log/pass.out" 2> "$log/pass.err"; then
    echo "FAILED: tapetra-cli passport --printer tapetra-pass"
    cat "$log/pass.err"
    exit 1
fi
grep -q '"drawn":6,' "$log/pass.out" || { echo "FAILED: unexpected summary: $(cat "$log/pass.out")"; exit 1; }
pages="$(spooled_pages "$pass_out")" || exit 1
[[ "$pages" == "1" ]] || { echo "FAILED: the passport document has '${pages}' pages, not 1"; exit 1; }
echo "OK: the passport page went through CUPS"
