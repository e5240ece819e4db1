#!/usr/bin/env bash
# Fails when a source file includes a header from a layer it may not use, naming the
# file, the include and the rule. The layers, from the bottom up:
#   services/   interfaces and pure conversions: includes only services/
#   platform/   the services' implementations: services/ and platform/
#   kit/        the form kit and widget pieces: services/ and kit/
#   rooms       timing/, dialer/, clockset/, help/: services/, kit/ and the rooms
#   app/        the start and the main window: everything but the tests
# Run by ctest (the test "layers"); the argument is the source tree, by default the one
# this script is in.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

rooms='timing|dialer|clockset|help'
status=0
while IFS= read -r file; do
    layer=${file%%/*}
    case $layer in
        services) allowed='services' rule='services/ includes only services/' ;;
        platform) allowed='services|platform' rule='platform/ includes only services/ and platform/' ;;
        kit) allowed='services|kit' rule='kit/ includes only services/ and kit/, never a room or platform/' ;;
        timing | dialer | clockset | help)
            allowed="services|kit|$rooms"
            rule='a room includes only services/, kit/ and the rooms it calls, never platform/ or app/ (only app/ includes platform/)' ;;
        app) allowed="services|kit|platform|app|$rooms" rule='app/ includes no tests' ;;
        *) continue ;;
    esac
    # Each quoted include that names a folder of the tree.
    while IFS=: read -r line included; do
        folder=${included%%/*}
        [ "$folder" = "$included" ] && continue
        if ! [[ $folder =~ ^($allowed)$ ]]; then
            echo "$file:$line: includes \"$included\": $rule" >&2
            status=1
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find services platform kit timing dialer clockset help app -type f \
              \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ $status -eq 0 ]; then
    echo "layers: every include keeps to its layer"
fi
exit $status
