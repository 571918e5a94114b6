#!/usr/bin/env bash
# Prints a small poster through a real CUPS spooler: a private cupsd in a
# temporary folder (own configuration, a socket of its own, no network), with
# a queue whose device is a file. Checks that the spooled document has one
# page per sheet. Exits 77 (skipped) with the reason when no cupsd can run here.
#   print_through_cups.sh TAPETRA_CLI PICTURE
set -u
cli="$1"
picture="$2"

skip() { echo "SKIPPED: $*"; exit 77; }
command -v cupsd >/dev/null 2>&1 || skip "cupsd is not installed"
command -v lpadmin >/dev/null 2>&1 || skip "lpadmin is not installed"
command -v pdfinfo >/dev/null 2>&1 || skip "pdfinfo is not installed"

work="$(mktemp -d /tmp/tapetra-cups-XXXXXX)"
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [[ -n "${KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work" # the spooler writes the output as its own user
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,out}
chmod 0777 "$work/out"
sock="$work/cups.sock"
user="$(id -un)"

cat > "$work/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType Basic
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > "$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
FileDevice Yes
Sandboxing Relaxed
SystemGroup root $(id -gn)
CONF
if [[ $(id -u) -ne 0 ]]; then
    echo "User $user" >> "$work/etc/cups-files.conf"
    echo "Group $(id -gn)" >> "$work/etc/cups-files.conf"
fi

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$sock"
for _ in $(seq 1 50); do
    [[ -S "$sock" ]] && lpstat -r >/dev/null 2>&1 && break
    if ! kill -0 "$pid" 2>/dev/null; then
        skip "cupsd did not start: $(tail -n 3 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')"
    fi
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || skip "cupsd did not answer on its socket"

# The PDF printer description of cups-pdf gives the queue a real filter chain;
# its output goes into a file.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -f "$ppd" ]] || skip "the cups-pdf printer description is missing ($ppd)"
out="$work/out/poster.out"
if ! lpadmin -p tapetra-test -E -v "file://$out" -P "$ppd" > "$work/log/lpadmin.out" 2>&1; then
    skip "lpadmin could not create the queue: $(cat "$work/log/lpadmin.out")"
fi

# 3 x 2 sheets of the picture, rendered by the printer driver.
if ! "$cli" poster "$picture" --option NotVerzCheck=0 --width-sheets 3 --height-sheets 2 \
        --printer tapetra-test > "$work/log/cli.out" 2> "$work/log/cli.err"; then
    echo "FAILED: tapetra-cli poster --printer tapetra-test"
    cat "$work/log/cli.err"
    exit 1
fi
grep -q '"pages":6,"sheets":6,"output":"tapetra-test"' "$work/log/cli.out" || { echo "FAILED: unexpected summary: $(cat "$work/log/cli.out")"; exit 1; }

# Wait until the spooler has written the job out.
for _ in $(seq 1 100); do
    [[ -z "$(lpstat -o tapetra-test 2>/dev/null)" && -s "$out" ]] && break
    sleep 0.2
done
[[ -s "$out" ]] || { echo "FAILED: nothing was spooled"; tail -n 20 "$work/log/error_log"; exit 1; }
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
