#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing.
# Quick when everything is there: one dpkg-query call, no apt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="${1:-$here/packages.txt}"

mapfile -t wanted < <(grep -v '^\s*#' "$list" | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
    apt_cmd=(env DEBIAN_FRONTEND=noninteractive apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    apt_cmd=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
else
    echo "setup: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
if ! "${apt_cmd[@]}" install -y --no-install-recommends "${missing[@]}" >/tmp/tapetra-apt.log 2>&1; then
    "${apt_cmd[@]}" update >>/tmp/tapetra-apt.log 2>&1 || true
    if ! "${apt_cmd[@]}" install -y --no-install-recommends "${missing[@]}" >>/tmp/tapetra-apt.log 2>&1; then
        tail -n 30 /tmp/tapetra-apt.log >&2
        echo "setup: apt-get failed; install by hand: ${missing[*]}" >&2
        exit 1
    fi
fi
