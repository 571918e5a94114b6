#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a folder it may not use.
# The layers: raster < {poster, operations, browser, intake}; operations <
# document; the core < platform < {wizard, editor} < app; cli on the core and
# platform. The wizard and the editor do not include each other: app wires them.
#   check_includes.sh SRC_DIR
set -euo pipefail
src="${1:?usage: check_includes.sh SRC_DIR}"

core="raster poster operations browser intake document"
declare -A allowed=(
    [raster]="raster"
    [poster]="raster poster"
    [operations]="raster operations"
    [browser]="raster browser"
    [intake]="raster intake"
    [document]="raster operations document"
    [platform]="$core platform"
    [dialogs]="$core platform dialogs"
    [wizard]="$core platform dialogs wizard"
    [editor]="$core platform dialogs editor"
    [app]="$core platform dialogs wizard editor app"
    [cli]="$core platform cli"
)

status=0
for dir in "$src"/*/; do
    folder="$(basename "$dir")"
    if [[ -z "${allowed[$folder]+x}" ]]; then
        echo "layers: src/$folder has no place in the layer table" >&2
        status=1
        continue
    fi
    # Quoted includes whose first path part names a folder of src/.
    while IFS=: read -r file line text; do
        target="$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([^/"]+)\/.*/\1/' <<<"$text")"
        [[ -d "$src/$target" ]] || continue
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "layers: ${file#"$src"/}:$line includes a header of src/$target, which src/$folder may not use" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done
if [[ $status -eq 0 ]]; then
    echo "layers: every include keeps to the layers"
fi
exit $status
