# A private CUPS spooler for tests, sourced by the scripts beside it: its own
# configuration in a temporary folder, a socket of its own, no network, and
# queues whose device is a file. A script that sources this calls
# start_private_cups first; it exits 77 (skipped) with the reason when no
# cupsd can run here, and stops the spooler when the script ends.

skip() { echo "SKIPPED: $*"; exit 77; }

cups_work=""
cups_pid=""
stop_private_cups() {
    [[ -n "$cups_pid" ]] && kill "$cups_pid" 2>/dev/null && wait "$cups_pid" 2>/dev/null
    [[ -n "${KEEP:-}" || -z "$cups_work" ]] || rm -rf "$cups_work"
}

# Starts cupsd and exports CUPS_SERVER; the spooler's folder is $cups_work,
# queue output goes into $cups_work/out.
start_private_cups() {
    command -v cupsd >/dev/null 2>&1 || skip "cupsd is not installed"
    command -v lpadmin >/dev/null 2>&1 || skip "lpadmin is not installed"
    cups_work="$(mktemp -d /tmp/tapetra-cups-XXXXXX)"
    trap stop_private_cups EXIT
    chmod 0755 "$cups_work" # the spooler writes the output as its own user
    mkdir -p "$cups_work"/{etc/ppd,spool/tmp,cache,state,log,out}
    chmod 0777 "$cups_work/out"
    local sock="$cups_work/cups.sock"
    cat > "$cups_work/etc/cupsd.conf" <<CONF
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
    cat > "$cups_work/etc/cups-files.conf" <<CONF
ServerRoot $cups_work/etc
RequestRoot $cups_work/spool
TempDir $cups_work/spool/tmp
CacheDir $cups_work/cache
StateDir $cups_work/state
ErrorLog $cups_work/log/error_log
AccessLog $cups_work/log/access_log
PageLog $cups_work/log/page_log
FileDevice Yes
Sandboxing Relaxed
SystemGroup root $(id -gn)
CONF
    if [[ $(id -u) -ne 0 ]]; then
        echo "User $(id -un)" >> "$cups_work/etc/cups-files.conf"
        echo "Group $(id -gn)" >> "$cups_work/etc/cups-files.conf"
    fi
    cupsd -f -c "$cups_work/etc/cupsd.conf" -s "$cups_work/etc/cups-files.conf" > "$cups_work/log/cupsd.out" 2>&1 &
    cups_pid=$!
    export CUPS_SERVER="$sock"
    for _ in $(seq 1 50); do
        [[ -S "$sock" ]] && lpstat -r >/dev/null 2>&1 && break
        if ! kill -0 "$cups_pid" 2>/dev/null; then
            skip "cupsd did not start: $(tail -n 3 "$cups_work/log/cupsd.out" "$cups_work/log/error_log" 2>/dev/null | tr '\n' ' ')"
        fi
        sleep 0.1
    done
    lpstat -r >/dev/null 2>&1 || skip "cupsd did not answer on its socket"
}

# add_file_queue NAME OUTFILE: a queue with the PDF printer description of
# cups-pdf (a real filter chain) whose output goes into OUTFILE.
add_file_queue() {
    local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [[ -f "$ppd" ]] || skip "the cups-pdf printer description is missing ($ppd)"
    if ! lpadmin -p "$1" -E -v "file://$2" -P "$ppd" > "$cups_work/log/lpadmin.out" 2>&1; then
        skip "lpadmin could not create the queue: $(cat "$cups_work/log/lpadmin.out")"
    fi
}
