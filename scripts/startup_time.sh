#!/usr/bin/env bash
# Time from launching the program to the first paint of its window, under a
# virtual X display; best of five runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
inner="$(mktemp)"
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<INNER
best=""
for i in 1 2 3 4 5; do
    start=\$(date +%s%N)
    end=\$(TAPETRA_REPORT_FIRST_PAINT=1 "$root/build/release/src/app/tapetra" 2>/dev/null | awk '/first-paint-epoch-ns/ {print \$2}')
    ms=\$(( (end - start) / 1000000 ))
    echo "run \$i: \${ms} ms"
    if [[ -z "\$best" || \$ms -lt \$best ]]; then best=\$ms; fi
done
echo "launch to first paint: best \${best} ms"
INNER
xvfb-run -a -s "-screen 0 1280x900x24" bash "$inner"
