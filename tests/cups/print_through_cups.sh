#!/usr/bin/env bash
# Prints a small poster through a real CUPS spooler (see private_cups.bash)
# with tapetra-cli and checks that the spooled document has one page per
# sheet. Exits 77 (skipped) with the reason when no cupsd can run here.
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

# Wait until the spooler has written the job out.
for _ in $(seq 1 100); do
    [[ -z "$(lpstat -o tapetra-test 2>/dev/null)" && -s "$out" ]] && break
    sleep 0.2
done
[[ -s "$out" ]] || { echo "FAILED: nothing was spooled"; tail -n 20 "$log/error_log"; exit 1; }
# The spooled document is PDF or PostScript, depending on the filters.
if head -c 4 "$out" | grep -q '%PDF'; then
    pages="$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ {print $2}')"
else
    pages="$(grep -a -m1 '^%%Pages: [0-9]' "$out" | awk '{print $2}')"
fi
if [[ "$pages" != "6" ]]; then
    echo "FAILED: the spooled document has '${pages}' pages, not 6"
    file "$out"
    exit 1
fi
echo "OK: 6 pages went through CUPS"
